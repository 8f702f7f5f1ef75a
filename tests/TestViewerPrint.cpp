/*
 * Checks how images, Flash pages and web pages are printed, by sending the output to PDF files and
 * reading their pixels or page counts back. The container tests answer the modal print dialog from
 * a timer that is started before printing is requested, because the request does not return until
 * the dialog closes. Web pages print asynchronously, so some tests stop the render process to hold
 * a print open and see what stays alive meanwhile. initTestCase() prepares the directory,
 * materials and global models these tests share.
 */
#include "mainwindowprobe.h"
#include "testsupport.h"

#include "models/contentmodel.h"
#include "models/markbookmodel.h"
#include "platform/flashcontrol.h"
#include "shell/globals.h"
#include "viewers/viewerflash.h"
#include "viewers/viewerimage.h"
#include "shell/windowhard.h"
#include "viewers/viewerobject.h"

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QPrinter>
#include <QTemporaryDir>
#include <QWebEngineView>
#include <QtPdf/QPdfDocument>
#include <QtTest>

#include <csignal>

namespace {

// A picture whose top-left 50 x 50 pixels are blue and the rest red.
QImage picture(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The temporary painter is gone at the end of the statement, so nothing is still painting on
    // the image when it is returned.
    QPainter(&image).fillRect(0, 0, 50, 50, Qt::blue);
    return image;
}

// Turns the caller's printer into one that writes a PDF file and returns the same object, so the
// call can stand as the argument of print(). The caller keeps ownership.
QPrinter *pdfPrinter(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return &printer;
}

// The printed page as device pixels of the printer, the paper's corner at (0, 0).
QImage printedPage(const QString &path, const QPrinter &printer)
{
    QPdfDocument document;
    // A file that does not load, or has more or less than one page, gives a null image; callers
    // check for that before reading pixels.
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() != 1)
        return QImage();
    // The paper's full size, margins included, so that a position from the printer's pageRect()
    // can be used as a pixel position in this image without conversion.
    const QSize pixels = printer.paperRect(QPrinter::DevicePixel).size().toSize();
    QImage page(pixels, QImage::Format_RGB32);
    // Transparent parts of the rendered page then show as white paper.
    page.fill(Qt::white);
    QPainter(&page).drawImage(0, 0, document.render(0, pixels));
    return page;
}

// Allows each channel to be off by up to 39, which absorbs rounding and smoothing. For red, a
// channel of 216 still passes and 215 does not, while red, green, blue and white stay far apart.
bool near(QRgb pixel, QColor colour)
{
    const QColor actual(pixel);
    return qAbs(actual.red() - colour.red()) < 40 && qAbs(actual.green() - colour.green()) < 40
        && qAbs(actual.blue() - colour.blue()) < 40;
}

// Waits in the event loop, never in sleeps that starve the web engine.
bool waitForLoad(QWebEngineView *view, int milliseconds)
{
    QEventLoop loop;
    bool loaded = false;
    // The loop is the context object, so the connection ends with it and a later signal cannot
    // write to locals that no longer exist. The signal must still be to come when the function is
    // called: a load that has already finished is not noticed, and the wait runs into the timeout
    // with false.
    QObject::connect(view, &QWebEngineView::loadFinished, &loop, [&loop, &loaded](bool ok) {
        loaded = ok;
        loop.quit();
    });
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return loaded;
}

// Holds a web view's render process stopped while it lives, so that a print
// onto it cannot end before the test lets it.
class StoppedRenderer
{
public:
    // The page must have been loaded, so that there is a process to stop. Without one the pid is
    // 0, nothing is stopped and isStopped() tells the test so.
    explicit StoppedRenderer(QWebEngineView *view)
        : pid(view->page()->renderProcessPid())
    {
        // The check matters: kill() with a pid of 0 signals the caller's whole process group and
        // would stop the test itself.
        if (pid > 0)
            kill(pid, SIGSTOP);
    }
    // A failed check returns from the test early; the process is still set going again then, and
    // is not left stopped while the view is torn down.
    ~StoppedRenderer() { resume(); }
    bool isStopped() const { return pid > 0; }
    void resume()
    {
        if (pid > 0)
            kill(pid, SIGCONT);
        // Makes a second call, such as the destructor's after an explicit resume(), do nothing,
        // and keeps a signal from going to a process that got the same number later.
        pid = 0;
    }

private:
    // 0 when there is no process to set going again.
    qint64 pid;
};

