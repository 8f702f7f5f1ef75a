/*
 * Drives the main window through MainWindowProbe, first as the bare title row and then, after
 * initSheets, with its four tabs and their stacks of pages and frames. Materials are opened with
 * createWidgetInSheet, changeWidgetInSheet or showContent on the current tab, and closed through
 * remove requests that take effect when posted events are delivered. Tests therefore call
 * sendPostedEvents between closing a frame and checking its sheet. The theme, the contents file
 * and the group tables are shared by the run, while init gives each test a new pupil folder and
 * insists that the previous main window is gone.
 */
#include "mainwindowprobe.h"
#include "messageboxcatcher.h"
#include "shellfixture.h"

#include "models/atomicwrite.h"
#include "models/contentmodel.h"
#include "models/contentmodelproxy.h"
#include "models/favoritesmodel.h"
#include "models/markbookmodel.h"
#include "sheets/sheetcatalogue.h"
#include "sheets/sheetfavorites.h"
#include "sheets/sheetmarkbook.h"
#include "sheets/sheettextbook.h"
#include "sheets/shellslider.h"
#include "shell/contentp.h"
#include "shell/globals.h"
#include "shell/startup.h"
#include "shell/windowhard.h"
#include "shell/windowmain.h"
#include "viewers/viewercontent.h"

#include <QDomDocument>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

namespace {

// The expected values below depend on these entries. Just test_one has type "con", and it is the
// single row expected in a new markbook; gme_one belongs to the group expected to have no caption
// icon. Each path is empty, and no material folder is written here, so the printer button starts
// out disabled.
const char contentXml[] = R"(<content>
  <chapter id="1" caption="Звуки и буквы" startpage="1">
    <chapter id="1.1" caption="Гласные звуки" startpage="1">
      <object id="ani_one" caption="Мультфильм о буквах" type="ani" path=""/>
      <object id="test_one" caption="Проверочная работа" type="con" path=""/>
    </chapter>
  </chapter>
  <chapter id="2" caption="Слово" startpage="3">
    <object id="pra_one" caption="Упражнение со словами" type="pra" path=""/>
    <object id="gme_one" caption="Ребус" type="gme" path=""/>
  </chapter>
</content>
)";

// Gives null when the top of the sheet is a page or a contents window, so callers verify the
// result before relying on it.
WindowHard *topFrame(QStackedWidget &sheet)
{
    return qobject_cast<WindowHard *>(sheet.currentWidget());
}

QString captionOf(QWidget *frame)
{
    auto *label = frame->findChild<QLabel *>(QStringLiteral("caption_window"));
    return label ? label->text() : QString();
}

// A file that cannot be opened gives the same empty array as an empty file; the markbook tests
// then fail at the parse or at the byte comparison.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestWindowMain : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void construction();
    void titleRow();
    void closeButtonQuits();
    void contentArea_data();
    void contentArea();
    void contentAreaInTheWindow();
    void sheetsBuilt();
    void styledTabsGetTheirRoom();
    void markbookSkeletonWhenMissing();
    void existingMarkbookKept();
    void unreadableMarkbookReplacedAtSignIn();
    void openMaterial_data();
    void openMaterial();
    void printableMaterialOpensActive();
    void unknownIdOpensNothing();
    void nothingOpensBeforeTheSheets();
    void closingTopFramesShowsTheOnesBelow();
    void staleRemoveRequestsChangeNothing();
    void lateRemoveRequestSparesTheNextFrame();
    void changeWidgetInSheet_data();
    void changeWidgetInSheet();
    void tabsKeepTheirFrames();
    void showContentPushesAnotherWindow();
    void contentsJumpTurnsThePage();
    void destructionOrder();
    void unsavedFilesShownAtExit();

private:
    void newPupil();

    std::unique_ptr<ShellFixture> fixture;
    int pupils = 0;
};

void TestWindowMain::initTestCase()
{
    fixture = std::make_unique<ShellFixture>();
    fixture->writeTheme();
    fixture->writeFile(QStringLiteral("data/content.xml"), contentXml);
    fillGroupTables();
}

void TestWindowMain::cleanupTestCase()
{
    fixture.reset();
}

// Qt Test runs this before each data row as well as each plain test, so the rows of openMaterial
// do not share a markbook or favourites file.
void TestWindowMain::init()
{
    QVERIFY(!mainWindow);
    newPupil();
}

