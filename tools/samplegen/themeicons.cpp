/*
 * Paints the small pictures of the theme: group badges, folders, the magnifier, the markbook's
 * marks, the combo box arrow and the application icon. Most helpers return a finished image that
 * writeIconPictures stores under a fixed path. The marks with a sign on them start from the plain
 * ball and open a second painter on it. The application icon is painted once per size, and the
 * images are then packed into a single container that is written as raw bytes.
 */
#include "paintkit.h"
#include "theme.h"

#include <QBuffer>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>

namespace {

struct GroupLook
{
    // Becomes part of the file name, as in ico_ani.png, so it must be unique among the rows.
    const char *code;
    QColor color;
    Glyph glyph;
};

// Each row yields two files of the same name, one in the big folder and one in the small.
const GroupLook groupLooks[] = {
    {"ani", Palette::purple, Glyph::Play},
    {"pra", Palette::orange, Glyph::Pencil},
    {"wrk", Palette::blue, Glyph::Notebook},
    {"rzv", Palette::pink, Glyph::Speech},
    {"con", Palette::red, Glyph::Clipboard},
    {"slv", Palette::green, Glyph::OpenBook},
    {"igr", Palette::amber, Glyph::Dice},
};

// The box sets where the badge sits on the canvas. The big icon's box leaves 2 pixels free on all
// sides of 42 by 43; the small one fills the full height of 26 and leaves 5 pixels at left and
// right.
QImage badgeIcon(int width, int height, const QRectF &box, const GroupLook &look)
{
    QImage image = transparentCanvas(width, height);
    QPainter p(&image);
    prepare(p);
    drawBadge(p, box, look.color, look.glyph);
    return image;
}

// Draws from back to front: the rear leaf with its tab, a sheet of paper if the folder is open,
// then the front flap.
QImage folderIcon(bool expanded)
{
    QImage image = transparentCanvas(32, 32);
    QPainter p(&image);
    prepare(p);
    const QColor back(0xE0, 0x9A, 0x2E);
    const QColor front(0xF7, 0xC2, 0x4E);
    QPainterPath rear;
    rear.moveTo(3, 7);
    rear.lineTo(12, 7);
    rear.lineTo(15, 10);
    rear.lineTo(28, 10);
    rear.lineTo(28, 26);
    rear.lineTo(3, 26);
    rear.closeSubpath();
    p.fillPath(rear, back);
    p.strokePath(rear, QPen(mixed(back, Qt::black, 0.25), 1));

    // The sheet must come before the flap, which covers it from y 15 down and leaves a 3-pixel
    // strip of paper in view.
    if (expanded) {
        QPainterPath sheet;
        sheet.addRect(QRectF(6, 12, 20, 10));
        p.fillPath(sheet, Qt::white);
        p.strokePath(sheet, QPen(QColor(0, 0, 0, 40), 1));
    }
    QPainterPath flap;
    // The open flap is a slanted shape whose top edge lies 4 pixels right of its bottom edge, so
    // it seems to tip forward. The closed flap is upright.
    if (expanded) {
        flap.moveTo(7, 15);
        flap.lineTo(31, 15);
        flap.lineTo(27, 26);
        flap.lineTo(3, 26);
    } else {
        flap.moveTo(3, 13);
        flap.lineTo(28, 13);
        flap.lineTo(28, 26);
        flap.lineTo(3, 26);
    }
    flap.closeSubpath();
    QLinearGradient shade(0, 13, 0, 26);
    shade.setColorAt(0, mixed(front, Qt::white, 0.3));
    shade.setColorAt(1, front);
    p.fillPath(flap, shade);
    p.strokePath(flap, QPen(mixed(back, Qt::black, 0.2), 1));
    return image;
}

QImage magnifierIcon()
{
    QImage image = transparentCanvas(24, 24);
    QPainter p(&image);
    prepare(p);
    // The translucent disc stands for the glass. It goes down before the glyph, as it would
    // otherwise veil the lines.
    p.setBrush(QColor(255, 255, 255, 200));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(10, 10), 6, 6);
    drawGlyph(p, Glyph::Magnifier, QRectF(0, 0, 24, 24), Palette::tealDark);
    return image;
}

