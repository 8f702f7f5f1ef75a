/*
 * Checks the bytes that SwfWriter and its helpers produce, from single packed records up to whole
 * movies. Low-level tests compare a buffer or action code with expected hex; the others build a
 * small movie, call finish(), split the result into tags with parseMovie() and inspect the tag
 * codes and payload offsets. Ids returned by the define calls are compared with those stored in
 * the file, which ties definitions to their uses. Multi-byte numbers are little-endian, and
 * lengths are in twips, 20 to the pixel.
 */
#include "swfbuffer.h"
#include "swfreader.h"
#include "swfwriter.h"

#include <QFont>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// The expected bytes are often written as several adjacent literals, split where a field or
// instruction ends; the compiler joins them before they are decoded.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

} // namespace

class TestSwfWriter : public QObject
{
    Q_OBJECT

private slots:
    void header();
    void tagSequence();
    void rectPacking_data();
    void rectPacking();
    void matrixPacking();
    void actionBytes_data();
    void actionBytes();
    void bitmapRoundTrip();
    void buttonActions();
    void textField();
    void sprite();
    void font();
    void save();
};

void TestSwfWriter::header()
{
    SwfWriter swf(QSize(640, 480), 12.5, Qt::white);
    swf.showFrame();
    swf.showFrame();
    const QByteArray file = swf.finish();

    QCOMPARE(file.left(3), QByteArray("FWS"));
    QCOMPARE(int(file.at(3)), 8);
    // The length field counts the whole file, its own header included.
    QCOMPARE(qFromLittleEndian<quint32>(file.constData() + 4), quint32(file.size()));
    // The stage rectangle starts at byte 8 and has a variable length, so it must be read first to
    // find the fields behind it: frame rate, then frame count.
    BitReader reader(file, 8);
    QCOMPARE(readRect(reader), QRect(0, 0, 640 * 20, 480 * 20));
    const int afterRect = reader.bytePosition();
    // The rate is fixed point with 8 fraction bits: 12.5 is stored as 3200.
    QCOMPARE(u16(file, afterRect), int(12.5 * 256));
    QCOMPARE(u16(file, afterRect + 2), 2);
    QCOMPARE(swf.frameCount(), 2);
}

void TestSwfWriter::tagSequence()
{
    SwfWriter swf(QSize(320, 240), 24, QColor(0x12, 0x34, 0x56));
    QPainterPath path;
    path.addEllipse(QRectF(10, 10, 50, 30));
    const int shape = swf.defineShape(path, Qt::red, Qt::black, 2);
    swf.place(shape, 1, QPointF(5, 5), QStringLiteral("ball"));
    swf.doAction(SwfActions().stop());
    swf.showFrame();
    swf.move(1, QPointF(1, 2));
    swf.remove(1);
    const QByteArray file = swf.finish();

    const QList<Tag> tags = parseMovie(file);
    // After the two opening tags come the shape (32), its placement (26), the actions (12) and the
    // end of the frame (1). Moving uses the placement code 26 again, removal is 28, and finish()
    // adds the last 1 and the closing 0.
    QCOMPARE(codes(tags), (QList<int>{ 69, 9, 32, 26, 12, 1, 26, 28, 1, 0 }));
    // Move flag and matrix, depth 1, translation (20, 40) twips.
    QCOMPARE(tags.at(6).payload.toHex(), hex("0501000e5140").toHex());
    QCOMPARE(tags.at(1).payload, hex("123456"));
    QCOMPARE(u16(tags.at(2).payload, 0), shape);
    QCOMPARE(tags.at(4).payload, hex("0700"));
    // The length 5 takes in the NUL that ends the instance name.
    QVERIFY(tags.at(3).payload.endsWith(QByteArray("ball", 5)));
    QCOMPARE(tags.at(7).payload, hex("0100"));
    QCOMPARE(tags.last().payload, QByteArray());
    // The frame with only a removal was ended by finish().
    BitReader reader(file, 8);
    readRect(reader);
    QCOMPARE(u16(file, reader.bytePosition() + 2), 2);
}

void TestSwfWriter::rectPacking_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QByteArray>("bytes");
    // Five bits give the field width, then follow left, right, top and bottom as signed numbers.
    // 11000 needs 14 bits and a sign, so the width is 15 and the total 5 + 4 * 15 = 65 bits,
    // padded to 9 bytes. The right edge stored is x + width, 11000, not the 10999 that
    // QRect::right() returns.
    QTest::newRow("550 x 400 stage") << QRect(0, 0, 11000, 8000) << hex("7800055f00000fa000");
    // Even zeros take one bit each: the width 1 in five bits and four zero bits make 9 bits,
    // padded to two bytes.
    QTest::newRow("empty") << QRect(0, 0, 0, 0) << hex("0800");
    // The edges are -1 and 1, which need two bits each: 00010 11 01 11 01, padded to 16 e8.
    QTest::newRow("negative corner") << QRect(-1, -1, 2, 2) << hex("16e8");
}

