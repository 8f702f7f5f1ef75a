/*
 * Checks how ShellWindow answers the mouse and keyboard and what it paints, by sending it
 * hand-built events and by sampling pixels of grabbed images. The mouse tests mostly show a window
 * through shownWindow(), put the cursor into a known state with hover(), press and move with
 * drag(), then compare geometry. The painting tests skip showing and grab a window of fixed size,
 * so expected coordinates can be worked out by hand. The theme pictures come from one fixture that
 * initTestCase() fills before the tests run, so a test that changes the theme on disk has to undo
 * it. A drag stays open until a release is sent, which matters wherever one window is dragged
 * twice.
 */
#include "shellfixture.h"

#include "shell/shellwindow.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QStackedWidget>
#include <QTest>
#include <memory>

namespace {

// Delivers the event synchronously, so the window has already reacted when this returns. The real
// pointer is not involved, and points outside the widget can be sent too.
void sendMouse(QWidget *widget, QEvent::Type type, const QPoint &local, const QPoint &global,
               Qt::MouseButton button, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Grip presses need this first: the window starts a resize according to the cursor shape that an
// earlier buttonless move has set.
void hover(QWidget *widget, const QPoint &local)
{
    sendMouse(widget, QEvent::MouseMove, local, widget->mapToGlobal(local), Qt::NoButton, Qt::NoButton);
}

// Presses at local, moves the pointer by delta with the button held.
void drag(QWidget *widget, const QPoint &local, const QPoint &delta, Qt::MouseButton button = Qt::LeftButton)
{
    // Taken once, before the press. A moving window changes its own mapping, so the second event's
    // screen position is derived from this value and not mapped again.
    const QPoint global = widget->mapToGlobal(local);
    sendMouse(widget, QEvent::MouseButtonPress, local, global, button, button);
    // A move reports NoButton as its cause and the held button in the button set, as Qt does for
    // real moves. No release follows, so the drag is still active on return.
    sendMouse(widget, QEvent::MouseMove, local + delta, global + delta, Qt::NoButton, button);
}

// Both corners of area are inclusive, and area must lie inside the image. The tolerance applies to
// each of red, green and blue separately, and alpha is ignored. An empty area gives false.
bool hasColor(const QImage &image, const QRect &area, const QColor &color, int tolerance = 0)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - color.red()) <= tolerance && qAbs(c.green() - color.green()) <= tolerance
                && qAbs(c.blue() - color.blue()) <= tolerance)
                return true;
        }
    }
    return false;
}

// A themed window embedded in a parent, as frames are on a sheet.
class KeyRecorder : public QWidget
{
public:
    // Qt passes a key event that a child ignores on to its parent, so a count of 0 after a key
    // click on the child means that the child accepted it.
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *) override { ++keys; }
};

} // namespace

// Qt Test runs the private slots in order of declaration, with initTestCase() first and
// cleanupTestCase() last. A slot ending in _data supplies the rows for the slot of the same name,
// which then runs once per row.
class TestShellWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void minimumSizeIsTheFramePicture();
    void captionArea_data();
    void captionArea();
    void gripCursor_data();
    void gripCursor();
    void pressInGripResizes();
    void pressOutsideCaptionWithoutResizeCursorDoesNothing();
    void pressInCaptionMovesEvenWithResizeCursor();
    void releaseEndsTheDrag_data();
    void releaseEndsTheDrag();
    void otherButtonsStartNothing_data();
    void otherButtonsStartNothing();
    void resizeKeepsTheMinimumSize();
    void embeddedNeverMovesOrResizes();
    void missingFramePicture();
    void maximizeTwiceRestores();
    void maximizeOnMaximalWindowRestoresSaved();
    void captionPictureOrText_data();
    void captionPictureOrText();
    void framePieces();
    void backgroundCentred();
    void backgroundCovering();
    void headShowsItsRightmostColumns();
    void keysAreSwallowed_data();
    void keysAreSwallowed();

