// The textbook tab inside the main window, on the generated sample content.
#include "invokexml.h"
#include "readerwindow.h"
#include "testsupport.h"

#include "models/contentmodel.h"
#include "platform/flashcontrol.h"
#include "sheets/sheettextbook.h"
#include "sheets/shellslider.h"
#include "sheets/textbookpages.h"
#include "shell/globals.h"
#include "shell/windowhard.h"
#include "shell/windowmain.h"
#include "viewers/viewercontent.h"
#include "viewers/viewerpage.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// Maps a slider value, counted from 0, to the full path of its page file: value 0 gives
// 001-002.swf and value 8 gives 017-018.swf.
QString pageFile(int value)
{
    return textbookPages.filePath(textbookPages[value]);
}

// The index of the contents chapter with the given id, searched depth first.
QModelIndex chapterIndex(const QAbstractItemModel *model, const QString &id, const QModelIndex &parent = {})
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        // Relies on the model storing its TreeItem pointer in each index, so this works only with
        // models that do so.
        const auto *item = static_cast<const TreeItem *>(index.internalPointer());
        if (item->itemData.value(1).toString() == id)
            return index;
        // Looks through the whole subtree before the next sibling. An invalid index means that the
        // id is not below this row.
        const QModelIndex below = chapterIndex(model, id, index);
        if (below.isValid())
            return below;
    }
    return {};
}

} // namespace

// One main window serves all the tests, so pages opened by one are still there for the next. Tests
// that count pages or need the textbook page on top begin with clearSheet, while cleanup turns
// back to the first page.
class TestSheetTextbook : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    // Must stay ahead of the other tests: QTest runs the slots in the order of their declaration,
    // and the later calls of clearSheet delete the contents window that this one examines.
    void contentsAtStart();
    void layout_data();
    void layout();
    void firstPage();
    void pageButtons();
    void hotspotRequests_data();
    void hotspotRequests();
    void coveredPageTakesNoRequest_data();
    void coveredPageTakesNoRequest();
    void contentsJump();
    void contentsButton();
    void contentsResize();

private:
    // The stack that holds the textbook page is the page's own parent, with the textbook at index
    // 0 and opened windows above it.
    QStackedWidget *sheet() const { return qobject_cast<QStackedWidget *>(textbook->parentWidget()); }
    FlashControl *control() const { return textbook->viewer->findChild<FlashControl *>(); }
    // Null when the page on top is not a contents window.
    ViewerContent *openContents() const { return qobject_cast<ViewerContent *>(sheet()->currentWidget()); }
    // Takes everything above the tab page off the textbook's sheet.
    void clearSheet();

    WindowMain *window = nullptr;
    // Belongs to the window as one of its descendants, so it is valid only as long as the window
    // is.
    SheetTextbook *textbook = nullptr;
};

void TestSheetTextbook::initTestCase()
{
    // Paths in these tests are relative to the current folder, so a wrong folder is reported here
    // and not as a string of odd failures.
    QVERIFY2(QFile::exists(QStringLiteral("data/content.xml")), "run in the sample content folder");
    // Each file covers two pages of the book, 001-002 up to 031-032, so the slider runs from 0 to
    // 15.
    QCOMPARE(int(textbookPages.count()), 16);
    window = openReaderWindow(QStringLiteral("Аня"), QSize(1280, 900));
    QVERIFY(pupilDir.exists());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    textbook = window->findChild<SheetTextbook *>();
    QVERIFY(textbook);
    QVERIFY(sheet());
    QCOMPARE(sheet()->widget(0), textbook);
}

void TestSheetTextbook::cleanup()
{
    // Runs after a failed test too, so that every test starts from the first page.
    textbook->slider->setValue(0);
}

void TestSheetTextbook::clearSheet()
{
    // Relies on the current page being one that was opened over the textbook, and stops when only
    // the tab page is left.
    while (sheet()->count() > 1) {
        QWidget *top = sheet()->currentWidget();
        // removeWidget takes the page out of the stack but does not delete it, so it is deleted
        // separately.
        sheet()->removeWidget(top);
        delete top;
    }
}

