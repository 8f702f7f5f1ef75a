// Runs in a folder of its own with 100 page files and chapters starting on pages
// 1, 10 and 20 (tests/sliderpages.cmake); draws small slider images of known
// sizes and colours there before the first slider loads them.
#include "testsupport.h"

#include "models/contentmodel.h"
#include "models/treeitem.h"
#include "sheets/shellslider.h"
#include "sheets/textbookpages.h"
#include "shell/globals.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

const QColor partColor(1, 1, 1);
const QColor grooveColor(128, 128, 128);
// One colour for each state in the order normal, hover, press. Each image has a colour of its own,
// so a single pixel tells which one was drawn.
const QColor prevColors[3] = {QColor(200, 0, 0), QColor(210, 0, 0), QColor(220, 0, 0)};
const QColor nextColors[3] = {QColor(0, 0, 200), QColor(0, 0, 210), QColor(0, 0, 220)};
// Here and in the hint colours, index 0 is the normal image and index 1 the inverse one.
const QColor handleColors[2] = {QColor(0, 200, 0), QColor(0, 100, 0)};
const QColor hintColors[2] = {QColor(0, 0, 255), QColor(0, 255, 255)};
const QColor strokeColors[2] = {QColor(255, 0, 255), QColor(255, 255, 0)};

// PNG keeps colours exactly, so the checks can compare pixels for equality. The theme/slider
// folder must exist before the call.
void writeImage(const QString &name, const QSize &size, const QColor &color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QVERIFY(image.save(QStringLiteral("theme/slider/") + name));
}

QString pageName(int value)
{
    // Pages count from 1 and slider values from 0: value 0 gives 001-001.swf and value 99 gives
    // 100-100.SWF, whose extension is in capitals on disk.
    const QString digits = QString::number(value + 1).rightJustified(3, QLatin1Char('0'));
    return digits + QLatin1Char('-') + digits + (value == 99 ? QLatin1String(".SWF") : QLatin1String(".swf"));
}

QString pageFile(int value)
{
    return QDir::currentPath() + QStringLiteral("/data/textbook/") + pageName(value);
}

// Exposes the slider's geometry and state to the checks.
class Slider : public ShellSlider
{
public:
    Slider() : ShellSlider(nullptr) {}

    using ShellSlider::grooveRect;
    using ShellSlider::handleRect;
    using ShellSlider::hintCaption;
    using ShellSlider::hintLine;
    using ShellSlider::hintWidth;
    using ShellSlider::hoverZone;
    using ShellSlider::isInverse;
    using ShellSlider::nextRect;
    using ShellSlider::prevRect;
    using ShellSlider::step;

    // Counts the paint events, including those caused by grab() and so by pixel().
    int paints = 0;

    void mouse(QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // A move is caused by no button, while the buttons held during it go in separately. That
        // is how Qt itself describes a drag.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &event);
    }
    // Passes on the button held since press(), so the same call is a hover before a press and a
    // drag after it.
    void moveTo(const QPointF &pos) { mouse(QEvent::MouseMove, pos, pressedButtons); }
    void press(const QPointF &pos)
    {
        // A pointer reaches a spot before it can press there, so the hover zone is brought up to
        // date first.
        moveTo(pos);
        pressedButtons = Qt::LeftButton;
        mouse(QEvent::MouseButtonPress, pos, pressedButtons);
    }
    void release(const QPointF &pos)
    {
        // Cleared before the event is built, as a release no longer lists the released button
        // among those held.
        pressedButtons = Qt::NoButton;
        mouse(QEvent::MouseButtonRelease, pos, pressedButtons);
    }
    void leave()
    {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(this, &event);
    }
    // Resize events reach a hidden widget only when it is shown.
    bool showAt(int width)
    {
        resize(width, 70);
        show();
        return QTest::qWaitForWindowExposed(this);
    }
    // Read anew at each call, as the handle moves with the value. Keep a copy if the starting
    // point is needed later.
    QPointF handleCentre() const { return handleRect.center(); }
    // Each call paints the slider afresh, so it shows the current state without waiting for a
    // paint event.
    QColor pixel(const QPoint &pos) { return grab().toImage().pixelColor(pos); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        ShellSlider::paintEvent(event);
    }

private:
    Qt::MouseButtons pressedButtons = Qt::NoButton;
};

