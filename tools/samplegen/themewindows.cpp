/*
 * Paints the frames, papers and backgrounds of the windows, the drawn title and two small strips.
 * Pictures that cover their whole area are opaque RGB images stored as JPEG, while those with
 * clear parts start from a transparent canvas and are stored as PNG. The scattered letters and
 * circles come from random generators with fixed seeds, so running the program again gives the
 * same pictures. The scene shown before sign-in is put together from separate cloud and balloon
 * routines, painted from back to front.
 */
#include "paintkit.h"
#include "theme.h"

#include <QLinearGradient>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

namespace {

// Sign-in dialog, material frames, contents window and favourites dialog share it:
// a 35-pixel title band (its height is the caption area's) and thin edges.
QImage windowFrame()
{
    QImage image = transparentCanvas(240, 52);
    QPainter p(&image);
    QLinearGradient band(0, 0, 0, 35);
    band.setColorAt(0, QColor(0x3A, 0x93, 0x9A));
    band.setColorAt(1, QColor(0x23, 0x6E, 0x75));
    p.fillRect(QRect(0, 0, 240, 35), band);
    p.fillRect(QRect(0, 1, 240, 1), QColor(255, 255, 255, 70));
    p.fillRect(QRect(0, 34, 240, 1), Palette::tealDark);
    // The side edges start below the 35-pixel band and run the remaining 17 pixels to the bottom
    // at 52.
    p.fillRect(QRect(0, 35, 2, 17), Palette::teal);
    p.fillRect(QRect(238, 35, 2, 17), Palette::teal);
    p.fillRect(QRect(0, 50, 240, 2), Palette::teal);
    // The outermost ring is a shade darker, so a frame stands out on a light sheet.
    p.setPen(Palette::tealDark);
    // A one-pixel pen makes drawRect cover one pixel more than the given width and height, so 239
    // by 51 follows the edge of the 240 by 52 picture. Drawn last, it darkens the outer pixel of
    // the 2-pixel edges and leaves the inner one.
    p.drawRect(QRect(0, 0, 239, 51));
    return image;
}

// Squared exercise-book paper behind every themed dialog and frame.
QImage windowBody()
{
    QImage image(800, 600, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient paper(0, 0, 0, 600);
    paper.setColorAt(0, QColor(0xFF, 0xFD, 0xF7));
    paper.setColorAt(1, QColor(0xF8, 0xF1, 0xE2));
    // A new QImage holds undefined pixels, so the fill must cover all of it before the lines are
    // drawn.
    p.fillRect(image.rect(), paper);
    p.setPen(QPen(QColor(120, 170, 210, 34), 1));
    // Starting at 10 with steps of 20 leaves half a square at each side, so the grid is
    // symmetrical: the last line is at 790.
    for (int x = 10; x < 800; x += 20)
        p.drawLine(x, 0, x, 600);
    for (int y = 10; y < 600; y += 20)
        p.drawLine(0, y, 800, y);
    return image;
}

// The main window's border: a warm wooden rim with a soft inner shadow; its middle stays clear.
QImage mainFrame()
{
    // Square rings of one pixel are drawn from the outside in: five for the rim, then eight for
    // the shadow. The border is thus 13 pixels wide and the clear middle 46 by 46.
    const int side = 72;
    QImage image = transparentCanvas(side, side);
    QPainter p(&image);
    const QColor rings[] = {
        QColor(0x6E, 0x4F, 0x33), QColor(0xB8, 0x8E, 0x5E), QColor(0xC9, 0xA2, 0x70),
        QColor(0xB8, 0x8E, 0x5E), QColor(255, 246, 224, 170)
    };
    int ring = 0;
    for (const QColor &color : rings) {
        p.setPen(color);
        // Each ring loses 2 pixels of size per step. The additional 1 is there because drawRect
        // covers one pixel more than the width it is given.
        p.drawRect(QRect(ring, ring, side - 1 - 2 * ring, side - 1 - 2 * ring));
        ++ring;
    }
    for (int i = 0; i < 8; ++i) {
        // The alpha falls from 36 to 8. More than ten steps would make it negative, which is no
        // valid colour.
        p.setPen(QColor(60, 40, 20, 36 - i * 4));
        // Continues from where the loop above left off, so adding a rim colour moves the shadow
        // inwards by itself.
        const int r = ring + i;
        p.drawRect(QRect(r, r, side - 1 - 2 * r, side - 1 - 2 * r));
    }
    return image;
}

// Capitals without Ё, Ъ, Ы and Ь. Each letter is a single QChar, so taking one character at a
// position gives a whole letter.
const QString alphabet = QStringLiteral("АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЭЮЯ");

// The title band: its right end is always shown, so the band is wider than any screen.
QImage mainHead()
{
    const int width = 2560;
    const int height = 56;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    prepare(p);
    QLinearGradient band(0, 0, 0, height);
    band.setColorAt(0, QColor(0xFF, 0xF7, 0xE2));
    band.setColorAt(1, QColor(0xFB, 0xE7, 0xBE));
    p.fillRect(image.rect(), band);

    const QColor tints[] = {Palette::orange, Palette::teal, Palette::green, Palette::purple,
                            Palette::pink, Palette::blue};
    QRandomGenerator random(56);
    p.setFont(drawingFont(26, true));
    // Strews pale letters along the band until x passes its right edge. The step is 34 to 49
    // pixels and the baseline lies between 34 and 43, so neither the spacing nor the height looks
    // regular.
    for (int i = 0, x = 6; x < width; ++i) {
        // There are 29 letters and 6 tints, so a letter gets a different tint on the next round.
        QColor tint = tints[i % 6];
        // An alpha of 15 out of 255 keeps the letters a faint pattern that does not compete with
        // the title.
        tint.setAlpha(15);
        p.setPen(tint);
        const int y = 34 + random.bounded(10);
        const QString letter = alphabet.mid(i % alphabet.size(), 1);
        p.drawText(x, y, letter);
        x += 34 + random.bounded(16);
    }
    // The last four rows form the band's lower edge, drawn after the letters so that it stays
    // unbroken.
    p.fillRect(QRect(0, height - 4, width, 2), QColor(0xEE, 0xC0, 0x7A));
    p.fillRect(QRect(0, height - 2, width, 1), QColor(0xD2, 0x98, 0x4C));
    p.fillRect(QRect(0, height - 1, width, 1), QColor(0xF2, 0xDF, 0xBC));
    return image;
}

// Builds the cloud from four overlapping ellipses. Offsets, radii and the shadow's drop all grow
// with the scale, measured from the centre of the leftmost one.
void drawCloud(QPainter &p, const QPointF &at, qreal scale)
{
    QPainterPath cloud;
    cloud.addEllipse(at + QPointF(0, 0) * scale, 46 * scale, 30 * scale);
    cloud.addEllipse(at + QPointF(42, -14) * scale, 40 * scale, 34 * scale);
    cloud.addEllipse(at + QPointF(84, 2) * scale, 44 * scale, 28 * scale);
    cloud.addEllipse(at + QPointF(40, 14) * scale, 60 * scale, 22 * scale);
    // The default odd-even rule would leave holes where two ellipses overlap. It is set before the
    // shadow's copy is made, so the copy has it too.
    cloud.setFillRule(Qt::WindingFill);
    p.fillPath(cloud.translated(0, 4 * scale), QColor(150, 180, 205, 40));
    p.fillPath(cloud, QColor(255, 255, 255, 225));
}

// All measures are multiples of the radius, so a balloon keeps its form at any size. The string
// ends 3 radii below the centre: with radius 52 that is 156 pixels.
void drawBalloon(QPainter &p, const QPointF &centre, qreal radius, const QColor &color,
                 const QString &letter)
{
    QPainterPath string;
    string.moveTo(centre + QPointF(0, radius * 1.18));
    string.cubicTo(centre + QPointF(-radius * 0.4, radius * 1.8), centre + QPointF(radius * 0.4, radius * 2.3),
                   centre + QPointF(0, radius * 3.0));
    p.strokePath(string, QPen(QColor(110, 90, 70, 150), 1.6));

    QPainterPath knot;
    // The knot's tip starts at 1.08 radii, above the body's lower edge at 1.12, so the body drawn
    // over it leaves no gap.
    knot.moveTo(centre + QPointF(0, radius * 1.08));
    knot.lineTo(centre + QPointF(-radius * 0.12, radius * 1.24));
    knot.lineTo(centre + QPointF(radius * 0.12, radius * 1.24));
    knot.closeSubpath();
    p.fillPath(knot, mixed(color, Qt::black, 0.15));

    QRadialGradient shade(centre - QPointF(radius * 0.35, radius * 0.45), radius * 1.5);
    shade.setColorAt(0, mixed(color, Qt::white, 0.45));
    shade.setColorAt(0.55, color);
    shade.setColorAt(1, mixed(color, Qt::black, 0.2));
    QPainterPath body;
    body.addEllipse(centre, radius, radius * 1.12);
    p.fillPath(body, shade);

    QFont font = drawingFont(qRound(radius * 1.05), true);
    // The box is 2.1 radii high from one radius above the centre, so its middle lies slightly
    // below the balloon's centre.
    drawCaptionText(p, QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius * 1.05),
                    letter, font, QColor(255, 255, 255, 235));
}

// Shown before a pupil has signed in: a sunny sky with letter balloons over green hills.
QImage mainBackdrop()
{
    const int width = 1600;
    const int height = 1000;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    prepare(p);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(0xB9, 0xDE, 0xF2));
    sky.setColorAt(0.65, QColor(0xEC, 0xF7, 0xFC));
    sky.setColorAt(1, QColor(0xF7, 0xFB, 0xEF));
    p.fillRect(image.rect(), sky);

