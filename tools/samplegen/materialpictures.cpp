/*
 * Paints a set of Russian reading and spelling pictures with QPainter and returns each one as a
 * QImage. The public functions share one pattern: make a canvas, open a single painter on it, call
 * prepare, then paint from back to front, because later shapes cover earlier ones. The helpers in
 * the unnamed namespace draw on the painter they are given. Some of them leave their own pen and
 * brush behind, so callers set both again before the next shape. Only constant colours are shared
 * between calls, and the random layouts start from fixed seeds.
 */
#include "materials.h"
#include "paintkit.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>
#include <QtMath>

namespace {

// Five pale backgrounds for cards. Most callers wrap the index with % 5, while actionsWorksheet
// indexes directly and reaches at most 4, so removing an entry means checking each use.
const QColor cardTints[] = {QColor(0xFF, 0xE8, 0xE0), QColor(0xE3, 0xF1, 0xF0), QColor(0xFF, 0xF1, 0xCC),
                            QColor(0xEA, 0xF4, 0xDD), QColor(0xEF, 0xE7, 0xF8)};
// Marks what the pupil should notice: vowel letters, the stressed vowel with its mark, and the
// ring for a missing letter.
const QColor vowelRed(0xD2, 0x3C, 0x36);

// A sheet of paper with a rounded border and a heading.
QImage sheet(int width, int height, const QString &heading, bool squared)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so this fill has to come before any drawing.
    image.fill(Palette::paper);
    QPainter p(&image);
    prepare(p);
    if (squared) {
        p.setPen(QPen(QColor(120, 170, 210, 45), 1));
        // Starting at half a step keeps the first line off the edge. For a width of 460 the lines
        // run from 12, 36, 60 up to 444.
        for (int x = 12; x < width; x += 24)
            p.drawLine(x, 0, x, height);
        for (int y = 12; y < height; y += 24)
            p.drawLine(0, y, width, y);
    }
    p.setPen(QPen(Palette::line, 3));
    // Without a brush the border is only an outline, so the squares drawn before it stay visible.
    p.setBrush(Qt::NoBrush);
    // The pen is centred on the rectangle, so with an inset of 6 and a width of 3 the border
    // covers 4.5 to 7.5 pixels from the edge.
    p.drawRoundedRect(QRectF(6, 6, width - 12, height - 12), 18, 18);
    drawCaptionText(p, QRectF(20, 16, width - 40, 44), heading, drawingFont(28, true), Palette::tealDark);
    return image;
}

// Works through fillPath and strokePath, which take their colours as arguments, so the painter's
// current pen and brush survive the call.
void roundedCard(QPainter &p, const QRectF &box, const QColor &tint)
{
    QPainterPath card;
    card.addRoundedRect(box, 14, 14);
    // The shadow is the same shape moved down by 3, so a card needs that much free space below its
    // box. In objectPicture the card ends at 260 and the shadow at 263, inside a canvas 270 high.
    p.fillPath(card.translated(0, 3), QColor(120, 90, 50, 40));
    p.fillPath(card, tint);
    p.strokePath(card, QPen(mixed(tint, Qt::black, 0.18), 1.5));
}

// The first line lies exactly at top and the others follow at multiples of step, so a single line
// can pass a step of 0. The pale blue pen stays set afterwards.
void writeLines(QPainter &p, qreal left, qreal right, qreal top, int count, qreal step)
{
    p.setPen(QPen(QColor(0x9A, 0xB8, 0xD0), 1.2));
    for (int i = 0; i < count; ++i)
        p.drawLine(QPointF(left, top + i * step), QPointF(right, top + i * step));
}

// Text that wraps inside a box, in the ink colour.
qreal paragraph(QPainter &p, const QRectF &box, const QString &text, const QFont &font,
                const QColor &color = Palette::ink)
{
    p.setFont(font);
    p.setPen(color);
    // Measuring uses the painter's current font, so setFont must come first, and the flags must
    // match those of drawText or the two would wrap differently. The result is the bottom of the
    // text itself, not of the box, which lets the worksheets place the next block below however
    // many lines a task takes.
    const QRectF used = p.boundingRect(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    p.drawText(box, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, text);
    return used.bottom();
}

// All parts are fractions of size, so the eye keeps its proportions. At size 20 the white has
// radii 10 and 12, and the pupil sits 2 right and 2 down, which gives the sideways look. It leaves
// Qt::NoPen and a white brush set.
void drawEye(QPainter &p, const QPointF &centre, qreal size)
{
    p.setPen(QPen(Palette::ink, size * 0.12));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, size * 0.5, size * 0.6);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::ink);
    p.drawEllipse(centre + QPointF(size * 0.1, size * 0.1), size * 0.24, size * 0.28);
    p.setBrush(Qt::white);
    p.drawEllipse(centre + QPointF(size * 0.18, 0), size * 0.08, size * 0.08);
}

