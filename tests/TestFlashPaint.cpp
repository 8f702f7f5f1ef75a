// What a pupil sees while movies load: the old page until the new one has
// its first frame, and the frame's own background while a material starts;
// never a white page. Checked on pixels of grabs taken all along.
#include "shellfixture.h"
#include "testmovies.h"
#include "testsupport.h"
#include "waituntil.h"

#include "models/contentmodel.h"
#include "models/markbookmodel.h"
#include "platform/flashcontrol.h"
#include "shell/globals.h"
#include "shell/windowhard.h"
#include "viewers/viewerobject.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The colours lie far enough apart that no pixel can be near two of them: red and blue differ by
// 200 in two channels, and near() allows less than 40.
const QColor red(220, 20, 20);
const QColor blue(20, 20, 220);
const QColor green(20, 200, 20);

bool near(QRgb pixel, const QColor &colour)
{
    // Each channel may be off by up to 39, which leaves room for small differences in rendering.
    // White is within 35 of red's red channel, but 235 away in green, so it never passes for red.
    return qAbs(qRed(pixel) - colour.red()) < 40 && qAbs(qGreen(pixel) - colour.green()) < 40
        && qAbs(qBlue(pixel) - colour.blue()) < 40;
}

// The share of sampled pixels near the colour.
double share(const QImage &image, const QColor &colour)
{
    int hits = 0;
    int all = 0;
    // Looks at every fifth pixel in both directions and leaves out a border of two. An image of
    // 100 by 100 gives 20 by 20 samples.
    for (int y = 2; y < image.height() - 2; y += 5) {
        for (int x = 2; x < image.width() - 2; x += 5) {
            hits += near(image.pixel(x, y), colour);
            ++all;
        }
    }
    // An image of four pixels or less in width or height has no samples and counts as 0.
    return all ? double(hits) / all : 0;
}

// Grabs every few milliseconds until done() holds for a grab; all grabs in order.
QList<QImage> grabsUntil(const std::function<QImage()> &grab, const std::function<bool(const QImage &)> &done,
                         int milliseconds)
{
    QList<QImage> grabs;
    QEventLoop loop;
    QTimer tick;
    // The grab is stored before it is judged, so the last one in the list is the one that ended
    // the wait.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        grabs << grab();
        if (done(grabs.last()))
            loop.quit();
    });
    tick.start(5);
    // The loop also ends when the time is up, so callers have to check the last grab themselves.
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return grabs;
}

// How many grabs show neither colour.
int grabsShowingNeither(const QList<QImage> &grabs, const QColor &before, const QColor &after)
{
    // A grab counts when neither colour fills nine tenths of it. That includes white, but also a
    // mixture: half old page and half new one is counted too.
    return int(std::count_if(grabs.cbegin(), grabs.cend(), [&](const QImage &image) {
        return share(image, before) < 0.9 && share(image, after) < 0.9;
    }));
}

} // namespace

// Both tests start a change of picture, collect grabs until the new colour fills the view, and
// then demand that each grab shows either the old or the new colour. The movies are plain areas of
// one colour, so the share of a colour tells which picture a grab shows.
class TestFlashPaint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void pageTurnShowsNoWhite_data();
    void pageTurnShowsNoWhite();
    void materialStartsOnTheFrame();

private:
    // Made in initTestCase and released in cleanupTestCase, so it lives as long as the tests need
    // its files.
    std::unique_ptr<ShellFixture> fixture;
};

void TestFlashPaint::initTestCase()
{
    QVERIFY2(!FlashControl::ruffleDirectory().isEmpty(), "Ruffle is missing: run \"npm ci\"");
    // No main window here: the movie's navigation connections have no receiver.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.core.qobject.connect=false"));
    fixture = std::make_unique<ShellFixture>();
    fixture->writeTheme();
    // A movie without actions shows nothing but its background colour.
    QVERIFY(saveMovie(fixture->filePath("pages/red.swf"), SwfActions(), red));
    QVERIFY(saveMovie(fixture->filePath("pages/blue.swf"), SwfActions(), blue));
    // The id "green" is also the folder's name below data/objects, and the name that loadObject()
    // gets later.
    fixture->writeFile("data/content.xml", "<content><chapter id=\"1\" caption=\"Глава\" startpage=\"1\">"
                                           "<object id=\"green\" caption=\"Зелёный\" type=\"ani\" path=\"\"/>"
                                           "</chapter></content>");
    fixture->writeFile("data/objects/green/normal.xml", "<object><media file=\"movie.swf\"/></object>");
    QVERIFY(saveMovie(fixture->filePath("data/objects/green/movie.swf"), SwfActions(), green));
    fixture->writeFile("pupils/Аня/markbook.xml", "<markbook/>");
    // These globals are set here because no main window runs in this test to do it.
    pupilDir = QDir(fixture->filePath("pupils/Аня"));
    contentModel = new ContentModel(nullptr);
    markbookModel = new MarkbookModel(nullptr);
}