// Numbers start at 1, so the first folder is pupils/pupil1. The global pupilDir must be switched
// before initSheets, since that is when markbook.xml is looked for and, if missing, created there.
void TestWindowMain::newPupil()
{
    const QString name = QStringLiteral("pupils/pupil%1").arg(++pupils);
    QVERIFY(QDir(fixture->path()).mkpath(name));
    pupilDir = QDir(fixture->filePath(name));
}

void TestWindowMain::construction()
{
    MainWindowProbe window;
    QCOMPARE(mainWindow, &window);
    QCOMPARE(window.objectName(), QStringLiteral("window_main"));
    QCOMPARE(window.minimumSize(), QSize(800, 600));
    QCOMPARE(window.windowTitle(),
             QString::fromUtf8("Ведолика. 2\u00A0класс (А.Н.\u00A0Ольмина, Е.С.\u00A0Тарвецкий)"));
    // Counts the no-break spaces on their own, because in a failed title comparison they look just
    // like ordinary spaces.
    QCOMPARE(window.windowTitle().count(QChar(0x00A0)), 3);

    // Before the sign-in: the title row and an empty content area.
    QVERIFY(!window.tabs());
    QVERIFY(!window.findChild<QTabBar *>());
    QCOMPARE(window.stack()->count(), 0);
    QCOMPARE(qobject_cast<ContentP *>(window.stack()->parentWidget())->parentWidget(), &window);

    {
        // A second window must neither take over the global pointer while it lives nor clear it
        // when it is destroyed, hence one check inside the block and one after it.
        MainWindowProbe second;
        QCOMPARE(mainWindow, &window);
    }
    QCOMPARE(mainWindow, &window);
}

void TestWindowMain::titleRow()
{
    MainWindowProbe window;
    const struct {
        const char *name;
        int side;
        const char *toolTip;
        int column;
    } buttons[] = {
        { "button_window_minimize", 23, "Свернуть", 5 },
        { "button_window_maximize", 23, "", 7 },
        { "button_window_close", 23, "Закрыть", 9 },
        { "button_help", 26, "Помощь", 3 },
    };

    auto *mainLayout = qobject_cast<QVBoxLayout *>(window.layout());
    QVERIFY(mainLayout);
    QCOMPARE(mainLayout->contentsMargins(), QMargins(10, 10, 10, 10));
    QCOMPARE(mainLayout->spacing(), 0);
    auto *titleGrid = qobject_cast<QGridLayout *>(mainLayout->itemAt(0)->layout());
    QVERIFY(titleGrid);
    QCOMPARE(mainLayout->stretch(0), 0);
    QCOMPARE(mainLayout->stretch(1), 1);
    QCOMPARE(titleGrid->columnStretch(0), 1);
    QCOMPARE(titleGrid->columnMinimumWidth(2), 40);
    QCOMPARE(titleGrid->columnMinimumWidth(4), 5);

    // Before the sign-in the window has just these four buttons. findChildren follows the order of
    // the child lists, so the table's row order is checked too, not only the names.
    const QList<QPushButton *> all = window.findChildren<QPushButton *>();
    QCOMPARE(all.size(), 4);
    for (int i = 0; i < 4; ++i)
        QCOMPARE(all.at(i)->objectName(), QLatin1String(buttons[i].name));

    for (const auto &b : buttons) {
        auto *button = window.findChild<QPushButton *>(QLatin1String(b.name));
        QVERIFY2(button, b.name);
        QCOMPARE(button->size(), QSize(b.side, b.side));
        QCOMPARE(button->toolTip(), QString::fromUtf8(b.toolTip));
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        QVERIFY(button->text().isEmpty());

        QLayoutItem *cell = titleGrid->itemAtPosition(0, b.column);
        QVERIFY(cell);
        int row, column, rowSpan, columnSpan;
        // The row and column come out of the same lookup, but only the spans matter here; the cell
        // was already found by its column.
        titleGrid->getItemPosition(titleGrid->indexOf(cell), &row, &column, &rowSpan, &columnSpan);
        QCOMPARE(rowSpan, 2);
        QCOMPARE(cell->alignment(), Qt::AlignTop);
        // A button may sit in its cell directly or inside a nested layout. In the nested case it
        // must be the second item, index 1.
        if (cell->widget()) {
            QCOMPARE(cell->widget(), button);
        } else {
            QVERIFY(cell->layout());
            QCOMPARE(cell->layout()->indexOf(button), 1);
        }
    }

    // The maximize button toggles the window between the screen's area and before.
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    window.setGeometry(QRect(QPoint(5, 5), QSize(820, 610)));
    auto *maximize = window.findChild<QPushButton *>(QStringLiteral("button_window_maximize"));
    maximize->click();
    // The window cannot shrink below 800 by 600, so on a smaller screen it could not match the
    // available area and the comparison is skipped. The return to the earlier geometry is checked
    // on any screen.
    if (available.width() >= 800 && available.height() >= 600)
        QCOMPARE(window.geometry(), available);
    maximize->click();
    QCOMPARE(window.geometry(), QRect(QPoint(5, 5), QSize(820, 610)));
}

