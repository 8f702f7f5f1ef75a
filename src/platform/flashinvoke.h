#ifndef FLASHINVOKE_H
#define FLASHINVOKE_H

#include <QJsonArray>
#include <QString>

// The "invoke" XML in which Flash Player and its host call each other's
// functions, e.g. <invoke name="f" returntype="xml"><arguments><string>a</string>
// </arguments></invoke>. The web page of the player carries the same values as
// tagged JSON: ["string", text], ["number", text], ["true"], ["false"],
// ["null"], ["undefined"], ["array", [[id, value]...]], ["object", [[id, value]...]];
// numbers stay text so that the movie's own spelling ("0.75", "NaN") survives.
class FlashInvoke
{
public:
    static QString encode(const QString &name, const QJsonArray &arguments);
    // False when the text is not an invoke request (not XML, another element,
    // no name, values nested too deeply).
    static bool decode(const QString &request, QString *name, QJsonArray *arguments);

    // The text of the first "string" child of the first "arguments" child of
    // an "invoke" request, empty when either is missing: what the reader reads
    // from every request of its movies. False when the request is not XML or
    // not an "invoke".
    static bool firstString(const QString &request, QString *text);

    // Nesting depth of arrays and objects either way; deeper values are refused.
    static const int maximumDepth = 64;
};

#endif // FLASHINVOKE_H