void TestSheetTextbook::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("toolTip");
    // The rectangle holds a grid position as column, row, column span and row span. The contents
    // button's (0, 1, 2, 1) means row 1, spanning columns 0 and 1.
    QTest::addColumn<QRect>("cell");
    QTest::addColumn<int>("alignment");

    QTest::newRow("previous page") << "button_prev" << QSize(80, 116) << "Предыдущая страница"
                                   << QRect(0, 0, 1, 1) << int(Qt::AlignLeft);
    QTest::newRow("next page") << "button_next" << QSize(80, 116) << "Следующая страница" << QRect(3, 0, 1, 1)
                               << int(Qt::AlignRight);
    QTest::newRow("contents") << "button_content" << QSize(78, 66) << "Оглавление" << QRect(0, 1, 2, 1)
                              << int(Qt::AlignHCenter | Qt::AlignBottom);
}

void TestSheetTextbook::layout()
{
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, toolTip);
    QFETCH(QRect, cell);
    QFETCH(int, alignment);
    auto *button = textbook->findChild<QPushButton *>(name);
    QVERIFY(button);
    QVERIFY(button->text().isEmpty());
    // Equal minimum and maximum sizes are what fix the button's size.
    QCOMPARE(button->minimumSize(), size);
    QCOMPARE(button->maximumSize(), size);
    QCOMPARE(button->toolTip(), toolTip);

    auto *grid = qobject_cast<QGridLayout *>(textbook->layout());
    QVERIFY(grid);
    QCOMPARE(grid->contentsMargins(), QMargins());
    int row, column, rows, columns;
    grid->getItemPosition(grid->indexOf(button), &row, &column, &rows, &columns);
    // getItemPosition reports the row first, while QRect takes x first, so the column goes in
    // front.
    QCOMPARE(QRect(column, row, columns, rows), cell);
    QCOMPARE(int(grid->itemAt(grid->indexOf(button))->alignment()), alignment);

    grid->getItemPosition(grid->indexOf(textbook->viewer), &row, &column, &rows, &columns);
    // The page spans both middle columns, between the two page buttons. The slider below it starts
    // one column later, as the contents button takes columns 0 and 1.
    QCOMPARE(QRect(column, row, columns, rows), QRect(1, 0, 2, 1));
    grid->getItemPosition(grid->indexOf(textbook->slider), &row, &column, &rows, &columns);
    QCOMPARE(QRect(column, row, columns, rows), QRect(2, 1, 2, 1));
    QCOMPARE(grid->columnStretch(1), 1);
    // Spare width goes to columns 1 and 2 at 1 to 10, so nearly all of it lands above the slider.
    QCOMPARE(grid->columnStretch(2), 10);
    QCOMPARE(grid->rowStretch(0), 1);
    QCOMPARE(grid->columnMinimumWidth(0), 50);
    QCOMPARE(grid->columnMinimumWidth(3), 50);
}

void TestSheetTextbook::firstPage()
{
    QCOMPARE(textbook->slider->value(), 0);
    QCOMPARE(control()->movie(), QDir::currentPath() + QStringLiteral("/data/textbook/001-002.swf"));
    QCOMPARE(control()->flashVars(), QStringLiteral("container=run%20by%20shell"));
}

void TestSheetTextbook::pageButtons()
{
    auto *prev = textbook->findChild<QPushButton *>(QStringLiteral("button_prev"));
    auto *next = textbook->findChild<QPushButton *>(QStringLiteral("button_next"));
    const QString first = control()->movie();

    // On the first page there is nothing to go back to, so neither the value nor the movie may
    // change.
    prev->click();
    QCOMPARE(textbook->slider->value(), 0);
    QCOMPARE(control()->movie(), first);

    next->click();
    QCOMPARE(textbook->slider->value(), 1);
    QCOMPARE(control()->movie(), pageFile(1));
    next->click();
    QCOMPARE(control()->movie(), pageFile(2));
    prev->click();
    QCOMPARE(control()->movie(), pageFile(1));

    // On the last page the next button loads nothing, not even the same page again.
    textbook->slider->setValue(15);
    QCOMPARE(control()->movie(), QDir::currentPath() + QStringLiteral("/data/textbook/031-032.swf"));
    // With the movie emptied, loading the same page again would put its path back. Without this
    // step a reload and no reload would look alike.
    control()->dynamicCall("SetMovie(QString)", QString());
    next->click();
    QCOMPARE(textbook->slider->value(), 15);
    QCOMPARE(control()->movie(), QString());
    QCOMPARE(control()->flashVars(), QStringLiteral("container=run%20by%20shell"));
}