// To be called before the print is requested: the dialog blocks the caller, and the timer fires
// inside the dialog's own event loop. If no print dialog is active by then, nothing happens, and
// one that opens later stays open.
void acceptPrintDialogSoon(QObject *context)
{
    QTimer::singleShot(0, context, [] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget()))
            dialog->accept();
    });
}

// Runs the event loop for a while.
void keepRunning(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// Used for both "page" and "other", which differ only in their id.
const char pageMaterial[] = "<object><media file=\"page.htm\" printable=\"true\"/></object>";
const char pageText[] = "<html><body style=\"background: #00f\"><p>Страница</p></body></html>";

} // namespace

class TestViewerPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void imageTarget_data();
    void imageTarget();
    void imagePaint();
    void imagePrintsAtNaturalSize_data();
    void imagePrintsAtNaturalSize();
    void flashPrintsByRendering();

    void cancelledDialogPrintsNothing();
    void webPagesPrintAfterTheSlot();
    void printOutlivesAStalledPage();
    void frameClosedWhilePrinting_data();
    void frameClosedWhilePrinting();

private:
    QTemporaryDir root;
};

// The working directory comes first because the materials are written to relative paths, and the
// models come last, when the content file exists. The materials "pic" and "mixed" are not listed
// in it; the tests that load them write them on their own.
void TestViewerPrint::initTestCase()
{
    QVERIFY(root.isValid());
    QVERIFY(QDir::setCurrent(root.path()));
    pupilDir = QDir(root.path());
    writeFile("data/content.xml",
              "<content><chapter caption=\"1\" startpage=\"1\">"
              "<object id=\"page\" caption=\"Страница\" type=\"pra\"/>"
              "<object id=\"other\" caption=\"Другая\" type=\"pra\"/></chapter></content>");
    writeFile("data/objects/page/normal.xml", pageMaterial);
    writeFile("data/objects/page/page.htm", pageText);
    writeFile("data/objects/other/normal.xml", pageMaterial);
    writeFile("data/objects/other/page.htm", pageText);
    contentModel = new ContentModel(nullptr);
    markbookModel = new MarkbookModel(nullptr);
}

void TestViewerPrint::imageTarget_data()
{
    QTest::addColumn<QSize>("pictureSize");
    QTest::addColumn<QSize>("viewerSize");
    QTest::addColumn<QRect>("target");

    QTest::newRow("never enlarged") << QSize(400, 300) << QSize(800, 600) << QRect(200, 150, 400, 300);
    // The height decides: 1600 * 500 / 1200 gives 666, and (800 - 666) / 2 = 67 pixels stay free
    // on the left.
    QTest::newRow("reduced, centred horizontally") << QSize(1600, 1200) << QSize(800, 500) << QRect(67, 0, 666, 500);
    // The width decides here: 200 * 300 / 1000 = 60 high, with (300 - 60) / 2 = 120 above.
    QTest::newRow("reduced, centred vertically") << QSize(1000, 200) << QSize(300, 300) << QRect(0, 120, 300, 60);
    QTest::newRow("exact fit") << QSize(300, 200) << QSize(300, 200) << QRect(0, 0, 300, 200);
    QTest::newRow("empty viewer") << QSize(300, 200) << QSize(0, 0) << QRect(0, 0, 0, 0);
}

void TestViewerPrint::imageTarget()
{
    QFETCH(QSize, pictureSize);
    QFETCH(QSize, viewerSize);
    QFETCH(QRect, target);

    // For an empty target only the size is compared, since the position of an empty rectangle does
    // not matter.
    QCOMPARE(ViewerImage::targetRect(pictureSize, viewerSize).size(), target.size());
    if (!target.isEmpty())
        QCOMPARE(ViewerImage::targetRect(pictureSize, viewerSize), target);
}