// The point is the centre of the note head. The stem is drawn first in plain coordinates, starting
// 9 to the right to meet the edge of the head; only the head is tilted, so the rotation is kept
// between save and restore.
void drawNote(QPainter &p, const QPointF &at, const QColor &color)
{
    p.setPen(QPen(color, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(at + QPointF(9, 0), at + QPointF(9, -30));
    p.drawLine(at + QPointF(9, -30), at + QPointF(20, -24));
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.save();
    p.translate(at);
    p.rotate(-20);
    p.drawEllipse(QPointF(0, 0), 9, 6.5);
    p.restore();
}

// The cat is designed on a 200 by 170 grid and stretched to the box, so a box of other proportions
// distorts it. The 200 by 180 box from objectPicture leaves x unchanged and scales y by about
// 1.06. Pen widths scale too.
void drawCat(QPainter &p, const QRectF &box)
{
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 200.0, box.height() / 170.0);
    const QColor fur(0xF0, 0xA0, 0x4B);
    const QColor dark = mixed(fur, Qt::black, 0.3);
    QPainterPath tail;
    tail.moveTo(150, 140);
    tail.cubicTo(200, 130, 190, 70, 165, 80);
    // The tail goes first so that the body hides its root.
    p.strokePath(tail, QPen(fur, 14, Qt::SolidLine, Qt::RoundCap));
    p.setPen(QPen(dark, 2));
    p.setBrush(fur);
    p.drawEllipse(QRectF(55, 85, 105, 75));
    QPainterPath ears;
    ears.moveTo(52, 48);
    ears.lineTo(58, 10);
    ears.lineTo(82, 34);
    ears.moveTo(112, 34);
    ears.lineTo(136, 10);
    ears.lineTo(142, 48);
    // The ears are two open shapes: filling closes them, but their lower edge gets no outline. The
    // head drawn next covers that edge.
    p.drawPath(ears);
    p.drawEllipse(QRectF(45, 25, 105, 85));
    p.setBrush(QColor(0xFF, 0xE2, 0xC0));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(70, 68, 55, 36));
    drawEye(p, QPointF(78, 60), 20);
    drawEye(p, QPointF(116, 60), 20);
    // The nose has no outline because drawEye left the pen switched off.
    p.setBrush(QColor(0xE0, 0x6C, 0x8A));
    p.drawEllipse(QRectF(92, 74, 11, 8));
    p.setPen(QPen(dark, 1.6));
    // The sign mirrors the whiskers about x = 97. On the right they start at x 111 with y 84, 88,
    // 92 and end at x 141 with y 78, 86, 94, so they fan outwards.
    for (int side : {-1, 1}) {
        for (int i = 0; i < 3; ++i)
            p.drawLine(QPointF(97 + side * 14, 84 + i * 4), QPointF(97 + side * 44, 78 + i * 8));
    }
    p.restore();
}

void drawBall(QPainter &p, const QRectF &box)
{
    const QPointF c = box.center();
    // Using the shorter side keeps the ball round in any box. At 200 by 180 the radius is 75.6,
    // and the remaining margin also holds the shadow, which reaches 81.6 below the centre.
    const qreal r = qMin(box.width(), box.height()) * 0.42;
    QPainterPath ball;
    ball.addEllipse(c, r, r);
    p.fillPath(ball.translated(0, r * 0.08), QColor(0, 0, 0, 40));
    p.fillPath(ball, QColor(0xFF, 0xFB, 0xF0));
    p.save();
    // Keeps the stripes and the shading inside the circle. The outline is drawn after restore,
    // since this clip would cut away its outer half.
    p.setClipPath(ball);
    const QColor stripes[] = {Palette::red, Palette::blue, Palette::amber};
    for (int i = 0; i < 3; ++i) {
        QPainterPath band;
        band.moveTo(c);
        // Qt counts these angles counter-clockwise from three o'clock. The wedges start at 90, 210
        // and 330 degrees and span 60 each, so equal cream gaps remain between them. Moving to the
        // centre first and closing afterwards turns each arc into a wedge.
        band.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90 + i * 120, 60);
        band.closeSubpath();
        p.fillPath(band, stripes[i]);
    }
    // The light centre lies up and to the left, so the shading darkens towards the lower right.
    // Points farther away than 1.4 r keep the last colour.
    QRadialGradient shine(c - QPointF(r * 0.4, r * 0.4), r * 1.4);
    shine.setColorAt(0, QColor(255, 255, 255, 120));
    shine.setColorAt(1, QColor(0, 0, 0, 60));
    p.fillPath(ball, shine);
    p.restore();
    p.strokePath(ball, QPen(QColor(0x7A, 0x5A, 0x3A), 2));
}

// Designed on a 200 by 200 grid, so a square box shows it undistorted. The 90 by 90 box in
// contentsPicture scales everything, outlines included, by 0.45.
void drawApple(QPainter &p, const QRectF &box)
{
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 200.0, box.height() / 200.0);
    QPainterPath apple;
    // Four curves run clockwise and end where they began, so the outline is closed without
    // closeSubpath. The shared point at (100, 55) forms the dip where the stalk goes in.
    apple.moveTo(100, 55);
    apple.cubicTo(130, 30, 185, 45, 180, 105);
    apple.cubicTo(175, 160, 140, 190, 100, 175);
    apple.cubicTo(60, 190, 25, 160, 20, 105);
    apple.cubicTo(15, 45, 70, 30, 100, 55);
    QRadialGradient fill(QPointF(70, 80), 130);
    fill.setColorAt(0, QColor(0xF4, 0x7A, 0x6E));
    fill.setColorAt(0.6, QColor(0xD8, 0x3A, 0x30));
    fill.setColorAt(1, QColor(0xA0, 0x22, 0x1C));
    p.fillPath(apple, fill);
    p.strokePath(apple, QPen(QColor(0x8A, 0x20, 0x1A), 2));
    p.setPen(QPen(QColor(0x6E, 0x4A, 0x2A), 6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(100, 58), QPointF(106, 24));
    QPainterPath leaf;
    leaf.moveTo(108, 36);
    leaf.cubicTo(125, 10, 160, 14, 165, 22);
    leaf.cubicTo(150, 42, 125, 46, 108, 36);
    p.fillPath(leaf, Palette::green);
    p.strokePath(leaf, QPen(mixed(Palette::green, Qt::black, 0.3), 1.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 110));
    p.drawEllipse(QRectF(48, 80, 22, 34));
    p.restore();
}

// Designed on a 200 by 190 grid. The parts overlap, so their order matters: chimney and wall
// first, then the roof over both, then door, window and handle on the wall.
void drawHouse(QPainter &p, const QRectF &box)
{
    p.save();
    p.translate(box.topLeft());
    p.scale(box.width() / 200.0, box.height() / 190.0);
    p.setPen(QPen(QColor(0x6E, 0x4A, 0x2A), 2.5));
    p.setBrush(QColor(0xB0, 0x5E, 0x3A));
    p.drawRect(QRectF(132, 30, 18, 40));
    p.setBrush(QColor(0xF6, 0xD9, 0x9A));
    p.drawRect(QRectF(40, 90, 120, 95));
    QPainterPath roof;
    roof.moveTo(25, 95);
    roof.lineTo(100, 25);
    roof.lineTo(175, 95);
    roof.closeSubpath();
    p.setBrush(QColor(0xD9, 0x53, 0x4F));
    p.drawPath(roof);
    p.setBrush(QColor(0x8A, 0x5A, 0x32));
    p.drawRoundedRect(QRectF(112, 120, 32, 65), 4, 4);
    p.setBrush(QColor(0xBF, 0xE3, 0xF5));
    p.drawRect(QRectF(58, 115, 38, 34));
    p.drawLine(QPointF(77, 115), QPointF(77, 149));
    p.drawLine(QPointF(58, 132), QPointF(96, 132));
    p.setBrush(Palette::amber);
    p.drawEllipse(QPointF(136, 155), 3, 3);
    p.restore();
}

