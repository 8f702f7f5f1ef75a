/*
 * Draws small vector icons, badges and captions with QPainter, and stores text, bytes and images
 * below a root folder. Icons are described on a 24 by 24 grid with y growing downwards. A drawing
 * call scales that grid onto a transparent layer, paints one glyph there and then places the layer
 * on the target, and badges reuse this for their white symbol. On the output side, text and
 * encoded images both end up in one byte-writing method. A failure there does not stop the run: it
 * is printed to stderr and clears a shared flag that nothing here sets back.
 */
#include "paintkit.h"

#include <QBuffer>
#include <QFileInfo>
#include <QLinearGradient>
#include <QPainterPath>
#include <QFile>
#include <QTextStream>
#include <QtMath>

OutputFolder::OutputFolder(const QDir &root)
    : root(root)
{
}

// Creates missing parent folders, then replaces any existing file of that name. Failure is
// reported through allWritten and not through a return value, so a caller has to look at the flag
// after its writes.
void OutputFolder::writeBytes(const QString &relativePath, const QByteArray &bytes)
{
    // Plain writes: the generated folder is rebuilt whole, and syncing each of its
    // few hundred files to disk would make the build wait seconds.
    const QString path = root.filePath(relativePath);
    QFile file(path);
    // The steps short-circuit, so nothing is opened unless the folder exists. QFile buffers its
    // writes, so an error such as a full disk may only appear at flush(), which is why its result
    // counts too.
    const bool written = QDir().mkpath(QFileInfo(path).absolutePath())
            && file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(bytes) == bytes.size() && file.flush();
    if (!written) {
        QTextStream(stderr) << "samplegen: cannot write " << path << "\n";
        allWritten = false;
    }
}

// Stored as UTF-8 without a byte order mark. The file is not opened in text mode, so line endings
// are written exactly as they stand in the string.
void OutputFolder::writeText(const QString &relativePath, const QString &text)
{
    writeBytes(relativePath, text.toUtf8());
}

// Encodes in memory first, so an image that cannot be encoded leaves an existing file untouched.
// The path must be relative to the root, like that of the other writers.
void OutputFolder::writeImage(const QString &relativePath, const QImage &image)
{
    // The match is case-sensitive and covers this one ending; a name ending in ".JPG" or ".jpeg"
    // gets PNG data.
    const bool jpeg = relativePath.endsWith(QLatin1String(".jpg"));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // JPEG has no alpha channel, so the image is first brought to an opaque format. PNG keeps its
    // transparency.
    const bool encoded = jpeg ? image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPG", 90)
                              : image.save(&buffer, "PNG");
    if (!encoded) {
        QTextStream(stderr) << "samplegen: cannot encode " << relativePath << "\n";
        allWritten = false;
        return;
    }
    writeBytes(relativePath, bytes);
}

