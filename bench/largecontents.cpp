/*
 * Writes a synthetic contents file of nested chapters with materials in each sub-chapter, streamed
 * to disk so that no document tree is held in memory. The output is the same on each run, as
 * numbers, captions and types follow from the counters.
 */
#include "largecontents.h"

#include <QFile>
#include <QXmlStreamWriter>

bool writeLargeContents(const QString &path)
{
    static const char *const groups[] = {"ani", "pra", "wrk", "rzv", "con", "slv", "igr"};
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("content"));
    // Runs on through all chapters, so the ids are unique, from material_0 to material_9999.
    int material = 0;
    int page = 1;
    for (int t = 1; t <= topChapters; ++t) {
        xml.writeStartElement(QStringLiteral("chapter"));
        xml.writeAttribute(QStringLiteral("id"), QString::number(t));
        xml.writeAttribute(QStringLiteral("caption"), QStringLiteral("Глава %1. Звуки и буквы").arg(t));
        xml.writeAttribute(QStringLiteral("startpage"), QString::number(page));
        // Each sub-chapter takes two pages and the first shares its chapter's start page: chapter
        // 1 has 1, 3, 5 and 7, and chapter 2 starts at 9.
        for (int s = 1; s <= subChapters; ++s, page += 2) {
            xml.writeStartElement(QStringLiteral("chapter"));
            xml.writeAttribute(QStringLiteral("id"), QStringLiteral("%1.%2").arg(t).arg(s));
            xml.writeAttribute(QStringLiteral("caption"), QStringLiteral("Параграф %1.%2: гласные звуки").arg(t).arg(s));
            xml.writeAttribute(QStringLiteral("startpage"), QString::number(page));
            for (int m = 0; m < materialsPerChapter; ++m, ++material) {
                xml.writeEmptyElement(QStringLiteral("object"));
                xml.writeAttribute(QStringLiteral("id"), QStringLiteral("material_%1").arg(material));
                xml.writeAttribute(QStringLiteral("caption"), QStringLiteral("Упражнение %1 «Найди гласные буквы»").arg(material));
                // The types rotate through the seven groups: material_10 gives index 3, "rzv".
                xml.writeAttribute(QStringLiteral("type"), QLatin1String(groups[material % 7]));
                xml.writeAttribute(QStringLiteral("path"), QStringLiteral("objects/material_%1").arg(material));
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // The flush brings out write errors still hidden in the file's buffer, such as a full disk.
    return !xml.hasError() && file.flush();
}