// The base point is the middle of the trunk's foot and the tree grows upwards from it, 184 units
// high times scale. At scale 1.2 that is about 221 pixels.
void drawTree(QPainter &p, const QPointF &base, qreal scale, const QColor &leaves)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x8A, 0x5E, 0x38));
    p.drawRect(QRectF(base.x() - 8 * scale, base.y() - 60 * scale, 16 * scale, 60 * scale));
    QPainterPath crown;
    crown.addEllipse(base + QPointF(-40, -120) * scale, 38 * scale, 40 * scale);
    crown.addEllipse(base + QPointF(0, -140) * scale, 42 * scale, 44 * scale);
    crown.addEllipse(base + QPointF(36, -112) * scale, 36 * scale, 38 * scale);
    crown.addEllipse(base + QPointF(0, -96) * scale, 44 * scale, 30 * scale);
    // The four ellipses overlap, and the default odd-even rule would leave holes where two of them
    // cross. Winding fill joins them into one crown.
    crown.setFillRule(Qt::WindingFill);
    p.fillPath(crown, leaves);
    // The lighter copy is shifted up and left, then cut to the crown, so a darker rim stays at the
    // lower right and nothing spills outside.
    p.fillPath(crown.translated(-6 * scale, -6 * scale).intersected(crown), mixed(leaves, Qt::white, 0.12));
}

// The origin lies near the feet: the legs end 4 units below it and the rest rises above. The dog
// faces right. Here the painter itself is scaled, so outlines grow with s.
void drawDog(QPainter &p, const QPointF &at, qreal s)
{
    const QColor fur(0xC8, 0x8A, 0x4E);
    const QColor dark(0x6E, 0x46, 0x24);
    p.save();
    p.translate(at);
    p.scale(s, s);
    p.setPen(QPen(dark, 2));
    p.setBrush(fur);
    QPainterPath tail;
    tail.moveTo(-38, -30);
    tail.cubicTo(-60, -50, -62, -62, -52, -70);
    p.strokePath(tail, QPen(fur, 9, Qt::SolidLine, Qt::RoundCap));
    // Legs come before the body, which covers their upper ends.
    for (qreal x : {-30.0, -14.0, 18.0, 32.0})
        p.drawRoundedRect(QRectF(x, -22, 10, 26), 4, 4);
    p.drawEllipse(QRectF(-44, -52, 90, 40));
    p.drawEllipse(QRectF(30, -78, 44, 40));
    p.setBrush(dark);
    p.drawEllipse(QRectF(28, -80, 16, 30));
    p.drawEllipse(QPointF(74, -58), 5, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(Palette::ink);
    p.drawEllipse(QPointF(56, -64), 3.5, 3.5);
    p.restore();
}

// The point is the upper corner, and tail included the kite hangs 250 times s below it. Here s
// multiplies only the offsets, so the outline widths stay the same at every size.
void drawKite(QPainter &p, const QPointF &top, qreal s)
{
    QPainterPath kite;
    kite.moveTo(top);
    kite.lineTo(top + QPointF(34, 48) * s);
    kite.lineTo(top + QPointF(0, 110) * s);
    kite.lineTo(top + QPointF(-34, 48) * s);
    kite.closeSubpath();
    p.fillPath(kite, Palette::orange);
    // The right half is painted over the full orange shape, which makes the fold down the middle.
    QPainterPath half;
    half.moveTo(top);
    half.lineTo(top + QPointF(34, 48) * s);
    half.lineTo(top + QPointF(0, 110) * s);
    half.closeSubpath();
    p.fillPath(half, Palette::red);
    p.strokePath(kite, QPen(QColor(0x7A, 0x3A, 0x10), 2));
    QPainterPath tail;
    tail.moveTo(top + QPointF(0, 110) * s);
    tail.cubicTo(top + QPointF(-30, 160) * s, top + QPointF(30, 200) * s, top + QPointF(-10, 250) * s);
    p.strokePath(tail, QPen(QColor(0x7A, 0x3A, 0x10), 1.6));
    // The bows sit at a quarter, a half and three quarters of the tail's length, coloured blue,
    // amber, blue. Both ends of the tail stay free.
    for (int i = 1; i <= 3; ++i) {
        const QPointF bow = tail.pointAtPercent(i / 4.0);
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? Palette::blue : Palette::amber);
        p.drawEllipse(bow, 7 * s, 4 * s);
    }
}

// The point is the centre of the blossom. Petals reach 14 pixels around it and the stem goes 28
// down, so callers must leave that much room.
void drawFlower(QPainter &p, const QPointF &at, const QColor &petals)
{
    p.setPen(QPen(QColor(0x4E, 0x8A, 0x2E), 2.5));
    p.drawLine(at, at + QPointF(0, 28));
    p.setPen(Qt::NoPen);
    p.setBrush(petals);
    for (int i = 0; i < 5; ++i) {
        const qreal a = qDegreesToRadians(i * 72.0);
        p.drawEllipse(at + QPointF(8 * qCos(a), 8 * qSin(a)), 6, 6);
    }
    // The centre comes last to cover the place where the petals overlap.
    p.setBrush(Palette::amber);
    p.drawEllipse(at, 5, 5);
}