void TestSwfWriter::rectPacking()
{
    QFETCH(QRect, rect);
    QFETCH(QByteArray, bytes);
    SwfBuffer buffer;
    buffer.rect(rect);
    QCOMPARE(buffer.data().toHex(), bytes.toHex());
    BitReader reader(bytes);
    QCOMPARE(readRect(reader), rect);
}

void TestSwfWriter::matrixPacking()
{
    SwfBuffer translation;
    translation.matrix(QTransform::fromTranslate(20, 40));
    // Two zero bits say that neither scale nor rotation follows, five bits give the width 7, then
    // come 20 and 40 in 7 bits each and 3 bits of padding.
    QCOMPARE(translation.data().toHex(), hex("0e5140").toHex());

    SwfBuffer identity;
    identity.matrix(QTransform());
    // A zero translation is written with width 0, so seven zero bits and one of padding are the
    // whole matrix.
    QCOMPARE(identity.data().toHex(), QByteArray("00"));

    // Scale 20 (bitmap fills), no rotation, no translation.
    SwfBuffer scale;
    scale.matrix(QTransform::fromScale(20, 20));
    BitReader reader(scale.data());
    QCOMPARE(reader.bits(1), 1u);
    // The width is read from the data, not fixed by the test. Scale factors are 16.16 fixed point,
    // so 20 is stored as 20 * 65536.
    const int n = int(reader.bits(5));
    QCOMPARE(reader.signedBits(n), 20 * 65536);
    QCOMPARE(reader.signedBits(n), 20 * 65536);
    QCOMPARE(reader.bits(1), 0u);
    QCOMPARE(reader.bits(5), 0u);
}

void TestSwfWriter::actionBytes_data()
{
    QTest::addColumn<QByteArray>("code");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("stop") << SwfActions().stop().code() << hex("07");
    QTest::newRow("goto frame 2") << SwfActions().gotoFrame(2).code() << hex("8102000200");
    // A push holds its code, a two-byte length, a type byte and the value. The length 3 covers the
    // type, the letter and the closing NUL.
    QTest::newRow("push string") << SwfValue("a").code() << hex("9603000061" "00");
    QTest::newRow("push integer") << SwfValue(-2).code() << hex("96050007feffffff");
    // The double is stored with its two 32-bit halves swapped: the high half 3fe00000 comes first,
    // each half being little-endian.
    QTest::newRow("push double 0.5") << SwfValue(0.5).code() << hex("960900060000e03f00000000");
    QTest::newRow("push boolean") << SwfValue(true).code() << hex("9602000501");
    QTest::newRow("push null") << SwfValue::null().code() << hex("96010002");
    // The dotted name is split: "_root" is fetched as an object, then "x" and the value are pushed
    // and set as its member.
    QTest::newRow("set _root member")
            << SwfActions().setVariable("_root.x", 1).code()
            << hex("96070000" "5f726f6f7400" "1c" "9603000078" "00" "96050007" "01000000" "4f");
    // The condition is negated, so the branch is taken when it is false and skips the body, here 1
    // byte.
    QTest::newRow("if then")
            << SwfActions().ifThen(true, SwfActions().stop()).code()
            << hex("9602000501" "12" "9d020001" "00" "07");
    // The first branch must also skip the jump that ends the "then" part: 1 byte of body and 5 of
    // jump make 6. That jump in turn skips the 1 byte of the "else" part.
    QTest::newRow("if then else")
            << SwfActions().ifThen(true, SwfActions().stop(), SwfActions().play()).code()
            << hex("9602000501" "12" "9d020006" "00" "07" "99020001" "00" "06");
    // Offsets count from the end of the jump. Going back over the condition (5), negation (1),
    // branch (5), body (1) and the jump itself (5) gives -17, stored as efff, so the condition is
    // evaluated again on every round.
    QTest::newRow("while")
            << SwfActions().whileTrue(true, SwfActions().stop()).code()
            << hex("9602000501" "12" "9d020006" "00" "07" "990200" "efff");
    // The record length 7 covers the empty name, the parameter count, "x" and the body size, but
    // not the body, which follows the record.
    QTest::newRow("function")
            << SwfValue::function({ "x" }, SwfActions().stop()).code()
            << hex("9b0700" "00" "0100" "7800" "0100" "07");
    QTest::newRow("get url")
            << SwfActions().getUrl("a.swf", "_level1").code()
            << hex("830e00" "612e73776600" "5f6c6576656c3100");
    QTest::newRow("new object")
            << SwfValue::construct("LoadVars").code()
            << hex("96050007" "00000000" "960a0000" "4c6f61645661727300" "40");
    // Arguments are pushed from last to first, then the function name and the count. The count is
    // 4 because the name is passed to ExternalInterface.call along with the three arguments. The
    // final 17 drops the result, so the stack does not grow.
    QTest::newRow("external call")
            << SwfActions().callExternal("f", { "a", 1, true }).code()
            << hex("9602000501" "96050007" "01000000" "9603000061" "00" "9603000066" "00"
                   "96050007" "04000000"
                   "96070000" "666c61736800" "1c"
                   "960a0000" "65787465726e616c00" "4e"
                   "96130000" "45787465726e616c496e7465726661636500" "4e"
                   "96060000" "63616c6c00" "52" "17");
}