    const QPointF sun(1330, 190);
    QRadialGradient glow(sun, 260);
    glow.setColorAt(0, QColor(255, 236, 150, 200));
    glow.setColorAt(1, QColor(255, 236, 150, 0));
    // The glow's last colour is fully transparent, and beyond the radius of 260 it simply
    // continues, so filling the whole picture changes just the area around the sun.
    p.fillRect(image.rect(), glow);
    p.setBrush(QColor(0xFF, 0xD3, 0x4E));
    p.setPen(Qt::NoPen);
    p.drawEllipse(sun, 70, 70);

    drawCloud(p, QPointF(180, 170), 1.3);
    drawCloud(p, QPointF(760, 110), 0.9);
    drawCloud(p, QPointF(1080, 330), 1.1);

    QPainterPath farHill;
    farHill.moveTo(0, 820);
    farHill.cubicTo(300, 700, 600, 760, 850, 800);
    farHill.cubicTo(1100, 840, 1350, 720, 1600, 770);
    // Both hills are closed along the bottom edge. The far one is painted first so that the near
    // one overlaps it.
    farHill.lineTo(1600, 1000);
    farHill.lineTo(0, 1000);
    farHill.closeSubpath();
    p.fillPath(farHill, QColor(0xA8, 0xD5, 0x8A));
    QPainterPath nearHill;
    nearHill.moveTo(0, 900);
    nearHill.cubicTo(400, 820, 800, 930, 1100, 890);
    nearHill.cubicTo(1300, 865, 1450, 880, 1600, 860);
    nearHill.lineTo(1600, 1000);
    nearHill.lineTo(0, 1000);
    nearHill.closeSubpath();
    QLinearGradient grass(0, 840, 0, 1000);
    grass.setColorAt(0, QColor(0x7C, 0xBE, 0x55));
    grass.setColorAt(1, QColor(0x5C, 0x9E, 0x3A));
    p.fillPath(nearHill, grass);