// A word drawn in pieces: the stressed vowel in red with the stress mark above it.
void stressedWord(QPainter &p, const QRectF &box, const QString &word, int stressed)
{
    const QFont font = drawingFont(40, true);
    const QFontMetricsF metrics(font);
    // The whole word is measured to centre it, then each letter moves x on by its own advance.
    // Kerning can make the two sums differ slightly, so the centring is close rather than exact.
    const qreal width = metrics.horizontalAdvance(word);
    qreal x = box.center().x() - width / 2;
    const qreal baseline = box.center().y() + metrics.ascent() / 2 - 4;
    p.setFont(font);
    for (int i = 0; i < word.size(); ++i) {
        const QString letter = word.mid(i, 1);
        const qreal advance = metrics.horizontalAdvance(letter);
        // Set for every letter, which also replaces the thick pen left by the stress mark.
        p.setPen(i == stressed ? vowelRed : Palette::ink);
        p.drawText(QPointF(x, baseline), letter);
        if (i == stressed) {
            p.setPen(QPen(vowelRed, 3.5, Qt::SolidLine, Qt::RoundCap));
            // The mark starts 12 above the height of a small letter and rises another 12 to the
            // right, so it fits lower-case vowels; a capital would run into it.
            const qreal top = baseline - metrics.xHeight() - 12;
            p.drawLine(QPointF(x + advance * 0.4, top), QPointF(x + advance * 0.7, top - 12));
        }
        x += advance;
    }
}

} // namespace

QImage contentsPicture()
{
    const int width = 480;
    const int height = 420;
    // This format has no transparency and the pixels start undefined, so the gradient below has to
    // cover the whole rectangle.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    prepare(p);
    QRadialGradient warm(QPointF(240, 180), 330);
    warm.setColorAt(0, QColor(0xFF, 0xFB, 0xEE));
    warm.setColorAt(1, QColor(0xF3, 0xE0, 0xBA));
    p.fillRect(image.rect(), warm);

    const QColor tints[] = {Palette::orange, Palette::teal, Palette::green, Palette::purple, Palette::pink};
    const QString letters = QStringLiteral("АаБбВвГгДд");
    // The constant seed repeats the same scatter on each run. The numbers come from one sequence,
    // so an added or removed draw shifts all later letters.
    QRandomGenerator random(480);
    for (int i = 0; i < letters.size(); ++i) {
        QColor tint = tints[i % 5];
        tint.setAlpha(150);
        p.setFont(drawingFont(26 + random.bounded(20), true));
        p.setPen(tint);
        // Each letter owns a column 40 wide and shifts by at most 11, so the alphabet order still
        // reads from left to right. The heights vary from 60 to 129.
        p.drawText(QPointF(40 + i * 40 + random.bounded(12), 60 + random.bounded(70)), letters.mid(i, 1));
    }

    // An open book.
    QPainterPath shadow;
    shadow.addEllipse(QPointF(240, 352), 190, 22);
    p.fillPath(shadow, QColor(120, 80, 40, 50));
    // One set of coordinates serves both pages, mirrored about the spine at x = 240; the outer
    // edges fall at 50 and 430.
    for (int side : {-1, 1}) {
        QPainterPath page;
        page.moveTo(240, 190);
        page.cubicTo(240 + side * 60, 160, 240 + side * 140, 165, 240 + side * 190, 180);
        page.lineTo(240 + side * 190, 340);
        page.cubicTo(240 + side * 140, 325, 240 + side * 60, 322, 240, 350);
        page.closeSubpath();
        p.fillPath(page, QColor(0xFF, 0xFE, 0xF8));
        p.strokePath(page, QPen(QColor(0xB8, 0x95, 0x66), 2));
        p.setPen(QPen(QColor(0x9A, 0xB8, 0xD0), 1.4));
        for (int row = 0; row < 6; ++row) {
            const qreal y = 215 + row * 20;
            // The rules drop slightly towards the spine, following the curve of the page.
            p.drawLine(QPointF(240 + side * 30, y + 4), QPointF(240 + side * 165, y - 2));
        }
    }
    p.setPen(QPen(QColor(0xB8, 0x95, 0x66), 2));
    p.drawLine(QPointF(240, 190), QPointF(240, 350));
    drawCaptionText(p, QRectF(70, 205, 150, 110), QStringLiteral("Аа"), drawingFont(64, true), vowelRed);
    drawCaptionText(p, QRectF(260, 205, 150, 110), QStringLiteral("Бб"), drawingFont(64, true), Palette::blue);

    // Drawn after the book, so the apple overlaps the edge of the right page.
    drawApple(p, QRectF(380, 250, 90, 90));
    // A pencil lying across the corner of the book.
    p.save();
    // The pencil is built along its own x axis: eraser from -16 to 0, barrel to 130, point at 160.
    // Turning by -18 degrees lifts the right end, so the point lands near (222, 321).
    p.translate(70, 370);
    p.rotate(-18);
    p.setPen(QPen(QColor(0x7A, 0x4A, 0x1A), 1.5));
    p.setBrush(Palette::amber);
    p.drawRect(QRectF(0, -9, 130, 18));
    p.setBrush(QColor(0xF2, 0xC8, 0x96));
    QPainterPath tip;
    tip.moveTo(130, -9);
    tip.lineTo(160, 0);
    tip.lineTo(130, 9);
    tip.closeSubpath();
    p.drawPath(tip);
    p.setBrush(QColor(0xE0, 0x7A, 0x8A));
    p.drawRect(QRectF(-16, -9, 16, 18));
    p.restore();
    return image;
}