QImage transparentCanvas(int width, int height)
{
    // A new QImage holds uninitialised memory, so the fill is needed before anything is blended
    // onto it.
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Render hints belong to the painter and not to the image, so each new painter needs this call
// before it draws.
void prepare(QPainter &painter)
{
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
}

// The size is in pixels, which keeps text the same whatever the image's DPI. Hinting is turned off
// so that letter shapes are not bent to the pixel grid before being scaled.
QFont drawingFont(int pixelSize, bool bold, bool italic)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Linear blend per channel, alpha included: t = 0 gives a, t = 1 gives b. Black mixed with white
// at 0.28 has 0.28 in red, green and blue. Keep t between 0 and 1 so that the channels stay in
// range.
QColor mixed(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t,
                            a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

namespace {

// Round caps reach half the pen width past each end of a line, so a glyph's coordinates must leave
// that much room inside the grid.
QPen glyphPen(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Fills the outline of a text, fitted into a rectangle of the 24-unit grid.
void fillText(QPainter &p, const QString &text, const QFont &font, const QRectF &target,
              const QColor &color)
{
    // The outline is scaled by the smaller ratio, so it keeps its proportions and is centred in
    // the target. Bounds of 20 by 40 in a 12 by 18 target give min(0.6, 0.45) = 0.45, hence 9 by
    // 18. The text needs a visible outline, because its bounds are divisors.
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF bounds = path.boundingRect();
    const qreal scale = qMin(target.width() / bounds.width(), target.height() / bounds.height());
    QTransform t;
    // The calls act on points in reverse order: the outline's centre moves to the origin, is
    // scaled there, and then moves to the target's centre.
    t.translate(target.center().x(), target.center().y());
    t.scale(scale, scale);
    t.translate(-bounds.center().x(), -bounds.center().y());
    p.fillPath(t.map(path), color);
}

// Erases to full transparency instead of painting; the black is irrelevant in Clear mode. The
// stroke widens the erased area by half the width on each side, and makes open lines erasable,
// since they have no area to fill. A width of 0 is Qt's cosmetic pen, which still clears a
// one-pixel hairline around the shape.
void cut(QPainter &p, const QPainterPath &path, qreal width)
{
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.strokePath(path, glyphPen(Qt::black, width));
    p.fillPath(path, Qt::black);
    p.restore();
}

QPainterPath openBookPath()
{
    QPainterPath path;
    path.moveTo(12, 7);
    path.cubicTo(9, 5, 6, 5, 3, 6);
    path.lineTo(3, 18);
    path.cubicTo(6, 17, 9, 17, 12, 19);
    path.cubicTo(15, 17, 18, 17, 21, 18);
    path.lineTo(21, 6);
    path.cubicTo(18, 5, 15, 5, 12, 7);
    // The outline is already back at its start; this last segment adds the spine down the middle.
    path.lineTo(12, 19);
    return path;
}

QPainterPath line(qreal x1, qreal y1, qreal x2, qreal y2)
{
    QPainterPath path;
    path.moveTo(x1, y1);
    path.lineTo(x2, y2);
    return path;
}

// The result stays open. Callers that need a closed outline with a proper join at the first corner
// call closeSubpath() themselves.
QPainterPath polyline(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    bool first = true;
    for (const QPointF &point : points) {
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

// Expects a painter already scaled to the 24-unit grid, without a brush, as otherwise the outlined
// shapes would be filled. Pen and transform are left changed, so the painter should serve a single
// glyph.
void paintGlyph(QPainter &p, Glyph glyph, const QColor &c)
{
    switch (glyph) {
    case Glyph::Play: {
        p.setPen(glyphPen(c, 2));
        p.drawEllipse(QPointF(12, 12), 9, 9);
        QPainterPath triangle = polyline({{9.8, 7.6}, {9.8, 16.4}, {16.8, 12}});
        triangle.closeSubpath();
        p.fillPath(triangle, c);
        // Stroking over the fill rounds the corners and grows the triangle by half a unit.
        p.strokePath(triangle, glyphPen(c, 1));
        break;
    }
    case Glyph::Pencil: {
        // The pencil is laid out horizontally and turned about the grid's centre. Its tip at
        // (21.5, 12) ends near (18.7, 5.3), pointing to the upper right.
        p.translate(12, 12);
        p.rotate(-45);
        p.translate(-12, -12);
        QPainterPath body = polyline({{2.5, 9.3}, {16, 9.3}, {21.5, 12}, {16, 14.7}, {2.5, 14.7}});
        body.closeSubpath();
        p.strokePath(body, glyphPen(c, 1.9));
        p.strokePath(line(6.5, 9.3, 6.5, 14.7), glyphPen(c, 1.6));
        p.strokePath(line(16, 9.3, 16, 14.7), glyphPen(c, 1.6));
        QPainterPath lead = polyline({{19, 10.8}, {21.5, 12}, {19, 13.2}});
        lead.closeSubpath();
        p.fillPath(lead, c);
        break;
    }
    case Glyph::Notebook:
        p.setPen(glyphPen(c, 1.9));
        p.drawRoundedRect(QRectF(6.5, 3, 13, 18), 1.5, 1.5);
        for (qreal y : {6.5, 10.5, 14.5, 18.5})
            p.strokePath(line(4, y, 8.5, y), glyphPen(c, 1.7));
        for (const QLineF &l : {QLineF(11, 8, 16.5, 8), QLineF(11, 12, 16.5, 12), QLineF(11, 16, 15, 16)})
            p.strokePath(line(l.x1(), l.y1(), l.x2(), l.y2()), glyphPen(c, 1.5));
        break;
    case Glyph::Speech: {
        QPainterPath bubble;
        bubble.addRoundedRect(QRectF(3, 4, 18, 12), 4.5, 4.5);
        QPainterPath tail = polyline({{7, 14}, {6, 20.5}, {12.5, 15.5}});
        tail.closeSubpath();
        // Merging the shapes first gives one outline; stroked separately, their edges would cross
        // where the tail overlaps the bubble.
        bubble = bubble.united(tail);
        p.strokePath(bubble, glyphPen(c, 1.9));
        for (qreal x : {8.0, 12.0, 16.0}) {
            QPainterPath dot;
            dot.addEllipse(QPointF(x, 10), 1.4, 1.4);
            p.fillPath(dot, c);
        }
        break;
    }
    case Glyph::Clipboard: {
        p.setPen(glyphPen(c, 1.9));
        p.drawRoundedRect(QRectF(5, 4.5, 14, 16.5), 2, 2);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(8.5, 2.5, 7, 4), 1.2, 1.2);
        p.fillPath(clip, c);
        p.strokePath(polyline({{8.5, 13}, {11, 15.7}, {15.8, 10}}), glyphPen(c, 2.2));
        break;
    }
    case Glyph::OpenBook:
        p.strokePath(openBookPath(), glyphPen(c, 1.8));
        break;
    case Glyph::Dice: {
        p.setPen(glyphPen(c, 1.9));
        p.drawRoundedRect(QRectF(4, 4, 16, 16), 3.5, 3.5);
        for (const QPointF &pip : {QPointF(8.5, 8.5), QPointF(15.5, 8.5), QPointF(12, 12),
                                   QPointF(8.5, 15.5), QPointF(15.5, 15.5)}) {
            QPainterPath dot;
            dot.addEllipse(pip, 1.7, 1.7);
            p.fillPath(dot, c);
        }
        break;
    }
    case Glyph::Minimize:
        p.strokePath(line(7, 16.5, 17, 16.5), glyphPen(c, 2.6));
        break;
    case Glyph::Maximize:
        p.setPen(glyphPen(c, 2));
        p.drawRect(QRectF(6.5, 6.5, 11, 11));
        p.strokePath(line(6.5, 7.5, 17.5, 7.5), glyphPen(c, 2.6));
        break;
    case Glyph::Close:
        p.strokePath(line(7, 7, 17, 17), glyphPen(c, 2.6));
        p.strokePath(line(17, 7, 7, 17), glyphPen(c, 2.6));
        break;
    case Glyph::Question:
        // The font size of 40 only sets the precision of the outline; the target rectangle decides
        // the final size.
        fillText(p, QStringLiteral("?"), drawingFont(40, true), QRectF(6, 3, 12, 18), c);
        break;
    case Glyph::Printer: {
        QPainterPath body;
        body.addRoundedRect(QRectF(3, 8.5, 18, 8.5), 2.2, 2.2);
        p.fillPath(body, c);
        p.strokePath(polyline({{7, 8.5}, {7, 3.5}, {17, 3.5}, {17, 8.5}}), glyphPen(c, 1.8));
        // Order matters: the gap must be cleared after the body is filled and before the paper is
        // drawn. The paper's stroke begins at x = 7 - 0.85 = 6.15 and the gap at 5.6, so about
        // half a unit stays clear between sheet and body.
        QPainterPath gap;
        gap.addRect(QRectF(5.6, 12.2, 12.8, 9.8));
        cut(p, gap, 0);
        QPainterPath paper;
        paper.addRect(QRectF(7, 13.5, 10, 7));
        p.strokePath(paper, glyphPen(c, 1.7));
        p.strokePath(line(9.3, 16, 14.7, 16), glyphPen(c, 1.2));
        p.strokePath(line(9.3, 18.3, 13, 18.3), glyphPen(c, 1.2));
        QPainterPath lamp;
        lamp.addEllipse(QPointF(18, 11), 1, 1);
        cut(p, lamp, 0);
        break;
    }
    case Glyph::Star: {
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            // Even steps are tips and odd ones are notches, 36 degrees apart from the top. Step 0
            // gives (12, 3.2), step 1 about (14.5, 9.4).
            const qreal radius = (i % 2) ? 4.2 : 9.6;
            const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
            const QPointF point(12 + radius * qCos(angle), 12.8 + radius * qSin(angle));
            if (i == 0)
                star.moveTo(point);
            else
                star.lineTo(point);
        }
        star.closeSubpath();
        p.fillPath(star, c);
        p.strokePath(star, glyphPen(c, 1.2));
        break;
    }
    case Glyph::Expand: {
        p.setPen(glyphPen(c, 1.9));
        p.drawRoundedRect(QRectF(3.5, 8, 12.5, 12.5), 1.6, 1.6);
        const QPainterPath arrow = line(10, 14.5, 19.5, 5);
        // Clears a band 6 wide through the frame before the 2.1 wide arrow is drawn, leaving 1.95
        // units free on each side of the shaft.
        cut(p, arrow, 6);
        p.strokePath(arrow, glyphPen(c, 2.1));
        p.strokePath(polyline({{13.5, 4.5}, {20, 4.5}, {20, 11}}), glyphPen(c, 2.1));
        break;
    }
    case Glyph::Plus:
        p.strokePath(line(12, 5.5, 12, 18.5), glyphPen(c, 2.8));
        p.strokePath(line(5.5, 12, 18.5, 12), glyphPen(c, 2.8));
        break;
    case Glyph::Minus:
        p.strokePath(line(5.5, 12, 18.5, 12), glyphPen(c, 2.8));
        break;
    case Glyph::FolderPlus: {
        QPainterPath folder = polyline({{2.5, 6}, {9.5, 6}, {11.5, 8.5}, {21.5, 8.5}, {21.5, 19.5},
                                        {2.5, 19.5}});
        folder.closeSubpath();
        p.fillPath(folder, c);
        p.strokePath(folder, glyphPen(c, 1.2));
        QPainterPath plus = line(12, 10.8, 12, 17.4);
        plus.addPath(line(8.7, 14.1, 15.3, 14.1));
        // The plus is a hole, so whatever lies below the finished icon shows through it.
        cut(p, plus, 2.3);
        break;
    }
    case Glyph::Trash:
        p.strokePath(line(4.5, 7, 19.5, 7), glyphPen(c, 2));
        p.strokePath(polyline({{9.5, 7}, {9.5, 4.3}, {14.5, 4.3}, {14.5, 7}}), glyphPen(c, 1.7));
        p.strokePath(polyline({{6.5, 7}, {7.8, 20.3}, {16.2, 20.3}, {17.5, 7}}), glyphPen(c, 1.9));
        p.strokePath(line(10.2, 10.5, 10.5, 17), glyphPen(c, 1.4));
        p.strokePath(line(13.8, 10.5, 13.5, 17), glyphPen(c, 1.4));
        break;
    case Glyph::Export:
        p.strokePath(polyline({{4, 13}, {4, 20}, {20, 20}, {20, 13}}), glyphPen(c, 2));
        p.strokePath(line(12, 16, 12, 4), glyphPen(c, 2.2));
        p.strokePath(polyline({{7.5, 8.5}, {12, 4}, {16.5, 8.5}}), glyphPen(c, 2.2));
        break;
    case Glyph::ArrowLeft:
        p.strokePath(polyline({{15, 3.5}, {6.5, 12}, {15, 20.5}}), glyphPen(c, 3.8));
        break;
    case Glyph::ArrowRight:
        p.strokePath(polyline({{9, 3.5}, {17.5, 12}, {9, 20.5}}), glyphPen(c, 3.8));
        break;
    case Glyph::Contents:
        p.strokePath(openBookPath(), glyphPen(c, 1.7));
        for (const QLineF &l : {QLineF(5.2, 9.6, 10, 10.3), QLineF(5.2, 12.6, 10, 13.3),
                                QLineF(14, 10.3, 18.8, 9.6), QLineF(14, 13.3, 18.8, 12.6)})
            p.strokePath(line(l.x1(), l.y1(), l.x2(), l.y2()), glyphPen(c, 1.3));
        break;
    case Glyph::Magnifier:
        p.setPen(glyphPen(c, 2.3));
        p.drawEllipse(QPointF(10, 10), 6, 6);
        // The handle starts within the rim's stroke, whose centre line crosses the diagonal at
        // about 14.24, so the two join without a gap.
        p.strokePath(line(14.6, 14.6, 20, 20), glyphPen(c, 3.4));
        break;
    case Glyph::Bold:
        fillText(p, QStringLiteral("Ж"), drawingFont(40, true), QRectF(4, 4.5, 16, 15), c);
        break;
    case Glyph::Italic:
        fillText(p, QStringLiteral("К"), drawingFont(40, false, true), QRectF(5, 4.5, 14, 15), c);
        break;
    case Glyph::Underline:
        fillText(p, QStringLiteral("Ч"), drawingFont(40), QRectF(6.5, 3, 11, 13.5), c);
        p.strokePath(line(5, 20, 19, 20), glyphPen(c, 2));
        break;
    case Glyph::Superscript:
        fillText(p, QStringLiteral("x"), drawingFont(40), QRectF(3, 9, 11, 11), c);
        fillText(p, QStringLiteral("2"), drawingFont(40, true), QRectF(14.5, 3, 6.5, 8.5), c);
        break;
    case Glyph::Subscript:
        fillText(p, QStringLiteral("x"), drawingFont(40), QRectF(3, 4, 11, 11), c);
        fillText(p, QStringLiteral("2"), drawingFont(40, true), QRectF(14.5, 13, 6.5, 8.5), c);
        break;
    case Glyph::Check:
        p.strokePath(polyline({{5, 12.5}, {10, 17.5}, {19, 7}}), glyphPen(c, 3));
        break;
    }
}

} // namespace

// The glyph is square and centred in the box. Its layer is rounded up to whole pixels: a box of
// 20.3 by 30 gives 21, a scale of 0.875, and may spill slightly over the box. One layer pixel is
// one unit of the target painter, so a scaled painter resamples the icon.
void drawGlyph(QPainter &painter, Glyph glyph, const QRectF &box, const QColor &color)
{
    // Drawn on a layer of its own so that cut-outs do not reach the picture below.
    const int side = qCeil(qMin(box.width(), box.height()));
    // An empty box would give a null image, which cannot be painted on.
    if (side <= 0)
        return;
    QImage layer = transparentCanvas(side, side);
    QPainter p(&layer);
    prepare(p);
    p.setBrush(Qt::NoBrush);
    p.scale(side / 24.0, side / 24.0);
    paintGlyph(p, glyph, color);
    p.end();
    painter.drawImage(QPointF(box.center().x() - side / 2.0, box.center().y() - side / 2.0), layer);
}

// Paints from back to front: shadow, gradient body with its rim, shine, then the glyph. The caller
// should have set the render hints on this painter, as only the glyph's own layer is prepared
// here.
void drawBadge(QPainter &painter, const QRectF &box, const QColor &color, Glyph glyph)
{
    painter.save();
    // One unit of height is kept for the shadow, which sits 1 lower than the face. A 32 by 32 box
    // gives a face of 31 and a shadow ending exactly at the box's bottom.
    const qreal side = qMin(box.width(), box.height() - 1);
    const QRectF face(box.center().x() - side / 2, box.top(), side, side);
    const qreal radius = side * 0.24;

    QPainterPath shadow;
    shadow.addRoundedRect(face.translated(0, 1), radius, radius);
    painter.fillPath(shadow, QColor(0, 0, 0, 45));

    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    fill.setColorAt(0, mixed(color, Qt::white, 0.28));
    fill.setColorAt(1, mixed(color, Qt::black, 0.12));
    QPainterPath body;
    body.addRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    painter.fillPath(body, fill);
    // Up to a side of 28 the rim is 1 wide and, with the body inset by 0.5, just reaches the
    // face's edge. At 56 it is 2 wide and extends 0.5 beyond.
    painter.strokePath(body, QPen(QColor(255, 255, 255, 210), qMax(1.0, side / 28.0)));

    QPainterPath shine;
    shine.addRoundedRect(QRectF(face.left() + side * 0.12, face.top() + side * 0.08,
                                side * 0.76, side * 0.36), radius * 0.7, radius * 0.7);
    painter.fillPath(shine, QColor(255, 255, 255, 38));

    // Leaves 66 percent of the side for the glyph: a face of 31 gives a box of about 20.5, drawn
    // on a 21 pixel layer.
    const qreal inset = side * 0.17;
    drawGlyph(painter, glyph, face.adjusted(inset, inset, -inset, -inset), Qt::white);
    painter.restore();
}

// The shadow goes first so that the text covers it. Both passes use the same font, flags and box
// size, so alignment and wrapping match and only the 1 unit offset differs.
void drawCaptionText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font,
                     const QColor &color, int flags)
{
    painter.save();
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 50));
    painter.drawText(box.translated(0, 1), flags, text);
    painter.setPen(color);
    painter.drawText(box, flags, text);
    painter.restore();
}