void TestSwfWriter::actionBytes()
{
    QFETCH(QByteArray, code);
    QFETCH(QByteArray, expected);
    QCOMPARE(code.toHex(), expected.toHex());
}

void TestSwfWriter::bitmapRoundTrip()
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(0, 0, qRgba(255, 0, 0, 255));
    image.setPixel(1, 0, qRgba(0, 255, 0, 255));
    image.setPixel(2, 1, qRgba(0, 0, 255, 128));

    SwfWriter swf(QSize(100, 100));
    const int id = swf.defineBitmap(image);
    const QList<Tag> tags = parseMovie(swf.finish());
    QCOMPARE(tags.at(2).code, 36);
    // The long tag header is expected although this small payload would fit the short form.
    QVERIFY(tags.at(2).longHeader);
    const QByteArray payload = tags.at(2).payload;
    QCOMPARE(u16(payload, 0), id);
    QCOMPARE(int(payload.at(2)), 5);
    QCOMPARE(u16(payload, 3), 3);
    QCOMPARE(u16(payload, 5), 2);

    QByteArray zlib = payload.mid(7);
    QByteArray prefix(4, 0);
    // qUncompress() expects the unpacked size as four big-endian bytes before the zlib data. The
    // movie does not store them, so they are put in front: 3 * 2 pixels of 4 bytes, or 24.
    qToBigEndian<quint32>(3 * 2 * 4, prefix.data());
    const QByteArray pixels = qUncompress(prefix + zlib);
    // Premultiplied alpha, red, green, blue, row by row.
    QCOMPARE(pixels.toHex(), hex("ffff0000" "ff00ff00" "00000000"
                                 "00000000" "00000000" "80000080").toHex());
}

void TestSwfWriter::buttonActions()
{
    SwfWriter swf(QSize(100, 100));
    const SwfActions onRelease = SwfActions().callExternal("flashCall", { "2" });
    const int button = swf.defineButton(QRectF(0, 0, 50, 20), onRelease, QColor(255, 255, 0, 80));
    const QList<Tag> tags = parseMovie(swf.finish());
    // A button with a highlight colour defines two shapes before the button itself.
    QCOMPARE(codes(tags), (QList<int>{ 69, 9, 32, 32, 34, 1, 0 }));
    const QByteArray payload = tags.at(4).payload;
    QCOMPARE(u16(payload, 0), button);
    // The action offset at byte 3 is counted from that field's own position, hence the added 3.
    // The button records lie between it and the actions, beginning at byte 5.
    const int actionStart = 3 + u16(payload, 3);
    QCOMPARE(int(payload.at(actionStart - 1)), 0); // end of button records
    QCOMPARE(u16(payload, actionStart), 0);        // the only condition record
    QCOMPARE(int(quint8(payload.at(actionStart + 2))), 0x08);
    QCOMPARE(payload.mid(actionStart + 4), onRelease.code() + QByteArray(1, 0));
    // Hit state only for the invisible area, over and down for the highlight.
    QCOMPARE(int(payload.at(5)), 0x06);
    QCOMPARE(u16(payload, 6), u16(tags.at(3).payload, 0));
}

void TestSwfWriter::textField()
{
    SwfWriter swf(QSize(100, 100));
    SwfWriter::TextOptions options;
    // No font 7 is defined in this movie: the writer is expected to store the given id as it is.
    options.fontId = 7;
    options.size = 16;
    options.alignment = Qt::AlignHCenter;
    swf.defineTextField(QRectF(10, 20, 80, 30), "caption", QStringLiteral("Привет"), options);
    const QList<Tag> tags = parseMovie(swf.finish());
    QCOMPARE(tags.at(2).code, 37);
    const QByteArray payload = tags.at(2).payload;
    BitReader reader(payload, 2);
    QCOMPARE(readRect(reader), QRect(200, 400, 1600, 600));
    const int flags = reader.bytePosition();
    QCOMPARE(int(quint8(payload.at(flags))), 0x80 | 0x08 | 0x04 | 0x01);
    QCOMPARE(int(quint8(payload.at(flags + 1))), 0x20 | 0x10 | 0x01);
    QCOMPARE(u16(payload, flags + 2), 7);
    QCOMPARE(u16(payload, flags + 4), 16 * 20);
    // Font id, height and four more bytes lie between the flags and the alignment.
    QCOMPARE(int(payload.at(flags + 10)), 2); // centred
    // The variable name and the initial text close the record, each ended by a NUL; the text is
    // UTF-8.
    QVERIFY(payload.endsWith(QByteArray("caption", 8) + QStringLiteral("Привет").toUtf8()
                             + QByteArray(1, 0)));
}