QImage vowelsTable()
{
    QImage image = sheet(820, 540, QStringLiteral("Гласные буквы"), false);
    QPainter p(&image);
    prepare(p);
    // The order carries meaning: the first five letters form the hard row and the next five the
    // soft row, paired by column, so Яя stands under Аа and Ее under Ээ. The label below depends
    // on i < 5.
    const QStringList letters = {QStringLiteral("Аа"), QStringLiteral("Оо"), QStringLiteral("Уу"),
                                 QStringLiteral("Ыы"), QStringLiteral("Ээ"), QStringLiteral("Яя"),
                                 QStringLiteral("Ёё"), QStringLiteral("Юю"), QStringLiteral("Ии"),
                                 QStringLiteral("Ее")};
    for (int i = 0; i < letters.size(); ++i) {
        // Remainder gives the column and quotient the row: letter 7 goes to column 2, row 1, with
        // its corner at (340, 260).
        const QRectF card(40 + (i % 5) * 150, 80 + (i / 5) * 180, 130, 160);
        roundedCard(p, card, cardTints[i % 5]);
        drawCaptionText(p, card.adjusted(0, 10, 0, -30), letters.at(i), drawingFont(54, true), vowelRed);
        p.setFont(drawingFont(16));
        p.setPen(mixed(Palette::ink, Qt::white, 0.25));
        p.drawText(card.adjusted(0, 112, 0, -8), Qt::AlignCenter,
                   i < 5 ? QStringLiteral("твёрдый ряд") : QStringLiteral("мягкий ряд"));
    }
    drawCaptionText(p, QRectF(30, 448, 760, 60), QStringLiteral("Гласные звуки можно петь: а-а-а, о-о-о, у-у-у!"),
                    drawingFont(24, true), Palette::brown);
    return image;
}

QImage singingVowels()
{
    QImage image = transparentCanvas(420, 520);
    QPainter p(&image);
    prepare(p);
    QPainterPath stage;
    stage.addRoundedRect(QRectF(6, 6, 408, 508), 22, 22);
    QLinearGradient sky(0, 0, 0, 520);
    sky.setColorAt(0, QColor(0xE8, 0xF5, 0xFB));
    sky.setColorAt(1, QColor(0xFF, 0xF4, 0xDC));
    // Only the rounded stage is filled, so the corners outside it keep the canvas background.
    p.fillPath(stage, sky);
    p.strokePath(stage, QPen(Palette::line, 3));

    struct Singer { QString letter; QColor color; QRectF box; };
    const Singer singers[] = {
        {QStringLiteral("А"), Palette::red, QRectF(30, 250, 150, 190)},
        {QStringLiteral("О"), Palette::orange, QRectF(150, 120, 140, 170)},
        {QStringLiteral("У"), Palette::teal, QRectF(250, 270, 140, 180)},
    };
    for (const Singer &s : singers) {
        QPainterPath path;
        // The letter becomes an outline so that it can be fitted to a box exactly. The font size
        // of 200 matters little, because the shape is rescaled next.
        path.addText(0, 0, drawingFont(200, true), s.letter);
        const QRectF bounds = path.boundingRect();
        // The smaller ratio fits the letter inside the box in both directions without distorting
        // it.
        const qreal scale = qMin(s.box.width() / bounds.width(), s.box.height() / bounds.height());
        QTransform t;
        // QTransform applies the last added step first: the outline is centred on the origin, then
        // scaled, then moved to the middle of the box. Another order would scale the offset as
        // well and misplace the letter.
        t.translate(s.box.center().x(), s.box.center().y());
        t.scale(scale, scale);
        t.translate(-bounds.center().x(), -bounds.center().y());
        const QPainterPath body = t.map(path);
        p.fillPath(body.translated(3, 4), QColor(0, 0, 0, 35));
        p.fillPath(body, s.color);
        p.strokePath(body, QPen(mixed(s.color, Qt::black, 0.3), 2));
        // The face sits 5 percent of the box height above the middle. For the first singer the box
        // centre is (105, 345), so the face is at y 335.5 and the eyes at 319.5.
        const QPointF face = s.box.center() + QPointF(0, -s.box.height() * 0.05);
        drawEye(p, face + QPointF(-18, -16), 22);
        drawEye(p, face + QPointF(18, -16), 22);
        p.setPen(QPen(Palette::ink, 2));
        p.setBrush(QColor(0x8A, 0x2A, 0x2A));
        p.drawEllipse(face + QPointF(0, 16), 10, 13);
    }
    const QColor notes[] = {Palette::purple, Palette::blue, Palette::green, Palette::pink};
    const QPointF places[] = {{60, 120}, {310, 90}, {360, 200}, {90, 210}, {230, 470}};
    // There are five places but four colours, so the last note repeats the first colour.
    for (int i = 0; i < 5; ++i)
        drawNote(p, places[i], notes[i % 4]);
    drawCaptionText(p, QRectF(20, 20, 380, 60), QStringLiteral("Поём гласные!"), drawingFont(30, true),
                    Palette::tealDark);
    return image;
}

QImage stressCards()
{
    QImage image = sheet(760, 420, QStringLiteral("Где ударение?"), false);
    QPainter p(&image);
    prepare(p);
    // The number is the zero-based position of the stressed vowel, as stressedWord expects. A
    // changed word needs its number checked too.
    struct Word { QString text; int stressed; };
    const Word words[] = {{QStringLiteral("мама"), 1}, {QStringLiteral("сова"), 3}, {QStringLiteral("рыба"), 1},
                          {QStringLiteral("лиса"), 3}, {QStringLiteral("мыло"), 1}, {QStringLiteral("вода"), 3}};
    for (int i = 0; i < 6; ++i) {
        // Three cards to a row, two rows. The last column starts at 504 and ends at 714, inside
        // the sheet's width of 760.
        const QRectF card(40 + (i % 3) * 232, 90 + (i / 3) * 150, 210, 128);
        roundedCard(p, card, cardTints[(i + 1) % 5]);
        stressedWord(p, card, words[i].text, words[i].stressed);
    }
    return image;
}

QImage stressMark()
{
    QImage image = transparentCanvas(220, 100);
    QPainter p(&image);
    prepare(p);
    roundedCard(p, QRectF(6, 6, 208, 84), cardTints[2]);
    // The text box lies 8 lower than the card, which leaves more room above the word for the mark.
    stressedWord(p, QRectF(6, 14, 208, 84), QStringLiteral("мама"), 1);
    return image;
}

