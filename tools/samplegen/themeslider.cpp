/*
 * Paints the pieces from which the page slider is assembled: spacer, groove, tick strokes, handle,
 * chapter bubble and the two page buttons. The constants at the top tie the pictures to the
 * slider's layout, so their sizes depend on each other. One routine draws the handle both for its
 * own picture and at the foot of the bubble, so the two look the same.
 */
#include "paintkit.h"
#include "theme.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>

// The page slider is 70 pixels high: its buttons start at y 32, the groove at 32 plus
// the height of the part picture, the handle's bottom lies 36 pixels below the groove's
// top, and the hint bubble grows upwards from the handle's bottom.
namespace {

// With the buttons starting at 32, this puts the groove's top at 34 and the handle's bottom at 34
// + 36 = 70, exactly the slider's height.
const int partHeight = 2;
const int grooveHeight = 18;
// The height equals the 36 pixels from the groove's top to the handle's bottom, so the handle's
// top edge is level with the groove's.
const QSize handleSize(24, 36);
// With its bottom at 70, the bubble's picture starts at y 6, still inside the slider.
const QSize hintSize(64, 64);
const QSize buttonSize(54, 22);
const QColor rim(0xC4, 0xA6, 0x76);

// An empty picture that serves for its height; see the layout above.
QImage slidePart()
{
    return transparentCanvas(16, partHeight);
}

QImage groove()
{
    QImage image = transparentCanvas(800, grooveHeight);
    QPainter p(&image);
    prepare(p);
    QPainterPath track;
    // The radius is half the track's height of 15, which makes the ends round.
    track.addRoundedRect(QRectF(0.5, 1.5, 799, 15), 7.5, 7.5);
    QLinearGradient fill(0, 1, 0, 17);
    fill.setColorAt(0, QColor(0xE6, 0xD6, 0xB4));
    fill.setColorAt(0.45, QColor(0xF7, 0xEE, 0xDA));
    fill.setColorAt(1, QColor(0xFF, 0xFB, 0xF1));
    p.fillPath(track, fill);
    p.strokePath(track, QPen(rim, 1));
    // A thin shade under the upper rim makes the track look hollow. It starts at 8 and ends at
    // 792, clear of the rounded ends.
    p.fillRect(QRectF(8, 4, 784, 1), QColor(120, 90, 50, 40));
    return image;
}

// A dark column beside a light one gives an engraved tick. The rectangles lie on whole pixels, so
// no smoothing is needed.
QImage stroke(int height)
{
    QImage image = transparentCanvas(2, height);
    QPainter p(&image);
    QLinearGradient fade(0, 0, 0, height);
    fade.setColorAt(0, QColor(0x8A, 0x6A, 0x45, 170));
    fade.setColorAt(1, QColor(0x8A, 0x6A, 0x45, 40));
    p.fillRect(QRect(0, 0, 1, height), fade);
    p.fillRect(QRect(1, 0, 1, height), QColor(255, 255, 255, 90));
    return image;
}

// A round knob over the groove with a point towards the tick marks below it.
void drawHandle(QPainter &p, const QPointF &origin, bool inverse)
{
    p.save();
    // The coordinates below are those of the 24 by 36 handle picture; moving the origin lets hint
    // place the same drawing elsewhere. The restore at the end undoes the shift for the caller.
    p.translate(origin);
    QPainterPath point;
    point.moveTo(6.5, 14.5);
    point.lineTo(17.5, 14.5);
    point.lineTo(12, 30);
    point.closeSubpath();
    QPainterPath knob;
    knob.addEllipse(QPointF(12, 9.2), 8.6, 8.6);
    // Knob and point overlap and are merged into one outline, so the border does not cross the
    // inside of the handle.
    const QPainterPath shape = knob.united(point);
    p.fillPath(shape.translated(0, 1.2), QColor(60, 40, 20, 60));
    // The shape is symmetrical about x 12, and inverse merely moves the light to the mirrored
    // side.
    const QPointF light = inverse ? QPointF(15, 5.5) : QPointF(9, 5.5);
    QRadialGradient shade(light, 14);
    shade.setColorAt(0, QColor(0xFF, 0xD1, 0x8A));
    shade.setColorAt(0.55, Palette::orange);
    shade.setColorAt(1, QColor(0xC8, 0x6A, 0x16));
    p.fillPath(shape, shade);
    p.strokePath(shape, QPen(QColor(0xA8, 0x55, 0x10), 1));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(QPointF(12, 9.2), 3.2, 3.2);
    p.restore();
}

QImage handle(bool inverse)
{
    QImage image = transparentCanvas(handleSize.width(), handleSize.height());
    QPainter p(&image);
    prepare(p);
    drawHandle(p, QPointF(0, 0), inverse);
    return image;
}

// The chapter bubble: a flag above the handle. The slider widens it by stretching one
// column (40 in the normal picture, 25 in the inverse one) and draws the caption at x 20.
QImage hint(bool inverse)
{
    QImage image = transparentCanvas(hintSize.width(), hintSize.height());
    QPainter p(&image);
    prepare(p);
    // The stretched column must cross nothing but the flag. In the normal picture the handle takes
    // columns 0 to 23, left of 40; in the inverse one it starts at 26, just right of 25.
    const qreal handleX = inverse ? 26 : 0;
    const qreal handleTop = hintSize.height() - handleSize.height();

    QPainterPath flag;
    flag.addRoundedRect(QRectF(1, 1, 62, 26), 8, 8);
    QPainterPath pole;
    pole.moveTo(handleX + 7, 25);
    pole.lineTo(handleX + 17, 25);
    // The tip ends at y 30, behind the knob that is drawn last, so flag and handle look joined.
    pole.lineTo(handleX + 12, handleTop + 2);
    pole.closeSubpath();
    const QPainterPath shape = flag.united(pole);
    p.fillPath(shape.translated(0, 1.5), QColor(20, 50, 55, 70));
    QLinearGradient fill(0, 1, 0, 27);
    fill.setColorAt(0, QColor(0x36, 0x93, 0x9A));
    fill.setColorAt(1, QColor(0x1D, 0x5F, 0x65));
    p.fillPath(shape, fill);
    p.strokePath(shape, QPen(QColor(0x15, 0x48, 0x4D), 1));
    p.fillRect(QRectF(8, 2.5, 48, 1), QColor(255, 255, 255, 60));
    drawHandle(p, QPointF(handleX, handleTop), inverse);
    return image;
}

// The state is 0 for normal, 1 for hover and 2 for pressed, in the order of the names in
// writeSliderPictures.
QImage pageButton(bool next, int state)
{
    QImage image = transparentCanvas(buttonSize.width(), buttonSize.height());
    QPainter p(&image);
    prepare(p);
    QPainterPath pill;
    pill.addRoundedRect(QRectF(3.5, 1.5, 47, 19), 9.5, 9.5);
    // The pressed button has no shadow and so looks pushed in.
    if (state < 2)
        p.fillPath(pill.translated(0, 1), QColor(60, 40, 20, 40));
    QLinearGradient fill(0, 1, 0, 21);
    QColor glyph = Palette::tealDark;
    if (state == 0) {
        fill.setColorAt(0, QColor(0xFF, 0xFC, 0xF3));
        fill.setColorAt(1, QColor(0xF1, 0xE2, 0xC2));
    } else if (state == 1) {
        fill.setColorAt(0, QColor(0xF2, 0xFA, 0xF9));
        fill.setColorAt(1, QColor(0xCD, 0xE7, 0xE5));
    } else {
        fill.setColorAt(0, Palette::teal);
        fill.setColorAt(1, Palette::tealLight);
        glyph = Qt::white;
    }
    p.fillPath(pill, fill);
    p.strokePath(pill, QPen(state == 2 ? Palette::tealDark : rim, 1));
    // The glyph's box is centred at 27, 11, the middle of the pill.
    drawGlyph(p, next ? Glyph::ArrowRight : Glyph::ArrowLeft, QRectF(20, 4, 14, 14), glyph);
    return image;
}

} // namespace