// Records pageChanged, whose reference argument QSignalSpy cannot take.
class PageSpy
{
public:
    explicit PageSpy(ShellSlider *slider)
    {
        // The lambda holds this object's address, so a PageSpy must stay in place and alive while
        // the slider can emit. Passing the slider as context ends the connection together with it.
        // The path is copied at once, as the argument is a reference.
        QObject::connect(slider, &ShellSlider::pageChanged, slider, [this](QString &path) { paths.append(path); });
    }
    int count() const { return int(paths.size()); }
    // Gives an empty string when there is no such emission, so a comparison fails without an
    // out-of-range access.
    QString path(int i) const { return paths.value(i); }
    void clear() { paths.clear(); }

private:
    QStringList paths;
};

// Rows of a hand-made page index: start page and caption.
using Chapters = QList<QPair<int, QString>>;

} // namespace

// Each test makes its own slider, while contentModel and the images are set up once. Many use a
// width of 973, which puts the previous button at x 0 to 40, the groove at 50 to 950 and the next
// button at 933 to 973. The point y = 40 then lies within both buttons and the groove.
class TestShellSlider : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pageListing();
    void construction();
    void geometry_data();
    void geometry();
    void grooveClick_data();
    void grooveClick();
    void buttons();
    void jumpPage_data();
    void jumpPage();
    void dragEmitsOnRelease();
    void pressWithoutMoveEmitsSamePage();
    void keysAndWheel();
    void hoverRepaints();
    void buttonImages();
    void ticks_data();
    void ticks();
    void hintCaption_data();
    void hintCaption();
    void chapterCaption_data();
    void chapterCaption();
    void hintWidth_data();
    void hintWidth();
    void bubbleSide_data();
    void bubbleSide();
};

void TestShellSlider::initTestCase()
{
    // Refuse to draw images anywhere but in the generated folder.
    QVERIFY2(QFile::exists(QStringLiteral("data/textbook/050-050.swf")), "run in the slider's test folder");
    // writeImage does not create folders, so this comes before the first image.
    QVERIFY(QDir().mkpath(QStringLiteral("theme/slider")));
    writeImage(QStringLiteral("slider_part.png"), QSize(10, 1), partColor);
    writeImage(QStringLiteral("slider_groove.png"), QSize(20, 12), grooveColor);
    const char *states[3] = {"normal", "hover", "press"};
    for (int i = 0; i < 3; ++i) {
        writeImage(QStringLiteral("slider_button_prev_%1.png").arg(QLatin1String(states[i])), QSize(40, 30),
                   prevColors[i]);
        writeImage(QStringLiteral("slider_button_next_%1.png").arg(QLatin1String(states[i])), QSize(40, 30),
                   nextColors[i]);
    }
    writeImage(QStringLiteral("slider_handle.png"), QSize(24, 30), handleColors[0]);
    writeImage(QStringLiteral("slider_handle_inverse.png"), QSize(24, 30), handleColors[1]);
    writeImage(QStringLiteral("slider_hint_normal.png"), QSize(100, 50), hintColors[0]);
    writeImage(QStringLiteral("slider_hint_inverse.png"), QSize(90, 50), hintColors[1]);
    writeImage(QStringLiteral("slider_stroke_big.png"), QSize(2, 6), strokeColors[0]);
    writeImage(QStringLiteral("slider_stroke_small.png"), QSize(1, 4), strokeColors[1]);
    // The captions Alpha, Beta and Gamma expected later come from the chapters of this folder's
    // contents.
    contentModel = new ContentModel(nullptr);
}

void TestShellSlider::pageListing()
{
    // abc.swf, 1-2.swf and the folder 101-102.swf are no pages; 100-100.SWF is one.
    QCOMPARE(int(textbookPages.count()), 100);
    QCOMPARE(textbookPages[0], QStringLiteral("001-001.swf"));
    // The capitals of the extension are kept, so the file name can be used as it is on a
    // case-sensitive disk.
    QCOMPARE(textbookPages[99], QStringLiteral("100-100.SWF"));
    QVERIFY(QDir::isAbsolutePath(textbookPages.path()));
}