private:
    // Returns null if the window is not exposed in time, so callers check the result before using
    // it.
    std::unique_ptr<ShellWindow> shownWindow(const ThemeRecord *theme, const QSize &size);

    // Shared by the tests, including the folder that pictures are written to.
    std::unique_ptr<ShellFixture> fixture;
};

void TestShellWindow::initTestCase()
{
    fixture = std::make_unique<ShellFixture>();
    fixture->writeTheme();
}

void TestShellWindow::cleanupTestCase()
{
    fixture.reset();
}

std::unique_ptr<ShellWindow> TestShellWindow::shownWindow(const ThemeRecord *theme, const QSize &size)
{
    auto window = std::make_unique<ShellWindow>(theme, nullptr);
    // releaseEndsTheDrag() compares against this origin, so the two must change together.
    window->setGeometry(QRect(QPoint(40, 30), size));
    window->show();
    // Geometry and mouse mapping are dependable only once the window system has really put the
    // window on screen.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void TestShellWindow::minimumSizeIsTheFramePicture()
{
    ShellWindow hard(&windowHardTheme, nullptr);
    QCOMPARE(hard.minimumSize(), QSize(120, 80));
    ShellWindow main(&windowMainTheme, nullptr);
    QCOMPARE(main.minimumSize(), QSize(200, 150));
}

void TestShellWindow::captionArea_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("moves");

    // Frame picture 120 x 80, caption 4, 5, 4, 17: rows 5 to 62, columns 4 to width - 5.
    QTest::newRow("area's top-left corner") << 300 << QPoint(4, 5) << true;
    QTest::newRow("left of the area") << 300 << QPoint(3, 20) << false;
    QTest::newRow("above the area") << 300 << QPoint(20, 4) << false;
    // The right border follows the window: 300 - 4 = 296 is the first column outside, so 295 still
    // moves the window.
    QTest::newRow("area's right edge") << 300 << QPoint(295, 30) << true;
    QTest::newRow("right of the area") << 300 << QPoint(296, 30) << false;
    // The bottom border follows the frame picture, not the window height of 200: 80 - 17 = 63 is
    // the first row outside, so 62 is the last one that moves.
    QTest::newRow("area's bottom edge") << 300 << QPoint(20, 62) << true;
    QTest::newRow("below the area") << 300 << QPoint(20, 63) << false;
    QTest::newRow("right edge follows a wider window") << 400 << QPoint(395, 30) << true;
    QTest::newRow("right of a wider window's area") << 400 << QPoint(396, 30) << false;
}

void TestShellWindow::captionArea()
{
    QFETCH(int, width);
    QFETCH(QPoint, press);
    QFETCH(bool, moves);

    auto window = shownWindow(&windowHardTheme, QSize(width, 200));
    QVERIFY(window);
    const QPoint start = window->pos();
    // No hover comes first, so the cursor is still an arrow and a press beside the caption cannot
    // turn into a resize.
    drag(window.get(), press, QPoint(10, 7));
    // The two offsets differ, so mixed-up axes would show as a wrong position.
    QCOMPARE(window->pos(), moves ? start + QPoint(10, 7) : start);
    QCOMPARE(window->size(), QSize(width, 200));
}

void TestShellWindow::gripCursor_data()
{
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("shape");

    // Window 300 x 200, grip 8: x > 292 and y > 192.
    QTest::newRow("corner pixel") << QPoint(299, 199) << int(Qt::SizeFDiagCursor);
    // 300 - 8 = 292 and 200 - 8 = 192 are themselves outside, so the grip starts one pixel further
    // on.
    QTest::newRow("grip's first pixel") << QPoint(293, 193) << int(Qt::SizeFDiagCursor);
    QTest::newRow("just left of the grip") << QPoint(292, 195) << int(Qt::ArrowCursor);
    QTest::newRow("just above the grip") << QPoint(295, 192) << int(Qt::ArrowCursor);
    QTest::newRow("middle") << QPoint(150, 100) << int(Qt::ArrowCursor);
    // Here y = 195 is within the grip's rows while x is not, and the next row is the reverse. One
    // matching coordinate must not be enough.
    QTest::newRow("left of the window") << QPoint(-5, 195) << int(Qt::ArrowCursor);
    QTest::newRow("above the window") << QPoint(295, -5) << int(Qt::ArrowCursor);
    QTest::newRow("left of and above the window") << QPoint(-5, -5) << int(Qt::ArrowCursor);
}