    // Three balloons stand at each side and leave the middle free of them.
    drawBalloon(p, QPointF(170, 470), 52, Palette::orange, QStringLiteral("А"));
    drawBalloon(p, QPointF(300, 380), 44, Palette::teal, QStringLiteral("Б"));
    drawBalloon(p, QPointF(250, 600), 38, Palette::pink, QStringLiteral("В"));
    drawBalloon(p, QPointF(1340, 520), 50, Palette::purple, QStringLiteral("Г"));
    drawBalloon(p, QPointF(1460, 420), 40, Palette::green, QStringLiteral("Д"));
    drawBalloon(p, QPointF(1220, 650), 36, Palette::blue, QStringLiteral("Е"));
    return image;
}

// The working background after sign-in, drawn centred at its natural size.
QImage mainBody()
{
    const int width = 2560;
    const int height = 1600;
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    prepare(p);
    // The centre lies above the middle, at y 672. The radius of about 1587 just exceeds the 1581
    // to the farthest corner, so the shading still changes right up to the corners.
    QRadialGradient warm(QPointF(width / 2.0, height * 0.42), width * 0.62);
    warm.setColorAt(0, QColor(0xFF, 0xFB, 0xF0));
    warm.setColorAt(0.6, QColor(0xFA, 0xF0, 0xDA));
    warm.setColorAt(1, QColor(0xF1, 0xE0, 0xBD));
    p.fillRect(image.rect(), warm);

    const QColor tints[] = {Palette::orange, Palette::amber, Palette::green, Palette::pink};
    QRandomGenerator random(2560);
    p.setPen(Qt::NoPen);
    // Circles with radii from 20 to 109 and an alpha from 10 to 18 overlap into soft spots. Their
    // centres may lie near the border, where the picture cuts them off.
    for (int i = 0; i < 56; ++i) {
        QColor tint = tints[i % 4];
        tint.setAlpha(10 + random.bounded(9));
        p.setBrush(tint);
        const qreal radius = 20 + random.bounded(90);
        p.drawEllipse(QPointF(random.bounded(width), random.bounded(height)), radius, radius);
    }
    return image;
}

