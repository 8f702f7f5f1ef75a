/*
 * Converts between the "invoke" XML and tagged JSON by walking the values recursively. For
 * writing, encode() appends text, with appendValue() and appendProperties() calling each other for
 * nested containers. For reading, decode() streams through the XML and readValue() calls itself.
 * Both directions count depth from 0 at an argument, which bounds the recursion. firstString() is
 * a separate, DOM-based route that needs neither.
 */
#include "platform/flashinvoke.h"

#include "models/xmlfile.h"

#include <QDomDocument>
#include <QXmlStreamReader>

namespace {

enum class Place { Text, Attribute };

// Flash escapes these five in strings; names and ids get the same treatment
// so that an odd name still gives well-formed XML. A carriage return is kept
// as a reference, which the XML parser does not turn into a line feed (nor,
// in an attribute, line ends and tabs into blanks). Characters XML 1.0 cannot
// hold at all become U+FFFD, so that the request still parses.
QString escaped(const QString &text, Place place = Place::Text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A complete pair is copied whole and ++i steps over its low half. Without this, both
        // halves would reach the default case and turn into two U+FFFD; only an unpaired half
        // should end there.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            result += c;
            result += text.at(++i);
            continue;
        }
        switch (c.unicode()) {
        case '&': result += QLatin1String("&amp;"); break;
        case '<': result += QLatin1String("&lt;"); break;
        case '>': result += QLatin1String("&gt;"); break;
        case '"': result += QLatin1String("&quot;"); break;
        case '\'': result += QLatin1String("&apos;"); break;
        case '\r': result += QLatin1String("&#13;"); break;
        case '\n': result += place == Place::Attribute ? QLatin1String("&#10;") : QLatin1String("\n"); break;
        case '\t': result += place == Place::Attribute ? QLatin1String("&#9;") : QLatin1String("\t"); break;
        default: result += c.isSurrogate() || !isXmlChar(c.unicode()) ? QChar(QChar::ReplacementCharacter) : c;
        }
    }
    return result;
}

} // namespace

static void appendValue(QString &xml, const QJsonValue &value, int depth);

static void appendProperties(QString &xml, const QJsonValue &properties, int depth)
{
    // toArray() gives an empty array for anything that is not an array, so such a container is
    // written with no properties.
    for (const QJsonValue &property : properties.toArray()) {
        const QJsonArray pair = property.toArray();
        xml += QLatin1String("<property id=\"") + escaped(pair.at(0).toString(), Place::Attribute)
                + QLatin1String("\">");
        appendValue(xml, pair.at(1), depth + 1);
        xml += QLatin1String("</property>");
    }
}

static void appendValue(QString &xml, const QJsonValue &value, int depth)
{
    // A value of the wrong shape needs no check of its own: its tag comes out empty, matches no
    // branch and ends as undefined.
    const QJsonArray tagged = value.toArray();
    const QString tag = tagged.at(0).toString();
    if (tag == QLatin1String("string")) {
        xml += QLatin1String("<string>") + escaped(tagged.at(1).toString())
                + QLatin1String("</string>");
    } else if (tag == QLatin1String("number")) {
        // The number has to arrive as text, because toString() does not convert a JSON number:
        // ["number", "5"] gives 5, while ["number", 5] gives an empty element.
        xml += QLatin1String("<number>") + escaped(tagged.at(1).toString())
                + QLatin1String("</number>");
    } else if (tag == QLatin1String("true") || tag == QLatin1String("false")
               || tag == QLatin1String("null")) {
        xml += QLatin1Char('<') + tag + QLatin1String("/>");
    } else if ((tag == QLatin1String("array") || tag == QLatin1String("object"))
               && depth < FlashInvoke::maximumDepth) {
        xml += QLatin1Char('<') + tag + QLatin1Char('>');
        appendProperties(xml, tagged.at(1), depth);
        xml += QLatin1String("</") + tag + QLatin1Char('>');
    } else {
        // Writing a placeholder instead of nothing keeps the later arguments in position. An
        // argument has depth 0 and its property values depth 1, so containers at depths 0 to 63
        // are written and one at depth 64 becomes undefined.
        xml += QLatin1String("<undefined/>");
    }
}