void TestShellWindow::gripCursor()
{
    QFETCH(QPoint, pointer);
    QFETCH(int, shape);

    auto window = shownWindow(&windowHardTheme, QSize(300, 200));
    QVERIFY(window);
    hover(window.get(), pointer);
    QCOMPARE(int(window->cursor().shape()), shape);
}

void TestShellWindow::pressInGripResizes()
{
    auto window = shownWindow(&windowHardTheme, QSize(300, 200));
    QVERIFY(window);
    const QPoint start = window->pos();
    // Sets the resize cursor, without which the press below would start nothing.
    hover(window.get(), QPoint(296, 196));
    drag(window.get(), QPoint(296, 196), QPoint(30, 20));
    // The pointer ends gripSize short of the new corner.
    QCOMPARE(window->size(), QSize(296 + 30 + 8, 196 + 20 + 8));
    QCOMPARE(window->pos(), start);
    QCOMPARE(window->cursor().shape(), Qt::SizeFDiagCursor);
}

void TestShellWindow::pressOutsideCaptionWithoutResizeCursorDoesNothing()
{
    auto window = shownWindow(&windowHardTheme, QSize(300, 200));
    QVERIFY(window);
    const QRect start = window->geometry();
    // Row 150 is below the caption, whose last row is 62, and far from the grip, so the cursor
    // stays an arrow.
    hover(window.get(), QPoint(150, 150));
    drag(window.get(), QPoint(150, 150), QPoint(30, 20));
    QCOMPARE(window->geometry(), start);
}

void TestShellWindow::pressInCaptionMovesEvenWithResizeCursor()
{
    auto window = shownWindow(&windowHardTheme, QSize(300, 200));
    QVERIFY(window);
    const QPoint start = window->pos();
    hover(window.get(), QPoint(296, 196));
    QCOMPARE(window->cursor().shape(), Qt::SizeFDiagCursor);
    // The pointer jumps to the caption with no hover in between, so the resize cursor is still set
    // at the press. The caption has to win over it.
    drag(window.get(), QPoint(20, 20), QPoint(15, 5));
    QCOMPARE(window->pos(), start + QPoint(15, 5));
    QCOMPARE(window->size(), QSize(300, 200));
}

void TestShellWindow::releaseEndsTheDrag_data()
{
    QTest::addColumn<QPoint>("press");
    // Any of the tried buttons ends the drag, even one other than the left button that began it.
    QTest::addColumn<int>("releaseButton");

    QTest::newRow("move, left release") << QPoint(20, 20) << int(Qt::LeftButton);
    QTest::newRow("move, right release") << QPoint(20, 20) << int(Qt::RightButton);
    QTest::newRow("resize, left release") << QPoint(296, 196) << int(Qt::LeftButton);
    QTest::newRow("resize, middle release") << QPoint(296, 196) << int(Qt::MiddleButton);
}

