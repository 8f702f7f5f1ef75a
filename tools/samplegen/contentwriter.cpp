/*
 * Writes data/content.xml, its picture, the text materials and the template movies. Two flat
 * tables, chapters and materials, are joined by id strings: contentsDescription() starts from the
 * chapters without a parent, and writeChapter() recurses into their children. The XML names a
 * folder for a material but does not create it, so an id here has to match the one its folder is
 * written under. One OutputFolder serves all the writes, and its ok() is the result of
 * writeContent().
 */
#include "samplegen.h"

#include "materials.h"
#include "paintkit.h"
#include "swfwriter.h"

#include <QDir>
#include <QFont>
#include <QXmlStreamWriter>

namespace {

// Rows form a tree through parent, not through the dots in the id: "1.1" lies under "1" only
// because its parent says "1". A parent that matches no id would drop the row and its children
// from the XML without a message.
struct Chapter
{
    const char *id;
    const char *caption;
    int startPage;
    const char *parent;  // empty for a top-level chapter
};

// Start pages count the page files in name order, from 1.
const Chapter chapters[] = {
    {"1", "Звуки и буквы", 1, ""},
    {"1.1", "Гласные звуки", 1, "1"},
    {"1.2", "Согласные звуки", 3, "1"},
    {"1.3", "Слог. Ударение", 5, "1"},
    {"2", "Слово", 7, ""},
    {"2.1", "Слова — названия предметов", 7, "2"},
    {"2.2", "Слова — названия действий", 9, "2"},
    {"3", "Предложение", 11, ""},
    {"3.1", "Предложение и текст", 11, "3"},
    {"3.2", "Знаки в конце предложения", 13, "3"},
    {"4", "Повторение", 15, ""},
};

// The id doubles as the folder name under data/objects. A chapter that matches no row of the
// chapters table leaves the material out of the XML.
struct Material
{
    const char *id;
    const char *type;
    const char *chapter;
    const char *caption;
};

// In contents order. The movie materials' folders are written with the movies.
const Material materials[] = {
    {"ex_vowels", "pra", "1.1", "Найди гласные буквы"},
    {"test_vowels", "con", "1.1", "Проверочная работа «Гласные звуки»"},
    {"vowels_table", "slv", "1.1", "Таблица гласных букв"},
    {"vowels_story", "rzv", "1.1", "Рассказ «Как звуки ходили в гости»"},
    {"ani_letters", "ani", "1.2", "Мультфильм «Буквы в гостях»"},
    {"consonants_pairs", "wrk", "1.2", "Парные согласные"},
    {"syllables_cards", "pra", "1.3", "Раздели слова на слоги"},
    {"stress_words", "slv", "1.3", "Ударный слог"},
    {"ani_next", "ani", "2.1", "Мультфильм «Что дальше?»"},
    {"objects_pictures", "wrk", "2.1", "Кто? Что?"},
    {"objects_ani", "ani", "2.1", "Весёлые предметы"},
    {"test_words", "con", "2.2", "Проверочная работа «Слово»"},
    {"actions_words", "pra", "2.2", "Что делает? Что делают?"},
    {"actions_test", "con", "2.2", "Проверочная работа «Слова-действия»"},
    {"igr_pairs", "igr", "3.1", "Игра «Найди пару»"},
    {"story_picture", "rzv", "3.1", "Составь рассказ по картинке"},
    {"word_game", "igr", "3.1", "Игра «Собери слово»"},
    {"punctuation_ani", "ani", "3.2", "Точка, вопрос и восклицание"},
    {"punctuation_test", "con", "3.2", "Проверочная работа «Знаки препинания»"},
    {"riddles_game", "igr", "4", "Загадки-отгадки"},
    {"dictionary_words", "slv", "4", "Словарные слова"},
    {"letter_maze", "gme", "4", "Лабиринт гласных"},
};

// Writes one chapter with everything below it. Parents must not form a loop, or the recursion
// would not end.
void writeChapter(QXmlStreamWriter &xml, const Chapter &chapter)
{
    xml.writeStartElement(QStringLiteral("chapter"));
    xml.writeAttribute(QStringLiteral("id"), QString::fromUtf8(chapter.id));
    xml.writeAttribute(QStringLiteral("caption"), QString::fromUtf8(chapter.caption));
    xml.writeAttribute(QStringLiteral("startpage"), QString::number(chapter.startPage));
    // Scanning the whole table keeps siblings in table order: for "1" it finds 1.1, 1.2 and 1.3.
    // Subchapters come before the chapter's own materials.
    for (const Chapter &child : chapters) {
        if (qstrcmp(child.parent, chapter.id) == 0)
            writeChapter(xml, child);
    }
    for (const Material &material : materials) {
        if (qstrcmp(material.chapter, chapter.id) != 0)
            continue;
        const QString id = QString::fromUtf8(material.id);
        xml.writeEmptyElement(QStringLiteral("object"));
        xml.writeAttribute(QStringLiteral("id"), id);
        xml.writeAttribute(QStringLiteral("caption"), QString::fromUtf8(material.caption));
        xml.writeAttribute(QStringLiteral("type"), QString::fromUtf8(material.type));
        // The path is relative to the output root, like the paths MaterialFolder writes to.
        xml.writeAttribute(QStringLiteral("path"), QStringLiteral("data/objects/") + id);
    }
    xml.writeEndElement();
}

QByteArray contentsDescription()
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("content"));
    // Only top-level rows start here; the others are reached by recursion, so each is written
    // once.
    for (const Chapter &chapter : chapters) {
        if (chapter.parent[0] == '\0')
            writeChapter(xml, chapter);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// A one-frame movie standing in for a test template: its name on a coloured stage.
QByteArray templateMovie(const QString &name, const QColor &background)
{
    SwfWriter swf(QSize(550, 400), 12, background);
    SwfWriter::TextOptions text;
    text.fontId = swf.defineFont(QFont(QStringLiteral("DejaVu Sans")), name);
    text.size = 32;
    text.color = Palette::ink;
    text.alignment = Qt::AlignHCenter;
    // The field is centred on the 550 by 400 stage: 20 + 510 + 20 across and 175 + 50 + 175 down.
    // The font must be defined before this, since its id is part of the text options.
    swf.place(swf.defineTextField(QRectF(20, 175, 510, 50), QString(), name, text), 1);
    swf.showFrame();
    return swf.finish();
}

} // namespace

bool writeContent(const QDir &root)
{
    OutputFolder out(root);
    out.writeBytes(QStringLiteral("data/content.xml"), contentsDescription());
    out.writeImage(QStringLiteral("data/content.jpg"), contentsPicture());
    writeTextMaterials(out);

    // Each name serves as the file name and as the text on the stage.
    const char *templates[] = {"testContener", "test_character1", "choiceAnswer", "connectionLines",
                               "dragToColumns", "dragWord", "selectWord", "writeWord"};
    QColor background(0xF4, 0xE9, 0xD0);
    for (const char *name : templates) {
        out.writeBytes(QStringLiteral("data/templates/%1.swf").arg(QLatin1String(name)),
                       templateMovie(QLatin1String(name), background));
        // Changed after the write, so the first movie keeps the base colour. Each step divides the
        // brightness by 1.03: 244 becomes about 237, and the eighth movie has about 198, which
        // tells the templates apart.
        background = background.darker(103);
    }
    return out.ok();
}