void TestSwfWriter::sprite()
{
    SwfWriter swf(QSize(100, 100));
    QPainterPath path;
    path.addRect(QRectF(0, 0, 10, 10));
    const int shape = swf.defineShape(path, Qt::blue);
    const int sprite = swf.defineSprite(shape);
    swf.place(sprite, 1, QPointF(), QStringLiteral("marker"));
    const QList<Tag> tags = parseMovie(swf.finish());
    QCOMPARE(codes(tags), (QList<int>{ 69, 9, 32, 39, 26, 1, 0 }));
    const QByteArray payload = tags.at(3).payload;
    QCOMPARE(u16(payload, 0), sprite);
    QCOMPARE(u16(payload, 2), 1);
    // Behind the id and the frame count the sprite carries its own tag list, with its own frame
    // end and closing 0.
    const QList<Tag> inner = parseTags(payload, 4);
    QCOMPARE(codes(inner), (QList<int>{ 26, 1, 0 }));
    // The placed id follows one byte of flags and two of depth.
    QCOMPARE(u16(inner.at(0).payload, 3), shape);
}

void TestSwfWriter::font()
{
    SwfWriter swf(QSize(100, 100));
    // Six characters with the space twice: the font must hold five glyphs, each character once,
    // ordered by code whatever the order given here.
    const QString characters = QStringLiteral("бА a Ё");
    const int id = swf.defineFont(QFont(QStringLiteral("DejaVu Sans")), characters);
    const QList<Tag> tags = parseMovie(swf.finish());
    QCOMPARE(tags.at(2).code, 75);
    const QByteArray p = tags.at(2).payload;
    QCOMPARE(u16(p, 0), id);
    const int flags = quint8(p.at(2));
    // These flags settle how the rest is read: layout data is present, character codes take two
    // bytes and glyph offsets are not the wide kind, so u16() fits both tables.
    QVERIFY(flags & 0x80);
    QVERIFY(flags & 0x04);
    QVERIFY(!(flags & 0x08));
    const int nameLength = quint8(p.at(4));
    const int glyphsAt = 5 + nameLength;
    const int glyphs = u16(p, glyphsAt);
    QCOMPARE(glyphs, 5);
    const int table = glyphsAt + 2;
    int previous = 0;
    // There is one more entry than glyphs; the last one points to the code table. Offsets count
    // from the start of this table and must rise strictly, so even the space has a glyph record
    // that takes up bytes.
    for (int i = 0; i <= glyphs; ++i) {
        const int offset = u16(p, table + 2 * i);
        QVERIFY(offset > previous);
        previous = offset;
    }
    // After the loop this holds the last entry, the offset of the code table.
    const int codeTable = table + previous;
    // From here on the name hides the codes() helper used by the other tests.
    QList<int> codes;
    for (int i = 0; i < glyphs; ++i)
        codes.append(u16(p, codeTable + 2 * i));
    QCOMPARE(codes, (QList<int>{ ' ', 'a', 0x401, 0x410, 0x431 }));
    // Layout: ascent, descent, leading, then one advance per glyph.
    const int layout = codeTable + 2 * glyphs;
    QVERIFY(u16(p, layout) > 0);
    QVERIFY(u16(p, layout + 6) > 0); // the space advances
}

void TestSwfWriter::save()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    SwfWriter swf(QSize(10, 10));
    const QString path = dir.filePath(QStringLiteral("movie.swf"));
    QVERIFY(swf.save(path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    QCOMPARE(data.left(3), QByteArray("FWS"));
    // No frame was shown, yet the file has one, because finishing ends the open frame.
    QCOMPARE(codes(parseMovie(data)), (QList<int>{ 69, 9, 1, 0 }));
    // A folder that does not exist makes the save fail; it is not created.
    QVERIFY(!swf.save(dir.filePath(QStringLiteral("missing/movie.swf"))));
}

// Laying out glyphs from a QFont needs a GUI application object, which this macro creates.
QTEST_MAIN(TestSwfWriter)
#include "TestSwfWriter.moc"
