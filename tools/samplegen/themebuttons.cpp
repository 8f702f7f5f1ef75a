/*
 * Builds the pictures of the push buttons and the style rules that show them, both from the single
 * table of rows below. Writing the pictures runs through each row and each state the row has,
 * paints on a canvas of the row's size, and hands the image to the output folder. Building the
 * rules walks the same rows and refers to the same paths, so a file name and its url come from one
 * function. The look in a row selects one of five painters, which share the helpers for the
 * glyph's place and the vertical gradient.
 */
#include "paintkit.h"
#include "theme.h"

#include <QLinearGradient>
#include <QPainterPath>

// The reader's push buttons carry no text or icon: each gets its pictures here, one per
// state, and a style rule that addresses it by object name.
namespace {

// Each value selects one painter in buttonPicture. That switch has no default, so a value added
// here without a case there would yield a canvas with nothing painted on it.
enum class Look {
    Title,  // on the main window's cream title band
    Ghost,  // on the teal title band of frames and dialogs
    Chip,   // small tool buttons on light panels
    Page,   // the textbook's big page and contents buttons
    Wide    // buttons that show a word
};

// The values index stateNames, so both lists must keep the same order. StateCount must stay last
// because it gives that array its size.
enum State { Normal, Hover, Pressed, Disabled, Checked, StateCount };

// These words end the picture file names, so changing one renames the files and the urls in the
// style rules together.
const char *const stateNames[StateCount] = {"normal", "hover", "pressed", "disabled", "checked"};

// One row of the table: which widget is meant, what its files are called and how it is painted.
struct ButtonLook
{
    // State suffixes such as :hover are appended to the end of this text. It must therefore be one
    // selector, since in a comma-separated list only the last entry would get the suffix.
    const char *selector;
    // Stem of the file names. It must be unique in the table, or two rows would write to the same
    // paths.
    const char *file;
    // Size of the canvas in pixels; the painters derive the face from it by fixed insets.
    QSize size;
    Look look;
    Glyph glyph;
    // Null where the button shows no word. paintPage tests for null to choose its layout, while
    // paintWide draws whatever word it gets.
    const char *label;  // UTF-8, drawn into the picture
    // Adds the fifth picture and the :checked rules; statesOf and buttonStyleRules both read this
    // flag and so stay in step.
    bool checkable;
    // Read by paintTitle and paintGhost; the other painters ignore it.
    bool danger;        // the close buttons turn red under the pointer
};

// Two widgets appear twice, once in general and once inside a named parent. The longer selector
// holds two object names and so outweighs the general one wherever it stands in the sheet. It also
// outweighs the general :hover rule, which is why such a row needs its own full set of states.
const ButtonLook buttons[] = {
    {"QPushButton#button_window_minimize", "window_minimize", {23, 23}, Look::Title, Glyph::Minimize, nullptr, false, false},
    {"QPushButton#button_window_maximize", "window_maximize", {23, 23}, Look::Title, Glyph::Maximize, nullptr, false, false},
    {"QPushButton#button_window_close", "window_close", {29, 29}, Look::Ghost, Glyph::Close, nullptr, false, true},
    // The main window's own close button is smaller and sits on the cream band.
    {"QDialog#window_main > QPushButton#button_window_close", "main_close", {23, 23}, Look::Title, Glyph::Close, nullptr, false, true},
    {"QPushButton#button_help", "help", {26, 26}, Look::Title, Glyph::Question, nullptr, false, false},
    {"QPushButton#button_enter", "enter", {152, 48}, Look::Wide, Glyph::ArrowRight, "Войти", false, false},
    {"QPushButton#button_append_resource", "append_resource", {152, 48}, Look::Wide, Glyph::Plus, "Добавить", false, false},
    {"QPushButton#button_prev", "prev", {80, 116}, Look::Page, Glyph::ArrowLeft, nullptr, false, false},
    {"QPushButton#button_next", "next", {80, 116}, Look::Page, Glyph::ArrowRight, nullptr, false, false},
    {"QPushButton#button_content", "content", {78, 66}, Look::Page, Glyph::Contents, "Оглавление", false, false},
    {"QPushButton#button_printer", "printer", {28, 28}, Look::Ghost, Glyph::Printer, nullptr, false, false},
    {"QPushButton#button_favorites", "favorites", {24, 24}, Look::Ghost, Glyph::Star, nullptr, false, false},
    // The catalogue's preview caption holds a narrower favourites button.
    {"QLabel#label_caption QPushButton#button_favorites", "caption_favorites", {18, 24}, Look::Chip, Glyph::Star, nullptr, false, false},
    {"QPushButton#button_extensive", "extensive", {18, 24}, Look::Chip, Glyph::Expand, nullptr, false, false},
    {"QPushButton#button_append_comment", "append_comment", {18, 32}, Look::Chip, Glyph::Plus, nullptr, false, false},
    {"QPushButton#button_remove_comment", "remove_comment", {18, 32}, Look::Chip, Glyph::Minus, nullptr, false, false},
    {"QPushButton#button_bold", "bold", {21, 29}, Look::Chip, Glyph::Bold, nullptr, true, false},
    {"QPushButton#button_italic", "italic", {21, 29}, Look::Chip, Glyph::Italic, nullptr, true, false},
    {"QPushButton#button_underline", "underline", {21, 29}, Look::Chip, Glyph::Underline, nullptr, true, false},
    {"QPushButton#button_upper", "upper", {21, 29}, Look::Chip, Glyph::Superscript, nullptr, true, false},
    {"QPushButton#button_under", "under", {21, 29}, Look::Chip, Glyph::Subscript, nullptr, true, false},
    {"QPushButton#button_append", "append", {29, 30}, Look::Chip, Glyph::FolderPlus, nullptr, false, false},
    {"QPushButton#button_remove", "remove", {29, 30}, Look::Chip, Glyph::Trash, nullptr, false, false},
    {"QPushButton#button_export", "export", {29, 30}, Look::Chip, Glyph::Export, nullptr, false, false},
};

// The stem "help" with Hover gives theme/buttons/help_hover.png.
QString picturePath(const ButtonLook &button, State state)
{
    return QStringLiteral("theme/buttons/%1_%2.png")
            .arg(QLatin1String(button.file), QLatin1String(stateNames[state]));
}

// Returns a square centred on the face, its side a share of the shorter edge. A 23 by 23 title
// button has a face of 22 by 21, so a share of 0.78 gives a side of 16.38. A face moved down for
// the pressed state takes its glyph along.
QRectF glyphBox(const QRectF &face, qreal share)
{
    const qreal side = qMin(face.width(), face.height()) * share;
    return QRectF(face.center().x() - side / 2, face.center().y() - side / 2, side, side);
}

void fillVertical(QPainter &p, const QPainterPath &shape, const QColor &top, const QColor &bottom)
{
    // The gradient spans the shape's own bounds, so it moves with a shifted face instead of
    // staying fixed to the canvas.
    const QRectF bounds = shape.boundingRect();
    QLinearGradient fill(bounds.topLeft(), bounds.bottomLeft());
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    p.fillPath(shape, fill);
}

// Paints shadow, face, border and glyph in that order. Checked has no branch of its own and would
// look like Normal; none of the rows with this look is checkable.
void paintTitle(QPainter &p, const ButtonLook &b, State state, const QRectF &area)
{
    const bool round = b.glyph == Glyph::Question;
    // The half pixel puts the one-pixel border on whole pixels. The further pixel at the bottom is
    // room for the shadow or the pressed shift: at height 23 the face ends at 21.5, and when
    // pressed at 22.5, so its border just fits.
    QRectF face = area.adjusted(0.5, 0.5, -0.5, -1.5);
    if (state == Pressed)
        face.translate(0, 1);
    QPainterPath shape;
    if (round)
        shape.addEllipse(face);
    else
        shape.addRoundedRect(face, 5, 5);
    // A pressed face loses its shadow and moves into its place, which makes the button appear to
    // sink.
    if (state != Pressed)
        p.fillPath(shape.translated(0, 1), QColor(90, 60, 30, 45));

    QColor glyph = Palette::brown;
    QColor border(0xC9, 0xA2, 0x70);
    // This test must come before the plain hover test, which would otherwise catch the close
    // buttons too.
    if (state == Hover && b.danger) {
        fillVertical(p, shape, QColor(0xEC, 0x7A, 0x70), Palette::red);
        glyph = Qt::white;
        border = QColor(0xB0, 0x3A, 0x34);
    } else if (state == Hover) {
        fillVertical(p, shape, QColor(0xFF, 0xF1, 0xD2), QColor(0xFB, 0xD5, 0x97));
        border = QColor(0xE0, 0x94, 0x3C);
    } else if (state == Pressed) {
        fillVertical(p, shape, b.danger ? QColor(0xB8, 0x40, 0x3A) : QColor(0xE0, 0x84, 0x2C),
                     b.danger ? Palette::red : Palette::orange);
        glyph = Qt::white;
        border = b.danger ? QColor(0x90, 0x2E, 0x2A) : QColor(0xB0, 0x62, 0x1A);
    } else if (state == Disabled) {
        fillVertical(p, shape, QColor(0xF7, 0xF2, 0xE8), QColor(0xEC, 0xE4, 0xD4));
        glyph = QColor(0xC0, 0xB2, 0x9C);
        border = QColor(0xDD, 0xD0, 0xB8);
    } else {
        fillVertical(p, shape, QColor(0xFF, 0xFC, 0xF4), QColor(0xF3, 0xE3, 0xC1));
    }
    p.strokePath(shape, QPen(border, 1));
    drawGlyph(p, b.glyph, glyphBox(face, round ? 0.72 : 0.78), glyph);
}

// Paints mostly with translucent white or dark over a clear canvas, so the band behind the button
// shows through. The opaque reds of the danger buttons are the exception.
void paintGhost(QPainter &p, const ButtonLook &b, State state, const QRectF &area)
{
    QRectF face = area.adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath shape;
    shape.addRoundedRect(face, 6, 6);
    QColor glyph = Qt::white;
    switch (state) {
    case Hover:
        if (b.danger) {
            fillVertical(p, shape, QColor(0xEC, 0x7A, 0x70), Palette::red);
            p.strokePath(shape, QPen(QColor(255, 255, 255, 150), 1));
        } else {
            p.fillPath(shape, QColor(255, 255, 255, 64));
            p.strokePath(shape, QPen(QColor(255, 255, 255, 150), 1));
        }
        break;
    case Pressed:
    case Checked:
        p.fillPath(shape, b.danger ? QColor(0xA8, 0x36, 0x30) : QColor(0, 30, 35, 80));
        p.strokePath(shape, QPen(QColor(0, 30, 35, 90), 1));
        // The shape is already built and painted, so this moves the glyph alone; the face stays
        // where it is.
        face.translate(0, 1);
        break;
    // No face is drawn here, just a faint glyph.
    case Disabled:
        glyph = QColor(255, 255, 255, 90);
        break;
    default:
        p.fillPath(shape, QColor(255, 255, 255, 26));
        break;
    }
    drawGlyph(p, b.glyph, glyphBox(face, 0.8), glyph);
}

void paintChip(QPainter &p, const ButtonLook &b, State state, const QRectF &area)
{
    QRectF face = area.adjusted(0.5, 0.5, -0.5, -1.5);
    if (state == Pressed)
        face.translate(0, 1);
    // The rounding follows the shorter edge: an 18 by 24 button has a face 17 wide and a radius of
    // 4.76, a 29 by 30 one a face of 28 by 28 and a radius of 7.84.
    const qreal radius = qMin(face.width(), face.height()) * 0.28;
    QPainterPath shape;
    shape.addRoundedRect(face, radius, radius);
    // A disabled chip has no shadow either, so it looks flat and not ready to be pressed.
    if (state != Pressed && state != Disabled)
        p.fillPath(shape.translated(0, 1), QColor(90, 60, 30, 40));

    // The star's own colour lasts through Normal and Hover; the other states replace it below.
    QColor glyph = b.glyph == Glyph::Star ? QColor(0xE0, 0x8A, 0x1C) : Palette::tealDark;
    QColor border(0xD0, 0xBA, 0x8E);
    switch (state) {
    case Hover:
        fillVertical(p, shape, QColor(0xF4, 0xFB, 0xFA), QColor(0xCB, 0xE6, 0xE4));
        border = Palette::teal;
        break;
    case Pressed:
        fillVertical(p, shape, Palette::tealDark, Palette::teal);
        border = QColor(0x15, 0x48, 0x4D);
        glyph = Qt::white;
        break;
    case Checked:
        fillVertical(p, shape, QColor(0xFF, 0xE2, 0xA6), Palette::highlight);
        border = QColor(0xD6, 0x9B, 0x34);
        glyph = Palette::brown;
        break;
    case Disabled:
        fillVertical(p, shape, QColor(0xF8, 0xF5, 0xEE), QColor(0xEF, 0xE9, 0xDC));
        border = QColor(0xE0, 0xD6, 0xC2);
        glyph = QColor(0xC4, 0xBA, 0xA8);
        break;
    default:
        fillVertical(p, shape, QColor(0xFF, 0xFE, 0xFA), QColor(0xF4, 0xEA, 0xD2));
        break;
    }
    p.strokePath(shape, QPen(border, 1));
    drawGlyph(p, b.glyph, glyphBox(face, 0.74), glyph);
}

// Paints the large buttons in one of two layouts, a glyph above a word or a glyph alone, depending
// on whether the row has a label.
void paintPage(QPainter &p, const ButtonLook &b, State state, const QRectF &area)
{
    // The wider margin at the bottom holds the shadow, which lies 2 pixels lower, and the pressed
    // shift of 1.5.
    QRectF face = area.adjusted(3.5, 2.5, -3.5, -4.5);
    if (state == Pressed)
        face.translate(0, 1.5);
    QPainterPath shape;
    shape.addRoundedRect(face, 14, 14);
    if (state != Pressed)
        p.fillPath(shape.translated(0, 2), QColor(90, 60, 30, 50));

    QColor glyph = Palette::orange;
    QColor text = Palette::brown;
    switch (state) {
    case Hover:
        fillVertical(p, shape, QColor(0xF9, 0xC0, 0x72), Palette::orange);
        p.strokePath(shape, QPen(QColor(0xC8, 0x6A, 0x16), 1));
        glyph = text = Qt::white;
        break;
    // Checked shares these colours but keeps the shadow and the unshifted face, since both tests
    // above look for Pressed alone.
    case Pressed:
    case Checked:
        fillVertical(p, shape, QColor(0xD8, 0x74, 0x1E), QColor(0xEE, 0x8E, 0x34));
        p.strokePath(shape, QPen(QColor(0xA8, 0x55, 0x10), 1));
        glyph = text = Qt::white;
        break;
    case Disabled:
        fillVertical(p, shape, QColor(255, 255, 255, 90), QColor(250, 244, 230, 90));
        p.strokePath(shape, QPen(QColor(0xE0, 0xD4, 0xBC), 1));
        glyph = text = QColor(0xCC, 0xBE, 0xA6);
        break;
    default:
        // The alpha of 215 lets a little of the background through the resting face.
        fillVertical(p, shape, QColor(255, 255, 255, 215), QColor(0xFB, 0xF1, 0xDC, 215));
        p.strokePath(shape, QPen(QColor(0xD9, 0xBE, 0x8C), 1));
        break;
    }
    if (b.label) {
        // Reserves the bottom of the face for the word. On the 78 by 66 picture the face is 71 by
        // 59, which leaves 40 pixels of height for the glyph, and its side becomes 38.
        const QRectF iconArea(face.left(), face.top() + 3, face.width(), face.height() - 19);
        drawGlyph(p, b.glyph, glyphBox(iconArea, 0.95), glyph);
        p.setFont(drawingFont(10, true));
        p.setPen(text);
        // The word's box is 14 high and starts 18 above the face's bottom, so 4 pixels stay free
        // below it.
        p.drawText(QRectF(face.left(), face.bottom() - 18, face.width(), 14), Qt::AlignCenter,
                   QString::fromUtf8(b.label));
    } else {
        drawGlyph(p, b.glyph, glyphBox(face, 0.62), glyph);
    }
}

// Paints a green pill with a gloss, an icon and a word. The icon takes the text's colour, so both
// go grey together when the button is disabled.
void paintWide(QPainter &p, const ButtonLook &b, State state, const QRectF &area)
{
    QRectF face = area.adjusted(2.5, 2.5, -2.5, -5.5);
    if (state == Pressed)
        face.translate(0, 2);
    QPainterPath shape;
    // Half the height as radius turns the ends into half circles: a 48-pixel picture has a face 40
    // high and a radius of 20.
    shape.addRoundedRect(face, face.height() / 2, face.height() / 2);
    if (state != Pressed)
        p.fillPath(shape.translated(0, 2.5), QColor(40, 70, 20, 60));
    QColor border(0x3C, 0x7A, 0x22);
    QColor text = Qt::white;
    switch (state) {
    case Hover:
        fillVertical(p, shape, QColor(0x9C, 0xD6, 0x70), QColor(0x62, 0xAE, 0x3A));
        break;
    case Pressed:
    case Checked:
        fillVertical(p, shape, QColor(0x4A, 0x8E, 0x2A), QColor(0x62, 0xA6, 0x3C));
        border = QColor(0x2E, 0x60, 0x1A);
        break;
    case Disabled:
        fillVertical(p, shape, QColor(0xE6, 0xE6, 0xE0), QColor(0xD2, 0xD2, 0xCA));
        border = QColor(0xB8, 0xB8, 0xB0);
        text = QColor(0xA0, 0xA0, 0x98);
        break;
    default:
        fillVertical(p, shape, QColor(0x8C, 0xCB, 0x5E), QColor(0x55, 0x9E, 0x32));
        break;
    }
    p.strokePath(shape, QPen(border, 1));
    QPainterPath shine;
    // The gloss covers the upper half only, inset so that it stays clear of the border. With a
    // 40-pixel face it is 17 high.
    shine.addRoundedRect(face.adjusted(8, 3, -8, -face.height() / 2), 8, 8);
    p.fillPath(shine, QColor(255, 255, 255, state == Disabled ? 30 : 45));

    // Icon and word centred together.
    const QString word = QString::fromUtf8(b.label);
    const QFont font = drawingFont(18, true);
    const qreal iconSide = 18;
    const qreal gap = 7;
    // The word must be measured in the font it is drawn with, or the group would sit off centre.
    // For a word 60 wide the group is 18 + 7 + 60 = 85, so on the 152-pixel picture, whose centre
    // is 76, it starts at 33.5.
    const qreal wordWidth = QFontMetricsF(font).horizontalAdvance(word);
    const qreal left = face.center().x() - (iconSide + gap + wordWidth) / 2;
    drawGlyph(p, b.glyph, QRectF(left, face.center().y() - iconSide / 2, iconSide, iconSide), text);
    // The 2 extra pixels are slack beyond the measured width; left alignment keeps them from
    // moving the word.
    drawCaptionText(p, QRectF(left + iconSide + gap, face.top(), wordWidth + 2, face.height()), word, font,
                    text, Qt::AlignLeft | Qt::AlignVCenter);
}

// Makes the canvas, prepares the painter and hands over to the painter for the row's look. The
// area passed on is the full canvas, and each painter takes its own margins from it.
QImage buttonPicture(const ButtonLook &button, State state)
{
    QImage image = transparentCanvas(button.size.width(), button.size.height());
    QPainter p(&image);
    prepare(p);
    const QRectF area(0, 0, button.size.width(), button.size.height());
    switch (button.look) {
    case Look::Title:
        paintTitle(p, button, state, area);
        break;
    case Look::Ghost:
        paintGhost(p, button, state, area);
        break;
    case Look::Chip:
        paintChip(p, button, state, area);
        break;
    case Look::Page:
        paintPage(p, button, state, area);
        break;
    case Look::Wide:
        paintWide(p, button, state, area);
        break;
    }
    return image;
}

// The four common states apply to every row, Checked to checkable rows alone. A checkable button
// thus gets five files and any other gets four.
QList<State> statesOf(const ButtonLook &button)
{
    QList<State> states = {Normal, Hover, Pressed, Disabled};
    if (button.checkable)
        states.append(Checked);
    return states;
}

// Changes just the picture. The border, padding and background set by the button's base rule stay
// in force, because the state rules do not mention them.
QString rule(const QString &selector, const QString &picture)
{
    return QStringLiteral("%1 { border-image: url(%2); }\n").arg(selector, picture);
}

} // namespace

