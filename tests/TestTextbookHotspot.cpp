// End to end on the sample content with the real player: a click on a page
// hotspot opens its material on the textbook's sheet, pages turn inside the
// one web view, and the page movies know the page viewer's start-up variable.
#include "readerwindow.h"
#include "testsupport.h"
#include "waituntil.h"

#include "models/contentmodel.h"
#include "platform/flashcontrol.h"
#include "sheets/sheettextbook.h"
#include "sheets/shellslider.h"
#include "sheets/textbookpages.h"
#include "shell/globals.h"
#include "shell/windowhard.h"
#include "shell/windowmain.h"
#include "viewers/viewerpage.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>

namespace {

// Grabbing the player is slow: a wait on what it shows checks every 50 ms.
const int grabInterval = 50;

// Pixels of the page's red note above its header (stage rows 14 to 50 of 832).
int notePixels(QWidget *control)
{
    const QImage image = control->grab().toImage();
    const double scale = image.height() / 832.0;
    int red = 0;
    for (int y = int(14 * scale); y < int(50 * scale); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    }
    return red;
}

void click(QWidget *widget, const QPointF &pos)
{
    for (QEvent::Type type : {QEvent::MouseMove, QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
        QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

} // namespace

class TestTextbookHotspot : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void hotspotOpensMaterial();
    void pageTurnKeepsTheView();
    void pagesKnowTheStartVariable();

private:
    QStackedWidget *sheet() const { return qobject_cast<QStackedWidget *>(textbook->parentWidget()); }

    WindowMain *window = nullptr;
    SheetTextbook *textbook = nullptr;
    FlashControl *control = nullptr;
};

void TestTextbookHotspot::initTestCase()
{
    QVERIFY2(!FlashControl::ruffleDirectory().isEmpty(), "Ruffle is missing: run \"npm ci\"");
    QVERIFY2(QFile::exists(QStringLiteral("data/content.xml")), "run in the sample content folder");
    window = openReaderWindow(QStringLiteral("Аня"), QSize(1280, 860));
    QVERIFY(pupilDir.exists());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    textbook = window->findChild<SheetTextbook *>();
    control = textbook->viewer->findChild<FlashControl *>();
    QVERIFY(control && control->hasPlayer());

    // The contents window opened at start goes first.
    auto *contents = qobject_cast<WindowHard *>(sheet()->currentWidget());
    QVERIFY(contents);
    contents->close();
    QVERIFY(waitUntil([&] { return sheet()->count() == 1; }, 5000));
    QVERIFY2(waitUntil([&] { return showsMovie(control); }, 30000, grabInterval), "the first page never showed");
}

void TestTextbookHotspot::hotspotOpensMaterial()
{
    // The first material of the first page's chapter (1.1) has the first card,
    // at x 613 to 1082 and y 324 to 396 of the 1130 x 832 stage.
    const TreeItem *chapter = contentModel->pageIndex.value(1);
    QVERIFY(chapter);
    while (chapter->kind != (ChapterKind | ObjectKind) && !chapter->childItems.isEmpty())
        chapter = chapter->childItems.first();
    const QString caption = chapter->childItems.value(0)->itemData.value(0).toString();
    QVERIFY(!caption.isEmpty());

    auto *view = control->findChild<QWebEngineView *>();
    QVERIFY(view && view->focusProxy());
    const double scale = control->width() / 1130.0;
    click(view->focusProxy(), QPointF(847 * scale, 360 * scale));

    QVERIFY2(waitUntil([&] { return sheet()->count() == 2; }, 10000), "the hotspot opened nothing");
    auto *frame = qobject_cast<WindowHard *>(sheet()->currentWidget());
    QVERIFY(frame);
    QCOMPARE(frame->findChild<QLabel *>(QStringLiteral("caption_window"))->text(), caption);

    frame->close();
    QVERIFY(waitUntil([&] { return sheet()->count() == 1; }, 5000));
}

void TestTextbookHotspot::pageTurnKeepsTheView()
{
    auto *view = control->findChild<QWebEngineView *>();
    const QImage before = control->grab().toImage();
    textbook->findChild<QPushButton *>(QStringLiteral("button_next"))->click();
    QCOMPARE(textbook->slider->value(), 1);
    QVERIFY2(waitUntil([&] { return control->grab().toImage() != before && showsMovie(control); }, 20000,
                       grabInterval),
             "the next page never showed");
    QCOMPARE(textbook->viewer->findChild<FlashControl *>(), control);
    QCOMPARE(control->findChild<QWebEngineView *>(), view);
    QCOMPARE(notePixels(control), 0);
}

void TestTextbookHotspot::pagesKnowTheStartVariable()
{
    // The same page in a control that was given no start-up variable shows its note.
    FlashControl bare(nullptr);
    bare.resize(control->size());
    bare.show();
    bare.dynamicCall("SetMovie(QString)", textbookPages.filePath(textbookPages[0]));
    QVERIFY(waitUntil([&] { return showsMovie(&bare); }, 20000, grabInterval));
    QVERIFY(waitUntil([&] { return notePixels(&bare) > 50; }, 5000, grabInterval));
    QCOMPARE(notePixels(control), 0);
}

PLAYER_TEST_MAIN(TestTextbookHotspot)

#include "TestTextbookHotspot.moc"