// The argument must be 0 to 3, because it indexes the four names directly. Names and switch cases
// have to keep the same order, with the house at 3 handled by default.
QImage objectPicture(int which)
{
    const QString names[] = {QStringLiteral("кошка"), QStringLiteral("мяч"), QStringLiteral("яблоко"),
                             QStringLiteral("дом")};
    QImage image = transparentCanvas(300, 270);
    QPainter p(&image);
    prepare(p);
    roundedCard(p, QRectF(8, 6, 284, 254), cardTints[which % 5]);
    const QRectF art(50, 22, 200, 180);
    switch (which) {
    case 0:
        drawCat(p, art);
        break;
    case 1:
        drawBall(p, art);
        break;
    case 2:
        drawApple(p, art);
        break;
    default:
        drawHouse(p, art);
        break;
    }
    drawCaptionText(p, QRectF(8, 206, 284, 44), names[which], drawingFont(30, true), Palette::ink);
    return image;
}

QImage actionsWorksheet()
{
    QImage image = sheet(800, 1000, QStringLiteral("Проверочная работа «Слова-действия»"), false);
    QPainter p(&image);
    prepare(p);
    const QFont text = drawingFont(21);
    const QFont task = drawingFont(21, true);
    paragraph(p, QRectF(50, 80, 700, 30), QStringLiteral("Фамилия, имя: ______________________________"), text);

    // From here y carries the bottom of the last text down the page, so a task that wraps to two
    // lines pushes everything after it lower.
    qreal y = paragraph(p, QRectF(50, 140, 700, 60),
                        QStringLiteral("1. Подчеркни слова, которые отвечают на вопрос «что делает?»"), task);
    y = paragraph(p, QRectF(80, y + 12, 670, 60),
                  QStringLiteral("бежит,  кошка,  поёт,  зелёный,  рисует,  стол,  читает,  весёлый"),
                  drawingFont(24), Palette::tealDark);

    y = paragraph(p, QRectF(50, y + 36, 700, 60),
                  QStringLiteral("2. Подбери к слову подходящее действие и запиши его."), task);
    const QStringList subjects = {QStringLiteral("Солнце (что делает?)"), QStringLiteral("Ветер (что делает?)"),
                                  QStringLiteral("Птицы (что делают?)")};
    for (const QString &subject : subjects) {
        // Each row moves down 46 and y becomes the height of the writing line. The subject's box
        // starts 28 above it, so the words stand beside the line.
        y += 46;
        paragraph(p, QRectF(80, y - 28, 320, 30), subject, text);
        writeLines(p, 390, 740, y, 1, 0);
    }

    y = paragraph(p, QRectF(50, y + 44, 700, 60),
                  QStringLiteral("3. Составь из слов предложение и запиши его: весело, дети, играют."), task);
    writeLines(p, 60, 740, y + 50, 3, 44);

    // Skips the writing space by hand, as writeLines returns nothing. The three lines lie at 50,
    // 94 and 138 below the task, which leaves 82 before the next one.
    y += 220;
    y = paragraph(p, QRectF(50, y, 700, 60),
                  QStringLiteral("4. Соедини слово с действием линией."), task);
    const QStringList left = {QStringLiteral("Собака"), QStringLiteral("Рыба"), QStringLiteral("Пчела")};
    // Shuffled against the left column so that no row already holds its own answer: the dog's verb
    // is in the second row, the fish's in the third, the bee's in the first.
    const QStringList right = {QStringLiteral("жужжит"), QStringLiteral("лает"), QStringLiteral("плавает")};
    for (int i = 0; i < 3; ++i) {
        const qreal row = y + 30 + i * 52;
        roundedCard(p, QRectF(90, row, 170, 40), cardTints[i]);
        // The shift by 2 gives the right column other tints than its neighbour on the left. At i =
        // 2 it uses index 4, the last tint, so a fourth row would need wrapping.
        roundedCard(p, QRectF(520, row, 170, 40), cardTints[i + 2]);
        drawCaptionText(p, QRectF(90, row, 170, 40), left.at(i), text, Palette::ink);
        drawCaptionText(p, QRectF(520, row, 170, 40), right.at(i), text, Palette::ink);
        p.setBrush(Palette::ink);
        p.setPen(Qt::NoPen);
        // The dots mark where the pupil's line starts and ends, 15 pixels beyond the inner edges
        // of the cards at 260 and 520.
        p.drawEllipse(QPointF(275, row + 20), 4, 4);
        p.drawEllipse(QPointF(505, row + 20), 4, 4);
    }
    return image;
}

QImage punctuationWorksheet()
{
    QImage image = sheet(800, 1000, QStringLiteral("Проверочная работа «Знаки препинания»"), false);
    QPainter p(&image);
    prepare(p);
    const QFont text = drawingFont(22);
    const QFont task = drawingFont(21, true);
    paragraph(p, QRectF(50, 80, 700, 30), QStringLiteral("Фамилия, имя: ______________________________"), text);

    qreal y = paragraph(p, QRectF(50, 140, 700, 60),
                        QStringLiteral("1. Поставь в конце каждого предложения нужный знак:  .  ?  !"), task);
    const QStringList sentences = {QStringLiteral("Ребята пошли в лес"), QStringLiteral("Какие грибы вы нашли"),
                                   QStringLiteral("Как красиво в лесу"), QStringLiteral("Маша собрала корзинку ягод"),
                                   QStringLiteral("Где живёт ёжик")};
    for (const QString &sentence : sentences) {
        y += 52;
        p.setFont(text);
        p.setPen(Palette::ink);
        p.drawText(QPointF(80, y), sentence);
        // The answer box follows the measured end of the sentence with a gap of 10, so long and
        // short sentences both have it right after the last word.
        const qreal end = 80 + QFontMetricsF(text).horizontalAdvance(sentence) + 10;
        p.setPen(QPen(QColor(0x9A, 0xB8, 0xD0), 2));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(end, y - 26, 34, 34), 6, 6);
    }

    y = paragraph(p, QRectF(50, y + 50, 700, 60),
                  QStringLiteral("2. Прочитай предложение. Задай к нему вопрос и запиши его."), task);
    // The returned bottom is not used here. The lines at y + 100 and y + 144 and the next task at
    // y + 180 all count from the task heading, so a longer example sentence would need new
    // offsets.
    paragraph(p, QRectF(80, y + 12, 670, 30), QStringLiteral("Кошка спит на диване."), text, Palette::tealDark);
    writeLines(p, 60, 740, y + 100, 2, 44);

    y = paragraph(p, QRectF(50, y + 180, 700, 60),
                  QStringLiteral("3. Сколько предложений в тексте? Раскрась столько кружков."), task);
    paragraph(p, QRectF(80, y + 12, 670, 120),
              QStringLiteral("Наступила зима. Выпал белый снег. Дети лепят снеговика. Как весело!"), text,
              Palette::tealDark);
    p.setPen(QPen(QColor(0x9A, 0xB8, 0xD0), 2));
    p.setBrush(Qt::white);
    // Six circles for a text of four sentences, so the number of circles does not give the answer
    // away.
    for (int i = 0; i < 6; ++i)
        p.drawEllipse(QPointF(110 + i * 60, y + 120), 20, 20);
    return image;
}