void TestSheetTextbook::hotspotRequests_data()
{
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("caption");

    // Wraps the given argument elements in an openMaterial request; the rows that test the
    // envelope itself spell out their XML.
    const auto openMaterial = [](const QString &arguments) {
        return invoke(QStringLiteral("openMaterial"), arguments);
    };
    QTest::newRow("material of the contents")
            << openMaterial(QStringLiteral("<string>ex_vowels</string>")) << "Найди гласные буквы";
    // The number is skipped and test_words wins. Both mentions of ex_vowels, later in the same
    // list and in the second list, must be ignored.
    QTest::newRow("first string of the first arguments")
            << QStringLiteral("<invoke name=\"x\"><arguments><number>3</number><string>test_words</string>"
                              "<string>ex_vowels</string></arguments><arguments><string>ex_vowels</string>"
                              "</arguments></invoke>")
            << "Проверочная работа «Слово»";
    // From here on an empty caption means that the request must open nothing.
    QTest::newRow("id the contents do not hold") << openMaterial(QStringLiteral("<string>no_such</string>")) << QString();
    QTest::newRow("chapter id is no material") << openMaterial(QStringLiteral("<string>1.1</string>")) << QString();
    QTest::newRow("invoke without arguments") << QStringLiteral("<invoke name=\"openMaterial\"/>") << QString();
    QTest::newRow("arguments without string") << openMaterial(QStringLiteral("<number>1</number>")) << QString();
    // The arguments are valid and name a real material, so only the name of the root element can
    // be the reason for refusing it.
    QTest::newRow("another element")
            << QStringLiteral("<call><arguments><string>ex_vowels</string></arguments></call>") << QString();
    // The text breaks off after a known id, which must not be acted on although it could already
    // be read.
    QTest::newRow("not XML") << QStringLiteral("<invoke><arguments><string>ex_vowels") << QString();
}

void TestSheetTextbook::hotspotRequests()
{
    QFETCH(QString, request);
    QFETCH(QString, caption);
    // A page left above the textbook would make it ignore the request, and would spoil the counts
    // below.
    clearSheet();

    // The request as the page movie's control delivers it; logged in quotes first.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QLatin1Char('"') + request + QLatin1Char('"')));
    // The counts are checked with no event processing in between, so the frame must be opened
    // during the emit.
    emit control()->FlashCall(request);

    if (caption.isEmpty()) {
        QCOMPARE(sheet()->count(), 1);
        return;
    }
    QCOMPARE(sheet()->count(), 2);
    auto *frame = qobject_cast<WindowHard *>(sheet()->currentWidget());
    QVERIFY(frame);
    QCOMPARE(frame->findChild<QLabel *>(QStringLiteral("caption_window"))->text(), caption);
}

void TestSheetTextbook::coveredPageTakesNoRequest_data()
{
    QTest::addColumn<bool>("material");

    // A second quick click on a page card comes after the first one's frame.
    QTest::newRow("a material frame above the page") << true;
    QTest::newRow("the contents window above the page") << false;
}

void TestSheetTextbook::coveredPageTakesNoRequest()
{
    QFETCH(bool, material);
    clearSheet();
    // Both branches put exactly one page above the textbook, so the checks that follow hold for
    // either row.
    if (material)
        window->createWidgetInSheet(QStringLiteral("ex_vowels"));
    else
        window->showContent();
    QCOMPARE(sheet()->count(), 2);
    QWidget *top = sheet()->currentWidget();

    const QString request = invoke(QStringLiteral("openMaterial"), QStringLiteral("<string>ex_vowels</string>"));
    // QTest fails the test if an expected message never comes, so this also shows that a refused
    // request is still logged.
    QTest::ignoreMessage(QtDebugMsg, qPrintable(QLatin1Char('"') + request + QLatin1Char('"')));
    emit control()->FlashCall(request);
    QCOMPARE(sheet()->count(), 2);
    // An equal count could hide one page being swapped for another, so the page on top is compared
    // too.
    QCOMPARE(sheet()->currentWidget(), top);
}

