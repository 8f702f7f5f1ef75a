#include "samplegen.h"

#include "materials.h"
#include "paintkit.h"

#include <QDir>
#include <QXmlStreamWriter>

namespace {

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

void writeChapter(QXmlStreamWriter &xml, const Chapter &chapter)
{
    xml.writeStartElement(QStringLiteral("chapter"));
    xml.writeAttribute(QStringLiteral("id"), QString::fromUtf8(chapter.id));
    xml.writeAttribute(QStringLiteral("caption"), QString::fromUtf8(chapter.caption));
    xml.writeAttribute(QStringLiteral("startpage"), QString::number(chapter.startPage));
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
    for (const Chapter &chapter : chapters) {
        if (chapter.parent[0] == '\0')
            writeChapter(xml, chapter);
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

// A minimal movie (one frame in the given colour) standing in for a test template.
QByteArray templateMovie(quint32 rgb)
{
    QByteArray bits;
    int bitCount = 0;
    auto putBits = [&](quint32 value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            if (bitCount % 8 == 0)
                bits.append(char(0));
            if (value & (1u << i))
                bits[bits.size() - 1] = char(bits.at(bits.size() - 1) | (0x80 >> (bitCount % 8)));
            ++bitCount;
        }
    };
    const int nbits = 15;  // enough for 550 x 400 pixels in twips
    putBits(nbits, 5);
    putBits(0, nbits);
    putBits(550 * 20, nbits);
    putBits(0, nbits);
    putBits(400 * 20, nbits);

    QByteArray body = bits;
    body.append(char(0)).append(char(12));  // 12 frames per second, 8.8 fixed point
    body.append(char(1)).append(char(0));   // one frame
    body.append(char((9 << 6 | 3) & 0xff)).append(char((9 << 6 | 3) >> 8));  // SetBackgroundColor
    body.append(char(rgb >> 16)).append(char(rgb >> 8)).append(char(rgb));
    body.append(char(0x40)).append(char(0));  // ShowFrame
    body.append(char(0)).append(char(0));     // End

    QByteArray movie("FWS");
    movie.append(char(6));
    const quint32 length = quint32(8 + body.size());
    for (int i = 0; i < 4; ++i)
        movie.append(char(length >> (8 * i)));
    return movie + body;
}

} // namespace

bool writeContent(const QDir &root)
{
    OutputFolder out(root);
    out.writeBytes(QStringLiteral("data/content.xml"), contentsDescription());
    out.writeImage(QStringLiteral("data/content.jpg"), contentsPicture());
    writeTextMaterials(out);

    const char *templates[] = {"testContener", "test_character1", "choiceAnswer", "connectionLines",
                               "dragToColumns", "dragWord", "selectWord", "writeWord"};
    quint32 color = 0xF4E9D0;
    for (const char *name : templates) {
        out.writeBytes(QStringLiteral("data/templates/%1.swf").arg(QLatin1String(name)),
                       templateMovie(color));
        color -= 0x000804;
    }
    return out.ok();
}