QImage parkScene()
{
    const int width = 800;
    const int height = 560;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    prepare(p);
    QLinearGradient sky(0, 0, 0, 330);
    sky.setColorAt(0, QColor(0x9F, 0xD3, 0xF0));
    sky.setColorAt(1, QColor(0xE6, 0xF5, 0xFC));
    // The sky runs down to 330 while the meadow begins at 320 or higher, so they overlap and no
    // undefined pixel of this opaque image shows between them.
    p.fillRect(QRect(0, 0, width, 330), sky);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xD3, 0x4E));
    p.drawEllipse(QPointF(690, 80), 46, 46);
    p.setPen(QPen(QColor(0xFF, 0xC8, 0x30), 4, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 12; ++i) {
        const qreal a = qDegreesToRadians(i * 30.0);
        // Twelve rays, 30 degrees apart, run from 58 to 74 pixels from the sun's centre. The disc
        // has radius 46, so a ring of sky stays visible. The first ray goes from (748, 80) to
        // (764, 80).
        p.drawLine(QPointF(690 + 58 * qCos(a), 80 + 58 * qSin(a)), QPointF(690 + 74 * qCos(a), 80 + 74 * qSin(a)));
    }
    for (const QPointF &cloud : {QPointF(120, 80), QPointF(420, 50)}) {
        QPainterPath puff;
        puff.addEllipse(cloud, 50, 26);
        puff.addEllipse(cloud + QPointF(40, -14), 40, 30);
        puff.addEllipse(cloud + QPointF(80, 0), 46, 24);
        // As with the tree crowns, this stops overlapping ellipses from cutting holes in the
        // cloud.
        puff.setFillRule(Qt::WindingFill);
        p.fillPath(puff, QColor(255, 255, 255, 230));
    }
    drawKite(p, QPointF(330, 90), 0.9);

    QLinearGradient grass(0, 300, 0, height);
    grass.setColorAt(0, QColor(0x8C, 0xC8, 0x62));
    grass.setColorAt(1, QColor(0x5E, 0xA0, 0x3C));
    QPainterPath meadow;
    meadow.moveTo(0, 320);
    meadow.cubicTo(200, 290, 500, 340, 800, 300);
    meadow.lineTo(800, 560);
    meadow.lineTo(0, 560);
    meadow.closeSubpath();
    p.fillPath(meadow, grass);

    QPainterPath path;
    path.moveTo(330, 560);
    // The path narrows from 190 pixels at the lower edge to 50 at the horizon, which gives the
    // scene its depth.
    path.cubicTo(380, 460, 520, 400, 560, 318);
    path.lineTo(610, 318);
    path.cubicTo(600, 420, 520, 480, 520, 560);
    path.closeSubpath();
    p.fillPath(path, QColor(0xE8, 0xD3, 0xA6));

    // Trees standing lower in the picture get a larger scale, so they look nearer.
    drawTree(p, QPointF(90, 360), 1.2, QColor(0x4E, 0x9A, 0x38));
    drawTree(p, QPointF(230, 330), 0.8, QColor(0x5E, 0xA8, 0x44));
    drawTree(p, QPointF(720, 350), 1.0, QColor(0x4A, 0x92, 0x34));

    // A bench beside the path.
    p.setPen(QPen(QColor(0x6E, 0x4A, 0x2A), 2));
    p.setBrush(QColor(0xB0, 0x74, 0x40));
    p.drawRect(QRectF(640, 400, 120, 12));
    p.drawRect(QRectF(640, 378, 120, 10));
    p.drawRect(QRectF(650, 412, 8, 30));
    p.drawRect(QRectF(742, 412, 8, 30));

    drawDog(p, QPointF(250, 480), 1.1);
    drawBall(p, QRectF(380, 450, 60, 60));
    const QColor petals[] = {Palette::pink, Palette::purple, Qt::white, Palette::red};
    QRandomGenerator random(800);
    for (int i = 0; i < 14; ++i)
        drawFlower(p, QPointF(30 + random.bounded(740), 420 + random.bounded(110)), petals[i % 4]);
    return image;
}

QImage dictionaryCards()
{
    QImage image = sheet(460, 580, QStringLiteral("Вставь букву"), true);
    QPainter p(&image);
    prepare(p);
    const QStringList words = {QStringLiteral("с_бака"), QStringLiteral("к_рова"), QStringLiteral("в_рона"),
                               QStringLiteral("м_рковь"), QStringLiteral("п_нал"), QStringLiteral("уч_ник")};
    const QFont font = drawingFont(34, true);
    const QFontMetricsF metrics(font);
    for (int i = 0; i < words.size(); ++i) {
        const qreal baseline = 130 + i * 72;
        // Each word needs one underscore where the letter is missing. It splits the word into the
        // two parts read below; without it there would be no second part.
        const QStringList parts = words.at(i).split(QLatin1Char('_'));
        qreal x = 90;
        p.setFont(font);
        p.setPen(Palette::ink);
        p.drawText(QPointF(x, baseline), parts.at(0));
        x += metrics.horizontalAdvance(parts.at(0)) + 4;
        p.setPen(QPen(vowelRed, 2.5));
        p.setBrush(QColor(255, 255, 255, 220));
        p.drawEllipse(QRectF(x, baseline - 26, 24, 24));
        // Moves past the ring, 24 wide, plus a gap of 4, the same gap as before it.
        x += 28;
        p.setPen(Palette::ink);
        p.drawText(QPointF(x, baseline), parts.at(1));
        p.setPen(Qt::NoPen);
        p.setBrush(cardTints[i % 5].darker(115));
        p.drawEllipse(QPointF(60, baseline - 12), 9, 9);
    }
    return image;
}