// Marks of the markbook: a coloured ball for each band of results.
QImage markBall(const QColor &color)
{
    QImage image = transparentCanvas(25, 25);
    QPainter p(&image);
    prepare(p);
    // The light sits up and left of the ball's centre at 12.5. The far rim lies about 16 from it,
    // past the radius of 15, so it takes the darkest colour.
    QRadialGradient shade(QPointF(9, 8.5), 15);
    shade.setColorAt(0, mixed(color, Qt::white, 0.5));
    shade.setColorAt(0.6, color);
    shade.setColorAt(1, mixed(color, Qt::black, 0.25));
    p.setBrush(shade);
    p.setPen(QPen(mixed(color, Qt::black, 0.3), 1));
    // Radius and half the pen make 11.5, which leaves one clear pixel on each side of the 25-pixel
    // canvas.
    p.drawEllipse(QPointF(12.5, 12.5), 11, 11);
    return image;
}

QImage markWithGlyph(const QColor &color, Glyph glyph)
{
    QImage image = markBall(color);
    // The painter inside markBall has ended, so a new one can open on the image. Its settings
    // start afresh, hence the second call of prepare.
    QPainter p(&image);
    prepare(p);
    drawGlyph(p, glyph, QRectF(5.5, 5.5, 14, 14), Qt::white);
    return image;
}

QImage markToImprove()
{
    QImage image = markBall(Palette::red);
    QPainter p(&image);
    prepare(p);
    p.setPen(QPen(Qt::white, 2.8, Qt::SolidLine, Qt::RoundCap));
    // With its round caps the bar reaches from 5.4 to 15, and the dot below starts at 16.1, so the
    // two parts of the exclamation mark stay apart.
    p.drawLine(QPointF(12.5, 6.8), QPointF(12.5, 13.6));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12.5, 17.8), 1.7, 1.7);
    return image;
}

// A test not yet done: a pale ring with a dash.
QImage markNotDone()
{
    // The canvas matches the coloured balls, so the marks line up when shown one under another.
    QImage image = transparentCanvas(25, 25);
    QPainter p(&image);
    prepare(p);
    const QColor rim(0xA8, 0xA4, 0x9C);
    p.setBrush(QColor(0xEE, 0xEC, 0xE8));
    p.setPen(QPen(rim, 1.6));
    p.drawEllipse(QPointF(12.5, 12.5), 10.2, 10.2);
    p.setPen(QPen(rim, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.5, 12.5), QPointF(16.5, 12.5));
    return image;
}

// The application icon: an open book on an orange tile.
QImage applicationIcon(int side)
{
    QImage image = transparentCanvas(side, side);
    QPainter p(&image);
    prepare(p);
    // All coordinates are laid out on a 64 by 64 grid and scaled by this factor; at side 16 it is
    // 0.25 and the tile runs from 0.5 to 15.5.
    const qreal s = side / 64.0;
    QPainterPath tile;
    tile.addRoundedRect(QRectF(2 * s, 2 * s, 60 * s, 60 * s), 14 * s, 14 * s);
    QLinearGradient fill(0, 0, 0, side);
    fill.setColorAt(0, QColor(0xF8, 0xB8, 0x62));
    fill.setColorAt(1, QColor(0xE2, 0x7A, 0x22));
    p.fillPath(tile, fill);
    // The lower limit keeps the outline visible in small sizes: at side 16 the scaled width would
    // be 0.375.
    p.strokePath(tile, QPen(QColor(0xB5, 0x5E, 0x16), qMax(1.0, 1.5 * s)));

    QPainterPath pages;
    pages.moveTo(32 * s, 20 * s);
    pages.cubicTo(24 * s, 15 * s, 16 * s, 15 * s, 10 * s, 17 * s);
    pages.lineTo(10 * s, 48 * s);
    pages.cubicTo(16 * s, 46 * s, 24 * s, 46 * s, 32 * s, 51 * s);
    pages.cubicTo(40 * s, 46 * s, 48 * s, 46 * s, 54 * s, 48 * s);
    pages.lineTo(54 * s, 17 * s);
    pages.cubicTo(48 * s, 15 * s, 40 * s, 15 * s, 32 * s, 20 * s);
    pages.closeSubpath();
    p.fillPath(pages, QColor(0xFF, 0xFD, 0xF5));
    p.strokePath(pages, QPen(QColor(0x8A, 0x4A, 0x12), qMax(1.0, 2 * s)));
    p.setPen(QPen(QColor(0x8A, 0x4A, 0x12), qMax(1.0, 2 * s)));
    p.drawLine(QPointF(32 * s, 20 * s), QPointF(32 * s, 51 * s));
    // The letters are left out below 32 pixels, where they would be too small to read; at 24 the
    // font size would be about 8.
    if (side >= 32) {
        p.setFont(drawingFont(qRound(20 * s), true));
        p.setPen(Palette::teal);
        p.drawText(QRectF(10 * s, 18 * s, 22 * s, 28 * s), Qt::AlignCenter, QStringLiteral("А"));
        p.setPen(Palette::green);
        p.drawText(QRectF(32 * s, 18 * s, 22 * s, 28 * s), Qt::AlignCenter, QStringLiteral("Б"));
    }
    return image;
}

