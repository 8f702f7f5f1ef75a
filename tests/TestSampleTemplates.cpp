// The sample's eight test templates: one-frame movies, each showing its own name,
// read back tag by tag and played in the real player.
#include "swfreader.h"
#include "testsupport.h"
#include "waituntil.h"

#include "platform/flashcontrol.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QTest>

namespace {

const char *const templateNames[] = { "testContener", "test_character1", "choiceAnswer", "connectionLines",
                                      "dragToColumns", "dragWord", "selectWord", "writeWord" };

const QSize stage(550, 400);

// Absolute, so the same path serves for reading the bytes and for handing the movie to the player.
QString templatePath(const QString &name)
{
    return QDir::current().absoluteFilePath(QStringLiteral("data/templates/%1.swf").arg(name));
}

// The result points into the given list, so the list must outlive it and stay unchanged. Null when
// no tag has the code.
const Tag *findTag(const QList<Tag> &tags, int code)
{
    for (const Tag &tag : tags) {
        if (tag.code == code)
            return &tag;
    }
    return nullptr;
}

// The characters a DefineFont3 holds, from its code table.
QString fontCharacters(const QByteArray &p)
{
    // The payload starts with a two-byte font id and the flags; byte 4 is the length of the font
    // name, which fills the bytes from 5 up to the glyph count.
    const bool wideOffsets = quint8(p.at(2)) & 0x08;
    const int glyphsAt = 5 + quint8(p.at(4));
    const int glyphs = u16(p, glyphsAt);
    const int table = glyphsAt + 2;
    // The entry after the last glyph offset locates the code table, counted from the start of the
    // offset table. With 3 glyphs it sits 6 bytes in for narrow offsets and 12 for wide ones.
    const int codeTable = table + (wideOffsets ? qFromLittleEndian<quint32>(p.constData() + table + 4 * glyphs)
                                               : u16(p, table + 2 * glyphs));
    QString characters;
    for (int i = 0; i < glyphs; ++i)
        characters += QChar(u16(p, codeTable + 2 * i));
    return characters;
}

// The box of the dark pixels on the light stage, in stage pixels.
QRectF inkBox(const QImage &image)
{
    // Starts null and grows by each dark pixel, so a blank stage gives a box of width 0, which the
    // wait in shown() takes as not drawn yet.
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
        }
    }
    // A grab on a high-density screen has more pixels than the stage: an image 1100 wide gives a
    // scale of 0.5.
    const qreal scale = qreal(stage.width()) / image.width();
    return QRectF(box.x() * scale, box.y() * scale, box.width() * scale, box.height() * scale);
}

} // namespace

class TestSampleTemplates : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void movie_data();
    void movie();
    void shown_data();
    void shown();
};

void TestSampleTemplates::initTestCase()
{
    QVERIFY2(QDir(QStringLiteral("data/templates")).exists(), "run in the sample content folder");
}

void TestSampleTemplates::movie_data()
{
    QTest::addColumn<QString>("name");
    for (const char *name : templateNames)
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestSampleTemplates::movie()
{
    QFETCH(QString, name);
    const QByteArray file = readBytes(templatePath(name));
    QVERIFY(file.startsWith("FWS"));
    // The header states the length of the whole file, header included.
    QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 4), quint32(file.size()));
    BitReader reader(file, 8);
    // The stage size is stored in twentieths of a pixel: 550 by 400 becomes 11000 by 8000.
    QCOMPARE(readRect(reader), QRect(QPoint(), stage * 20));
    // Two bytes of frame rate lie between the stage rectangle and the frame count.
    QCOMPARE(u16(file, reader.bytePosition() + 2), 1);

    const QList<Tag> tags = parseMovie(file);
    // Comparing the full sequence first also guarantees that the three lookups below find their
    // tags and never give null.
    QCOMPARE(codes(tags), (QList<int>{ 69, 9, 75, 37, 26, 1, 0 }));
    const Tag *font = findTag(tags, 75);
    const Tag *text = findTag(tags, 37);
    const Tag *place = findTag(tags, 26);

    // Every character of the name has its outline in the movie.
    QString characters = fontCharacters(font->payload);
    // Both sides are sorted, but repeats are removed from the wanted letters alone, so a glyph
    // stored twice fails. For dragWord the wanted string is "Wadgor".
    std::sort(characters.begin(), characters.end());
    QString wanted = name;
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    QCOMPARE(characters, wanted);

    // The text field shows the name in that font, and the frame places it.
    BitReader fieldReader(text->payload, 2);
    // Called for its effect on the reader: the bounds vary in length, and the flags start where
    // they end.
    readRect(fieldReader);
    const int flags = fieldReader.bytePosition();
    // This bit says that a font id is present, which is why the id can be read right after the two
    // flag bytes.
    QVERIFY(quint8(text->payload.at(flags)) & 0x01);
    QVERIFY(quint8(text->payload.at(flags + 1)) & 0x01);
    QCOMPARE(u16(text->payload, flags + 2), u16(font->payload, 0));
    // The zero byte in front ends the string before the text, so the name must be the entire text
    // and not just its tail.
    QVERIFY(text->payload.endsWith(QByteArray(1, '\0') + name.toLatin1() + QByteArray(1, '\0')));
    // With this bit set, a character id follows the two-byte depth.
    QVERIFY(quint8(place->payload.at(0)) & 0x02);
    QCOMPARE(u16(place->payload, 1), 1);
    QCOMPARE(u16(place->payload, 3), u16(text->payload, 0));
}

void TestSampleTemplates::shown_data()
{
    movie_data();
}

// The player draws a line of dark text as wide as the name, centred on the stage.
void TestSampleTemplates::shown()
{
    QFETCH(QString, name);
    QVERIFY2(!FlashControl::ruffleDirectory().isEmpty(), "Ruffle is missing: run \"npm ci\"");
    FlashControl control(nullptr);
    control.resize(stage);
    control.show();
    control.dynamicCall("SetMovie(QString)", templatePath(name));
    // Filled by reference inside the wait, so the checks below measure the same grab that ended
    // it.
    QRectF box;
    QVERIFY2(waitUntil([&] {
        box = inkBox(control.grab().toImage());
        return box.width() > 20;
    }, 20000, 50), "the name never showed");

    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(32);
    // The advance includes the small margins around the letters and the ink box does not, hence
    // the tolerance: a name 200 pixels wide may differ by less than 8.
    const qreal width = QFontMetricsF(font).horizontalAdvance(name);
    QVERIFY2(qAbs(box.width() - width) < width * 0.04, qPrintable(QStringLiteral("%1 for %2").arg(box.width()).arg(width)));
    // The middle of the stage is 275, so centres between 265 and 285 pass.
    QVERIFY2(qAbs(box.center().x() - stage.width() / 2.0) < 10, qPrintable(QString::number(box.center().x())));
    QVERIFY(box.top() > 150 && box.bottom() < 250);
}

PLAYER_TEST_MAIN(TestSampleTemplates)

#include "TestSampleTemplates.moc"