void TestShellSlider::construction()
{
    Slider slider;
    QCOMPARE(slider.minimum(), 0);
    // 100 page files give the values 0 to 99.
    QCOMPARE(slider.maximum(), 99);
    QCOMPARE(slider.value(), 0);
    // The orientation stays at QAbstractSlider's default although the handle travels along x, so
    // code must not take the direction from it.
    QCOMPARE(slider.orientation(), Qt::Vertical);
    QCOMPARE(slider.minimumHeight(), 70);
    QCOMPARE(slider.maximumHeight(), 70);
    QCOMPARE(slider.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
    QVERIFY(slider.hasMouseTracking());
    // Until the slider is laid out, the handle has its image's size but sits at the origin.
    QCOMPARE(slider.handleRect, QRectF(0, 0, 24, 30));
    QCOMPARE(slider.hoverZone, int(ShellSlider::NoZone));
    QCOMPARE(slider.pagePath(), pageFile(0));
}

void TestShellSlider::geometry_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("value");
    QTest::addColumn<QRectF>("groove");
    QTest::addColumn<QRectF>("next");
    QTest::addColumn<QRectF>("handle");

    // Groove width W - 40 - 40 + 7; step (groove - 24) / 99; handle at trunc(50 + 12 + v * step) - 12.
    QTest::newRow("900-pixel groove, first page")
            << 973 << 0 << QRectF(50, 33, 900, 12) << QRectF(933, 32, 40, 30) << QRectF(50, 39, 24, 30);
    // The groove is 973 - 80 + 7 = 900 wide and the step is 876 / 99 = 8.8485. The handle's centre
    // is trunc(62 + 50 * 8.8485) = 504, so its left edge is 492.
    QTest::newRow("900-pixel groove, page 51")
            << 973 << 50 << QRectF(50, 33, 900, 12) << QRectF(933, 32, 40, 30) << QRectF(492, 39, 24, 30);
    QTest::newRow("900-pixel groove, page 99")
            << 973 << 98 << QRectF(50, 33, 900, 12) << QRectF(933, 32, 40, 30) << QRectF(917, 39, 24, 30);
    // The groove shrinks to 400 - 80 + 7 = 327 and the step to 303 / 99 = 3.0606. Value 10 puts
    // the centre at trunc(92.6) = 92 and the left edge at 80.
    QTest::newRow("narrow, page 11")
            << 400 << 10 << QRectF(50, 33, 327, 12) << QRectF(360, 32, 40, 30) << QRectF(80, 39, 24, 30);
    QTest::newRow("narrow, page 51")
            << 400 << 50 << QRectF(50, 33, 327, 12) << QRectF(360, 32, 40, 30) << QRectF(203, 39, 24, 30);
}

void TestShellSlider::geometry()
{
    QFETCH(int, width);
    QFETCH(int, value);
    Slider slider;
    QVERIFY(slider.showAt(width));
    // Set after showing, so the handle must follow a change of value without another resize.
    slider.setValue(value);

    QFETCH(QRectF, groove);
    QFETCH(QRectF, next);
    QFETCH(QRectF, handle);
    QCOMPARE(slider.grooveRect, groove);
    QCOMPARE(slider.prevRect, QRectF(0, 32, 40, 30));
    QCOMPARE(slider.nextRect, next);
    QCOMPARE(slider.handleRect, handle);
    // The step is held as a float, so the expected value is narrowed in the same way before the
    // comparison.
    QCOMPARE(slider.step, float((groove.width() - 24) / 99));
}

void TestShellSlider::grooveClick_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("value");

    // step 876 / 99 = 8.8485 on a 900-pixel groove; no 12-pixel offset as for the handle.
    QTest::newRow("middle") << 0 << 500.0 << 50;
    // Starts at 30 to move the handle away. At value 0 it covers x 50 to 74 from y 39 down, and
    // the press at (51, 40) would grab it and not the groove.
    QTest::newRow("groove start") << 30 << 51.0 << 0;
    QTest::newRow("last position") << 0 << 927.0 << 99;
    // The point gives (949 - 50) / 8.8485 = 101.6, which is cut to 99. It also lies within the
    // next button, which starts at 933, so the test requires the groove to win where the two
    // overlap.
    QTest::newRow("past the last page is clamped") << 0 << 949.0 << 99;
}