void TestSheetTextbook::contentsAtStart()
{
    // Built by the main window before this test ran: on top of the textbook page.
    auto *contents = window->findChild<ViewerContent *>();
    QVERIFY(contents);
    QCOMPARE(contents->parentWidget(), sheet());
    QCOMPARE(contents->findChild<QLabel *>(QStringLiteral("caption_window"))->text(), QStringLiteral("ОГЛАВЛЕНИЕ"));
    auto *tree = contents->findChild<QTreeView *>();
    QCOMPARE(tree->model(), contentModel);
    QVERIFY(tree->isHeaderHidden());
    QVERIFY(tree->isColumnHidden(1));
    const QModelIndex vowels = chapterIndex(contentModel, QStringLiteral("1.1"));
    QVERIFY(vowels.isValid());
    QVERIFY(tree->isExpanded(vowels.parent()));
    // isVisibleTo asks whether the button would show if its window did, so the check does not
    // depend on what is on screen.
    QVERIFY(!contents->findChild<QPushButton *>(QStringLiteral("button_printer"))->isVisibleTo(contents));
    QVERIFY(!contents->findChild<QPushButton *>(QStringLiteral("button_favorites"))->isVisibleTo(contents));
}

void TestSheetTextbook::contentsJump()
{
    clearSheet();
    window->showContent();
    // A QPointer turns null when the window is deleted, which is how the end of this test sees it
    // go.
    QPointer<ViewerContent> contents = openContents();
    QVERIFY(contents);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *tree = contents->findChild<QTreeView *>();
    const QModelIndex actions = chapterIndex(contentModel, QStringLiteral("2.2"));
    QVERIFY(actions.isValid());
    // Brings the row into view, as a click at a position outside the viewport would not reach it.
    tree->scrollTo(actions);
    const QPoint point = tree->visualRect(actions).center();
    // QTest's first double click on a view goes unseen unless a click came before it.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, point);

    // Start page 9 is the ninth page file, turned to before the window goes.
    QCOMPARE(textbook->slider->value(), 8);
    // Value 8 stands for book pages 17 and 18, as 2 * 8 + 1 = 17.
    QCOMPARE(control()->movie(), QDir::currentPath() + QStringLiteral("/data/textbook/017-018.swf"));
    QVERIFY(contents);
    // The window is still on top just after the double click. It goes only once events are
    // processed, so it is not destroyed inside its own mouse handling.
    QCOMPARE(sheet()->currentWidget(), contents.data());
    QCoreApplication::processEvents();
    QVERIFY(!contents);
    QCOMPARE(sheet()->count(), 1);
}

void TestSheetTextbook::contentsButton()
{
    clearSheet();
    auto *button = textbook->findChild<QPushButton *>(QStringLiteral("button_content"));
    button->click();
    QCOMPARE(sheet()->count(), 2);
    QVERIFY(openContents());
    // click() works on a covered button too. The second press must open another window and not
    // bring back the first.
    button->click();
    QCOMPARE(sheet()->count(), 3);
    QVERIFY(openContents());
    QVERIFY(sheet()->widget(1) != sheet()->widget(2));
}

void TestSheetTextbook::contentsResize()
{
    clearSheet();
    window->showContent();
    ViewerContent *contents = openContents();
    auto *tree = contents->findChild<QTreeView *>();
    // Growing and shrinking are both covered, as the column has to follow the tree's width in
    // either direction.
    for (const QSize &size : {QSize(700, 500), QSize(1000, 600), QSize(600, 400)}) {
        contents->resize(size);
        QCOMPARE(tree->header()->sectionSize(0), tree->viewport()->width());
        QVERIFY(tree->isColumnHidden(1));
        QVERIFY(tree->isHeaderHidden());
    }
}

READER_TEST_MAIN(TestSheetTextbook)

#include "TestSheetTextbook.moc"