// The main window's title, drawn instead of text for exactly the textbook's title.
QImage captionPicture()
{
    QImage image = transparentCanvas(264, 42);
    QPainter p(&image);
    prepare(p);
    const QFont title = drawingFont(25, true);
    drawCaptionText(p, QRectF(0, 0, 150, 30), QStringLiteral("Ведолика"), title, Palette::brown,
                    Qt::AlignLeft | Qt::AlignVCenter);
    // Measured in the font the title is drawn with, so the badge follows 8 pixels after the word
    // whatever its real width. The badge is 64 wide, so a title wider than 192 would push it off
    // the 264-pixel picture.
    const qreal titleWidth = QFontMetricsF(title).horizontalAdvance(QStringLiteral("Ведолика"));

    const QRectF badge(titleWidth + 8, 6, 64, 20);
    QPainterPath pill;
    pill.addRoundedRect(badge, 10, 10);
    QLinearGradient fill(badge.topLeft(), badge.bottomLeft());
    fill.setColorAt(0, QColor(0xF6, 0xAE, 0x5C));
    fill.setColorAt(1, QColor(0xE4, 0x84, 0x2C));
    p.fillPath(pill, fill);
    drawCaptionText(p, badge, QStringLiteral("2 класс"), drawingFont(12, true), Qt::white);

    p.setFont(drawingFont(11));
    p.setPen(mixed(Palette::brown, Qt::white, 0.15));
    // The line fills the bottom 14 pixels, below the badge, which ends at 26. The no-break spaces
    // keep initials and surname together.
    p.drawText(QRectF(1, 28, 262, 14), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("А.\u00a0Н.\u00a0Ольмина, Е.\u00a0С.\u00a0Тарвецкий"));
    return image;
}

// The separator before a frame's close button, on the title band.
QImage splitterPicture()
{
    QImage image = transparentCanvas(6, 28);
    QPainter p(&image);
    for (int y = 0; y < 28; ++y) {
        // Strongest in the middle and symmetrical about 13.5. Dividing by 14 keeps the ends just
        // visible: the dark column's alpha is 7 in the first row and 193 in the middle.
        const qreal fade = 1.0 - qAbs(y - 13.5) / 14.0;
        p.fillRect(QRect(2, y, 1, 1), QColor(0x14, 0x46, 0x4B, qRound(200 * fade)));
        p.fillRect(QRect(3, y, 1, 1), QColor(255, 255, 255, qRound(110 * fade)));
    }
    return image;
}

// The strip behind the comments viewer's tab row: 11-pixel caps and a stretchable middle.
QImage commentsHeader()
{
    QImage image = transparentCanvas(60, 34);
    QPainter p(&image);
    prepare(p);
    QPainterPath strip;
    // The rectangle is taller than the picture, so its lower rounded corners fall outside and only
    // the top ones show.
    strip.addRoundedRect(QRectF(0.5, 0.5, 59, 40), 8, 8);
    // Cutting the path itself, and not just the painting, gives it a straight lower edge. The
    // corners end at 8.5, inside the 11-pixel caps, so the columns between the caps are alike and
    // can be stretched.
    strip = strip.intersected([] {
        QPainterPath clip;
        clip.addRect(0, 0, 60, 34);
        return clip;
    }());
    QLinearGradient fill(0, 0, 0, 34);
    fill.setColorAt(0, QColor(0xEE, 0xF7, 0xF6));
    fill.setColorAt(1, QColor(0xCF, 0xE6, 0xE4));
    p.fillPath(strip, fill);
    p.strokePath(strip, QPen(QColor(0x9C, 0xC9, 0xC6), 1));
    p.fillRect(QRect(0, 33, 60, 1), QColor(0x8C, 0xBE, 0xBB));
    return image;
}

} // namespace

// The frame and paper in the auth folder serve several windows, so a change to them shows beyond
// the sign-in dialog. bg_body1 is the scene before sign-in and bg_body2 the background after it.
void writeWindowPictures(OutputFolder &out)
{
    out.writeImage(QStringLiteral("theme/windows/auth/frame.png"), windowFrame());
    out.writeImage(QStringLiteral("theme/windows/auth/bg_body.jpg"), windowBody());
    out.writeImage(QStringLiteral("theme/windows/main/frame.png"), mainFrame());
    out.writeImage(QStringLiteral("theme/windows/main/bg_head.jpg"), mainHead());
    out.writeImage(QStringLiteral("theme/windows/main/bg_body1.jpg"), mainBackdrop());
    out.writeImage(QStringLiteral("theme/windows/main/bg_body2.jpg"), mainBody());
    out.writeImage(QStringLiteral("theme/windows/main/caption.png"), captionPicture());
    out.writeImage(QStringLiteral("theme/splitter.png"), splitterPicture());
    out.writeImage(QStringLiteral("theme/other/header.png"), commentsHeader());
}
