/*
 * Assembles a SWF 8 movie in memory as a growing run of tags. The define methods add a character
 * and return its id, which place, defineSprite, defineButton and the text options then refer to,
 * so a character is defined before it is used. place, move, remove and doAction add to the current
 * frame until showFrame closes it. addTag collects the encoded tags, and finish puts the file
 * header in front of them. Sizes and positions come in as pixels and are written as twips, 20 to
 * the pixel.
 */
#include "swfwriter.h"

#include "swfbuffer.h"
#include "swfshape.h"

#include <QFont>
#include <QRawFont>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

enum Tag {
    TagEnd = 0, TagShowFrame = 1, TagSetBackgroundColor = 9, TagDoAction = 12,
    TagPlaceObject2 = 26, TagRemoveObject2 = 28, TagDefineShape3 = 32, TagDefineButton2 = 34,
    TagDefineBitsLossless2 = 36, TagDefineEditText = 37, TagDefineSprite = 39, TagFileAttributes = 69,
    TagDefineFont3 = 75
};

const int swfVersion = 8;
const qreal twipsPerPixel = 20;

QRect toTwips(const QRectF &rect)
{
    return QRect(int(std::lround(rect.x() * twipsPerPixel)),
                 int(std::lround(rect.y() * twipsPerPixel)),
                 int(std::lround(rect.width() * twipsPerPixel)),
                 int(std::lround(rect.height() * twipsPerPixel)));
}

QTransform translationInTwips(const QPointF &position)
{
    return QTransform::fromTranslate(position.x() * twipsPerPixel, position.y() * twipsPerPixel);
}

} // namespace

SwfWriter::SwfWriter(const QSize &stageSize, qreal frameRate, const QColor &background)
    : stage(stageSize)
    , rate(frameRate)
{
    SwfBuffer attributes;
    attributes.u32(0); // AVM1, no network access needed
    addTag(TagFileAttributes, attributes.data());
    SwfBuffer color;
    color.rgb(background);
    addTag(TagSetBackgroundColor, color.data());
    frameHasTags = false;
}

// Stores the pixels premultiplied, as the tag requires, and writes the channels one by one as A,
// R, G, B, so the result doesn't depend on the byte order of the host. defineImage wraps such a
// bitmap in a shape so that it can be placed.
int SwfWriter::defineBitmap(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QByteArray pixels;
    pixels.reserve(argb.width() * argb.height() * 4);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            pixels.append(char(qAlpha(line[x])));
            pixels.append(char(qRed(line[x])));
            pixels.append(char(qGreen(line[x])));
            pixels.append(char(qBlue(line[x])));
        }
    }
    const int id = nextId();
    SwfBuffer tag;
    tag.u16(id);
    tag.u8(5); // 32-bit ARGB
    tag.u16(argb.width());
    tag.u16(argb.height());
    // qCompress puts the length in front of the zlib stream.
    tag.bytes(qCompress(pixels, 9).mid(4));
    addTag(TagDefineBitsLossless2, tag.data());
    return id;
}

// Draws a rectangle of the image's size filled with the bitmap. The fill matrix maps bitmap pixels
// to twips: with origin (-8, -8) it scales by 20 and shifts by -160, which puts the first pixel on
// the rectangle's corner.
int SwfWriter::defineImage(const QImage &image, const QPointF &origin)
{
    const int bitmap = defineBitmap(image);
    const QRectF area(origin, QSizeF(image.size()));
    const int id = nextId();
    SwfBuffer tag;
    tag.u16(id);
    tag.rect(toTwips(area));
    tag.u8(1);
    tag.u8(0x41); // clipped, smoothed bitmap fill
    tag.u16(bitmap);
    // One bitmap pixel per screen pixel (20 twips).
    tag.matrix(QTransform(twipsPerPixel, 0, 0, twipsPerPixel, origin.x() * twipsPerPixel,
                          origin.y() * twipsPerPixel));
    tag.u8(0); // no line styles
    // One bit for fill style indices and none for line styles; writeRecords must get the same
    // widths. Index 1 is the first style, 0 means none.
    tag.bits(1, 4);
    tag.bits(0, 4);
    QPainterPath path;
    path.addRect(area);
    SwfShape::writeRecords(tag, path, twipsPerPixel, 1, 0, 1, 0);
    addTag(TagDefineShape3, tag.data());
    return id;
}