void writeSliderPictures(OutputFolder &out)
{
    const QString folder = QStringLiteral("theme/slider/");
    out.writeImage(folder + QStringLiteral("slider_part.png"), slidePart());
    out.writeImage(folder + QStringLiteral("slider_groove.png"), groove());
    out.writeImage(folder + QStringLiteral("slider_stroke_big.png"), stroke(10));
    out.writeImage(folder + QStringLiteral("slider_stroke_small.png"), stroke(6));
    out.writeImage(folder + QStringLiteral("slider_handle.png"), handle(false));
    out.writeImage(folder + QStringLiteral("slider_handle_inverse.png"), handle(true));
    out.writeImage(folder + QStringLiteral("slider_hint_normal.png"), hint(false));
    out.writeImage(folder + QStringLiteral("slider_hint_inverse.png"), hint(true));
    const char *states[] = {"normal", "hover", "press"};
    // The index serves both as the name's position and as the state painted, so reordering the
    // names would put pictures under the wrong file.
    for (int state = 0; state < 3; ++state) {
        const QString suffix = QStringLiteral("_%1.png").arg(QLatin1String(states[state]));
        out.writeImage(folder + QStringLiteral("slider_button_prev") + suffix, pageButton(false, state));
        out.writeImage(folder + QStringLiteral("slider_button_next") + suffix, pageButton(true, state));
    }
}