void TestWindowMain::closeButtonQuits()
{
    MainWindowProbe window;
    auto *close = window.findChild<QPushButton *>(QStringLiteral("button_window_close"));
    // The click is posted before exec and runs once the loop has started. If it fails to end the
    // loop, the guard ends it after five seconds with code 1, so a result of 0 can come only from
    // the button.
    QTimer::singleShot(0, close, &QPushButton::click);
    QTimer guard;
    guard.setSingleShot(true);
    connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QCOMPARE(QCoreApplication::exec(), 0);
}

void TestWindowMain::contentArea_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("geometry");

    // The fixed 4 and 38 pixels come off first and the rest keeps 565 : 416. For 1000 by 700 the
    // inner height is 662, the inner width 662 * 565 / 416 = 899 after truncation, and the outer
    // width 903.
    QTest::newRow("wide: height decides") << QSize(1000, 700) << QRect(48, 0, 903, 700);
    // 97 pixels are left over in width here, as in the row above, yet the left edge is 49 and not
    // 48. Centring by integer midpoints, as QRect::moveCenter does, gives 500 - 451 here and 499 -
    // 451 there.
    QTest::newRow("wide, odd size") << QSize(1001, 701) << QRect(49, 0, 904, 701);
    // Now the width is the limit: 800 - 4 = 796, then 796 * 416 / 565 = 586 after truncation, plus
    // 38 gives 624. The 376 spare pixels are split into 188 above and below.
    QTest::newRow("tall: width decides") << QSize(800, 1000) << QRect(0, 188, 800, 624);
    // 565 + 4 by 416 + 38, so both sides fit at once and no margin is left.
    QTest::newRow("exact ratio") << QSize(569, 454) << QRect(0, 0, 569, 454);
    QTest::newRow("tall, odd size") << QSize(601, 801) << QRect(0, 162, 601, 477);
}

void TestWindowMain::contentArea()
{
    QFETCH(QSize, size);
    QFETCH(QRect, geometry);

    QWidget host;
    auto *content = new QWidget;
    auto *holder = new ContentP(content, &host);
    QCOMPARE(content->parentWidget(), holder);
    // The host is larger than each tested size and has no layout, so the holder keeps exactly the
    // geometry set below.
    host.resize(1200, 1200);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    holder->setGeometry(QRect(QPoint(0, 0), size));
    QCOMPARE(content->geometry(), geometry);
}

void TestWindowMain::contentAreaInTheWindow()
{
    MainWindowProbe window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *holder = window.stack()->parentWidget();
    const QRect area = window.stack()->geometry();
    const int w = area.width() - 4;
    const int h = area.height() - 38;
    // 565 : 416 up to the truncation of one side, filling the holder one way.
    QVERIFY(qAbs(w * 416 - h * 565) < 565);
    QVERIFY(w == holder->width() - 4 || h == holder->height() - 38);
    // QRect::right() is the last pixel inside, so the free space on the right is width - 1 -
    // right. An odd remainder cannot be halved, which is why the two margins may differ by one.
    QVERIFY(qAbs(area.left() - (holder->width() - 1 - area.right())) <= 1);
    QVERIFY(qAbs(area.top() - (holder->height() - 1 - area.bottom())) <= 1);
}