void TestShellWindow::releaseEndsTheDrag()
{
    QFETCH(QPoint, press);
    QFETCH(int, releaseButton);

    auto window = shownWindow(&windowHardTheme, QSize(300, 200));
    QVERIFY(window);
    hover(window.get(), press);
    // Gives position (44, 34) for a move, and size 308 x 208 for a resize, since 296 + 4 + 8 = 308
    // and 196 + 4 + 8 = 208.
    drag(window.get(), press, QPoint(4, 4));
    const QRect afterDrag = window->geometry();
    // Without a drag that really took effect, the final comparison would pass for the wrong
    // reason.
    QVERIFY(afterDrag != QRect(QPoint(40, 30), QSize(300, 200)));

    const auto button = Qt::MouseButton(releaseButton);
    sendMouse(window.get(), QEvent::MouseButtonRelease, QPoint(50, 50), window->mapToGlobal(QPoint(50, 50)), button,
              Qt::NoButton);
    // The arrow must return after a resize as well, because a leftover resize cursor would let a
    // later press outside the caption resize again.
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    // If the drag were still active, this move would shift or resize the window.
    sendMouse(window.get(), QEvent::MouseMove, QPoint(60, 60), window->mapToGlobal(QPoint(60, 60)), Qt::NoButton,
              Qt::NoButton);
    QCOMPARE(window->geometry(), afterDrag);
}

void TestShellWindow::otherButtonsStartNothing_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("press");

    QTest::newRow("right on the caption") << int(Qt::RightButton) << QPoint(20, 20);
    QTest::newRow("middle on the caption") << int(Qt::MiddleButton) << QPoint(20, 20);
    QTest::newRow("right in the grip") << int(Qt::RightButton) << QPoint(296, 196);
    QTest::newRow("middle in the grip") << int(Qt::MiddleButton) << QPoint(296, 196);
}

void TestShellWindow::otherButtonsStartNothing()
{
    QFETCH(int, button);
    QFETCH(QPoint, press);

    auto window = shownWindow(&windowHardTheme, QSize(300, 200));
    QVERIFY(window);
    const QRect start = window->geometry();
    // Brings the cursor into the state in which a left press would work, so that the button is the
    // only difference from a successful drag.
    hover(window.get(), press);
    drag(window.get(), press, QPoint(25, 15), Qt::MouseButton(button));
    QCOMPARE(window->geometry(), start);
}

void TestShellWindow::resizeKeepsTheMinimumSize()
{
    auto window = shownWindow(&windowHardTheme, QSize(300, 200));
    QVERIFY(window);
    hover(window.get(), QPoint(296, 196));
    // The pointer ends at (16, 6), which asks for 24 x 14. Both sides are below the minimum, so
    // the result is exactly the frame picture's size.
    drag(window.get(), QPoint(296, 196), QPoint(-280, -190));
    QCOMPARE(window->size(), QSize(120, 80));

    // A larger minimum that a subclass sets holds as well.
    sendMouse(window.get(), QEvent::MouseButtonRelease, QPoint(10, 10), window->mapToGlobal(QPoint(10, 10)),
              Qt::LeftButton, Qt::NoButton);
    window->setMinimumSize(250, 150);
    // Puts the corner back where it was, so that (296, 196) is in the grip again. The release
    // above reset the cursor, hence the new hover.
    window->resize(300, 200);
    hover(window.get(), QPoint(296, 196));
    drag(window.get(), QPoint(296, 196), QPoint(-280, -190));
    QCOMPARE(window->size(), QSize(250, 150));
}

void TestShellWindow::embeddedNeverMovesOrResizes()
{
    QStackedWidget sheet;
    sheet.resize(500, 400);
    auto *window = new ShellWindow(&windowHardTheme, nullptr);
    // The stack becomes the parent and owner, so the window is deleted with sheet and must not be
    // deleted here.
    sheet.addWidget(window);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    QVERIFY(!window->isWindow());

    const QRect start = window->geometry();
    // Computed from the size the stack gave the window. Two pixels from each edge is well within
    // the 8 pixel grip, so a top-level window would show the resize cursor here.
    const QPoint corner(start.width() - 2, start.height() - 2);
    hover(window, corner);
    QCOMPARE(window->cursor().shape(), Qt::ArrowCursor);
    drag(window, corner, QPoint(20, 20));
    QCOMPARE(window->geometry(), start);
    // Ends the first press, so that the caption drag below starts from a clean state.
    sendMouse(window, QEvent::MouseButtonRelease, corner, window->mapToGlobal(corner), Qt::LeftButton, Qt::NoButton);

    drag(window, QPoint(20, 20), QPoint(30, 30));
    QCOMPARE(window->geometry(), start);
}

