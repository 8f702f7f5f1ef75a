#ifndef INVOKEXML_H
#define INVOKEXML_H

#include <QString>

// The Flash control's "invoke" XML, as FlashCall() hands it over and
// CallFunction() takes it.
inline QString invoke(const QString &name, const QString &arguments)
{
    return QStringLiteral("<invoke name=\"%1\" returntype=\"xml\"><arguments>%2</arguments></invoke>")
            .arg(name, arguments);
}

// A call with one string argument, kept whole in a CDATA section.
inline QString invokeWithText(const QString &name, const QString &text)
{
    return invoke(name, QStringLiteral("<string><![CDATA[%1]]></string>").arg(text));
}

// A movie's request to the reader.
inline QString flashToShell(const QString &request)
{
    return invokeWithText(QStringLiteral("flashToShell"), request);
}

// A text the reader sends to a movie.
inline QString send2flash(const QString &text)
{
    return invokeWithText(QStringLiteral("send2flash"), text);
}

#endif // INVOKEXML_H