void TestShellSlider::grooveClick()
{
    QFETCH(int, start);
    QFETCH(double, x);
    QFETCH(int, value);
    Slider slider;
    QVERIFY(slider.showAt(973));
    slider.setValue(start);
    PageSpy pages(&slider);

    slider.press(QPointF(x, 40));
    QCOMPARE(slider.hoverZone, int(ShellSlider::GrooveZone));
    // The position is truncated and not rounded: x = 500 gives 450 / 8.8485 = 50.86 and so the
    // value 50.
    QCOMPARE(slider.value(), value);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.path(0), pageFile(value));
    slider.release(QPointF(x, 40));
    // A click in the groove reports its page on the press, so the release must not report it
    // again.
    QCOMPARE(pages.count(), 1);
    QVERIFY(!slider.isSliderDown());
}

void TestShellSlider::buttons()
{
    Slider slider;
    QVERIFY(slider.showAt(973));
    PageSpy pages(&slider);

    slider.press(QPointF(10, 40));
    slider.release(QPointF(10, 40));
    QCOMPARE(slider.value(), 0);
    // At the first page the button has nowhere to go, and a value that stays the same must not
    // load the page again.
    QCOMPARE(pages.count(), 0);

    // x = 960 is past the groove's end at 950, so only the next button lies under it.
    slider.press(QPointF(960, 40));
    slider.release(QPointF(960, 40));
    QCOMPARE(slider.value(), 1);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.path(0), pageFile(1));

    slider.setValue(99);
    // Leaves only what the clicks below cause in the record.
    pages.clear();
    slider.press(QPointF(960, 40));
    slider.release(QPointF(960, 40));
    QCOMPARE(slider.value(), 99);
    QCOMPARE(pages.count(), 0);

    slider.press(QPointF(10, 40));
    // Checked before any release: the button turns the page on the press.
    QCOMPARE(slider.value(), 98);
    QCOMPARE(pages.count(), 1);
}

void TestShellSlider::jumpPage_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("emits");

    // Pages are counted from 1 here, so page 5 is value 4.
    QTest::newRow("fifth page") << 0 << 5 << 4 << true;
    QTest::newRow("already there") << 4 << 5 << 4 << false;
    // Page 0 would be value -1 and is raised to 0, just as page 500 would be 499 and is cut to 99.
    QTest::newRow("page 0 is the first") << 10 << 0 << 0 << true;
    QTest::newRow("past the end is the last") << 10 << 500 << 99 << true;
}

void TestShellSlider::jumpPage()
{
    QFETCH(int, start);
    QFETCH(int, page);
    QFETCH(int, value);
    QFETCH(bool, emits);
    Slider slider;
    slider.setValue(start);
    PageSpy pages(&slider);

    // The contents window reaches it by name, as the main window connects it.
    QVERIFY(QMetaObject::invokeMethod(&slider, "jumpPage", Q_ARG(int, page)));
    // The slider was never shown, so a jump must work without any geometry.
    QCOMPARE(slider.value(), value);
    QCOMPARE(pages.count(), emits ? 1 : 0);
    if (emits)
        QCOMPARE(pages.path(0), pageFile(value));
}

void TestShellSlider::dragEmitsOnRelease()
{
    Slider slider;
    QVERIFY(slider.showAt(973));
    slider.setValue(10);
    PageSpy pages(&slider);
    QSignalSpy values(&slider, &QAbstractSlider::valueChanged);

    // Pressed 3 pixels right of the handle's centre: the drag keeps that offset.
    const QPointF grip = slider.handleCentre() + QPointF(3, 0);
    // At value 10 the handle's centre is trunc(62 + 88.48) = 150, so the grip is at 153 and still
    // on the 24-pixel handle.
    slider.press(grip);
    QCOMPARE(slider.hoverZone, int(ShellSlider::HandleZone));
    QVERIFY(slider.isSliderDown());
    QCOMPARE(slider.value(), 10);

    slider.moveTo(grip + QPointF(100, 0));
    // The 10 pixels downwards must not matter, as only x sets the value.
    slider.moveTo(grip + QPointF(300, 10));
    QVERIFY(slider.value() > 10);
    QVERIFY(values.count() >= 1);
    // The value follows the pointer during the drag, but the page waits for the release, so the
    // pages passed over are not loaded.
    QCOMPARE(pages.count(), 0);

    // Handle centre 150 at page 11, pressed at 153: (453 - 50 - 3) / 8.8485.
    const int expected = 45;
    QCOMPARE(slider.value(), expected);
    slider.release(grip + QPointF(300, 10));
    QVERIFY(!slider.isSliderDown());
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.path(0), pageFile(expected));
}