void TestShellWindow::missingFramePicture()
{
    // No theme is written to this fixture, so while it is in scope the window finds no frame
    // picture.
    ShellFixture empty;
    auto window = shownWindow(&windowHardTheme, QSize(300, 200));
    QVERIFY(window);
    QCOMPARE(window->minimumSize(), QSize(0, 0));
    const QPoint start = window->pos();
    // With the picture this point is the caption's top-left corner. With a picture height of 0,
    // the caption height 0 - 5 - 17 is negative and no point can be inside.
    drag(window.get(), QPoint(4, 5), QPoint(10, 10));
    QCOMPARE(window->pos(), start);
}

void TestShellWindow::maximizeTwiceRestores()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect before(QPoint(60, 50), QSize(300, 200));
    // If both were equal, the first maximize() would count as a restore.
    QVERIFY(before != available);

    auto window = shownWindow(&windowHardTheme, before.size());
    QVERIFY(window);
    window->setGeometry(before);
    window->maximize();
    QCOMPARE(window->geometry(), available);
    // The window's geometry now equals the available area, which makes this call restore the saved
    // rectangle.
    window->maximize();
    QCOMPARE(window->geometry(), before);
}

void TestShellWindow::maximizeOnMaximalWindowRestoresSaved()
{
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect sized(QPoint(70, 80), QSize(320, 240));

    auto first = shownWindow(&windowHardTheme, sized.size());
    QVERIFY(first);
    first->setGeometry(sized);
    // Has to run before the second window's maximize(), because it stores the rectangle that the
    // second window takes over.
    first->maximize();
    QCOMPARE(first->geometry(), available);

    // The saved geometry is shared: another window sized exactly to the
    // available area goes to it instead of staying.
    auto second = shownWindow(&windowHardTheme, QSize(300, 200));
    QVERIFY(second);
    second->setGeometry(available);
    second->maximize();
    QCOMPARE(second->geometry(), sized);
}

void TestShellWindow::captionPictureOrText_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("picture");

    // The picture replaces the text only for the exact translated title. The next row shows that
    // the kind of space counts in that comparison.
    QTest::newRow("main title") << QCoreApplication::translate("WindowMain", mainWindowTitle) << true;
    QTest::newRow("main title with plain spaces")
        << QStringLiteral("Ведолика. 2 класс (А.Н. Ольмина, Е.С. Тарвецкий)") << false;
    QTest::newRow("another title") << QStringLiteral("Другое окно") << false;
}

void TestShellWindow::captionPictureOrText()
{
    QFETCH(QString, title);
    QFETCH(bool, picture);

    // Makes sure the title still holds its three no-break spaces after translation; otherwise the
    // row with plain spaces would not test a difference.
    QVERIFY(QCoreApplication::translate("WindowMain", mainWindowTitle).count(QChar(0x00A0)) == 3);
    // Never shown: grab() renders a hidden widget as well.
    ShellWindow window(&windowMainTheme, nullptr);
    window.resize(600, 300);
    window.setWindowTitle(title);
    const QImage image = window.grab().toImage();

    // Caption area: left 4, top 5, height 150 - 5 - 17; text box from x 24.
    const QRect textBox(24, 5, 600 - 9 - 24, 128);
    QCOMPARE(hasColor(image, QRect(24, 12, 60, 12), fixtureCaptionPictureColor), picture);
    if (picture) {
        // The picture is 60 x 12 at (24, 12), so its last pixel is (83, 23). The two points after
        // that lie one column to the right and one row above.
        QCOMPARE(image.pixelColor(24, 12), fixtureCaptionPictureColor);
        QCOMPARE(image.pixelColor(83, 23), fixtureCaptionPictureColor);
        QVERIFY(image.pixelColor(84, 23) != fixtureCaptionPictureColor);
        QVERIFY(image.pixelColor(24, 11) != fixtureCaptionPictureColor);
    }
    // Smoothed glyph edges blend with the background, so a near match is accepted as text.
    QCOMPARE(hasColor(image, textBox, QColor(95, 67, 43), 12), !picture);
    // The wider tolerance also catches faint glyph edges that stray left of x 24.
    QVERIFY(!hasColor(image, QRect(0, 0, 24, 150), QColor(95, 67, 43), 40));
}