int SwfWriter::defineShape(const QPainterPath &path, const QColor &fill, const QColor &line,
                           qreal lineWidth)
{
    const bool hasLine = line.isValid();
    // The stroke is centred on the path, so the bounds grow by half its width: 1 pixel on each
    // side for a 2 pixel line. An invalid line colour means no outline and no margin.
    const qreal margin = hasLine ? lineWidth / 2 : 0;
    const int id = nextId();
    SwfBuffer tag;
    tag.u16(id);
    tag.rect(toTwips(path.boundingRect().adjusted(-margin, -margin, margin, margin)));
    tag.u8(1);
    tag.u8(0x00); // solid fill
    tag.rgba(fill);
    tag.u8(hasLine ? 1 : 0);
    if (hasLine) {
        tag.u16(int(std::lround(lineWidth * twipsPerPixel)));
        tag.rgba(line);
    }
    tag.bits(1, 4);
    tag.bits(hasLine ? 1 : 0, 4);
    SwfShape::writeRecords(tag, path, twipsPerPixel, 1, hasLine ? 1 : 0, 1, hasLine ? 1 : 0);
    addTag(TagDefineShape3, tag.data());
    return id;
}

// The hit shape's colour is never seen, because the shape takes part only in the Hit state.
// upCharacter is optional, with 0 for none, and a valid highlight colour is drawn above it in the
// over and down states.
int SwfWriter::defineButton(const QRectF &hitArea, const SwfActions &onRelease,
                            const QColor &highlight, int upCharacter)
{
    QPainterPath area;
    area.addRect(hitArea);
    const int hitShape = defineShape(area, Qt::black);
    const int overShape = highlight.isValid() ? defineShape(area, highlight) : 0;

    enum State { Up = 1, Over = 2, Down = 4, Hit = 8 };
    SwfBuffer records;
    auto record = [&records](int states, int character, int depth) {
        records.u8(states);
        records.u16(character);
        records.u16(depth);
        records.matrix(QTransform());
        records.u8(0); // colour transform without terms
    };
    if (upCharacter)
        record(Up | Over | Down, upCharacter, 1);
    if (overShape)
        record(Over | Down, overShape, 2);
    record(Hit, hitShape, 3);
    records.u8(0); // end of characters

    const int id = nextId();
    SwfBuffer tag;
    tag.u16(id);
    tag.u8(0); // not a menu
    // A record with an identity matrix takes 7 bytes, so a button with only a hit area has 8 bytes
    // of characters and an action offset of 10. Offset 0 says that no actions follow.
    const QByteArray characters = records.data();
    // The action offset counts from its own field to the first condition record.
    tag.u16(onRelease.isEmpty() ? 0 : characters.size() + 2);
    tag.bytes(characters);
    if (!onRelease.isEmpty()) {
        tag.u16(0); // last condition record
        tag.u8(0x08); // OverDownToOverUp: released inside
        tag.u8(0);
        tag.bytes(onRelease.code());
        tag.u8(0);
    }
    addTag(TagDefineButton2, tag.data());
    return id;
}

// Wraps a character in a movie clip of one frame. The inner tags are encoded straight into the
// payload, since addTag would put them on the main timeline, and they need an End tag of their
// own.
int SwfWriter::defineSprite(int characterId)
{
    SwfBuffer place;
    place.u8(0x02 | 0x04); // character, matrix
    place.u16(1);
    place.u16(characterId);
    place.matrix(QTransform());
    const int id = nextId();
    SwfBuffer tag;
    tag.u16(id);
    tag.u16(1); // frames
    tag.bytes(encodeTag(TagPlaceObject2, place.data()));
    tag.bytes(encodeTag(TagShowFrame, QByteArray()));
    tag.bytes(encodeTag(TagEnd, QByteArray()));
    addTag(TagDefineSprite, tag.data());
    return id;
}