void TestWindowMain::sheetsBuilt()
{
    MainWindowProbe window;
    window.initSheets();

    QTabBar *tabs = window.findChild<QTabBar *>(QStringLiteral("tabbar_main"));
    QVERIFY(tabs);
    QCOMPARE(tabs, window.tabs());
    QVERIFY(!tabs->drawBase());
    const QStringList labels = { "Учебник", "Каталог", "Избранное", "Журнал" };
    QCOMPARE(tabs->count(), 4);
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(tabs->tabText(i), labels.at(i));
        QCOMPARE(tabs->tabToolTip(i), labels.at(i));
    }
    QCOMPARE(tabs->currentIndex(), 0);

    QStackedWidget *stack = window.stack();
    QCOMPARE(stack->count(), 4);
    QCOMPARE(stack->contentsMargins(), QMargins(15, 7, 15, 15));
    for (int i = 0; i < 4; ++i)
        QCOMPARE(stack->widget(i), &window.sheet(i));
    QCOMPARE(stack->currentIndex(), 0);
    QVERIFY(qobject_cast<SheetTextbook *>(window.sheet(0).widget(0)));
    QVERIFY(qobject_cast<SheetCatalogue *>(window.sheet(1).widget(0)));
    QVERIFY(qobject_cast<SheetFavorites *>(window.sheet(2).widget(0)));
    QVERIFY(qobject_cast<SheetMarkbook *>(window.sheet(3).widget(0)));
    QVERIFY(contentModel && contentProxy && favoritesModel && markbookModel);
    QCOMPARE(contentProxy->sourceModel(), contentModel);

    // The contents window opens on the textbook's sheet.
    QCOMPARE(window.sheet(0).count(), 2);
    auto *contents = qobject_cast<ViewerContent *>(window.sheet(0).currentWidget());
    QVERIFY(contents);
    QVERIFY(!contents->isWindow());
    for (int i = 1; i < 4; ++i)
        QCOMPARE(window.sheet(i).count(), 1);

    // Selecting a tab has to switch the stack as well; the rest of the tests use selectTab on that
    // basis.
    tabs->setCurrentIndex(2);
    QCOMPARE(stack->currentIndex(), 2);
}

void TestWindowMain::styledTabsGetTheirRoom()
{
    // Wide padding and a bold font make the tabs need far more room than plain ones, so a width
    // worked out before the style applied would show up as too small.
    qApp->setStyleSheet(QStringLiteral("QTabBar#tabbar_main::tab { padding: 9px 40px; font: bold 12pt; }"));
    {
        MainWindowProbe window;
        window.setGeometry(QRect(QPoint(0, 0), QSize(1200, 700)));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The sheets are built after the window is already on screen, so the tab bar has to find
        // its room in a running layout. The event rounds that follow let the posted layout work
        // finish.
        window.initSheets();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QTabBar *tabs = window.tabs();
        QVERIFY(tabs->isVisible());
        QVERIFY2(tabs->width() >= tabs->sizeHint().width(),
                 qPrintable(QStringLiteral("%1 < %2").arg(tabs->width()).arg(tabs->sizeHint().width())));
        // The last tab must end at the final pixel of the size hint, so the four tabs fill it
        // without being squeezed.
        QCOMPARE(tabs->tabRect(3).right(), tabs->sizeHint().width() - 1);
    }
    qApp->setStyleSheet(QString());
}

void TestWindowMain::markbookSkeletonWhenMissing()
{
    const QString path = pupilDir.filePath(QStringLiteral("markbook.xml"));
    QVERIFY(!QFile::exists(path));
    MainWindowProbe window;
    window.initSheets();

    QDomDocument document;
    QVERIFY(document.setContent(readAll(path)));
    QCOMPARE(document.documentElement().tagName(), QStringLiteral("markbook"));
    const QDomNodeList tests = document.elementsByTagName(QStringLiteral("object"));
    QCOMPARE(tests.size(), 1);
    QCOMPARE(tests.at(0).toElement().attribute(QStringLiteral("id")), QStringLiteral("test_one"));
    // A test without a result is stored as -1.0, which no real mark can be confused with as long
    // as marks are not negative.
    QCOMPARE(tests.at(0).toElement().attribute(QStringLiteral("mark")), QStringLiteral("-1.0"));
}

void TestWindowMain::existingMarkbookKept()
{
    // The comment, the line break and the attribute order would hardly survive parsing and writing
    // back, so comparing bytes shows that the file was not rewritten at all.
    const QByteArray bytes("<markbook><!-- kept -->\n<chapter caption=\"A\"><object caption=\"B\" mark=\"4.0\" "
                           "id=\"test_one\">seen</object></chapter></markbook>");
    const QString path = pupilDir.filePath(QStringLiteral("markbook.xml"));
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    MainWindowProbe window;
    window.initSheets();
    QCOMPARE(readAll(path), bytes);
}