void TestShellWindow::framePieces()
{
    ShellWindow window(&windowMainTheme, nullptr);
    // Caption text could otherwise cover sampled points such as (32, 32).
    window.setWindowTitle(QString());
    window.resize(500, 400);
    const QImage image = window.grab().toImage();

    // Each of the eight pieces is sampled at two opposite corners. The border is 32 pixels wide,
    // so the right pieces start at 500 - 32 = 468 and the bottom ones at 400 - 32 = 368.
    const struct {
        QPoint point;
        int region;
    } samples[] = {
        { QPoint(0, 0), TopLeft },       { QPoint(31, 31), TopLeft },     { QPoint(32, 0), Top },
        { QPoint(467, 31), Top },        { QPoint(468, 0), TopRight },    { QPoint(499, 31), TopRight },
        { QPoint(0, 32), Left },         { QPoint(31, 367), Left },       { QPoint(468, 32), Right },
        { QPoint(499, 367), Right },     { QPoint(0, 368), BottomLeft },  { QPoint(31, 399), BottomLeft },
        { QPoint(32, 368), Bottom },     { QPoint(467, 399), Bottom },    { QPoint(468, 368), BottomRight },
        { QPoint(499, 399), BottomRight },
    };
    for (const auto &sample : samples) {
        QVERIFY2(image.pixelColor(sample.point) == frameRegionColor(sample.region),
                 qPrintable(QStringLiteral("at %1, %2").arg(sample.point.x()).arg(sample.point.y())));
    }
    // The frame picture's middle is never drawn: the background shows there.
    QCOMPARE(image.pixelColor(250, 300), fixtureBodyColor);
    // These two are the innermost corners, directly next to the border pieces.
    QCOMPARE(image.pixelColor(32, 32), fixtureBodyColor);
    QCOMPARE(image.pixelColor(467, 367), fixtureBodyColor);
}

void TestShellWindow::backgroundCentred()
{
    fixture->writePicture(QStringLiteral("centred.png"), QSize(100, 50), Qt::red);
    ShellWindow window(&windowMainTheme, nullptr);
    window.setWindowTitle(QString());
    window.resize(501, 401);
    window.setBackground(QStringLiteral("centred.png"), true);
    const QImage image = window.grab().toImage();

    // Top-left at (501/2 - 100/2, 401/2 - 50/2) = (200, 175).
    QCOMPARE(image.pixelColor(200, 175), QColor(Qt::red));
    // The last picture pixel, as 200 + 100 - 1 = 299 and 175 + 50 - 1 = 224. Each of the four
    // checks below steps one pixel over a different edge.
    QCOMPARE(image.pixelColor(299, 224), QColor(Qt::red));
    QVERIFY(image.pixelColor(199, 175) != QColor(Qt::red));
    QVERIFY(image.pixelColor(200, 174) != QColor(Qt::red));
    QVERIFY(image.pixelColor(300, 224) != QColor(Qt::red));
    QVERIFY(image.pixelColor(299, 225) != QColor(Qt::red));
}

