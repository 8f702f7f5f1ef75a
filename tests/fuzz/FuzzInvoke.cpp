// The Flash control's "invoke" XML, both ways. Read as a request, the input
// either is refused or decodes to values no deeper than the bound, which
// encode and decode again unchanged. Read as text, the input goes into a name,
// a string, a number and a property id, and decodes to the same text, less the
// characters XML 1.0 cannot hold (each replaced).

#include "fuzzsupport.h"

#include "platform/flashinvoke.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

int nesting(const QJsonValue &value)
{
    const QJsonArray tagged = value.toArray();
    const QString tag = tagged.at(0).toString();
    if (tag != QLatin1String("array") && tag != QLatin1String("object"))
        return 0;
    int deepest = 0;
    for (const QJsonValue &property : tagged.at(1).toArray())
        deepest = qMax(deepest, nesting(property.toArray().at(1)));
    return deepest + 1;
}

QString show(const QJsonArray &values)
{
    return QString::fromUtf8(QJsonDocument(values).toJson(QJsonDocument::Compact));
}

QString replacedNonXml(const QString &text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
        } else {
            result += !c.isSurrogate() && isXmlCharacter(c.unicode()) ? c : QChar(QChar::ReplacementCharacter);
        }
    }
    return result;
}

void checkRequest(const QString &request)
{
    QString name;
    QJsonArray values;
    if (!FlashInvoke::decode(request, &name, &values))
        return;
    for (const QJsonValue &value : std::as_const(values))
        FUZZ_CHECK(nesting(value) <= FlashInvoke::maximumDepth, show(values));

    const QString encoded = FlashInvoke::encode(name, values);
    QString nameAgain;
    QJsonArray valuesAgain;
    FUZZ_CHECK(FlashInvoke::decode(encoded, &nameAgain, &valuesAgain), encoded);
    FUZZ_CHECK(nameAgain == name && valuesAgain == values,
               QStringLiteral("encoded: %1\nbefore: %2 %3\nafter: %4 %5")
                   .arg(encoded, name, show(values), nameAgain, show(valuesAgain)));
}

// A string, a number, and an object with one property, all of the text.
QJsonArray arguments(const QString &text, const QString &number)
{
    QJsonArray properties;
    properties.append(QJsonArray{text, QJsonArray{QStringLiteral("string"), text}});
    return {QJsonArray{QStringLiteral("string"), text}, QJsonArray{QStringLiteral("number"), number},
            QJsonArray{QStringLiteral("object"), properties}};
}

void checkText(const QString &text)
{
    const QString expected = replacedNonXml(text);
    const QJsonArray expectedArguments = arguments(expected, expected.trimmed());

    const QString encoded = FlashInvoke::encode(text, arguments(text, text));
    QString name;
    QJsonArray values;
    FUZZ_CHECK(FlashInvoke::decode(encoded, &name, &values), encoded);
    FUZZ_CHECK(name == expected && values == expectedArguments,
               QStringLiteral("encoded: %1\nexpected: %2 %3\ndecoded: %4 %5")
                   .arg(encoded, expected, show(expectedArguments), name, show(values)));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    checkRequest(QString::fromUtf8(bytes));
    checkText(QString::fromUtf8(bytes));
    // UTF-16 reaches what UTF-8 cannot carry: lone surrogates.
    checkText(QString(reinterpret_cast<const QChar *>(bytes.constData()), bytes.size() / 2));
    return 0;
}