void TestShellSlider::pressWithoutMoveEmitsSamePage()
{
    Slider slider;
    QVERIFY(slider.showAt(973));
    slider.setValue(42);
    PageSpy pages(&slider);

    slider.press(slider.handleCentre());
    slider.release(slider.handleCentre());
    QCOMPARE(slider.value(), 42);
    // A release from the handle reports its page even if the value never changed, unlike the
    // buttons and the keys, which stay silent then.
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.path(0), pageFile(42));
}

void TestShellSlider::keysAndWheel()
{
    Slider slider;
    QVERIFY(slider.showAt(973));
    slider.setValue(50);
    PageSpy pages(&slider);

    QTest::keyClick(&slider, Qt::Key_End);
    QCOMPARE(slider.value(), 99);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.path(0), pageFile(99));
    QTest::keyClick(&slider, Qt::Key_End);
    // The second End changes no value, so no page is reported.
    QCOMPARE(pages.count(), 1);
    QTest::keyClick(&slider, Qt::Key_Home);
    QCOMPARE(slider.value(), 0);
    QCOMPARE(pages.count(), 2);

    slider.setValue(50);
    pages.clear();
    const QPointF pos(500, 45);
    // An angle delta of -120 is one notch of an ordinary wheel. The checks ask only that the value
    // changes and that its page is reported once, and leave the direction open.
    QWheelEvent wheel(pos, slider.mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&slider, &wheel);
    QVERIFY(slider.value() != 50);
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.path(0), pageFile(slider.value()));
}

void TestShellSlider::hoverRepaints()
{
    Slider slider;
    QVERIFY(slider.showAt(973));
    // y = 5 is above the buttons and the groove, which start at 32 and 33, so the pointer begins
    // in no zone.
    slider.moveTo(QPointF(500, 5));
    QCOMPARE(slider.hoverZone, int(ShellSlider::NoZone));

    int paints = slider.paints;
    slider.moveTo(QPointF(10, 40));
    QCOMPARE(slider.hoverZone, int(ShellSlider::PrevButtonZone));
    // No events are processed after the move, so the repaint has to happen within it. An update
    // left for later would not be counted yet.
    QCOMPARE(slider.paints, paints + 1);
    slider.moveTo(QPointF(20, 45));
    // Moving about inside one zone changes nothing that is drawn, so it must not paint.
    QCOMPARE(slider.paints, paints + 1);

    slider.leave();
    QCOMPARE(slider.hoverZone, int(ShellSlider::NoZone));
    // Leaving clears the hover zone and paints once, which takes the highlight off the button.
    QCOMPARE(slider.paints, paints + 2);
    // Back into the zone it left: the latest move's zone has not changed.
    slider.moveTo(QPointF(10, 40));
    QCOMPARE(slider.hoverZone, int(ShellSlider::PrevButtonZone));
    QCOMPARE(slider.paints, paints + 2);

    slider.moveTo(QPointF(500, 40));
    QCOMPARE(slider.hoverZone, int(ShellSlider::GrooveZone));
    // A real change of zone paints again, so the missing repaint before it belongs to coming back
    // into the zone of the last move.
    QCOMPARE(slider.paints, paints + 3);
}

void TestShellSlider::buttonImages()
{
    Slider slider;
    QVERIFY(slider.showAt(973));
    // Both points lie well inside the 40 by 30 button images, which start at y = 32.
    const QPoint prevPixel(20, 45);
    const QPoint nextPixel(960, 45);
    slider.moveTo(QPointF(500, 5));
    QCOMPARE(slider.pixel(prevPixel), prevColors[0]);
    QCOMPARE(slider.pixel(nextPixel), nextColors[0]);

    slider.moveTo(prevPixel);
    QCOMPARE(slider.pixel(prevPixel), prevColors[1]);
    slider.press(prevPixel);
    QCOMPARE(slider.pixel(prevPixel), prevColors[2]);
    // Pressing one button must leave the other at its normal image.
    QCOMPARE(slider.pixel(nextPixel), nextColors[0]);
    slider.release(prevPixel);
    // The pointer is still over the button after the release, so the image goes back to hover and
    // not to normal.
    QCOMPARE(slider.pixel(prevPixel), prevColors[1]);

    slider.moveTo(nextPixel);
    QCOMPARE(slider.pixel(prevPixel), prevColors[0]);
    QCOMPARE(slider.pixel(nextPixel), nextColors[1]);
    slider.leave();
    QCOMPARE(slider.pixel(nextPixel), nextColors[0]);
}

