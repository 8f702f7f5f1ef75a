/*
 * Estimates the cost of laying out HTML in one pass over its characters, without building a
 * document. It tracks the open elements, the open tables and the length of the current word, and
 * gives up at the first of them to pass its limit. Tags are recognised only roughly, by name and
 * by whether they open or close.
 */
#include "viewers/richtextbounds.h"

#include <QSet>

namespace {

const int maxDepth = 256;
// The cost doubles with each level, so twelve levels already mean a factor of 4096.
const int maxTableDepth = 12;
const int maxWordLength = 30000;

// Elements that never hold content, so never nest.
bool isVoidElement(const QString &name)
{
    static const QSet<QString> names = {
        QStringLiteral("area"), QStringLiteral("base"), QStringLiteral("br"), QStringLiteral("col"),
        QStringLiteral("embed"), QStringLiteral("hr"), QStringLiteral("img"), QStringLiteral("input"),
        QStringLiteral("link"), QStringLiteral("meta"), QStringLiteral("param"), QStringLiteral("source"),
        QStringLiteral("track"), QStringLiteral("wbr")};
    return names.contains(name);
}

// Elements whose end tag may be left out: the parser closes them itself, so
// counting them would make plain unclosed paragraphs look deep.
bool closesItself(const QString &name)
{
    static const QSet<QString> names = {
        QStringLiteral("p"), QStringLiteral("li"), QStringLiteral("dt"), QStringLiteral("dd"),
        QStringLiteral("tr"), QStringLiteral("td"), QStringLiteral("th"), QStringLiteral("option"),
        QStringLiteral("thead"), QStringLiteral("tbody"), QStringLiteral("tfoot")};
    return names.contains(name);
}

} // namespace

bool richTextWithinBounds(const QString &html)
{
    int depth = 0;
    int tables = 0;
    int word = 0;
    const qsizetype size = html.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = html.at(i);
        if (c != QLatin1Char('<')) {
            // Tags do not reset the count: "ab<b>cd</b>" is one word of 4 characters, as it is
            // when lines are broken.
            word = c.isSpace() ? 0 : word + 1;
            if (word > maxWordLength)
                return false;
            continue;
        }
        if (QStringView(html).sliced(i).startsWith(QLatin1String("<!--"))) {
            const qsizetype end = html.indexOf(QLatin1String("-->"), i + 4);
            // Stops on the comment's '>' and the loop steps past it. A comment that never ends
            // takes the rest of the text with it.
            i = end < 0 ? size : end + 2;
            continue;
        }

        // The tag up to its '>', outside quoted attribute values.
        qsizetype end = i + 1;
        // The quote that is open, or null outside one: in <a title="x>y"> the first '>' belongs to
        // the value and does not end the tag.
        QChar quote;
        for (; end < size; ++end) {
            const QChar d = html.at(end);
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == QLatin1Char('"') || d == QLatin1Char('\'')) {
                quote = d;
            } else if (d == QLatin1Char('>')) {
                break;
            }
        }
        const bool closing = i + 1 < size && html.at(i + 1) == QLatin1Char('/');
        qsizetype nameEnd = i + (closing ? 2 : 1);
        const qsizetype nameStart = nameEnd;
        while (nameEnd < end && html.at(nameEnd).isLetterOrNumber())
            ++nameEnd;
        const QString name = html.mid(nameStart, nameEnd - nameStart).toLower();
        const bool selfClosed = end < size && html.at(end - 1) == QLatin1Char('/');
        // An unfinished tag leaves i at the text's end, so the loop stops after this tag is
        // counted.
        i = end;

        // Skipped for start and end tags alike, which keeps the depth balanced. A doctype has no
        // name here, since '!' is no letter.
        if (name.isEmpty() || isVoidElement(name) || closesItself(name))
            continue;
        const bool table = name == QLatin1String("table");
        if (closing) {
            // Kept at 0 or above: otherwise stray end tags at the front would make room for deeper
            // nesting later.
            depth = qMax(0, depth - 1);
            if (table)
                tables = qMax(0, tables - 1);
        } else if (!selfClosed) {
            // A depth of 256 passes and 257 does not. A table counts towards both limits, so the
            // 13th nested table fails however shallow the rest is.
            if (++depth > maxDepth || (table && ++tables > maxTableDepth))
                return false;
        }
    }
    return true;
}