void TestWindowMain::unreadableMarkbookReplacedAtSignIn()
{
    const QByteArray broken("<markbook><chapter caption=\"A\"><object");
    const QString path = pupilDir.filePath(QStringLiteral("markbook.xml"));
    QVERIFY(writeBytes(path, broken));
    MainWindowProbe window;
    window.initSheets();

    // The markbook page reads a skeleton, so the pupil's results have their rows.
    QDomDocument document;
    QVERIFY(document.setContent(readAll(path)));
    const QDomNodeList tests = document.elementsByTagName(QStringLiteral("object"));
    QCOMPARE(tests.size(), 1);
    QCOMPARE(tests.at(0).toElement().attribute(QStringLiteral("id")), QStringLiteral("test_one"));
    // The damaged file is moved aside under a name starting with markbook.xml.broken- and must
    // keep its exact bytes, so the pupil's earlier results are not lost when the skeleton takes
    // its place.
    const QStringList aside = pupilDir.entryList({QStringLiteral("markbook.xml.broken-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readAll(pupilDir.filePath(aside.first())), broken);
}

void TestWindowMain::openMaterial_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("favorites");
    QTest::addColumn<bool>("icon");

    QTest::newRow("textbook tab") << 0 << "ani_one" << "Мультфильм о буквах" << true << true;
    QTest::newRow("catalogue tab") << 1 << "pra_one" << "Упражнение со словами" << true << true;
    // The favourites and markbook tabs open frames without the favourites button, although the
    // same material opened from the first two tabs has one.
    QTest::newRow("favourites tab") << 2 << "test_one" << "Проверочная работа" << false << true;
    QTest::newRow("markbook tab") << 3 << "ani_one" << "Мультфильм о буквах" << false << true;
    QTest::newRow("group without icon") << 1 << "gme_one" << "Ребус" << true << false;
}

void TestWindowMain::openMaterial()
{
    QFETCH(int, tab);
    QFETCH(QString, id);
    QFETCH(QString, caption);
    QFETCH(bool, favorites);
    QFETCH(bool, icon);

    MainWindowProbe window;
    window.initSheets();
    window.selectTab(tab);
    int counts[4];
    for (int i = 0; i < 4; ++i)
        counts[i] = window.sheet(i).count();

    window.createWidgetInSheet(id);

    // One more widget on the chosen sheet and no change on the others; comparing with the earlier
    // counts allows for the contents window already lying on the first sheet.
    for (int i = 0; i < 4; ++i)
        QCOMPARE(window.sheet(i).count(), counts[i] + (i == tab ? 1 : 0));
    WindowHard *frame = topFrame(window.sheet(tab));
    QVERIFY(frame);
    QVERIFY(!frame->isWindow());
    QCOMPARE(captionOf(frame), caption);

    auto *printer = frame->findChild<QPushButton *>(QStringLiteral("button_printer"));
    auto *favoritesButton = frame->findChild<QPushButton *>(QStringLiteral("button_favorites"));
    // Visible and enabled are separate here: the printer button takes its place in the row for
    // each material and is disabled when there is nothing to print.
    QVERIFY(printer->isVisibleTo(frame));
    QCOMPARE(favoritesButton->isVisibleTo(frame), favorites);
    // No material folder in the fixture: nothing printable.
    QVERIFY(!printer->isEnabled());

    auto *grid = qobject_cast<QGridLayout *>(frame->layout());
    auto *iconLabel = qobject_cast<QLabel *>(grid->itemAtPosition(0, 1)->widget());
    QCOMPARE(!iconLabel->pixmap().isNull(), icon);
    QVERIFY(grid->itemAtPosition(1, 0)->widget());
}

// A printable material gets an enabled printer button, and the main window is
// made active, wherever the request came from.
void TestWindowMain::printableMaterialOpensActive()
{
    fixture->writeFile(QStringLiteral("data/objects/pra_one/normal.xml"),
                       "<object><media file=\"a.png\" printable=\"true\"/></object>");
    // The guard runs even when a failed check leaves the function early. If the folder stayed,
    // pra_one would be printable for the tests that follow.
    const auto removeMaterial = qScopeGuard([this] {
        QDir(fixture->filePath(QStringLiteral("data/objects/pra_one"))).removeRecursively();
    });
    MainWindowProbe window;
    window.initSheets();
    window.show();
    QWidget other;
    other.show();
    other.activateWindow();
    // Activation has to move to the other window first; otherwise the main window might be active
    // already and the check at the end would prove nothing.
    QVERIFY(QTest::qWaitForWindowActive(&other));

    window.selectTab(1);
    window.createWidgetInSheet(QStringLiteral("pra_one"));
    WindowHard *frame = topFrame(window.sheet(1));
    QVERIFY(frame);
    QVERIFY(frame->findChild<QPushButton *>(QStringLiteral("button_printer"))->isEnabled());
    QVERIFY(frame->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QCOMPARE(QApplication::activeWindow(), &window);
}

void TestWindowMain::unknownIdOpensNothing()
{
    MainWindowProbe window;
    window.initSheets();
    window.selectTab(1);
    window.createWidgetInSheet(QStringLiteral("no_such_material"));
    // A null id is tried as well as an unknown one; neither may leave an empty frame on a sheet.
    window.createWidgetInSheet(QString());
    QCOMPARE(window.sheet(0).count(), 2);
    for (int i = 1; i < 4; ++i)
        QCOMPARE(window.sheet(i).count(), 1);
}

// Before the sheets are built no tab is current: requests open nothing.
void TestWindowMain::nothingOpensBeforeTheSheets()
{
    MainWindowProbe window;
    window.createWidgetInSheet(QStringLiteral("ani_one"));
    window.changeWidgetInSheet(QStringLiteral("pra_one"));
    window.showContent();
    for (int i = 0; i < 4; ++i)
        QCOMPARE(window.sheet(i).count(), 0);
    QVERIFY(window.findChildren<WindowHard *>().isEmpty());
}

void TestWindowMain::closingTopFramesShowsTheOnesBelow()
{
    MainWindowProbe window;
    window.initSheets();
    window.selectTab(1);
    QStackedWidget &sheet = window.sheet(1);
    QPointer<QWidget> page = sheet.widget(0);

    window.createWidgetInSheet(QStringLiteral("ani_one"));
    QPointer<WindowHard> first = topFrame(sheet);
    window.createWidgetInSheet(QStringLiteral("pra_one"));
    QPointer<WindowHard> second = topFrame(sheet);
    // Page, first frame and second frame make 3. The second open stacks on the first instead of
    // replacing it, which is what changeWidgetInSheet does.
    QVERIFY(first && second && first != second);
    QCOMPARE(sheet.count(), 3);

    second->close();
    QCOMPARE(sheet.count(), 3); // removal waits for the event loop
    QCoreApplication::sendPostedEvents();
    // The QPointer becoming null shows that the frame was destroyed and not merely taken off the
    // sheet.
    QVERIFY(!second);
    QCOMPARE(sheet.count(), 2);
    QCOMPARE(sheet.currentWidget(), first.data());

    QTest::keyClick(first.data(), Qt::Key_Escape);
    QCoreApplication::sendPostedEvents();
    QVERIFY(!first);
    QCOMPARE(sheet.count(), 1);
    QCOMPARE(sheet.currentWidget(), page.data());
    QVERIFY(page);
}

void TestWindowMain::staleRemoveRequestsChangeNothing()
{
    MainWindowProbe window;
    window.initSheets();
    window.selectTab(2);
    QStackedWidget &sheet = window.sheet(2);
    window.createWidgetInSheet(QStringLiteral("ani_one"));
    QPointer<WindowHard> first = topFrame(sheet);
    window.createWidgetInSheet(QStringLiteral("pra_one"));
    QPointer<WindowHard> second = topFrame(sheet);

    // Not the top of its sheet: left alone.
    first->close();
    QCoreApplication::sendPostedEvents();
    QVERIFY(first);
    QCOMPARE(sheet.count(), 3);
    QCOMPARE(sheet.currentWidget(), second.data());

    // Asked twice: removed once, the frame below stays.
    second->close();
    // Both requests are queued before either is handled. Once the first has removed the frame, the
    // second must not be taken as meant for the frame now on top.
    second->close();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!second);
    QVERIFY(first);
    QCOMPARE(sheet.count(), 2);
    QCOMPARE(sheet.currentWidget(), first.data());

    // A request naming a widget that is on no sheet changes nothing either.
    QWidget stranger;
    window.remove(&stranger);
    QCOMPARE(sheet.count(), 2);
    QCOMPARE(window.sheet(0).count(), 2);
}

// A frame asks to close and is replaced before the request arrives; the new
// frame often takes the old one's address, and must not be taken for it.
void TestWindowMain::lateRemoveRequestSparesTheNextFrame()
{
    MainWindowProbe window;
    window.initSheets();
    window.selectTab(1);
    QStackedWidget &sheet = window.sheet(1);
    int reused = 0;
    for (int round = 0; round < 20; ++round) {
        window.createWidgetInSheet(QStringLiteral("ani_one"));
        WindowHard *closing = topFrame(sheet);
        // Kept as a plain address because changeWidgetInSheet deletes the frame; afterwards the
        // value is only compared, never followed.
        const void *address = closing;
        closing->close();
        window.changeWidgetInSheet(QStringLiteral("pra_one"));
        QPointer<WindowHard> next = topFrame(sheet);
        if (next.data() == address)
            ++reused;

        QCoreApplication::sendPostedEvents();
        QVERIFY2(next, qPrintable(QStringLiteral("round %1").arg(round)));
        QCOMPARE(sheet.currentWidget(), next.data());
        QCOMPARE(sheet.count(), 2);
        next->close();
        QCoreApplication::sendPostedEvents();
        QVERIFY(!next);
    }
    // Whether an address is used again is up to the allocator, so the number is reported and not
    // checked. Repeating 20 times makes a reuse likelier; a run without one still passes.
    qDebug() << "address taken again in" << reused << "of 20 rounds";
}

void TestWindowMain::changeWidgetInSheet_data()
{
    QTest::addColumn<bool>("frameBefore");
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("caption");

    // A count of 2 is the page plus the new frame, and 1 is the page alone. The first row starts
    // with no frame, where the page itself must not be deleted as if it were one.
    QTest::newRow("page only: nothing deleted") << false << "pra_one" << 2 << "Упражнение со словами";
    QTest::newRow("frame replaced") << true << "pra_one" << 2 << "Упражнение со словами";
    QTest::newRow("frame removed, unknown id opens nothing") << true << "no_such_material" << 1 << "";
}

void TestWindowMain::changeWidgetInSheet()
{
    QFETCH(bool, frameBefore);
    QFETCH(QString, id);
    QFETCH(int, count);
    QFETCH(QString, caption);

    MainWindowProbe window;
    window.initSheets();
    window.selectTab(3);
    QStackedWidget &sheet = window.sheet(3);
    QPointer<QWidget> page = sheet.widget(0);
    QPointer<WindowHard> before;
    if (frameBefore) {
        window.createWidgetInSheet(QStringLiteral("ani_one"));
        before = topFrame(sheet);
        QVERIFY(before);
    }

    window.changeWidgetInSheet(id);
    QVERIFY(page);
    // Checked without delivering posted events, so the old frame has to be gone by the time the
    // call returns. In the row without an earlier frame the pointer was null from the start.
    QVERIFY(!before);
    QCOMPARE(sheet.count(), count);
    if (count > 1)
        QCOMPARE(captionOf(sheet.currentWidget()), caption);
    else
        QCOMPARE(sheet.currentWidget(), page.data());
    QCOMPARE(window.sheet(0).count(), 2);
}

void TestWindowMain::tabsKeepTheirFrames()
{
    MainWindowProbe window;
    window.initSheets();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    window.selectTab(1);
    window.createWidgetInSheet(QStringLiteral("ani_one"));
    WindowHard *onCatalogue = topFrame(window.sheet(1));
    QCoreApplication::processEvents();
    QVERIFY(onCatalogue->isVisible());
    // The frame fills its sheet completely; the margins belong to the outer stack and not to the
    // single sheets.
    QCOMPARE(onCatalogue->geometry(), window.sheet(1).rect());

    window.selectTab(0);
    QCoreApplication::processEvents();
    // Changing tabs hides the frame but keeps it on its sheet, so coming back shows the same
    // object and not a new one.
    QVERIFY(!onCatalogue->isVisible());
    QVERIFY(window.sheet(0).currentWidget()->isVisible());
    QCOMPARE(window.sheet(1).count(), 2);

    window.selectTab(1);
    QCoreApplication::processEvents();
    QCOMPARE(topFrame(window.sheet(1)), onCatalogue);
    QVERIFY(onCatalogue->isVisible());
}

void TestWindowMain::showContentPushesAnotherWindow()
{
    MainWindowProbe window;
    window.initSheets();
    auto *first = qobject_cast<ViewerContent *>(window.sheet(0).currentWidget());
    window.showContent();
    QCOMPARE(window.sheet(0).count(), 3);
    auto *second = qobject_cast<ViewerContent *>(window.sheet(0).currentWidget());
    QVERIFY(first && second && first != second);
    QVERIFY(!second->isWindow());

    window.selectTab(3);
    window.showContent();
    QCOMPARE(window.sheet(3).count(), 2);
    QVERIFY(qobject_cast<ViewerContent *>(window.sheet(3).currentWidget()));

    // The markbook tab is current while a window on the textbook sheet closes, so the request has
    // to be matched to the sheet that holds the widget, not to the selected one.
    second->close();
    QCoreApplication::sendPostedEvents();
    QCOMPARE(window.sheet(0).count(), 2);
    QCOMPARE(window.sheet(0).currentWidget(), first);
}

void TestWindowMain::contentsJumpTurnsThePage()
{
    MainWindowProbe window;
    window.initSheets();
    auto *textbook = qobject_cast<SheetTextbook *>(window.sheet(0).widget(0));
    QVERIFY(textbook && textbook->slider);
    // The page listing is taken where the process started; give the slider room.
    textbook->slider->setRange(0, 10);
    QCOMPARE(textbook->slider->value(), 0);

    window.selectTab(1);
    window.showContent();
    auto *contents = qobject_cast<ViewerContent *>(window.sheet(1).currentWidget());
    QVERIFY(contents);
    // Page numbers start at 1 and slider positions at 0, so page 5 becomes position 4. The
    // contents window lies on the catalogue tab, yet it turns the textbook's page.
    emit contents->jumpPage(5);
    QCOMPARE(textbook->slider->value(), 4);
}

void TestWindowMain::destructionOrder()
{
    // Declared before the window because the lambdas below write to it while the window is being
    // destroyed.
    QStringList order;
    auto window = std::make_unique<MainWindowProbe>();
    window->initSheets();
    window->createWidgetInSheet(QStringLiteral("ani_one"));

    auto record = [&order](QObject *object, const QString &name) {
        QObject::connect(object, &QObject::destroyed, [&order, name] {
            order << name;
            // The global pointer must already be null when each of these objects goes, so code
            // running during the teardown cannot reach a half-destroyed window.
            QVERIFY(!mainWindow);
        });
    };
    const char *pages[] = { "textbook", "catalogue", "favourites", "markbook" };
    for (int i = 0; i < 4; ++i)
        record(window->sheet(i).widget(0), QLatin1String(pages[i]));
    record(window->sheet(0).widget(1), QStringLiteral("contents window"));
    record(window->sheet(0).widget(2), QStringLiteral("frame"));
    record(window->findChild<QPushButton *>(QStringLiteral("button_window_close")), QStringLiteral("close button"));
    record(window->tabs(), QStringLiteral("tab bar"));

    window.reset();
    // The four pages go first, last tab to first, and then what is stacked above the textbook
    // page. The close button and the tab bar follow in no fixed order, so they are only looked up
    // in the list.
    const QStringList expected = { "markbook", "favourites", "catalogue", "textbook", "contents window", "frame" };
    QCOMPARE(order.mid(0, 6), expected);
    QCOMPARE(order.size(), 8);
    QVERIFY(order.contains("close button") && order.contains("tab bar"));
    QVERIFY(!mainWindow);
}

// Files that cannot be written at exit are each shown once the main window is
// gone, not from inside its destruction.
void TestWindowMain::unsavedFilesShownAtExit()
{
    MessageBoxCatcher catcher;
    {
        MainWindowProbe window;
        window.initSheets();
        window.show();
        // The models live for the process, with the files of the pupil they were made for.
        for (const QString &path : { markbookModel->xmlPath, favoritesModel->xmlPath }) {
            QFile::remove(path);
            // A directory is put where each file should be written, which makes the save fail. The
            // paths come from the models, since a path built from the current pupilDir could name
            // another pupil's folder.
            QVERIFY(QDir().mkpath(path));
        }
        installSaveFailureMessage();
    }
    // Removes the handler after the window has gone, so that a write failure in later code is not
    // reported to it.
    setWriteFailureHandler({});
    // The failures happened while the window was being destroyed, but nothing may be shown until
    // showSaveFailures is called. It then gives one box for each file, markbook first, with the
    // bare file name and not the full path.
    QVERIFY(catcher.boxes.isEmpty());
    showSaveFailures();
    QCOMPARE(catcher.texts(), QStringList({"Не могу сохранить файл markbook.xml", "Не могу сохранить файл favorites.xml"}));
    QCOMPARE(catcher.boxes.first().title, QStringLiteral("Ошибка"));
}

READER_TEST_MAIN(TestWindowMain)
#include "TestWindowMain.moc"
