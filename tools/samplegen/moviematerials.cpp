/*
 * Paints six small Flash materials, scripts them and saves each into its own folder under
 * data/objects, beside a normal.xml that lists its SWF files. writeMovieMaterials creates a Movie
 * for each SWF and passes it to a build function, which paints pictures with QPainter, stacks
 * pictures, buttons and text fields at rising depths, adds scripts and closes frames;
 * writeMaterial then saves the result. SwfActions and SwfValue calls only describe scripts, which
 * run later in the player and share their state through _root variables that the text fields
 * display. Movies call the host through callExternal and hear from it through registered
 * callbacks. Whatever is placed or scripted before a showFrame belongs to that frame, so the order
 * of calls is the order of the movie.
 */
#include "samplegen.h"

#include "swfwriter.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>

#include <cmath>

// The movie materials: exercises and tests that report results, cartoons that
// open or replace materials, and a game of two movies that talk to each other.
// Every movie is 640 x 480 (the game's halves 360 x 480), drawn with QPainter
// into embedded bitmaps; captions, names, histories and answers are text
// fields over an embedded font, so Cyrillic shows in any player.

namespace {

// The one external function name used by every callExternal here; requests differ only in the XML
// text passed as the argument.
const QString callName = QStringLiteral("flashCall");

// Also the stage colour that Movie gives to SwfWriter, so the area behind the pictures matches the
// painted page.
const QColor paper(0xFD, 0xFA, 0xF2);
const QColor sand(0xF3, 0xE4, 0xC2);
const QColor ink(0x4A, 0x3B, 0x2C);
const QColor teal(0x2B, 0x7F, 0x86);
const QColor tealDark(0x1E, 0x5C, 0x62);
const QColor orange(0xF0, 0x95, 0x3A);
const QColor green(0x5F, 0xA2, 0x3C);
const QColor red(0xD9, 0x53, 0x4F);
const QColor blue(0x3F, 0x86, 0xD1);
const QColor purple(0x8E, 0x6B, 0xC1);
const QColor pink(0xE0, 0x6C, 0x9F);
const QColor amber(0xE8, 0xB0, 0x20);

// The painted band ends at y = 66 at both sides and bulges to y = 78 in the middle, because the
// curve's control point lies at 90. Layouts therefore start their content below 80.
const int headerHeight = 80;

// The size is in pixels, not points, so painted text keeps its proportion to the fixed pixel
// layouts whatever the screen resolution of the machine.
QFont paintFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// A new QImage holds uninitialised pixels, so the fill is needed before anything is painted; the
// alpha channel lets pictures be stacked over the backdrop.
QImage canvas(const QSize &size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Render hints belong to one painter, so each new QPainter has to pass through here.
void prepare(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
}

// Moves each channel linearly from a (t = 0) to b (t = 1), so t should stay within 0 to 1. Alpha
// is not carried over: the result is opaque.
QColor mixed(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                            a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Draws the text twice, first as a faint shadow 1.5 pixels lower and then in its colour. Word wrap
// is added to whatever flags are given. The painter keeps the new font and pen afterwards, so
// callers that go on to draw outlines must set their pen again.
void drawText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font,
              const QColor &color, int flags = Qt::AlignCenter)
{
    painter.setFont(font);
    painter.setPen(QColor(0, 0, 0, 40));
    painter.drawText(box.translated(0, 1.5), flags | Qt::TextWordWrap, text);
    painter.setPen(color);
    painter.drawText(box, flags | Qt::TextWordWrap, text);
}

// Paper with faint letters, a coloured header band and a soft footer line.
QImage backdrop(const QSize &size, const QColor &accent, const QString &motif)
{
    QImage image = canvas(size);
    QPainter painter(&image);
    prepare(painter);
    QLinearGradient page(0, 0, 0, size.height());
    page.setColorAt(0, paper);
    page.setColorAt(1, mixed(paper, sand, 0.6));
    painter.fillRect(image.rect(), page);

    painter.setFont(paintFont(54, true));
    for (int i = 0; i < 14; ++i) {
        // The letters of the motif repeat over the 14 places, so the motif must not be empty: the
        // remainder by its size would divide by zero.
        const QChar letter = motif.at(i % motif.size());
        // The remainders scatter the letters in a fixed pattern, so each run gives the same
        // picture. At width 640, i = 7 gives 702 mod 600, so x = 102.
        const qreal x = std::fmod(i * 97.0 + 23, size.width() - 40);
        const qreal y = headerHeight + 40 + std::fmod(i * 61.0, size.height() - headerHeight - 60);
        // translate and rotate accumulate on the painter; without save and restore each letter
        // would start from the previous one's position and angle. The angles run from -18 to 18
        // degrees.
        painter.save();
        painter.translate(x, y);
        painter.rotate((i % 5 - 2) * 9);
        painter.setPen(QColor(accent.red(), accent.green(), accent.blue(), 22));
        painter.drawText(QPointF(0, 0), QString(letter));
        painter.restore();
    }

    QLinearGradient band(0, 0, 0, headerHeight);
    band.setColorAt(0, accent.lighter(115));
    band.setColorAt(1, accent.darker(115));
    QPainterPath header;
    header.moveTo(0, 0);
    header.lineTo(size.width(), 0);
    header.lineTo(size.width(), headerHeight - 14);
    header.quadTo(size.width() / 2.0, headerHeight + 10, 0, headerHeight - 14);
    header.closeSubpath();
    painter.fillPath(header, band);
    painter.setPen(QPen(QColor(255, 255, 255, 90), 2));
    painter.drawLine(QPointF(0, 2), QPointF(size.width(), 2));
    painter.setPen(QPen(mixed(accent, paper, 0.5), 3));
    painter.drawLine(QPointF(16, size.height() - 6), QPointF(size.width() - 16, size.height() - 6));
    return image;
}

// A rounded, slightly raised panel.
void drawPanel(QPainter &painter, const QRectF &box, const QColor &fill = Qt::white)
{
    // The shadow is filled without an outline and lies 3 pixels lower, so it reaches below the
    // box; leave room there. The painter's pen and brush stay changed on return.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 28));
    painter.drawRoundedRect(box.translated(0, 3), 14, 14);
    painter.setBrush(fill);
    painter.setPen(QPen(mixed(sand, ink, 0.2), 1.5));
    painter.drawRoundedRect(box, 14, 14);
}

// A button or letter tile: gradient, white rim and a white label.
QImage tile(const QSizeF &size, const QString &label, const QColor &color, int fontSize)
{
    QImage image = canvas(QSize(int(size.width()), int(size.height())));
    QPainter painter(&image);
    prepare(painter);
    // The face stops 4 pixels above the bottom edge, so the shadow, 3 pixels lower, still fits
    // inside the picture.
    const QRectF box(2, 2, size.width() - 4, size.height() - 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 45));
    painter.drawRoundedRect(box.translated(0, 3), 12, 12);
    QLinearGradient fill(0, box.top(), 0, box.bottom());
    fill.setColorAt(0, color.lighter(125));
    fill.setColorAt(1, color.darker(110));
    painter.setBrush(fill);
    painter.setPen(QPen(QColor(255, 255, 255, 170), 2));
    painter.drawRoundedRect(box, 12, 12);
    // Shrink the label until it fits, wrapped at blanks if need be.
    const QRectF inner = box.adjusted(6, 2, -6, -2);
    QFont font = paintFont(fontSize, true);
    // Both dimensions are tested because wrapping only helps at blanks: a long single word exceeds
    // the width, a wrapped phrase the height. The size drops one pixel at a time and stops at 9,
    // which is used whether or not the label fits.
    while (font.pixelSize() > 9) {
        const QRectF needed = QFontMetricsF(font).boundingRect(
                inner, Qt::AlignCenter | Qt::TextWordWrap, label);
        if (needed.width() <= inner.width() && needed.height() <= inner.height())
            break;
        font.setPixelSize(font.pixelSize() - 1);
    }
    drawText(painter, box, label, font, Qt::white);
    return image;
}

// A balloon with a letter, for the cartoons.
QImage balloon(const QString &letter, const QColor &color)
{
    QImage image = canvas(QSize(90, 130));
    QPainter painter(&image);
    prepare(painter);
    // The string is drawn while the painter still has no brush, so the curve stays a line instead
    // of becoming a filled shape. It begins at y = 92, the lowest point of the balloon.
    painter.setPen(QPen(ink, 1.5));
    QPainterPath string;
    string.moveTo(45, 92);
    string.cubicTo(35, 105, 55, 115, 45, 128);
    painter.drawPath(string);
    QRadialGradient shine(32, 30, 60);
    shine.setColorAt(0, color.lighter(150));
    shine.setColorAt(1, color.darker(110));
    painter.setBrush(shine);
    painter.setPen(QPen(color.darker(130), 1.5));
    painter.drawEllipse(QRectF(5, 4, 80, 88));
    drawText(painter, QRectF(5, 4, 80, 88), letter, paintFont(46, true), Qt::white);
    return image;
}

QString shellRequest(const QString &action, const QString &text)
{
    // The text is escaped so that a caption or id cannot break the XML; the action is inserted as
    // given. Passing both to one arg call replaces them in a single pass, so a percent sign
    // followed by a digit in the text is left alone.
    return QStringLiteral("<shell action=\"%1\">%2</shell>").arg(action, text.toHtmlEscaped());
}

SwfValue root(const QString &name)
{
    // The result is an expression read when the script runs, not a value known now. The _root
    // prefix makes it name the same variable from whichever clip the script runs in.
    return SwfValue::variable(QStringLiteral("_root.") + name);
}

// The text inside an element sent as one string: between the first ">" and the last "<".
SwfValue elementText(const SwfValue &xml)
{
    // A message whose body is left|1|А yields exactly left|1|А, whatever attributes the opening
    // tag has. Entities in the body stay undecoded. Searching for the last closing tag from the
    // end keeps nested elements in the result.
    return xml.method(QStringLiteral("substring"),
                      { xml.method(QStringLiteral("indexOf"), { ">" }) + 1,
                        xml.method(QStringLiteral("lastIndexOf"), { "<" }) });
}

SwfValue contains(const SwfValue &text, const QString &part)
{
    // indexOf gives -1 for no match, and a match at position 0 must count as found, hence the
    // comparison instead of a plain truth test.
    return text.method(QStringLiteral("indexOf"), { part }) > -1;
}

SwfActions saveResult(const SwfValue &mark, const SwfValue &history)
{
    // Mark and history are joined into the request while the movie runs, so both variables must be
    // set earlier in the same script. They are inserted unescaped; the callers compose them from
    // numbers and fixed wording without markup characters.
    return SwfActions().callExternal(
            callName, { "<shell action=\"save\"><result mark=\"" + mark + "\">" + history
                        + "</result></shell>" });
}

// "Ученик: <name>" from the start-up variable "user", nothing without a name.
SwfActions showUser()
{
    // Fills the userLine field that Movie::header places, so a builder needs both: the field and
    // this script in its first frame.
    return SwfActions().ifThen(!root("user"), SwfActions().setVariable("_root.userLine", ""),
                               SwfActions().setVariable("_root.userLine",
                                                        "Ученик: " + root("user")));
}

// Marks 0.0 .. 1.0 in quarters for 0 .. 4 points.
SwfActions markFromPoints(const SwfValue &points)
{
    SwfActions actions;
    // Starts from the lowest mark and replaces it only on an exact match, so 3 points give 0.75
    // while a negative total, such as 1 found less 2 wrong, keeps 0.0. The marks are strings so
    // that 1.0 keeps its decimal. The points expression is evaluated anew in each comparison and
    // must not depend on _root.mark.
    actions.setVariable("_root.mark", "0.0");
    const char *marks[] = { "0.25", "0.5", "0.75", "1.0" };
    for (int i = 0; i < 4; ++i)
        actions.ifThen(points == (i + 1), SwfActions().setVariable("_root.mark", marks[i]));
    return actions;
}

// A movie under construction: the writer, its embedded fonts and the next free depth.
class Movie
{
public:
    Movie(const QSize &size, int frameRate = 12)
        : swf(size, frameRate, paper)
        , size(size)
    {
        // Text fields can show only glyphs embedded with their font, so the two signs the vowel
        // exercise writes over its tiles are added to the default set.
        const QString characters = SwfWriter::defaultCharacters() + QStringLiteral("✓✗");
        regular = swf.defineFont(paintFont(20), characters);
        bold = swf.defineFont(paintFont(20, true), characters);
    }