void TestViewerPrint::imagePaint()
{
    QVERIFY(picture(QSize(1600, 1200)).save(root.filePath("big.png")));
    ViewerImage viewer(nullptr);
    viewer.setImage(root.filePath("big.png"));
    viewer.resize(800, 500);
    QImage screen(800, 500, QImage::Format_RGB32);
    // Green occurs neither in the picture nor in its corner, so a pixel that is still green was
    // not painted.
    screen.fill(Qt::green);
    // With no render flags the widget's background is not filled in first, so whatever appears
    // comes from the viewer's own painting.
    viewer.render(&screen, QPoint(), QRegion(), QWidget::RenderFlags());

    // 666 x 500 from x = 67; nothing else painted, not even the frame.
    QVERIFY(near(screen.pixel(66, 250), Qt::green));
    QVERIFY(near(screen.pixel(68, 250), Qt::red));
    QVERIFY(near(screen.pixel(731, 250), Qt::red));
    QVERIFY(near(screen.pixel(733, 250), Qt::green));
    QVERIFY(near(screen.pixel(0, 0), Qt::green));
    // The blue corner shrinks with the picture, from 50 to about 20 pixels, and still covers this
    // point.
    QVERIFY(near(screen.pixel(68, 1), Qt::blue));

    ViewerImage empty(nullptr);
    // The file does not exist: the viewer must accept that and paint nothing.
    empty.setImage(root.filePath("missing.png"));
    empty.resize(100, 100);
    QImage blank(100, 100, QImage::Format_RGB32);
    blank.fill(Qt::green);
    empty.render(&blank, QPoint(), QRegion(), QWidget::RenderFlags());
    QVERIFY(near(blank.pixel(50, 50), Qt::green));
    QVERIFY(near(blank.pixel(0, 0), Qt::green));
}

void TestViewerPrint::imagePrintsAtNaturalSize_data()
{
    QTest::addColumn<QSize>("size");

    QTest::newRow("smaller than the page") << QSize(300, 200);
    QTest::newRow("larger than the page") << QSize(1200, 1600);
}

void TestViewerPrint::imagePrintsAtNaturalSize()
{
    QFETCH(QSize, size);

    QVERIFY(picture(size).save(root.filePath("print.png")));
    ViewerImage viewer(nullptr);
    viewer.setImage(root.filePath("print.png"));
    // Much smaller than either picture, so a print that followed the size on screen would show at
    // once.
    viewer.resize(100, 100);
    QPrinter printer(QPrinter::ScreenResolution);
    viewer.print(pdfPrinter(printer, root.filePath("image.pdf")));

    const QImage page = printedPage(root.filePath("image.pdf"), printer);
    QVERIFY(!page.isNull());

    // The printable area inside the margins; the picture starts at its top-left corner.
    const QRect area = printer.pageRect(QPrinter::DevicePixel).toRect();
    const QPoint origin = area.topLeft();
    // These two points straddle the edge of the blue corner at 50 and so prove the scale. Reduced
    // to 80 percent the corner would end at 40, and the point at 45 would be red.
    QVERIFY(near(page.pixel(origin + QPoint(45, 45)), Qt::blue));
    QVERIFY(near(page.pixel(origin + QPoint(55, 55)), Qt::red));
    QVERIFY(near(page.pixel(origin - QPoint(3, 3)), Qt::white));
    // The small picture must end exactly where its own size says, with white paper beyond it.
    if (size.width() < area.width()) {
        QVERIFY(near(page.pixel(origin + QPoint(size.width() - 3, size.height() - 3)), Qt::red));
        QVERIFY(near(page.pixel(origin + QPoint(size.width() + 3, 20)), Qt::white));
        QVERIFY(near(page.pixel(origin + QPoint(20, size.height() + 3)), Qt::white));
    } else {
        // Unscaled: it runs off the page to its last pixel.
        QVERIFY(near(page.pixel(area.bottomRight() - QPoint(3, 3)), Qt::red));
    }
}

void TestViewerPrint::flashPrintsByRendering()
{
    ViewerFlash viewer(nullptr);
    FlashControl *control = viewer.findChild<FlashControl *>();
    QVERIFY(control);
    // No movie is loaded. The control is filled with blue instead, so the printed area can be told
    // from the paper.
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, Qt::blue);
    control->setPalette(palette);
    control->setAutoFillBackground(true);
    viewer.resize(400, 100);
    viewer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&viewer));

    QPrinter printer(QPrinter::ScreenResolution);
    viewer.print(pdfPrinter(printer, root.filePath("flash.pdf")));

    const QImage page = printedPage(root.filePath("flash.pdf"), printer);
    QVERIFY(!page.isNull());
    // 400 x 100 scaled to the page's width, keeping its shape.
    const QRect area = printer.pageRect(QPrinter::DevicePixel).toRect();
    // 400 x 100 is four times as wide as high, so at a page width of 720, for example, the print
    // is 180 high and the paper below it stays white.
    const int height = area.width() / 4;
    QVERIFY(near(page.pixel(area.topLeft() + QPoint(3, 3)), Qt::blue));
    QVERIFY(near(page.pixel(area.topLeft() + QPoint(area.width() - 4, height - 4)), Qt::blue));
    QVERIFY(near(page.pixel(area.topLeft() + QPoint(area.width() / 2, height + 4)), Qt::white));
}

