/*
 * Writes XML documents and guards the reading of them. Before a parse, the markup is decoded as
 * far as needed and scanned for nesting depth without building a tree. Before a write, the
 * document is turned into text, stripped of characters XML forbids and handed on as UTF-8. A file
 * that could not be read can be renamed out of the way first.
 */
#include "models/xmlfile.h"

#include "models/atomicwrite.h"

#include <QDateTime>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>

// Takes a whole code point: the surrogate range D800 to DFFF is refused, so callers holding UTF-16
// units must deal with surrogates before asking.
bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF)
        || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

namespace {

// Characters XML 1.0 forbids even as references; written out they would make
// the file unreadable, so they are dropped (a movie's history may hold them).
void dropNonXmlChars(QString &text)
{
    const auto bad = [](QChar c) {
        // Half of a surrogate pair would fail isXmlChar() although the pair is a valid character,
        // so surrogates are kept.
        return !c.isSurrogate() && !isXmlChar(c.unicode());
    };
    if (std::none_of(text.cbegin(), text.cend(), bad))
        return;
    text.removeIf(bad);
}

// Walks the markup once with a single cursor, p, which the helpers move forward, so a scanner
// serves for one call of within(). Char is a byte or a UTF-16 unit; the markup looked for is plain
// ASCII in both.
template<typename Char>
class DepthScanner
{
public:
    DepthScanner(const Char *begin, const Char *end)
        : p(begin)
        , end(end)
    {
    }

    // For <a><b></b></a> the depth goes 1, 2, 1, 0, so a limit of 1 stops the scan at b. Markup
    // cut off by the end of the data ends the scan with true; judging whether it is well formed is
    // left to the parser.
    bool within(int maxDepth)
    {
        int depth = 0;
        while ((p = std::find(p, end, Char('<'))) != end) {
            if (++p == end)
                break;
            if (*p == Char('/')) {
                --depth;
                p = std::find(p, end, Char('>'));
            } else if (*p == Char('?')) {
                skipPast("?>");
            } else if (startsWith("!--")) {
                // This test and the CDATA one must come before the plain "!" test, which would
                // match both. A "<" inside such a section is text and must not count.
                skipPast("-->");
            } else if (startsWith("![CDATA[")) {
                skipPast("]]>");
            } else if (*p == Char('!')) {
                skipDeclaration();
            } else if (skipStartTag() && ++depth > maxDepth) {
                return false;
            }
        }
        return true;
    }

private:
    bool startsWith(const char *s) const
    {
        for (const Char *at = p; *s; ++s, ++at) {
            if (at == end || *at != Char(*s))
                return false;
        }
        return true;
    }

    // Leaves p just behind the text found, or at the end when it does not occur, which also ends
    // the scan.
    void skipPast(const char *s)
    {
        const size_t length = strlen(s);
        for (; p != end; ++p) {
            if (startsWith(s)) {
                p += length;
                return;
            }
        }
    }

    // Returns true unless the tag is an empty-element tag.
    bool skipStartTag()
    {
        Char quote = 0;
        for (; p != end; ++p) {
            if (quote) {
                // Quotes are tracked because an attribute value may hold ">", as in <a b="1>0">,
                // where only the last ">" closes the tag.
                if (*p == quote)
                    quote = 0;
            } else if (*p == Char('"') || *p == Char('\'')) {
                quote = *p;
            } else if (*p == Char('>')) {
                return *(p - 1) != Char('/');
            }
        }
        return false;
    }

    // A document type with its internal subset, or another "<!" declaration.
    void skipDeclaration()
    {
        int brackets = 0;
        Char quote = 0;
        while (p != end) {
            if (quote) {
                if (*p == quote)
                    quote = 0;
            } else if (*p == Char('"') || *p == Char('\'')) {
                quote = *p;
            } else if (*p == Char('[')) {
                ++brackets;
            } else if (*p == Char(']')) {
                --brackets;
            } else if (*p == Char('>') && brackets <= 0) {
                // Only a ">" outside the brackets ends the declaration: in <!DOCTYPE a [<!ELEMENT
                // a ANY>]> the first one is passed at bracket count 1, the second ends it at 0.
                ++p;
                return;
            } else if (*p == Char('<') && brackets > 0) {
                // Comments and instructions in the subset are skipped whole, since a lone quote or
                // bracket in them would upset the tracking.
                ++p;
                if (startsWith("!--"))
                    skipPast("-->");
                else if (startsWith("?"))
                    skipPast("?>");
                continue;
            }
            ++p;
        }
    }

    const Char *p;
    const Char *end;
};

bool textDepthWithin(const QString &text, int maxDepth)
{
    const auto *begin = reinterpret_cast<const char16_t *>(text.constData());
    return DepthScanner<char16_t>(begin, begin + text.size()).within(maxDepth);
}

} // namespace

bool xmlDepthWithin(const QString &text, int maxDepth)
{
    return textDepthWithin(text, maxDepth);
}

QDomText textNodeFor(QDomDocument &document, const QString &text)
{
    // Characters XML cannot hold count as nothing: they are dropped when written.
    const bool blank = std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        // All XML white space lies at or below 0x20, so one writable character above it makes the
        // text non-blank. A tab and a space give a CDATA section; "a" with a space, or an empty
        // text, gives a text node.
        return c.unicode() > 0x20 && (c.isSurrogate() || isXmlChar(c.unicode()));
    });
    if (!text.isEmpty() && blank)
        return document.createCDATASection(text);
    return document.createTextNode(text);
}

bool writeXmlFile(const QDomDocument &document, const QString &path)
{
    QString text;
    QTextStream stream(&text);
    document.save(stream, 4);
    stream.flush();
    dropNonXmlChars(text);
    return writeFileAtomically(path, text.toUtf8());
}

bool xmlDepthWithin(const QByteArray &data, int maxDepth)
{
    // The markup must be scanned as the parser decodes it: UTF-16 and UTF-32
    // by their byte order mark or first character, anything else by the
    // encoding the declaration names.
    const auto detected = QStringConverter::encodingForData(data, u'<');
    if (detected && *detected != QStringConverter::Utf8)
        return textDepthWithin(QStringDecoder(*detected).decode(data), maxDepth);

    QXmlStreamReader prolog(data);
    prolog.readNext();
    const QByteArray name = prolog.documentEncoding().toLatin1();
    const auto known = QStringConverter::encodingForName(name.constData());
    // In UTF-8 and Latin-1 the markup characters are single ASCII bytes that occur in no other
    // character, so the raw bytes can be scanned without decoding.
    if (name.isEmpty() || known == QStringConverter::Utf8 || known == QStringConverter::Latin1)
        return DepthScanner<char>(data.constBegin(), data.constEnd()).within(maxDepth);

    QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return true; // the parser refuses the file itself
    return textDepthWithin(decoder.decode(data), maxDepth);
}

bool moveFileAside(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return true;
    const QString stem = path + QStringLiteral(".broken-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The stamp counts whole seconds, so a second file kept within the same second gets "-2", the
    // next "-3". The first free name decides the result: a failed rename is not tried again under
    // another.
    for (int n = 1; n <= 100; ++n) {
        const QString keptPath = n == 1 ? stem : stem + QLatin1Char('-') + QString::number(n);
        if (QFileInfo::exists(keptPath))
            continue;
        return QFile::rename(path, keptPath);
    }
    return false;
}