    int place(int character, const QString &name = QString())
    {
        // Higher depths lie in front, so the order of calls is the stacking order, and a button
        // must be placed after the picture it sits on. The returned depth is the handle needed
        // later to move or remove the object.
        swf.place(character, depth, QPointF(), name);
        return depth++;
    }

    int picture(const QImage &image, const QPointF &at = QPointF())
    {
        // The offset goes into the image definition while the object itself is placed at the
        // origin, so a picture keeps its stage position without a placement offset.
        return place(swf.defineImage(image, at));
    }

    // The field shows the script variable of the given name, so scripts change the text by
    // assigning to that variable under _root. The box is in stage coordinates.
    int text(const QRectF &box, const QString &variable, qreal fontSize, const QColor &color,
             bool boldFont = false, Qt::Alignment alignment = Qt::AlignLeft,
             bool multiline = false, const QString &initial = QString())
    {
        SwfWriter::TextOptions options;
        options.fontId = boldFont ? bold : regular;
        options.size = fontSize;
        options.color = color;
        options.alignment = alignment;
        options.multiline = multiline;
        return place(swf.defineTextField(box, variable, initial, options));
    }

    int button(const QRectF &box, const QImage &face, const SwfActions &onRelease,
               const QString &name = QString())
    {
        // The face is defined at the corner of the box, so the picture and the button area
        // coincide only when the face was painted at the size of the box, as the callers do with
        // tile.
        const int up = swf.defineImage(face, box.topLeft());
        return place(swf.defineButton(box, onRelease, QColor(255, 255, 255, 70), up), name);
    }