// Embeds outlines for the given characters, without duplicates or characters the font lacks.
// Codes, shapes, advances and bounds are parallel lists in ascending code order, so the same index
// means the same glyph in each.
int SwfWriter::defineFont(const QFont &font, const QString &characters)
{
    // Outlines in units of 1/20 of a 1024 em square, as DefineFont3 wants.
    const qreal em = 1024;
    QRawFont raw = QRawFont::fromFont(font);
    raw.setPixelSize(em);

    QList<char16_t> codes;
    for (QChar c : characters)
        codes.append(c.unicode());
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());

    QList<char16_t> kept;
    QList<QByteArray> shapes;
    QList<int> advances;
    QList<QRect> bounds;
    for (char16_t code : codes) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(code)));
        // Glyph 0 is the font's missing-character glyph, so codes that map to it are skipped,
        // except the space. Skipping before the first append keeps the lists in step.
        if (glyphs.size() != 1 || (glyphs.first() == 0 && code != u' '))
            continue;
        const QPainterPath path = raw.pathForGlyph(glyphs.first());
        SwfBuffer shape;
        shape.bits(1, 4);
        shape.bits(0, 4);
        // writeRecords pads to a whole byte, which lets the table below address the shapes by byte
        // offset.
        SwfShape::writeRecords(shape, path, twipsPerPixel, 1, 0, 1, 0);
        kept.append(code);
        shapes.append(shape.data());
        const QList<QPointF> advance = raw.advancesForGlyphIndexes(glyphs);
        advances.append(int(std::lround(advance.first().x() * twipsPerPixel)));
        const QRectF box = path.boundingRect();
        bounds.append(QRect(int(std::floor(box.left() * twipsPerPixel)),
                            int(std::floor(box.top() * twipsPerPixel)),
                            int(std::ceil(box.width() * twipsPerPixel)),
                            int(std::ceil(box.height() * twipsPerPixel))));
    }

    int total = 0;
    for (const QByteArray &shape : shapes)
        total += shape.size();
    // The largest offset is that of the code table, right after the shapes. With 160 glyphs the
    // 2-byte table takes 322 bytes, so up to 65213 bytes of shapes still fit.
    const bool wide = (kept.size() + 1) * 2 + total > 0xffff;
    const int offsetSize = wide ? 4 : 2;

    const int id = nextId();
    SwfBuffer tag;
    tag.u16(id);
    int flags = 0x80 | 0x04; // layout, wide codes
    if (wide)
        flags |= 0x08;
    if (font.italic())
        flags |= 0x02;
    if (font.bold())
        flags |= 0x01;
    tag.u8(flags);
    tag.u8(0); // no language code
    // The length field is a single byte, hence the cut at 255 bytes.
    const QByteArray name = raw.familyName().toUtf8().left(255);
    tag.u8(name.size());
    tag.bytes(name);
    tag.u16(kept.size());
    // Offsets count from the start of the offset table.
    quint32 offset = quint32((kept.size() + 1) * offsetSize);
    auto writeOffset = [&tag, wide](quint32 value) {
        if (wide)
            tag.u32(value);
        else
            tag.u16(int(value));
    };
    // For three shapes of 10, 12 and 9 bytes with 2-byte entries the table takes 8 bytes, so the
    // offsets are 8, 18 and 30, then 39 for the code table.
    for (const QByteArray &shape : shapes) {
        writeOffset(offset);
        offset += quint32(shape.size());
    }
    writeOffset(offset); // code table
    for (const QByteArray &shape : shapes)
        tag.bytes(shape);
    for (char16_t code : kept)
        tag.u16(code);
    tag.u16(int(std::lround(raw.ascent() * twipsPerPixel)));
    tag.u16(int(std::lround(raw.descent() * twipsPerPixel)));
    tag.s16(int(std::lround(raw.leading() * twipsPerPixel)));
    for (int advance : advances)
        tag.s16(advance);
    for (const QRect &box : bounds)
        tag.rect(box);
    tag.u16(0); // no kerning pairs
    addTag(TagDefineFont3, tag.data());
    return id;
}

int SwfWriter::defineTextField(const QRectF &rect, const QString &variable, const QString &text,
                               const TextOptions &options)
{
    const int id = nextId();
    SwfBuffer tag;
    tag.u16(id);
    tag.rect(toTwips(rect));
    const bool hasText = !text.isEmpty();
    const bool hasFont = options.fontId != 0;
    // These 16 flags fill two bytes and must keep this order, as the format tells them apart by
    // position. hasFont and hasText also decide whether their fields follow further down; without
    // a font the size isn't written either.
    tag.bits(hasText, 1);
    tag.bits(options.multiline, 1); // word wrap
    tag.bits(options.multiline, 1);
    tag.bits(0, 1); // password
    tag.bits(1, 1); // read-only
    tag.bits(1, 1); // text colour
    tag.bits(0, 1); // max length
    tag.bits(hasFont, 1);
    tag.bits(0, 1); // font class
    tag.bits(0, 1); // auto size
    tag.bits(1, 1); // layout
    tag.bits(1, 1); // not selectable
    tag.bits(options.border, 1);
    tag.bits(0, 1); // was static
    tag.bits(options.html, 1);
    tag.bits(hasFont, 1); // embedded outlines
    if (hasFont) {
        tag.u16(options.fontId);
        tag.u16(int(std::lround(options.size * twipsPerPixel)));
    }
    tag.rgba(options.color);
    // Stays 0, which is left, when none of the flags tested below is set.
    int align = 0;
    if (options.alignment & Qt::AlignRight)
        align = 1;
    else if (options.alignment & Qt::AlignHCenter)
        align = 2;
    else if (options.alignment & Qt::AlignJustify)
        align = 3;
    tag.u8(align);
    tag.u16(0); // left margin
    tag.u16(0); // right margin
    tag.u16(0); // indent
    tag.s16(0); // leading
    tag.string(variable);
    if (hasText)
        tag.string(text);
    addTag(TagDefineEditText, tag.data());
    return id;
}

