// The page file rule on folders of its own, and the slider of a run without
// page files (this test's folder has no "data/textbook").
#include "testsupport.h"

#include "sheets/shellslider.h"
#include "sheets/textbookpages.h"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Makes the base slider's geometry and step public so that the test can aim at the groove and
// handle and check them.
class Slider : public ShellSlider
{
public:
    Slider() : ShellSlider(nullptr) {}
    using ShellSlider::grooveRect;
    using ShellSlider::handleRect;
    using ShellSlider::step;

    // sendEvent() returns only after the slider has handled the event, so the result can be
    // checked on the next line. The buttons argument is the state after the event: a release
    // passes NoButton there, while LeftButton is still named as the button that caused it.
    void mouse(QEvent::Type type, const QPointF &pos, Qt::MouseButtons buttons)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(this, &event);
    }
};

// Opening for writing creates an empty file, and the destructor closes it on return. Empty files
// are enough, because the rows below tell pages from other files by name and suffix.
bool touch(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

} // namespace

class TestTextbookPageList : public QObject
{
    Q_OBJECT

private slots:
    void listing_data();
    void listing();
    void listingIsKept();
    void noPages();
};

void TestTextbookPageList::listing_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("pages");

    QTest::newRow("two pages and abc.swf")
            << QStringList{"003-004.swf", "abc.swf", "001-002.swf"} << QStringList()
            << QStringList{"001-002.swf", "003-004.swf"};
    QTest::newRow("upper-case suffix is a page")
            << QStringList{"010-011.SWF", "001-002.swf"} << QStringList()
            << QStringList{"001-002.swf", "010-011.SWF"};
    // Only the first name fits. Two names have a letter where a half must start with a digit,
    // "1-2" is too short, "001-0022" is too long, and ".bak" follows the suffix.
    QTest::newRow("any two characters after each first digit")
            << QStringList{"0ab-1cd.swf", "a01-002.swf", "001-a02.swf", "1-2.swf", "001-0022.swf", "001-002.swf.bak"}
            << QStringList() << QStringList{"0ab-1cd.swf"};
    QTest::newRow("folders are no pages")
            << QStringList{"002-003.swf"} << QStringList{"000-001.swf"} << QStringList{"002-003.swf"};
    QTest::newRow("name order, digits not read")
            << QStringList{"9zz-000.swf", "100-101.swf", "020-021.swf"} << QStringList()
            << QStringList{"020-021.swf", "100-101.swf", "9zz-000.swf"};
}

void TestTextbookPageList::listing()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, pages);
    QTemporaryDir dir;
    for (const QString &name : files)
        QVERIFY(touch(dir.filePath(name)));
    for (const QString &name : folders)
        QVERIFY(QDir(dir.path()).mkdir(name));

    const QDir listing = textbookPageFolder(dir.path());
    QStringList names;
    for (uint i = 0; i < listing.count(); ++i)
        names << listing[int(i)];
    QCOMPARE(names, pages);
    // The listing must also keep its folder, since filePath() is what turns a page name into a
    // path that can be opened.
    QCOMPARE(listing.filePath(names.value(0)), dir.path() + QLatin1Char('/') + pages.value(0));
}

void TestTextbookPageList::listingIsKept()
{
    QTemporaryDir dir;
    QVERIFY(touch(dir.filePath(QStringLiteral("001-002.swf"))));
    const QDir listing = textbookPageFolder(dir.path());
    // This count makes sure the entries have been read before the second file appears. The
    // existing listing then stays at 1, so its indexes keep their meaning, while a new call finds
    // 2.
    QCOMPARE(int(listing.count()), 1);
    QVERIFY(touch(dir.filePath(QStringLiteral("003-004.swf"))));
    QCOMPARE(int(listing.count()), 1);
    QCOMPARE(int(textbookPageFolder(dir.path()).count()), 2);
}

void TestTextbookPageList::noPages()
{
    QCOMPARE(int(textbookPages.count()), 0);
    Slider slider;
    QCOMPARE(slider.minimum(), 0);
    QCOMPARE(slider.maximum(), 0);
    QCOMPARE(slider.pagePath(), QString());
    slider.resize(600, 70);
    slider.show();
    QVERIFY(QTest::qWaitForWindowExposed(&slider));
    QCOMPARE(slider.step, 0.0f);
    const double start = slider.handleRect.x();
    // The spy also catches a value that changes and then returns to 0, which the final check of
    // value() would miss.
    QSignalSpy values(&slider, &QAbstractSlider::valueChanged);

    // A groove click and a drag go nowhere, and nothing divides by zero.
    const QPointF groove = slider.grooveRect.center();
    slider.mouse(QEvent::MouseMove, groove, Qt::NoButton);
    slider.mouse(QEvent::MouseButtonPress, groove, Qt::LeftButton);
    slider.mouse(QEvent::MouseButtonRelease, groove, Qt::NoButton);
    const QPointF handle = slider.handleRect.center();
    slider.mouse(QEvent::MouseMove, handle, Qt::NoButton);
    slider.mouse(QEvent::MouseButtonPress, handle, Qt::LeftButton);
    slider.mouse(QEvent::MouseMove, handle + QPointF(200, 0), Qt::LeftButton);
    // Grabbing paints the slider while the button is still held, so the painting code also runs in
    // the middle of a drag.
    slider.grab();
    slider.mouse(QEvent::MouseButtonRelease, handle + QPointF(200, 0), Qt::NoButton);
    QCOMPARE(slider.value(), 0);
    QCOMPARE(values.count(), 0);
    // The start position was read after the resize and show, so a difference here could only come
    // from the mouse events.
    QCOMPARE(slider.handleRect.x(), start);
    QCOMPARE(slider.handleRect.center().x(), slider.grooveRect.x() + 12);
}

READER_TEST_MAIN(TestTextbookPageList)

#include "TestTextbookPageList.moc"