QString FlashInvoke::encode(const QString &name, const QJsonArray &arguments)
{
    QString xml = QLatin1String("<invoke name=\"") + escaped(name, Place::Attribute)
            + QLatin1String("\" returntype=\"xml\"><arguments>");
    for (const QJsonValue &argument : arguments)
        appendValue(xml, argument, 0);
    return xml + QLatin1String("</arguments></invoke>");
}

// Reads the value element the reader stands on, up to its end element.
static bool readValue(QXmlStreamReader &reader, QJsonArray *value, int depth)
{
    const QString tag = reader.name().toString();
    if (tag == QLatin1String("string") || tag == QLatin1String("number")) {
        // Markup inside the text is skipped rather than treated as an error. The call leaves the
        // reader on the end element, as the callers' loops require.
        QString text = reader.readElementText(QXmlStreamReader::SkipChildElements);
        if (tag == QLatin1String("number"))
            text = text.trimmed();
        *value = QJsonArray{ tag, text };
        return !reader.hasError();
    }
    if (tag == QLatin1String("array") || tag == QLatin1String("object")) {
        // Unlike encode(), which replaces a container that is too deep, this makes decode() refuse
        // the whole request.
        if (depth >= FlashInvoke::maximumDepth)
            return false;
        QJsonArray properties;
        while (reader.readNextStartElement()) {
            if (reader.name() != QLatin1String("property")) {
                reader.skipCurrentElement();
                continue;
            }
            const QString id = reader.attributes().value(QLatin1String("id")).toString();
            // Stays in place when the property has no child element, so its id is still kept.
            QJsonArray propertyValue{ QLatin1String("undefined") };
            if (reader.readNextStartElement()) {
                if (!readValue(reader, &propertyValue, depth + 1))
                    return false;
                // The reader stands on the value's end element here. Moving on to the end of the
                // property drops surplus values; without it the loop would take the property's end
                // for the container's and lose the properties that follow. A property without a
                // child needs no skip, since the failed search has already reached its end.
                reader.skipCurrentElement();
            }
            properties.append(QJsonArray{ id, propertyValue });
        }
        *value = QJsonArray{ tag, properties };
        return !reader.hasError();
    }
    if (tag == QLatin1String("true") || tag == QLatin1String("false")
        || tag == QLatin1String("null"))
        *value = QJsonArray{ tag };
    else
        *value = QJsonArray{ QLatin1String("undefined") };
    // Even an empty element has to be read to its end, or the caller would take that end for the
    // end of its own list.
    reader.skipCurrentElement();
    return !reader.hasError();
}

bool FlashInvoke::decode(const QString &request, QString *name, QJsonArray *arguments)
{
    QXmlStreamReader reader(request);
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("invoke")
        || !reader.attributes().hasAttribute(QLatin1String("name")))
        return false;
    const QString invokedName = reader.attributes().value(QLatin1String("name")).toString();
    QJsonArray values;
    // Only the first "arguments" element counts; later ones are skipped like unknown elements.
    bool seenArguments = false;
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("arguments") || seenArguments) {
            reader.skipCurrentElement();
            continue;
        }
        seenArguments = true;
        while (reader.readNextStartElement()) {
            QJsonArray value;
            if (!readValue(reader, &value, 0))
                return false;
            values.append(value);
        }
    }
    // The whole document must be well-formed, not just the part read.
    while (!reader.atEnd())
        reader.readNext();
    // The outputs are assigned only past this point, so a failed decode leaves the caller's
    // variables as they were.
    if (reader.hasError())
        return false;
    *name = invokedName;
    *arguments = values;
    return true;
}

bool FlashInvoke::firstString(const QString &request, QString *text)
{
    QDomDocument document;
    if (!document.setContent(request, true))
        return false;
    // Looking up a child of a null element gives another null element, whose text is empty, so the
    // chain below needs no checks. It picks the first string, not the first argument: a number
    // followed by the string "a" gives "a".
    const QDomElement invoke = document.documentElement();
    if (invoke.tagName() != QLatin1String("invoke"))
        return false;
    *text = invoke.firstChildElement(QStringLiteral("arguments")).firstChildElement(QStringLiteral("string")).text();
    return true;
}