    // Caption of the material and the pupil's name in the header.
    void header()
    {
        // The smaller font is for the game halves, which are 360 wide. No builder here assigns
        // caption, so its text has to come with the movie's start-up variables, as user does.
        text(QRectF(20, 10, size.width() - 40, 34), "caption", size.width() > 400 ? 22 : 17,
             Qt::white, true);
        text(QRectF(22, 44, size.width() - 44, 24), "userLine", 15, QColor(255, 255, 255, 220));
    }

    SwfWriter swf;
    QSize size;
    int regular = 0;
    int bold = 0;
    // The next unused depth. It only grows, and depths freed by remove are not used again. The
    // cartoons take depths from it directly, and must then increment it themselves.
    int depth = 1;
};

bool writeFile(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit. If opening or
    // writing fails, the chain stops before commit and an existing file stays as it was.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

// One media element of normal.xml. Rows and columns count from 0: the pairs game uses (0, 0) and
// (0, 1) to lay its halves side by side.
struct MediaPlacement
{
    // Has to equal the name under which the movie is saved, since the XML and the list of movies
    // are given to writeMaterial separately.
    QString file;
    int row;
    int col;
    bool printable;
};

// The movies are borrowed pointers and must live until this returns. An existing folder is no
// error, because mkpath succeeds for it, so the generator can run again over its own output.
bool writeMaterial(const QDir &objects, const QString &id, const QList<MediaPlacement> &media,
                   const QList<QPair<QString, Movie *>> &movies)
{
    if (!objects.mkpath(id))
        return false;
    const QDir folder(objects.filePath(id));
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<object>\n");
    for (const MediaPlacement &m : media)
        xml += QStringLiteral("    <media file=\"%1\" row=\"%2\" col=\"%3\" printable=\"%4\"/>\n")
                       .arg(m.file)
                       .arg(m.row)
                       .arg(m.col)
                       .arg(m.printable ? "true" : "false");
    xml += QStringLiteral("</object>\n");
    bool ok = writeFile(folder.filePath(QStringLiteral("normal.xml")), xml.toUtf8());
    for (const auto &movie : movies)
        ok = movie.second->swf.save(folder.filePath(movie.first)) && ok;
    return ok;
}

bool writeSingleMovie(const QDir &objects, const QString &id, Movie &movie, bool printable)
{
    // The id names both folder and file: ex_vowels becomes ex_vowels/ex_vowels.swf, the only cell
    // of its grid.
    const QString file = id + QStringLiteral(".swf");
    return writeMaterial(objects, id, { { file, 0, 0, printable } }, { { file, &movie } });
}

// Exercise: an optional first screen (the reader keeps the pupil's choice),
// then letters to tap; "Готово" reports a mark for the vowels found.
void buildVowelExercise(Movie &movie)
{
    // The movie has two frames, the greeting and the task. The background and header are placed
    // once and serve both, as objects stay on stage until they are removed.
    const QSize size = movie.size;
    QImage background = backdrop(size, teal, QStringLiteral("АОУЫЭИ"));
    movie.picture(background);
    movie.header();

    // Frame 1: the first screen.
    QImage intro = canvas(size);
    {
        // The inner block ends the painter before the image is used, because a QImage should not
        // be copied or read while a painter is still active on it.
        QPainter painter(&intro);
        prepare(painter);
        const QRectF panel(70, 120, 500, 290);
        drawPanel(painter, panel);
        drawText(painter, QRectF(90, 140, 460, 40), QStringLiteral("Здравствуй!"),
                 paintFont(26, true), tealDark);
        drawText(painter, QRectF(100, 190, 440, 120),
                 QStringLiteral("Гласные звуки можно петь. Нажимай на буквы, которые обозначают "
                                "гласные звуки, а потом нажми «Готово»."),
                 paintFont(18), Qt::black);
    }
    // This depth and those of the two buttons are kept because frame 2 has to take exactly these
    // objects off the stage.
    const int introDepth = movie.picture(intro);
    const QRectF start(110, 330, 190, 56), never(320, 330, 210, 56);
    const int startDepth = movie.button(start, tile(start.size(), QStringLiteral("Начать"), green, 20),
                                        SwfActions().gotoFrame(1));
    // Tells the host about the choice before going on to the letters. The same flag comes back
    // through getFirstScreenVisible at the next start, where "0" skips the greeting.
    const int neverDepth = movie.button(
            never, tile(never.size(), QStringLiteral("Больше не показывать"), orange, 15),
            SwfActions()
                    .callExternal(callName, { shellRequest("setFirstScreenVisible", "0") })
                    .gotoFrame(1));

    SwfActions first;
    first.append(showUser());
    // The counters must be numbers before the first tap, since the buttons only add 1 to what is
    // there.
    first.setVariable("_root.found", 0).setVariable("_root.wrong", 0).setVariable("_root.status", "");
    // The host's own texts (resize, messages) need no answer here.
    first.addCallback("send2flash", { "text" }, SwfActions().setVariable("_root.hostText",
                                                                           SwfValue::variable("text")));
    // An answer of "0" goes straight to the letters; with other answers the greeting stays.
    // ActionScript's gotoAndStop counts frames from 1 while gotoFrame on the buttons counts from
    // 0, so 2 here and 1 there mean the same frame.
    first.addCallback("getFirstScreenVisible", { "flag" },
                      SwfActions().ifThen(SwfValue::variable("flag") == "0",
                                          SwfActions().evaluate(SwfValue::variable("_root").method(
                                                  "gotoAndStop", { 2 }))));
    // The question is asked only after the callback exists, because the answer arrives through
    // that callback and may come while the call is still running.
    first.callExternal(callName, { QStringLiteral("<shell action=\"getFirstScreenVisible\"/>") });
    first.stop();
    movie.swf.doAction(first);
    movie.swf.showFrame();

    // Frame 2: the letters.
    movie.swf.remove(neverDepth);
    // A SWF display list carries over from one frame to the next, so the greeting and its buttons
    // would otherwise lie under the letters and remain clickable between the tiles.
    movie.swf.remove(startDepth);
    movie.swf.remove(introDepth);
    QImage task = canvas(size);
    {
        QPainter painter(&task);
        prepare(painter);
        drawText(painter, QRectF(20, 92, size.width() - 40, 40),
                 QStringLiteral("Нажми на все гласные буквы."), paintFont(20, true), ink);
        drawPanel(painter, QRectF(20, 370, 400, 92));
    }
    movie.picture(task);

    // Four of these eight letters are in the vowel list. That four is also written into the
    // history text and is the highest score markFromPoints knows, and the colour list has one
    // entry for each letter, so all of these change together.
    const QString letters = QStringLiteral("АМОСУРЫТ");
    const QString vowels = QStringLiteral("АОУЫ");
    const QColor colors[] = { blue, purple, pink, teal, orange, green, red, amber };
    for (int i = 0; i < letters.size(); ++i) {
        const QString letter = letters.mid(i, 1);
        const bool vowel = vowels.contains(letter);
        // Four tiles to a row: i = 5 is column 1 of row 1, at x = 188 and y = 252. The second row
        // ends at y = 348, above the panel at 370.
        const QRectF box(40 + (i % 4) * 148, 140 + (i / 4) * 112, 116, 96);
        const QString done = QStringLiteral("_root.done%1").arg(i);
        SwfActions answer;
        // Marks the letter as used before counting it. The button runs the answer only while this
        // is unset, so a repeated tap neither scores nor costs anything.
        answer.setVariable(done, true);
        // Whether a letter is a vowel is settled while the movie is generated, so each button's
        // script holds just its own outcome.
        if (vowel) {
            answer.setVariable(QStringLiteral("_root.yes%1").arg(i), QStringLiteral("✓"))
                    .setVariable("_root.found", root("found") + 1)
                    .setVariable("_root.status", QStringLiteral("«%1» — гласная. Молодец!").arg(letter));
        } else {
            answer.setVariable(QStringLiteral("_root.no%1").arg(i), QStringLiteral("✗"))
                    .setVariable("_root.wrong", root("wrong") + 1)
                    .setVariable("_root.status",
                                 QStringLiteral("«%1» — согласная. Подумай ещё.").arg(letter));
        }
        movie.button(box, tile(box.size(), letter, colors[i], 48),
                     SwfActions().ifThen(!SwfValue::variable(done), answer));
        // The two fields share one corner but differ in colour. They never overlap visibly,
        // because a letter's script fills only one of them.
        movie.text(QRectF(box.right() - 34, box.top() + 2, 30, 34), QStringLiteral("yes%1").arg(i), 26,
                   QColor(0xcf, 0xf5, 0xb0), true, Qt::AlignHCenter);
        movie.text(QRectF(box.right() - 34, box.top() + 2, 30, 34), QStringLiteral("no%1").arg(i), 26,
                   QColor(0xff, 0xe0, 0xe0), true, Qt::AlignHCenter);
    }

    movie.text(QRectF(34, 380, 376, 74), "status", 17, ink, false, Qt::AlignLeft, true);
    const QRectF ready(440, 384, 180, 64);
    // Each wrong letter cancels a right one: 4 found and 1 wrong make 3 points, hence the mark
    // 0.75.
    const SwfValue points = root("found") - root("wrong");
    SwfActions check;
    // Without a single tap nothing is saved. Otherwise the mark and history are set first, as
    // saveResult reads both. The button stays active, so pressing it again after more taps reports
    // the new totals.
    check.ifThen(root("found") + root("wrong") == 0,
                 SwfActions().setVariable("_root.status", "Сначала нажми на гласные буквы."),
                 SwfActions()
                         .append(markFromPoints(points))
                         .setVariable("_root.history",
                                      "Найдено гласных: " + root("found") + " из 4, ошибок: "
                                              + root("wrong") + ".")
                         .append(saveResult(root("mark"), root("history")))
                         .setVariable("_root.status",
                                      root("history") + " Оценка: " + root("mark") + "."));
    movie.button(ready, tile(ready.size(), QStringLiteral("Готово"), green, 24), check);
    // Keeps the movie on the letters; if it played on, it would loop to frame 1, whose script
    // resets the counters.
    movie.swf.doAction(SwfActions().stop());
    movie.swf.showFrame();
}

// The options appear as tiles from left to right. There can be at most three, since buildTest has
// three tile colours and room for three tiles.
struct Question
{
    QString text;
    QStringList options;
    int correct; // 1-based
};

// Test: four questions of three choices; the last result, kept by the reader,
// shows at the top and comes again whenever the material is shown.
void buildTest(Movie &movie, const QColor &accent, const QString &motif,
               const QList<Question> &questions)
{
    // Everything happens in a single frame. The layout holds four questions: the fourth row ends
    // at y = 372 and the status panel starts at 386. Four is also the highest score markFromPoints
    // handles.
    const QSize size = movie.size;
    QImage background = backdrop(size, accent, motif);
    {
        QPainter painter(&background);
        prepare(painter);
        for (int i = 0; i < questions.size(); ++i) {
            // The row geometry is repeated in the loop that places the buttons; both must stay
            // equal, or the tiles leave their painted rows.
            const QRectF row(16, 116 + i * 66, size.width() - 32, 58);
            drawPanel(painter, row, QColor(255, 255, 255, 210));
            // The text box ends at x = 330, just before the selection ring of the first option,
            // which starts at 336.
            drawText(painter, QRectF(30, row.top() + 4, 300, row.height() - 8),
                     QStringLiteral("%1. %2").arg(i + 1).arg(questions.at(i).text), paintFont(15, true),
                     ink, Qt::AlignLeft | Qt::AlignVCenter);
        }
        drawPanel(painter, QRectF(16, 386, 400, 84), QColor(255, 255, 255, 200));
    }
    movie.picture(background);
    movie.header();
    movie.text(QRectF(20, 86, size.width() - 40, 24), "historyLine", 15, accent.darker(140), false,
               Qt::AlignLeft);

    SwfActions setup;
    setup.append(showUser());
    const QColor optionColors[] = { blue, purple, orange };
    for (int i = 0; i < questions.size(); ++i) {
        const Question &q = questions.at(i);
        const QRectF row(16, 116 + i * 66, size.width() - 32, 58);
        // Path of the ring sprite placed below under the name sel plus the row number. Scripts
        // reach it only through that name, so the two spellings must agree.
        const QString selection = QStringLiteral("_root.sel%1").arg(i);
        QPainterPath ring;
        const QRectF first(340, row.top() + 5, 88, 48);
        // One rounded rectangle inside another leaves a hole under QPainterPath's default odd-even
        // rule, so the ring frames the tile without covering its label.
        ring.addRoundedRect(first.adjusted(-4, -3, 4, 3), 12, 12);
        ring.addRoundedRect(first.adjusted(0, 0, 0, 0), 10, 10);
        for (int j = 0; j < q.options.size(); ++j) {
            const QRectF box = first.translated(j * 96, 0);
            // One ring serves the whole row. It is drawn around the first tile, so _x is the
            // distance from there: the third option stores answer 3 and moves the ring by 192, two
            // steps of 96.
            movie.button(box, tile(box.size(), q.options.at(j), optionColors[j], 20),
                         SwfActions()
                                 .setVariable(QStringLiteral("_root.answer%1").arg(i), j + 1)
                                 .setVariable(selection + "._x", j * 96)
                                 .setVariable(selection + "._visible", true));
        }
        // The shape is wrapped in a sprite because scripts can address a named movie clip by _x
        // and _visible, but not a plain shape.
        movie.place(movie.swf.defineSprite(movie.swf.defineShape(ring, QColor(0xff, 0xc4, 0x3d))),
                    QStringLiteral("sel%1").arg(i));
        // The answers count from 1, which leaves 0 to mean unanswered. The ring starts hidden, as
        // it would otherwise frame the first option.
        setup.setVariable(QStringLiteral("_root.answer%1").arg(i), 0)
                .setVariable(selection + "._visible", false);
    }

    // The history line shows what the reader handed over, or that there is none yet.
    const SwfActions showHistory = SwfActions().ifThen(
            !root("history"),
            SwfActions().setVariable("_root.historyLine", "Эту работу ты ещё не выполнял."),
            SwfActions().setVariable("_root.historyLine", "Прошлый раз: " + root("history")));
    // The same steps run at start-up, for a history given as a start-up variable, and again in the
    // callback when a newer one arrives.
    setup.append(showHistory);
    // send2flash also carries other texts, so only messages with the history action replace the
    // stored history; the rest are ignored.
    setup.addCallback("send2flash", { "text" },
                      SwfActions().ifThen(contains(SwfValue::variable("text"), "action=\"history\""),
                                          SwfActions()
                                                  .setVariable("_root.history",
                                                               elementText(SwfValue::variable("text")))
                                                  .append(showHistory)));
    setup.setVariable("_root.status", "Выбери ответ в каждой строке и нажми «Проверить».");
    setup.stop();

    movie.text(QRectF(30, 394, 376, 70), "status", 16, ink, false, Qt::AlignLeft, true);
    SwfActions count;
    // Resetting inside the script makes each press count afresh, so changed answers do not add to
    // an earlier total.
    count.setVariable("_root.points", 0);
    SwfActions allAnswered;
    allAnswered.setVariable("_root.missing", 0);
    for (int i = 0; i < questions.size(); ++i) {
        const SwfValue answer = root(QStringLiteral("answer%1").arg(i));
        count.ifThen(answer == questions.at(i).correct,
                     SwfActions().setVariable("_root.points", root("points") + 1));
        // One unanswered row is enough to set the flag; no later row clears it.
        allAnswered.ifThen(answer == 0, SwfActions().setVariable("_root.missing", 1));
    }
    SwfActions check;
    check.append(allAnswered);
    // Saving requires an answer in each row. The order then matters: count sets points,
    // markFromPoints turns them into the mark, and the result text uses both. With 3 right of 4 it
    // ends in "верно 3 из 4, оценка 0.75", which is saved and shown.
    check.ifThen(root("missing") == 1,
                 SwfActions().setVariable("_root.status", "Ответь на все вопросы."),
                 SwfActions()
                         .append(count)
                         .append(markFromPoints(root("points")))
                         .setVariable("_root.result", "верно " + root("points") + " из "
                                              + int(questions.size()) + ", оценка " + root("mark"))
                         .append(saveResult(root("mark"), root("result")))
                         .setVariable("_root.status", "Результат сохранён: " + root("result") + "."));
    const QRectF checkBox(436, 396, 188, 62);
    movie.button(checkBox, tile(checkBox.size(), QStringLiteral("Проверить"), green, 22), check);
    movie.swf.doAction(setup);
    movie.swf.showFrame();
}

// Cartoon: balloons with letters float; the button opens another material on top.
void buildBalloonCartoon(Movie &movie, const QString &targetCaption, const QString &request)
{
    // The movie has no stop, so its 48 frames repeat for as long as it is shown: 4 seconds a round
    // at the default 12 frames per second.
    const QSize size = movie.size;
    QImage background = backdrop(size, purple, QStringLiteral("БВГДЖЗ"));
    {
        QPainter painter(&background);
        prepare(painter);
        // A little house the letters visit.
        painter.setPen(QPen(ink, 2));
        painter.setBrush(QColor(0xf6, 0xd7, 0xa7));
        painter.drawRect(QRectF(440, 250, 150, 120));
        painter.setBrush(red);
        QPolygonF roof({ QPointF(425, 252), QPointF(515, 185), QPointF(605, 252) });
        painter.drawPolygon(roof);
        painter.setBrush(QColor(0x9c, 0xd3, 0xf0));
        painter.drawRect(QRectF(460, 280, 40, 36));
        painter.setBrush(QColor(0x8b, 0x5a, 0x2b));
        painter.drawRect(QRectF(530, 300, 40, 70));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x9b, 0xc9, 0x6b));
        painter.drawRect(QRectF(0, 370, size.width(), 110));
        drawText(painter, QRectF(24, 390, 370, 70),
                 QStringLiteral("Согласные буквы пришли в гости! Нажми на кнопку и узнай о них больше."),
                 paintFont(17, true), Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
    }
    movie.picture(background);
    movie.header();

    const QString letters = QStringLiteral("БВГ");
    const QColor colors[] = { blue, orange, pink };
    QList<int> depths;
    auto position = [](int i, int frame, int frames) {
        // One full turn over all the frames makes the step from the last frame back to the first
        // as small as the others, so the loop shows no jump. Each balloon circles its own centre,
        // out of step by 2.1 radians: the first is at (60, 172) in frame 0 and at (86, 150) in
        // frame 12.
        const qreal phase = 2 * M_PI * frame / frames + i * 2.1;
        return QPointF(60 + i * 120 + 26 * std::sin(phase), 150 + 22 * std::cos(phase * 1.0));
    };
    const int frames = 48;
    for (int i = 0; i < letters.size(); ++i) {
        // Movie::place puts objects at the origin, so the balloons are placed through the writer
        // itself at their starting points, and the depth is advanced by hand.
        movie.swf.place(movie.swf.defineImage(balloon(letters.mid(i, 1), colors[i])), movie.depth,
                        position(i, 0, frames));
        depths.append(movie.depth++);
    }
    const QRectF open(410, 400, 214, 62);
    // The caption comes from the contents file and can be long; tile shrinks and wraps it to suit
    // the button.
    movie.button(open, tile(open.size(), targetCaption, teal, 18),
                 SwfActions().callExternal(callName, { request }));
    movie.swf.doAction(showUser());
    movie.swf.showFrame();
    // Frame 0 was closed above with the starting positions. The later frames only move the
    // balloons, while the other objects stay on stage by themselves.
    for (int frame = 1; frame < frames; ++frame) {
        for (int i = 0; i < depths.size(); ++i)
            movie.swf.move(depths.at(i), position(i, frame, frames));
        movie.swf.showFrame();
    }
}

// Cartoon that plays once: a train brings the letters, then "Дальше" replaces
// this material with the next one.
void buildTrainCartoon(Movie &movie, const QString &request)
{
    const QSize size = movie.size;
    QImage background = backdrop(size, blue, QStringLiteral("ЧТОДАЛЬШЕ"));
    {
        QPainter painter(&background);
        prepare(painter);
        painter.setPen(QPen(ink, 3));
        painter.drawLine(QPointF(0, 330), QPointF(size.width(), 330));
        for (int x = 6; x < size.width(); x += 28)
            painter.drawLine(QPointF(x, 330), QPointF(x + 12, 340));
        drawText(painter, QRectF(24, 360, 370, 100),
                 QStringLiteral("Поезд привёз слова. Что дальше? Нажми «Дальше»!"),
                 paintFont(19, true), ink, Qt::AlignLeft | Qt::AlignVCenter);
    }
    movie.picture(background);
    movie.header();

    QImage train = canvas(QSize(330, 120));
    {
        QPainter painter(&train);
        prepare(painter);
        const QColor cars[] = { red, amber, green };
        const QString words[] = { QStringLiteral("дом"), QStringLiteral("кот"), QStringLiteral("сад") };
        for (int i = 0; i < 3; ++i) {
            const QRectF car(10 + i * 105, 30, 95, 60);
            // Set again for each car, because drawText leaves its white pen behind and the next
            // outline would take that colour.
            painter.setPen(QPen(ink, 2));
            painter.setBrush(cars[i]);
            painter.drawRoundedRect(car, 8, 8);
            painter.setBrush(Qt::darkGray);
            painter.drawEllipse(QRectF(car.left() + 10, 82, 24, 24));
            painter.drawEllipse(QRectF(car.right() - 34, 82, 24, 24));
            drawText(painter, car, words[i], paintFont(22, true), Qt::white);
        }
    }
    const int frames = 36;
    // The train's depth is taken before the button's, so the button stays in front.
    const int trainDepth = movie.depth++;
    // The start offset equals the width of the train picture, which puts it just outside the left
    // edge.
    movie.swf.place(movie.swf.defineImage(train), trainDepth, QPointF(-330, 210));
    const QRectF next(430, 390, 190, 62);
    movie.button(next, tile(next.size(), QStringLiteral("Дальше"), green, 24),
                 SwfActions().callExternal(callName, { request }));
    movie.swf.doAction(showUser());
    movie.swf.showFrame();
    for (int frame = 1; frame < frames; ++frame) {
        const qreal t = qreal(frame) / (frames - 1);
        // Quadratic easing lets the train slow down as it arrives: in frame 18 of 35 about three
        // quarters of the way is done and x is about 37. In the last frame t is exactly 1 and x
        // ends at 150.
        const qreal eased = 1 - (1 - t) * (1 - t);
        movie.swf.move(trainDepth, QPointF(-330 + eased * 480, 210));
        // The stop is added before the last frame is closed, so it belongs to that frame; without
        // it the train would start over. The button is there from the first frame and works during
        // the ride.
        if (frame == frames - 1)
            movie.swf.doAction(SwfActions().stop());
        movie.swf.showFrame();
    }
}

// One half of the pairs game. A tap sends "side|key|letter" to every movie of
// the material (this one included); each half shows both last choices and
// whether they make a pair.
void buildPairsHalf(Movie &movie, const QString &side, const QString &letters, const QString &keys,
                    const QString &hint)
{
    // Both halves come from this one function and differ in letters, keys, hint and colour. The 2
    // by 2 grid and the four colours allow at most four letters.
    const QSize size = movie.size;
    QImage background = backdrop(size, side == "left" ? pink : teal, letters);
    {
        QPainter painter(&background);
        prepare(painter);
        drawText(painter, QRectF(20, 88, size.width() - 40, 30), hint, paintFont(17, true), ink);
        drawPanel(painter, QRectF(16, 350, size.width() - 32, 120), QColor(255, 255, 255, 210));
    }
    movie.picture(background);
    movie.header();

    const QColor colors[] = { blue, orange, purple, green };
    for (int i = 0; i < letters.size(); ++i) {
        const QString letter = letters.mid(i, 1);
        const QRectF box(40 + (i % 2) * 150, 124 + (i / 2) * 110, 130, 96);
        // The key, not the letter, decides about a pair, so capital and small letters can be
        // matched without converting case. Neither part may contain the separator "|".
        const QString message = QStringLiteral("<flash action=\"send\">%1|%2|%3</flash>")
                                        .arg(side, keys.mid(i, 1), letter);
        // A tap changes nothing in its own movie directly. The half waits for its message to come
        // back through send2flash, so both halves update by the same code.
        movie.button(box, tile(box.size(), letter, colors[i], 52),
                     SwfActions().callExternal(callName, { message }));
    }
    movie.text(QRectF(28, 356, size.width() - 56, 24), "leftLine", 16, ink);
    movie.text(QRectF(28, 382, size.width() - 56, 24), "rightLine", 16, ink);
    movie.text(QRectF(28, 410, size.width() - 56, 54), "status", 16, tealDark, true, Qt::AlignLeft,
               true);

    const SwfValue text = SwfValue::variable("text");
    const SwfValue parts = SwfValue::variable("parts");
    SwfActions receive;
    // For left|1|А the parts are the side, the key and the letter, in that order. They are kept
    // local, as only this one message needs them.
    receive.defineLocal("parts", elementText(text).method("split", { "|" }));
    // Any side other than left is treated as right. Only the named side changes, so the other
    // side's last choice stays on show.
    receive.ifThen(parts.member("0") == "left",
                   SwfActions()
                           .setVariable("_root.leftKey", parts.member("1"))
                           .setVariable("_root.leftLine", "Большая буква: " + parts.member("2")),
                   SwfActions()
                           .setVariable("_root.rightKey", parts.member("1"))
                           .setVariable("_root.rightLine", "Маленькая буква: " + parts.member("2")));
    // Compared after each message, so either half may be tapped first and a new tap on one side is
    // checked against the last choice on the other.
    receive.ifThen(root("leftKey") == root("rightKey"),
                   SwfActions().setVariable("_root.status", "Пара найдена! Молодец!"),
                   SwfActions().setVariable("_root.status", "Ищи пару дальше."));

    SwfActions setup;
    setup.append(showUser());
    // The two starting values differ on purpose: equal or unset keys would announce a pair after
    // the first comparison, before both sides were chosen.
    setup.setVariable("_root.leftKey", "none-left").setVariable("_root.rightKey", "none-right");
    setup.setVariable("_root.leftLine", "Большая буква: —")
            .setVariable("_root.rightLine", "Маленькая буква: —")
            .setVariable("_root.status", "Выбери большую букву слева и маленькую справа.");
    // Other host messages arrive through the same callback and must not reach the split, which
    // would read them as a tap on the right side.
    setup.addCallback("send2flash", { "text" },
                      SwfActions().ifThen(contains(text, "action=\"send\""), receive));
    setup.stop();
    movie.swf.doAction(setup);
    movie.swf.showFrame();
}

// The first material of a chapter in the contents other than the one given.
QPair<QString, QString> otherMaterialOfChapter(const QDir &root, const QString &chapterId,
                                               const QString &exceptId)
{
    QFile file(root.filePath(QStringLiteral("data/content.xml")));
    QDomDocument document;
    // An unreadable or malformed file is no failure here; the search is skipped and the default
    // below is returned.
    if (file.open(QIODevice::ReadOnly) && document.setContent(&file)) {
        const QDomNodeList chapters = document.elementsByTagName(QStringLiteral("chapter"));
        for (int i = 0; i < chapters.size(); ++i) {
            const QDomElement chapter = chapters.at(i).toElement();
            if (chapter.attribute(QStringLiteral("id")) != chapterId)
                continue;
            // Only direct children of the chapter count, taken in document order. Entries without
            // an id are passed over, as a request to open them would have no target.
            for (QDomElement object = chapter.firstChildElement(QStringLiteral("object"));
                 !object.isNull(); object = object.nextSiblingElement(QStringLiteral("object"))) {
                const QString id = object.attribute(QStringLiteral("id"));
                if (!id.isEmpty() && id != exceptId)
                    return { id, object.attribute(QStringLiteral("caption")) };
            }
        }
    }
    // Used whenever the search finds nothing. This material is written by writeMovieMaterials
    // itself, so the cartoon's button still has something to open.
    return { QStringLiteral("ex_vowels"), QStringLiteral("Найди гласные буквы") };
}

} // namespace