void TestShellSlider::ticks_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("count");

    // n = groove / 30 ticks less one, shown only while maximum (99) > n / 4.
    QTest::newRow("900-pixel groove: 29 ticks") << 973 << 29;
    // Here n = 12000 / 30 - 1 = 399 and 399 / 4 = 99 in whole numbers. As 99 > 99 is false, this
    // is the case right at the limit.
    QTest::newRow("12000-pixel groove: too few pages for ticks") << 12073 << 0;
}

void TestShellSlider::ticks()
{
    QFETCH(int, width);
    QFETCH(int, count);
    Slider slider;
    QVERIFY(slider.showAt(width));
    // Keeps the handle at x 50 to 74, clear of the first tick at 80, so that it hides none of
    // them.
    slider.setValue(0);
    const QImage image = slider.grab().toImage();

    int found = 0;
    // Looks only at the exact tick positions. At width 973 the last one is j = 29 at x = 920, so a
    // count of 29 means that none was missed.
    for (int j = 1; 50 + 30 * j < width - 40; ++j) {
        const QColor color = image.pixelColor(50 + 30 * j, 44);
        if (color == strokeColors[0] || color == strokeColors[1]) {
            // Big and small strokes alternate, with the big ones at even j. The first tick is
            // therefore a small one.
            QCOMPARE(color, strokeColors[j % 2]);
            ++found;
        }
    }
    QCOMPARE(found, count);
}

void TestShellSlider::hintCaption_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");

    QTest::newRow("page 1") << 1 << "Alpha";
    QTest::newRow("page 9") << 9 << "Alpha";
    QTest::newRow("page 10") << 10 << "Beta";
    QTest::newRow("page 15") << 15 << "Beta";
    QTest::newRow("page 20") << 20 << "Gamma";
    QTest::newRow("page 95") << 95 << "Gamma";
}

void TestShellSlider::hintCaption()
{
    QFETCH(int, page);
    QFETCH(QString, caption);
    Slider slider;
    QVERIFY(slider.showAt(973));
    slider.setValue(30);
    // Taking the handle at its centre leaves no offset between pointer and handle, so the next
    // move sets the value directly.
    slider.press(slider.handleCentre());
    // Aims half a step past the page's start, so that truncation gives page - 1 without the value
    // resting on a rounding edge. Page 10 lies at 50 + 9.5 * 8.8485, which is about 134.
    slider.moveTo(QPointF(50 + (page - 1) * slider.step + slider.step / 2, 50));
    QCOMPARE(slider.value(), page - 1);
    QCOMPARE(slider.hintCaption(), caption);
    slider.release(QPointF());
}

void TestShellSlider::chapterCaption_data()
{
    QTest::addColumn<Chapters>("chapters");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");

    // A page belongs to the last chapter that starts at or before it, so 7 falls to the one at 5.
    // Page 2 has none before it and takes the first chapter in the index.
    const Chapters fiveTen = {{5, "first"}, {10, "second"}};
    QTest::newRow("before every chapter: the first") << fiveTen << 2 << "first";
    QTest::newRow("on a start page") << fiveTen << 5 << "first";
    QTest::newRow("between two starts") << fiveTen << 7 << "first";
    QTest::newRow("on the second start") << fiveTen << 10 << "second";
    QTest::newRow("past the last start") << fiveTen << 60 << "second";
    QTest::newRow("no chapters") << Chapters() << 3 << QString();
}

void TestShellSlider::chapterCaption()
{
    QFETCH(Chapters, chapters);
    QFETCH(int, page);
    QFETCH(QString, caption);
    TreeItem root(RootKind, {}, nullptr);
    QMap<int, TreeItem *> pageIndex;
    for (const auto &chapter : chapters) {
        // The data are caption, id and start page as text, the id being left empty here.
        auto *item = new TreeItem(ChapterKind, {chapter.second, QString(), QString::number(chapter.first)}, &root);
        root.childItems.append(item);
        // The map sorts by start page, which is the order the lookup needs to find the nearest
        // chapter.
        pageIndex.insert(chapter.first, item);
    }
    // The function takes the index as an argument, so neither a slider nor the global model is
    // involved.
    QCOMPARE(ShellSlider::chapterCaption(pageIndex, page), caption);
}