// An ICO container whose entries are PNG images, as Windows Vista and Qt's reader accept.
QByteArray icoFile(const QList<QImage> &images)
{
    QList<QByteArray> encoded;
    // The images are encoded first because the directory, which precedes the data, must state the
    // length and offset of each.
    for (const QImage &image : images) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        encoded.append(png);
    }
    QByteArray ico;
    // ICO numbers are little-endian, so the bytes are converted explicitly and do not depend on
    // the machine.
    auto put16 = [&ico](quint16 value) {
        char bytes[2];
        qToLittleEndian(value, bytes);
        ico.append(bytes, 2);
    };
    auto put32 = [&ico](quint32 value) {
        char bytes[4];
        qToLittleEndian(value, bytes);
        ico.append(bytes, 4);
    };
    // The header: a reserved zero, type 1 for an icon, and the number of entries.
    put16(0);
    put16(1);
    put16(quint16(images.size()));
    // The first picture follows the 6-byte header and 16 bytes per entry; with six images that is
    // byte 102.
    quint32 offset = 6 + 16 * quint32(images.size());
    for (int i = 0; i < images.size(); ++i) {
        const int side = images.at(i).width();
        // The field is one byte, and the format writes 256 as 0. Width is used for both sides, so
        // the images must be square.
        ico.append(char(side >= 256 ? 0 : side));
        ico.append(char(side >= 256 ? 0 : side));
        ico.append(char(0));
        ico.append(char(0));
        put16(1);
        put16(32);
        put32(quint32(encoded.at(i).size()));
        put32(offset);
        // Each offset is the sum of the lengths before it, so the data below must be appended in
        // the same order as the entries.
        offset += quint32(encoded.at(i).size());
    }
    for (const QByteArray &png : encoded)
        ico.append(png);
    return ico;
}

QImage comboArrow()
{
    QImage image = transparentCanvas(12, 8);
    QPainter p(&image);
    prepare(p);
    p.setPen(QPen(Palette::tealDark, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The round pen adds a pixel around these points, so the chevron stays within the 12 by 8
    // canvas.
    p.drawPolyline(QPolygonF({QPointF(2, 2), QPointF(6, 6), QPointF(10, 2)}));
    return image;
}

} // namespace

void writeIconPictures(OutputFolder &out)
{
    for (const GroupLook &look : groupLooks) {
        const QString name = QStringLiteral("ico_%1.png").arg(QLatin1String(look.code));
        out.writeImage(QStringLiteral("theme/other/icons/groups/big/") + name,
                       badgeIcon(42, 43, QRectF(2, 2, 38, 39), look));
        out.writeImage(QStringLiteral("theme/other/icons/groups/small/") + name,
                       badgeIcon(35, 26, QRectF(5, 0, 25, 26), look));
    }
    out.writeImage(QStringLiteral("theme/other/icons/folder_expanded.png"), folderIcon(true));
    out.writeImage(QStringLiteral("theme/other/icons/folder_collapsed.png"), folderIcon(false));
    out.writeImage(QStringLiteral("theme/other/icons/magnifier.png"), magnifierIcon());

    out.writeImage(QStringLiteral("theme/other/gray.png"), markNotDone());
    out.writeImage(QStringLiteral("theme/other/red.png"), markToImprove());
    out.writeImage(QStringLiteral("theme/other/blue.png"), markWithGlyph(Palette::blue, Glyph::Check));
    out.writeImage(QStringLiteral("theme/other/green.png"), markWithGlyph(Palette::green, Glyph::Star));
    out.writeImage(QStringLiteral("theme/other/combo_arrow.png"), comboArrow());

    QList<QImage> sizes;
    // All sizes are square, as icoFile requires.
    for (int side : {16, 24, 32, 48, 64, 256})
        sizes.append(applicationIcon(side));
    out.writeBytes(QStringLiteral("theme/theme.ico"), icoFile(sizes));
}