bool writeMovieMaterials(const QDir &root)
{
    QDir objects(root.filePath(QStringLiteral("data/objects")));
    // Creates data/objects together with missing parent folders; without it no material could be
    // stored, so this is the one failure that ends the run at once.
    if (!objects.mkpath(QStringLiteral(".")))
        return false;
    bool ok = true;

    Movie exercise(QSize(640, 480));
    buildVowelExercise(exercise);
    // Here and below the write comes before ok, so a failed material does not stop the later ones,
    // yet the function still returns false.
    ok = writeSingleMovie(objects, QStringLiteral("ex_vowels"), exercise, true) && ok;

    Movie vowels(QSize(640, 480));
    // The last number in each question counts from 1: here 2 stands for "Ы".
    buildTest(vowels, green, QStringLiteral("АОУЫЭ"),
              { { QStringLiteral("Какая буква гласная?"), { "М", "Ы", "П" }, 2 },
                { QStringLiteral("Сколько гласных в слове «мама»?"), { "1", "2", "4" }, 2 },
                { QStringLiteral("В каком слове гласная «о»?"), { "кот", "кит", "кат" }, 1 },
                { QStringLiteral("Какой звук можно петь?"), { "[ш]", "[т]", "[а]" }, 3 } });
    ok = writeSingleMovie(objects, QStringLiteral("test_vowels"), vowels, true) && ok;

    Movie words(QSize(640, 480));
    buildTest(words, orange, QStringLiteral("СЛОВО"),
              { { QStringLiteral("Какое слово называет действие?"), { "бежит", "стол", "синий" }, 1 },
                { QStringLiteral("Какое слово называет предмет?"), { "читать", "книга", "громко" }, 2 },
                { QStringLiteral("Что делает? Найди ответ."), { "песня", "весёлый", "поёт" }, 3 },
                { QStringLiteral("Сколько слов: «Мама моет раму»?"), { "2", "3", "4" }, 2 } });
    ok = writeSingleMovie(objects, QStringLiteral("test_words"), words, true) && ok;

    // content.xml is read at this point, so it must already be in place for the button to show a
    // material of chapter 1.2. The cartoon's own id is excluded, so that it does not offer itself.
    const QPair<QString, QString> target =
            otherMaterialOfChapter(root, QStringLiteral("1.2"), QStringLiteral("ani_letters"));
    Movie letters(QSize(640, 480));
    buildBalloonCartoon(letters, target.second, shellRequest(QStringLiteral("jump"), target.first));
    ok = writeSingleMovie(objects, QStringLiteral("ani_letters"), letters, false) && ok;

    Movie next(QSize(640, 480));
    buildTrainCartoon(next, shellRequest(QStringLiteral("load"), QStringLiteral("ex_vowels")));
    ok = writeSingleMovie(objects, QStringLiteral("ani_next"), next, false) && ok;

    Movie left(QSize(360, 480));
    buildPairsHalf(left, QStringLiteral("left"), QStringLiteral("АБВГ"), QStringLiteral("1234"),
                   QStringLiteral("Большие буквы"));
    // The keys follow the shuffled letters: "в" has key 3, as does "В" in the left half. A changed
    // letter order needs the same change in the keys.
    Movie right(QSize(360, 480));
    buildPairsHalf(right, QStringLiteral("right"), QStringLiteral("вгаб"), QStringLiteral("3412"),
                   QStringLiteral("Маленькие буквы"));
    // Both movies go into one folder as neighbouring cells, and the names in the two lists have to
    // match pair by pair.
    ok = writeMaterial(objects, QStringLiteral("igr_pairs"),
                       { { QStringLiteral("left.swf"), 0, 0, false },
                         { QStringLiteral("right.swf"), 0, 1, false } },
                       { { QStringLiteral("left.swf"), &left }, { QStringLiteral("right.swf"), &right } })
            && ok;
    return ok;
}