// Works in four passes: carve passages through the grid, trace the route from exit to entrance,
// fill the cells with letters, then draw the walls still standing. The letters depend on the
// route, and the route on the parents recorded while carving.
QImage letterMaze()
{
    // Nine cells of 64 make 576, so the maze spans 62 to 638 across and 96 to 672 down. Both side
    // margins are 62 wide and hold the entrance and exit words.
    const int cells = 9;
    const int cell = 64;
    const int left = 62;
    const int top = 96;
    QImage image = sheet(700, 720, QStringLiteral("Пройди по гласным буквам"), false);
    QPainter p(&image);
    prepare(p);

    // A perfect maze from a depth-first walk with a fixed seed, so every run draws the same one.
    QRandomGenerator random(9);
    QList<bool> visited(cells * cells, false);
    // The value -1 marks a cell without a parent. Only the start cell keeps it, and that is what
    // ends the route walk below.
    QList<int> parent(cells * cells, -1);
    // Each inner wall is stored once, by the cell to its left or above it. Cells are numbered row
    // by row, so the right neighbour is c + 1 and the lower one c + 9.
    QList<bool> rightOpen(cells * cells, false);
    QList<bool> downOpen(cells * cells, false);
    QList<int> stack = {0};
    // The start must be marked before the loop. Otherwise a neighbour could enter it again and
    // give it a parent, and the route walk would never reach -1.
    visited[0] = true;
    while (!stack.isEmpty()) {
        const int current = stack.last();
        const int x = current % cells;
        const int y = current / cells;
        QList<int> next;
        // The column checks stop a step from wrapping between rows: cell 9 is first in its row,
        // and cell 8 belongs to the end of the row above.
        if (x > 0 && !visited[current - 1]) next.append(current - 1);
        if (x < cells - 1 && !visited[current + 1]) next.append(current + 1);
        if (y > 0 && !visited[current - cells]) next.append(current - cells);
        if (y < cells - 1 && !visited[current + cells]) next.append(current + cells);
        if (next.isEmpty()) {
            // A dead end steps back to the previous cell, which may still have unvisited
            // neighbours. The stack runs empty only after all 81 cells have been reached.
            stack.removeLast();
            continue;
        }
        const int chosen = next.at(random.bounded(int(next.size())));
        // Going left or up opens the wall owned by the cell being entered. From 10 to 9 sets
        // rightOpen[9], from 10 to 1 sets downOpen[1], while from 10 to 11 sets rightOpen[10].
        if (chosen == current + 1) rightOpen[current] = true;
        if (chosen == current - 1) rightOpen[chosen] = true;
        if (chosen == current + cells) downOpen[current] = true;
        if (chosen == current - cells) downOpen[chosen] = true;
        visited[chosen] = true;
        parent[chosen] = current;
        stack.append(chosen);
    }
    QList<bool> onPath(cells * cells, false);
    // Follows the parents from the last cell, the exit, back to cell 0. Each cell was entered only
    // once, so this is the single route without detours.
    for (int c = cells * cells - 1; c != -1; c = parent[c])
        onPath[c] = true;

    const QString vowels = QStringLiteral("АОУЫЭЯЁЮИЕ");
    const QString consonants = QStringLiteral("БВГДЖЗКЛМНПРСТФХЦЧШЩ");
    p.setFont(drawingFont(28, true));
    for (int c = 0; c < cells * cells; ++c) {
        const QRectF box(left + (c % cells) * cell, top + (c / cells) * cell, cell, cell);
        // Vowels go only on the route and consonants everywhere else, so reading the vowels leads
        // to the exit. These draws continue the generator used for carving, so a change there also
        // changes the letters.
        const QString letter = onPath[c] ? vowels.mid(random.bounded(int(vowels.size())), 1)
                                         : consonants.mid(random.bounded(int(consonants.size())), 1);
        p.setPen(mixed(Palette::ink, Qt::white, 0.1));
        p.drawText(box, Qt::AlignCenter, letter);
    }
    p.setPen(QPen(Palette::tealDark, 5, Qt::SolidLine, Qt::RoundCap));
    for (int c = 0; c < cells * cells; ++c) {
        const qreal x = left + (c % cells) * cell;
        const qreal y = top + (c / cells) * cell;
        // A cell draws only its right and lower walls, so no wall is drawn twice. The last column
        // and row are left out because the outer frame follows separately.
        if (c % cells < cells - 1 && !rightOpen[c])
            p.drawLine(QPointF(x + cell, y), QPointF(x + cell, y + cell));
        if (c / cells < cells - 1 && !downOpen[c])
            p.drawLine(QPointF(x, y + cell), QPointF(x + cell, y + cell));
    }
    const qreal size = cells * cell;
    // The left side starts one cell down and the right side stops one cell short. These two gaps
    // are the entrance at cell 0 and the exit at cell 80.
    p.drawLine(QPointF(left, top + cell), QPointF(left, top + size));
    p.drawLine(QPointF(left, top), QPointF(left + size, top));
    p.drawLine(QPointF(left + size, top), QPointF(left + size, top + size - cell));
    p.drawLine(QPointF(left, top + size), QPointF(left + size, top + size));

    drawCaptionText(p, QRectF(4, top, left - 8, cell), QStringLiteral("вход"), drawingFont(15, true), Palette::green);
    // The remaining margin gives a box 54 wide from 640 to 694, as wide as the one for the
    // entrance, level with the gap in the last row.
    drawCaptionText(p, QRectF(left + size + 2, top + size - cell, 700 - left - size - 8, cell),
                    QStringLiteral("выход"), drawingFont(15, true), Palette::red);
    return image;
}