void TestViewerPrint::cancelledDialogPrintsNothing()
{
    writeFile("data/objects/pic/normal.xml", "<object><media file=\"a.png\" printable=\"true\"/></object>");
    QVERIFY(picture(QSize(100, 100)).save("data/objects/pic/a.png"));
    ViewerObject container(0, nullptr);
    container.loadObject("pic");
    int printed = 0;
    connect(&container, &ViewerObject::printObject, this, [&printed] { ++printed; });

    bool dialogSeen = false;
    QTimer::singleShot(0, this, [&dialogSeen] {
        // Runs inside the dialog's event loop while printer() below is still waiting for an
        // answer.
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            dialog->reject();
        }
    });
    container.printer();
    // Without this check the test would also pass if no dialog had ever opened.
    QVERIFY(dialogSeen);
    QCOMPARE(printed, 0);
}

// The slot returns after the dialog; the container stays busy until the web
// page has printed onto the printer, which lives on until then.
void TestViewerPrint::webPagesPrintAfterTheSlot()
{
    // An image and a web page in one material: the image can be painted straight away, while the
    // web page reports its end later.
    writeFile("data/objects/mixed/normal.xml",
              "<object><media file=\"a.png\"/><media file=\"page.htm\" col=\"1\"/></object>");
    writeFile("data/objects/mixed/page.htm", pageText);
    QVERIFY(picture(QSize(100, 100)).save("data/objects/mixed/a.png"));

    ViewerObject container(0, nullptr);
    QList<int> resolutions;
    const QString output = root.filePath("material.pdf");
    // Sends the printer to a file as soon as the container announces it, and notes its resolution.
    // The list then also shows how often a printer was announced.
    connect(&container, &ViewerObject::printObject, this, [&resolutions, output](QPrinter *printer) {
        resolutions << printer->resolution();
        pdfPrinter(*printer, output);
    });
    container.loadObject("mixed");
    auto *view = container.viewport()->findChild<QWebEngineView *>();
    QVERIFY(view);
    container.resize(400, 300);
    container.show();
    // The event loop has to run until the page is loaded, or there would be nothing to print yet.
    QVERIFY(waitForLoad(view, 30000));
    QCOMPARE(view->url(), QUrl::fromLocalFile(root.filePath("data/objects/mixed/page.htm")));
    QSignalSpy finished(view, &QWebEngineView::printFinished);
    QSignalSpy idle(&container, &ViewerObject::idle);

    acceptPrintDialogSoon(this);
    container.printer();
    // One entry means that both parts went onto the same printer, at screen resolution.
    QCOMPARE(resolutions, QList<int>{ QPrinter(QPrinter::ScreenResolution).resolution() });
    QCOMPARE(finished.size(), 0);
    QVERIFY(container.isBusy());

    // A second request while the page still prints is not taken up.
    int dialogs = 0;
    // If no dialog opens, this timer is still pending after printer() returns. It fires during the
    // wait below, finds no dialog and leaves the count at 0.
    QTimer::singleShot(0, this, [&dialogs] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            ++dialogs;
            dialog->reject();
        }
    });
    container.printer();
    QCOMPARE(dialogs, 0);

    QVERIFY(finished.wait(30000));
    QCOMPARE(finished[0][0].toBool(), true);
    // The container reports idle once for the whole material, and by then it is no longer busy.
    QCOMPARE(idle.size(), 1);
    QVERIFY(!container.isBusy());
    QVERIFY(QFileInfo(output).size() > 0);
}

