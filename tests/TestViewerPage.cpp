/*
 * Checks a viewer page: the start-up variable its control carries, the margins and coloured band
 * that keep the page in proportion, and the relay of requests from the control. Each test builds
 * its own viewer and reads the result from the inherited control, the layout or a grabbed image,
 * so the tests share nothing but constants. Slots ending in _data supply rows, and Qt Test runs
 * the matching slot once for each row.
 */
#include "testsupport.h"

#include "platform/flashcontrol.h"
#include "viewers/viewerpage.h"

#include <QApplication>
#include <QLayout>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Compared exactly, with no tolerance, so a blended pixel fails the band checks.
const QColor bandColor(73, 129, 43);

// Opens the inherited flashControl to the tests, which read its variables and emit requests
// through it.
class Viewer : public ViewerPage
{
public:
    Viewer() : ViewerPage(nullptr) {}
    FlashControl *control() const { return flashControl; }
};

} // namespace

class TestViewerPage : public QObject
{
    Q_OBJECT

private slots:
    void pageVariable();
    void variableSetOnceBeforePages();
    void margins_data();
    void margins();
    void band_data();
    void band();
    void requestsForwardedUnchanged_data();
    void requestsForwardedUnchanged();
};

void TestViewerPage::pageVariable()
{
    const QString name = QLatin1String(ViewerPage::pageVariableName);
    const QString value = QLatin1String(ViewerPage::pageVariableValue);
    QVERIFY(QRegularExpression(QStringLiteral("^[A-Za-z]{9}$")).match(name).hasMatch());
    // Three groups of printable characters with single spaces between them; the length of 12
    // checked next leaves ten characters for the groups.
    QVERIFY(QRegularExpression(QStringLiteral("^[!-~]+ [!-~]+ [!-~]+$")).match(value).hasMatch());
    QCOMPARE(value.size(), 12);

    Viewer viewer;
    // replace() changes a string in place, so it works on a copy of value. Both spaces become %20,
    // which turns 12 characters into 16.
    QCOMPARE(viewer.control()->flashVars(), name + QLatin1Char('=') + QString(value).replace(' ', "%20"));
}

void TestViewerPage::variableSetOnceBeforePages()
{
    Viewer viewer;
    // Taken before a movie is set: the variables must be there from construction and stay the same
    // through ten page changes.
    const QString vars = viewer.control()->flashVars();
    QVERIFY(viewer.control()->movie().isEmpty());
    for (int page = 1; page <= 10; ++page) {
        const QString path = QStringLiteral("/pages/%1.swf").arg(page);
        viewer.setMovie(path);
        QCOMPARE(viewer.control()->movie(), path);
        QCOMPARE(viewer.control()->flashVars(), vars);
    }
}

void TestViewerPage::margins_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("page");
    QTest::addColumn<QMargins>("margins");

    QTest::newRow("571 x 422: exact page") << QSize(571, 422) << QSize(565, 416) << QMargins(3, 3, 3, 3);
    // The border of 3 leaves 994 x 794. 994 * 416 / 565 gives a height of 731, and half of the
    // remaining 63 is 31, so the margin is 31 + 3 = 34.
    QTest::newRow("1000 x 800: tall") << QSize(1000, 800) << QSize(994, 731) << QMargins(3, 34, 3, 34);
    QTest::newRow("1280 x 700: wide") << QSize(1280, 700) << QSize(942, 694) << QMargins(169, 3, 169, 3);
    QTest::newRow("800 x 600") << QSize(800, 600) << QSize(794, 584) << QMargins(3, 8, 3, 8);
}

void TestViewerPage::margins()
{
    QFETCH(QSize, size);
    QFETCH(QSize, page);
    QFETCH(QMargins, margins);
    Viewer viewer;
    viewer.resize(size);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    QCOMPARE(ViewerPage::pageSize(size), page);
    QCOMPARE(viewer.layout()->contentsMargins(), margins);
    // The control gets the page's size to within the pixel an odd remainder leaves.
    const QRect control = viewer.control()->geometry();
    QCOMPARE(control.topLeft(), QPoint(margins.left(), margins.top()));
    QVERIFY(qAbs(control.width() - page.width()) <= 1);
    QVERIFY(qAbs(control.height() - page.height()) <= 1);

    // The margins follow every later resize too.
    viewer.resize(571, 422);
    QCOMPARE(viewer.layout()->contentsMargins(), QMargins(3, 3, 3, 3));
}

void TestViewerPage::band_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("band");

    QTest::newRow("571 x 422") << QSize(571, 422) << QRect(0, 0, 571, 422);
    // The band reaches 3 pixels beyond the page on each side: 731 + 6 = 737 high, starting at 34 -
    // 3 = 31.
    QTest::newRow("1000 x 800") << QSize(1000, 800) << QRect(0, 31, 1000, 737);
    QTest::newRow("1280 x 700") << QSize(1280, 700) << QRect(166, 0, 948, 700);
}

void TestViewerPage::band()
{
    QFETCH(QSize, size);
    QFETCH(QRect, band);
    Viewer viewer;
    viewer.resize(size);
    const QImage image = viewer.grab().toImage();

    // The band's inner edge shows beside the control; outside it nothing is painted.
    QCOMPARE(image.pixelColor(band.left() + 1, band.center().y()), bandColor);
    QCOMPARE(image.pixelColor(band.right() - 1, band.center().y()), bandColor);
    QCOMPARE(image.pixelColor(band.center().x(), band.top() + 1), bandColor);
    QCOMPARE(image.pixelColor(band.center().x(), band.bottom() - 1), bandColor);
    // A band starting at 0 touches the viewer's edge, and there is no pixel outside it to read.
    if (band.left() > 1)
        QVERIFY(image.pixelColor(band.left() - 2, band.center().y()) != bandColor);
    if (band.top() > 1)
        QVERIFY(image.pixelColor(band.center().x(), band.top() - 2) != bandColor);
}

void TestViewerPage::requestsForwardedUnchanged_data()
{
    QTest::addColumn<QString>("request");

    QTest::newRow("hotspot") << "<invoke name=\"openMaterial\" returntype=\"xml\"><arguments><string>ex_vowels"
                                "</string></arguments></invoke>";
    QTest::newRow("not an invoke") << "<flash action=\"send\"/>";
    // A bare ampersand and an open bracket would stop an XML parser, so this row passes only if
    // the text is relayed unparsed.
    QTest::newRow("not XML") << "plain & simple <";
}

void TestViewerPage::requestsForwardedUnchanged()
{
    QFETCH(QString, request);
    Viewer viewer;
    QSignalSpy hitzones(&viewer, &ViewerPage::selectedHitzone);
    emit viewer.control()->FlashCall(request);
    QCOMPARE(hitzones.count(), 1);
    QCOMPARE(hitzones.at(0).at(0).toString(), request);
}

READER_TEST_MAIN(TestViewerPage)

#include "TestViewerPage.moc"