void TestFlashPaint::cleanupTestCase()
{
    fixture.reset();
}

void TestFlashPaint::pageTurnShowsNoWhite_data()
{
    QTest::addColumn<int>("moviesPerPage");

    // Three movies are played, far fewer than 25, so the page is not replaced.
    QTest::newRow("in the same page") << 25;
    // With one movie to a page, each turn has to build a fresh page.
    QTest::newRow("in a fresh page") << 1;
}

void TestFlashPaint::pageTurnShowsNoWhite()
{
    QFETCH(int, moviesPerPage);
    FlashControl control(nullptr);
    control.setMoviesPerPage(moviesPerPage);
    control.resize(testStage);
    control.show();
    const auto grab = [&control] { return control.grab().toImage(); };
    // Makes a test for one colour that can be handed to grabsUntil or applied to an image at once.
    // The colour is captured by value, as the returned function outlives this call.
    const auto shows = [](const QColor &colour) {
        return [colour](const QImage &image) { return share(image, colour) > 0.9; };
    };

    control.dynamicCall("SetMovie(QString)", fixture->filePath("pages/red.swf"));
    // The red page has to be there first, or the first turn would have no old page to keep
    // showing.
    QVERIFY(shows(red)(grabsUntil(grab, shows(red), 15000).last()));
    // Each turn shows the old page until the new one appears, nothing between.
    for (int turn = 1; turn <= 2; ++turn) {
        // Turn 1 goes from red to blue and turn 2 back to red.
        const QColor before = turn == 1 ? red : blue;
        const QColor after = turn == 1 ? blue : red;
        control.dynamicCall("SetMovie(QString)", fixture->filePath(turn == 1 ? "pages/blue.swf" : "pages/red.swf"));
        // The grabs begin right after the movie is set, so they cover the whole change.
        const QList<QImage> grabs = grabsUntil(grab, shows(after), 15000);
        QVERIFY2(shows(after)(grabs.last()), "the page never showed");
        const int neither = grabsShowingNeither(grabs, before, after);
        // The message also counts the grabs that are more than half white, which tells a blank
        // page from a half-drawn one.
        QVERIFY2(neither == 0, qPrintable(QStringLiteral("turn %1: %2 of %3 grabs showed neither page, %4 of them white")
                                              .arg(turn).arg(neither).arg(grabs.size())
                                              .arg(std::count_if(grabs.cbegin(), grabs.cend(), [](const QImage &image) {
                                                  return share(image, Qt::white) > 0.5;
                                              }))));
    }
}

// The frame's body shows until the movie draws.
void TestFlashPaint::materialStartsOnTheFrame()
{
    // As the main window opens a material: loaded, put in its frame, shown on a sheet.
    QStackedWidget sheet;
    sheet.resize(420, 340);
    sheet.show();
    auto *container = new ViewerObject(0, nullptr);
    container->loadObject(QStringLiteral("green"));
    auto *frame = new WindowHard(3, nullptr);
    frame->setContent(container);
    sheet.addWidget(frame);
    sheet.setCurrentWidget(frame);

    const auto grab = [frame, container] {
        // Grabs the container's area through the frame, so that the frame's body is seen wherever
        // the container paints nothing. Eight pixels on each side are left out, so the edges do
        // not count.
        return frame->grab(container->geometry().adjusted(8, 8, -8, -8)).toImage();
    };
    const QList<QImage> grabs = grabsUntil(grab, [](const QImage &image) { return share(image, green) > 0.9; }, 15000);
    QVERIFY2(share(grabs.last(), green) > 0.9, "the movie never showed");
    // The first grab must still show the frame's body. If the movie were there from the start, the
    // check below would prove nothing about the time before it.
    QVERIFY(share(grabs.first(), fixtureBodyColor) > 0.9);
    const int neither = grabsShowingNeither(grabs, fixtureBodyColor, green);
    QVERIFY2(neither == 0, qPrintable(QStringLiteral("%1 of %2 grabs showed neither the frame nor the movie")
                                          .arg(neither).arg(grabs.size())));
}

PLAYER_TEST_MAIN(TestFlashPaint)

#include "TestFlashPaint.moc"