// Nothing gives up on a page that takes long to print: its printer lives until it is done.
void TestViewerPrint::printOutlivesAStalledPage()
{
    ViewerObject container(0, nullptr);
    const QString output = root.filePath("stalled.pdf");
    connect(&container, &ViewerObject::printObject, this,
            [output](QPrinter *printer) { pdfPrinter(*printer, output); });
    container.loadObject("page");
    auto *view = container.viewport()->findChild<QWebEngineView *>();
    QVERIFY(view);
    container.resize(400, 300);
    container.show();
    QVERIFY(waitForLoad(view, 30000));
    QSignalSpy finished(view, &QWebEngineView::printFinished);

    // Stopped after loading and before printing, so the print can start but not end. Being
    // declared after the container, it is destroyed first, and the process runs again before the
    // container goes.
    StoppedRenderer stopped(view);
    QVERIFY(stopped.isStopped());
    acceptPrintDialogSoon(this);
    container.printer();
    // Long enough to catch a short time limit on printing: the print must still be open and the
    // container still busy afterwards.
    keepRunning(3000);
    QCOMPARE(finished.size(), 0);
    QVERIFY(container.isBusy());

    stopped.resume();
    QVERIFY(finished.wait(30000));
    QCOMPARE(finished[0][0].toBool(), true);
    QVERIFY(!container.isBusy());
    QPdfDocument document;
    // A complete document, and not just a file of some size: a PDF cut off when its printer went
    // away would not load with its page.
    QCOMPARE(document.load(output), QPdfDocument::Error::None);
    QCOMPARE(document.pageCount(), 1);
}

// The three ways a frame can leave its sheet; each must wait for the print in the same manner.
void TestViewerPrint::frameClosedWhilePrinting_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("close button") << QStringLiteral("close");
    QTest::newRow("Escape") << QStringLiteral("escape");
    QTest::newRow("replaced by another material") << QStringLiteral("replace");
}

// A frame closed or replaced while its page prints leaves its sheet at once and
// is deleted once the print is done.
void TestViewerPrint::frameClosedWhilePrinting()
{
    QFETCH(QString, how);

    MainWindowProbe window;
    window.initSheets();
    window.selectTab(1);
    window.resize(900, 700);
    window.show();
    QStackedWidget &sheet = window.sheet(1);
    window.createWidgetInSheet(QStringLiteral("page"));
    // The guarded pointer becomes null when the frame is deleted, so the later checks of it show
    // whether the frame is still alive.
    QPointer<WindowHard> frame = qobject_cast<WindowHard *>(sheet.currentWidget());
    QVERIFY(frame);
    auto *container = frame->findChild<ViewerObject *>();
    auto *view = frame->findChild<QWebEngineView *>();
    QVERIFY(container && view);
    QVERIFY(waitForLoad(view, 30000));
    const QString output = root.filePath(QStringLiteral("frame-%1.pdf").arg(how));
    connect(container, &ViewerObject::printObject, this,
            [output](QPrinter *printer) { pdfPrinter(*printer, output); });
    QSignalSpy finished(view, &QWebEngineView::printFinished);
    // Both spies keep what they recorded after the view and the frame are gone, so they can be
    // read at the end.
    QSignalSpy destroyed(frame.data(), &QObject::destroyed);

    StoppedRenderer stopped(view);
    QVERIFY(stopped.isStopped());
    acceptPrintDialogSoon(this);
    // The click returns once the dialog has been accepted. The print is then under way but cannot
    // finish, as the render process is stopped.
    frame->findChild<QPushButton *>(QStringLiteral("button_printer"))->click();
    if (how == QLatin1String("close"))
        frame->findChild<QPushButton *>(QStringLiteral("button_window_close"))->click();
    else if (how == QLatin1String("escape"))
        QTest::keyClick(frame.data(), Qt::Key_Escape);
    else
        window.changeWidgetInSheet(QStringLiteral("other"));
    // Delivers the events that the closing has queued, so the checks below do not look at a
    // half-finished state.
    QCoreApplication::sendPostedEvents();

    // Out of the sheet and hidden, yet not deleted: the web page that is printing still belongs to
    // this frame.
    QVERIFY(frame);
    QVERIFY(!frame->isVisible());
    QVERIFY(sheet.indexOf(frame) < 0);
    // One widget remains in the sheet after a frame is closed; a replacement adds its own frame to
    // that.
    QCOMPARE(sheet.count(), how == QLatin1String("replace") ? 2 : 1);
    if (how == QLatin1String("replace"))
        QCOMPARE(sheet.currentWidget()->findChild<ViewerObject *>()->materialId, QStringLiteral("other"));
    // Gives a deletion that does not wait for the print the time to happen.
    keepRunning(500);
    QVERIFY(frame);

    stopped.resume();
    // The frame must go by itself once the print ends. The finished print recorded by then shows
    // that the deletion did not cut it short.
    QVERIFY(destroyed.wait(30000));
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished[0][0].toBool(), true);
    QVERIFY(QFileInfo(output).size() > 0);
}

READER_TEST_MAIN(TestViewerPrint)

#include "TestViewerPrint.moc"