void writeButtonPictures(OutputFolder &out)
{
    for (const ButtonLook &button : buttons) {
        for (State state : statesOf(button))
            out.writeImage(picturePath(button, state), buttonPicture(button, state));
    }
}

// Writes a base rule per button and then one rule per state. Where rules have equal weight the
// later one wins, so the order of the appends below matters. Labels never enter the text, which
// keeps it ASCII.
QString buttonStyleRules()
{
    QString rules;
    for (const ButtonLook &button : buttons) {
        const QString selector = QLatin1String(button.selector);
        // The base rule switches off the native border, outline and padding, so the picture is all
        // that shows. Without cut numbers, border-image stretches the whole picture over the
        // button.
        rules += QStringLiteral("%1 {\n    border: none;\n    outline: none;\n    padding: 0px;\n"
                                "    background: transparent;\n    border-image: url(%2);\n}\n")
                .arg(selector, picturePath(button, Normal));
        rules += rule(selector + QLatin1String(":hover"), picturePath(button, Hover));
        if (button.checkable) {
            rules += rule(selector + QLatin1String(":checked"), picturePath(button, Checked));
            // Two pseudo-states weigh more than :hover alone, so a checked button keeps its
            // checked picture under the pointer.
            rules += rule(selector + QLatin1String(":checked:hover"), picturePath(button, Checked));
        }
        // Must follow :hover, because a button held down by the mouse is normally under the
        // pointer and matches both.
        rules += rule(selector + QLatin1String(":pressed"), picturePath(button, Pressed));
        // Comes last so that a button both checked and disabled shows the disabled picture.
        rules += rule(selector + QLatin1String(":disabled"), picturePath(button, Disabled));
        rules += QLatin1Char('\n');
    }
    return rules;
}