void TestShellSlider::hintWidth_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("elided");

    QTest::newRow("no line") << QString() << 200 << false;
    QTest::newRow("short caption") << "Beta" << 200 << false;
    // -1 stands for a width that the test measures itself, as it depends on the font.
    QTest::newRow("between 200 and 300 pixels") << "Слова — названия действий" << -1 << false;
    QTest::newRow("long caption") << QString(60, QLatin1Char('W')) << 300 << true;
}

void TestShellSlider::hintWidth()
{
    QFETCH(QString, caption);
    QFETCH(int, width);
    QFETCH(bool, elided);
    // Has to match the font that the slider measures the hint with, or the expected widths would
    // be off.
    const QFontMetrics metrics(QFont(QStringLiteral("Tahoma"), 10, QFont::Bold));
    if (width < 0) {
        width = metrics.horizontalAdvance(caption);
        // Checks the row itself: with a font that puts the caption outside 200 to 300 pixels, it
        // would no longer test the range between the limits.
        QVERIFY(width > 200 && width < 300);
    }
    QCOMPARE(Slider::hintWidth(caption), width);

    const QString line = Slider::hintLine(caption);
    // U+2026 is the ellipsis that ends a shortened line. A caption that fits must come back
    // unchanged.
    QCOMPARE(line.endsWith(QChar(0x2026)), elided);
    if (!elided)
        QCOMPARE(line, caption);
    QVERIFY(metrics.horizontalAdvance(line) <= qMax(width, 200));
}

void TestShellSlider::bubbleSide_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("inverse");

    // Inverse once the handle's centre + 100 (normal bubble) + 200 (text) - 20 passes x 950.
    QTest::newRow("start") << 0 << false;
    // The centre is trunc(62 + 68 * 8.8485) = 663, and 663 + 100 + 200 - 20 = 943 still fits
    // before 950. Two pages later the centre is 681, and the sum of 961 does not.
    QTest::newRow("page 69: still right") << 68 << false;
    QTest::newRow("page 71: left") << 70 << true;
    QTest::newRow("last page") << 99 << true;
}

void TestShellSlider::bubbleSide()
{
    QFETCH(int, value);
    QFETCH(bool, inverse);
    Slider slider;
    QVERIFY(slider.showAt(973));
    slider.setValue(value);
    QCOMPARE(slider.isInverse(200), inverse);

    // Not dragging: the handle image shows the side.
    const QPoint centre = slider.handleRect.toRect().topLeft() + QPoint(12, 20);
    // The point is 20 pixels down the handle, at y = 59 and so below the groove's end at 45, where
    // only the handle's own colour shows.
    QCOMPARE(slider.pixel(centre), handleColors[inverse ? 1 : 0]);

    // Dragging: the bubble, 90 + 200 - 10 pixels wide, bottom on the handle's bottom (69).
    slider.press(slider.handleCentre());
    const QImage image = slider.grab().toImage();
    // The normal bubble starts at the handle's left edge. The inverse one ends 15 pixels past its
    // right edge and reaches back 280: at value 70 the handle is at 669, so the bubble runs from
    // 428 to 708.
    const int left = inverse ? int(slider.handleRect.x()) + 24 + 15 - 280 : int(slider.handleRect.x());
    // Samples near both ends and in the middle, to show that a single bubble covers the whole
    // expected width.
    QCOMPARE(image.pixelColor(left + 5, 23), hintColors[inverse ? 1 : 0]);
    QCOMPARE(image.pixelColor(left + 275, 23), hintColors[inverse ? 1 : 0]);
    QCOMPARE(image.pixelColor(left + 140, 20), hintColors[inverse ? 1 : 0]);
    // The caption in white on the bubble (neither bubble colour has red in it).
    int white = 0;
    // Scans the left half of the bubble over its full height of 50 pixels, from y 19 to 68. Each
    // pixel with enough red adds one, and a single one is proof enough of a caption.
    for (int x = left + 18; x < left + 140; ++x) {
        for (int y = 19; y < 69; ++y)
            white += image.pixelColor(x, y).red() > 200;
    }
    QVERIFY(white > 0);
    slider.release(slider.handleCentre());
}

READER_TEST_MAIN(TestShellSlider)
#include "TestShellSlider.moc"