// Adds a character to the display list at this depth, which later move and remove calls use to
// find it. The name makes the instance reachable from scripts.
void SwfWriter::place(int characterId, int depth, const QPointF &position, const QString &name)
{
    SwfBuffer tag;
    const bool hasName = !name.isEmpty();
    tag.u8(0x02 | 0x04 | (hasName ? 0x20 : 0)); // character, matrix, name
    tag.u16(depth);
    tag.u16(characterId);
    tag.matrix(translationInTwips(position));
    if (hasName)
        tag.string(name);
    addTag(TagPlaceObject2, tag.data());
}

// Without the character flag the tag keeps what already sits at this depth and replaces its
// matrix, so the position is absolute and not an offset.
void SwfWriter::move(int depth, const QPointF &position)
{
    SwfBuffer tag;
    tag.u8(0x01 | 0x04); // move, matrix
    tag.u16(depth);
    tag.matrix(translationInTwips(position));
    addTag(TagPlaceObject2, tag.data());
}

void SwfWriter::remove(int depth)
{
    SwfBuffer tag;
    tag.u16(depth);
    addTag(TagRemoveObject2, tag.data());
}

void SwfWriter::doAction(const SwfActions &actions)
{
    QByteArray payload = actions.code();
    // A zero byte ends the action list.
    payload.append(char(0));
    addTag(TagDoAction, payload);
}

void SwfWriter::showFrame()
{
    addTag(TagShowFrame, QByteArray());
    ++frames;
    frameHasTags = false;
}

void SwfWriter::addTag(int code, const QByteArray &payload)
{
    tags += encodeTag(code, payload);
    frameHasTags = true;
}

// The short header packs code and length into 16 bits: ShowFrame without payload is 0x0040. A
// length part of 0x3f announces a separate 32-bit length, so payloads of 63 bytes or more need the
// long form.
QByteArray SwfWriter::encodeTag(int code, const QByteArray &payload)
{
    SwfBuffer header;
    // Bitmap tags always take the long header; some players expect it.
    if (payload.size() < 0x3f && code != TagDefineBitsLossless2) {
        header.u16((code << 6) | payload.size());
    } else {
        header.u16((code << 6) | 0x3f);
        header.u32(quint32(payload.size()));
    }
    return header.data() + payload;
}

// Closes a frame that still has open tags and makes sure there is at least one frame. Afterwards
// frameHasTags is clear, so a second call in a row adds no frame and returns the same bytes.
QByteArray SwfWriter::finish()
{
    if (frameHasTags || frames == 0)
        showFrame();
    SwfBuffer body;
    body.rect(QRect(0, 0, int(stage.width() * twipsPerPixel),
                    int(stage.height() * twipsPerPixel)));
    body.u16(int(std::lround(rate * 256))); // 8.8 fixed point
    body.u16(frames);
    body.bytes(tags);
    body.u16(TagEnd << 6);
    const QByteArray content = body.data();

    SwfBuffer file;
    file.bytes("FWS");
    file.u8(swfVersion);
    // The length covers the whole file, including 3 signature bytes, 1 version byte and these 4.
    file.u32(quint32(8 + content.size()));
    file.bytes(content);
    return file.data();
}

// QSaveFile writes to a temporary file and replaces the target only in commit, so a failed open or
// write leaves an existing file as it was.
bool SwfWriter::save(const QString &path)
{
    const QByteArray data = finish();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

// Gives printable ASCII, the Cyrillic letters А to я, and then letters and punctuation outside
// those ranges, such as Ё at U+0401.
QString SwfWriter::defaultCharacters()
{
    QString chars;
    for (char16_t c = 0x20; c < 0x7f; ++c)
        chars.append(QChar(c));
    for (char16_t c = 0x410; c <= 0x44f; ++c)
        chars.append(QChar(c));
    chars += QStringLiteral("ЁёІі«»—–…№„“”‘’•·°×");
    return chars;
}