void TestShellWindow::backgroundCovering()
{
    QImage halves(300, 100, QImage::Format_ARGB32);
    halves.fill(Qt::red);
    // The temporary painter is destroyed at the end of this statement, so painting is finished
    // before the image is saved.
    QPainter(&halves).fillRect(150, 0, 150, 100, Qt::yellow);
    QVERIFY(halves.save(fixture->filePath("halves.png")));

    ShellWindow window(&windowMainTheme, nullptr);
    window.setWindowTitle(QString());
    window.resize(500, 400);
    // Covering takes the larger of 500 / 300 and 400 / 100, which is 4. The surplus width is cut
    // equally on both sides, (1200 - 500) / 2 = 350, and the seam moves to 150 * 4 - 350 = 250.
    window.setBackground(QStringLiteral("halves.png"), false);
    const QImage image = window.grab().toImage();

    // Scaled 4 times to 1200 x 400; the window shows columns 350 to 849, the
    // halves meeting at window x 250.
    QCOMPARE(image.pixelColor(200, 200), QColor(Qt::red));
    // Ten pixels from the seam on either side leaves room for colours blended by scaling.
    QCOMPARE(image.pixelColor(240, 300), QColor(Qt::red));
    QCOMPARE(image.pixelColor(260, 200), QColor(Qt::yellow));
    QCOMPARE(image.pixelColor(460, 300), QColor(Qt::yellow));
}

void TestShellWindow::headShowsItsRightmostColumns()
{
    QImage head(1000, 60, QImage::Format_ARGB32);
    head.fill(Qt::cyan);
    QPainter(&head).fillRect(900, 0, 100, 60, Qt::magenta);
    // PNG data under a .jpg name: JPEG compression would alter the colours and break the exact
    // comparisons, while Qt can recognise the format from the content.
    QVERIFY(head.save(fixture->filePath("theme/windows/main/bg_head.jpg"), "PNG"));
    ShellWindow window(&windowMainTheme, nullptr);
    // The constructor has loaded the picture by now. Deleting it before the checks keeps it from
    // later tests even if one of them fails and returns early.
    QFile::remove(fixture->filePath("theme/windows/main/bg_head.jpg"));
    window.setWindowTitle(QString());
    window.resize(500, 400);
    const QImage image = window.grab().toImage();

    // Right edge at captionLeft + 500 = 504: column 900 lands on x 404. Rows 5 to
    // 64; the frame's top band covers the rows above 32.
    QCOMPARE(image.pixelColor(403, 40), QColor(Qt::cyan));
    QCOMPARE(image.pixelColor(404, 40), QColor(Qt::magenta));
    QCOMPARE(image.pixelColor(460, 64), QColor(Qt::magenta));
    QCOMPARE(image.pixelColor(100, 64), QColor(Qt::cyan));
    // The first row below the picture, since 5 + 60 = 65.
    QCOMPARE(image.pixelColor(100, 65), fixtureBodyColor);
}

void TestShellWindow::keysAreSwallowed_data()
{
    QTest::addColumn<int>("key");

    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("letter") << int(Qt::Key_A);
}

void TestShellWindow::keysAreSwallowed()
{
    QFETCH(int, key);

    KeyRecorder parent;
    auto *embedded = new ShellWindow(&windowHardTheme, nullptr);
    // Done before parent.show(), so the child becomes visible together with its parent, which also
    // deletes it.
    embedded->setParent(&parent);
    parent.show();
    QVERIFY(!embedded->isWindow());
    QTest::keyClick(embedded, Qt::Key(key));
    QCOMPARE(parent.keys, 0);
    // Escape and Return must not close or hide the window.
    QVERIFY(embedded->isVisible());

    auto window = shownWindow(&windowHardTheme, QSize(300, 200));
    QVERIFY(window);
    // A top-level window has no parent to count keys, so only its staying visible is checked.
    QTest::keyClick(window.get(), Qt::Key(key));
    QVERIFY(window->isVisible());
}

// The moc output is included below because the Q_OBJECT class is defined in a source file; without
// it the class's meta-object code would be undefined at link time.
READER_TEST_MAIN(TestShellWindow)
#include "TestShellWindow.moc"
