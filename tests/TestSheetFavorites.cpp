// The favourites tab and the add-to-favourites dialog inside the main window,
// on the generated sample content.
#include "favoritesfixture.h"
#include "readerwindow.h"
#include "waituntil.h"

#include "models/contentmodel.h"
#include "models/materialmodel.h"
#include "sheets/favorites.h"
#include "sheets/mytabwidget2.h"
#include "sheets/sheetcatalogue.h"
#include "sheets/sheetfavorites.h"
#include "sheets/windowfavorites.h"
#include "shell/startup.h"
#include "shell/windowhard.h"
#include "viewers/viewerobject.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTreeView>

namespace {

// The same name is used for the path of the favourites file and for opening the window, so both
// must come from this constant: a different one would leave the window without the fixture.
const QString pupil = QStringLiteral("Аня");

// Pictures(My table) Empty Maze
const QByteArray favoritesFile =
    "<favorites>"
    "<folder caption=\"Картинки\"><object caption=\"Таблица гласных букв\" type=\"slv\" id=\"vowels_table\" "
    "path=\"data/objects/vowels_table\" name=\"Моя таблица\"/></folder>"
    "<folder caption=\"Пустая\"/>"
    "<object caption=\"Лабиринт гласных\" type=\"gme\" id=\"letter_maze\" path=\"data/objects/letter_maze\" "
    "name=\"Лабиринт\"/>"
    "</favorites>";

// Items below item, at any depth, that hold exactly these cells.
int countWithCells(const TreeItem *item, const QVariantList &cells)
{
    // The item itself is not counted. Each child adds 1 when its cells are equal, plus whatever
    // the recursion finds below it; a leaf gives 0 because the loop has nothing to visit.
    int count = 0;
    for (const TreeItem *child : item->childItems)
        count += (child->itemData == cells) + countWithCells(child, cells);
    return count;
}

// Searches at any depth and returns null when no button has that name, so the tests also use it to
// prove that a button is absent.
QPushButton *button(QWidget *parent, const char *name)
{
    return parent->findChild<QPushButton *>(QLatin1String(name));
}

// Null when nothing modal is open or the modal widget is of another type. It is called from timers
// that may fire without a dialog, so callers check the result before using it.
WindowFavorites *runningDialog()
{
    return qobject_cast<WindowFavorites *>(QApplication::activeModalWidget());
}

} // namespace

// One window and the shared favourites model serve the whole run. Qt Test calls the slots in the
// order declared here and runs init() before each of them and before each data row, which restores
// the rows and the tab stacks but not the material in the preview pane.
class TestSheetFavorites : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void layout();
    void corner_data();
    void corner();
    // Has to stay ahead of the tests that select a material: it expects an empty preview pane, and
    // init() does not empty it again.
    void extensiveBeforeAnyPreview();
    void preview_data();
    void preview();
    void extensiveOpensTheMaterial();
    void dialogLayout();
    void dialogFiles_data();
    void dialogFiles();
    void dialogRunsAndTheTabFollows();
    void frameButtonRunsTheDialog();
    void catalogueButtonRunsTheDialog();
    void frameGoesWhileTheDialogRuns();

private:
    QTreeView *favoritesTree() const { return sheet->findChild<Favorites *>()->findChild<QTreeView *>(); }
    QTreeView *searchTree() const;
    QLabel *header() const { return sheet->findChild<QLabel *>(QStringLiteral("label_hdr")); }
    ViewerObject *previewPane() const { return sheet->findChild<ViewerObject *>(); }
    // Dereferences the cast without a check, so index must name an existing tab whose page is a
    // stacked widget: 0 to 2, where 1 is the catalogue and 2 the favourites.
    QStackedWidget &sheetStack(int index) const { return *qobject_cast<QStackedWidget *>(stackOf(index)); }
    QWidget *stackOf(int index) const;
    void selectTab(int index) const
    {
        window->findChild<QTabBar *>(QStringLiteral("tabbar_main"))->setCurrentIndex(index);
    }

    // Owned by the test and deleted in cleanupTestCase(); sheet points into this window and dies
    // with it.
    WindowMain *window = nullptr;
    SheetFavorites *sheet = nullptr;
};

void TestSheetFavorites::initTestCase()
{
    QVERIFY2(QFile::exists(QStringLiteral("data/content.xml")), "run in the sample content folder");
    subjectTitle = QStringLiteral("Ведолика");
    // Must be written before the window opens, because the model is expected to hold these items
    // right afterwards.
    QVERIFY(writeBytes(perUserDataDirectory().filePath(QStringLiteral("pupils/%1/favorites.xml").arg(pupil)),
                       favoritesFile));
    window = openReaderWindow(pupil, QSize(1280, 860));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    sheet = window->findChild<SheetFavorites *>();
    QVERIFY(sheet);
    // favoriteNames() puts the items of a folder in brackets after it and separates neighbours
    // with a blank. A material appears under the pupil's name for it, not under its caption.
    QCOMPARE(favoriteNames(favoritesModel->rootItem), QStringLiteral("Картинки(Моя таблица) Пустая Лабиринт"));
    selectTab(2);
    QVERIFY(sheet->isVisible());
}

void TestSheetFavorites::cleanupTestCase()
{
    delete window;
}

void TestSheetFavorites::init()
{
    // Tests leave frames stacked over the sheets. Each of the three stacks is cut back to one
    // page, so that a later count of 1 or 2 means what it says.
    for (int index = 0; index < 3; ++index) {
        QStackedWidget &stack = sheetStack(index);
        while (stack.count() > 1) {
            QWidget *top = stack.currentWidget();
            // removeWidget() takes the page out of the stack but leaves it alive, so it is deleted
            // separately.
            stack.removeWidget(top);
            delete top;
        }
    }
    selectTab(2);

    // The fixture's tree again, swapped in as a favourites widget changes rows.
    QVERIFY(writeBytes(pupilDir.filePath(QStringLiteral("favorites.xml")), favoritesFile));
    // Built after the file is rewritten, so it holds the fixture's items. They are then moved into
    // the shared model, which itself stays in place because the window's views are attached to it.
    FavoritesModel fresh(nullptr);
    TreeItem *root = favoritesModel->rootItem;
    // With no rows the last row would be -1, a range that beginRemoveRows() does not accept.
    if (!root->childItems.isEmpty()) {
        favoritesModel->beginRemoveRows(QModelIndex(), 0, int(root->childItems.size()) - 1);
        deleteItems(root->childItems.begin(), root->childItems.end());
        // The list is emptied before endRemoveRows(), since views may read the model again as soon
        // as the removal is announced.
        root->childItems.clear();
        favoritesModel->endRemoveRows();
    }
    // The fixture has three top-level items, so the rows announced here are 0 to 2.
    favoritesModel->beginInsertRows(QModelIndex(), 0, int(fresh.rootItem->childItems.size()) - 1);
    for (TreeItem *item : std::as_const(fresh.rootItem->childItems)) {
        // Without this the item would still name the root of fresh as its parent, and that root is
        // gone once init() returns.
        item->parentItem = root;
        root->childItems.append(item);
    }
    // The items now belong to the shared root. The temporary model must let go of them before it
    // is destroyed at the end of this method.
    fresh.rootItem->childItems.clear();
    favoritesModel->endInsertRows();
    // Runs whatever the row changes have queued now, rather than in the middle of the test that
    // follows.
    QCoreApplication::processEvents();
}

QWidget *TestSheetFavorites::stackOf(int index) const
{
    // The sheets are the pages of the window's tab stack.
    return qobject_cast<QStackedWidget *>(sheet->parentWidget()->parentWidget())->widget(index);
}

QTreeView *TestSheetFavorites::searchTree() const
{
    // The sheet holds several trees, among them the one inside Favorites, so the search list is
    // recognised by the proxy model it shows. The result is null if no view uses that proxy.
    for (QTreeView *view : sheet->findChildren<QTreeView *>()) {
        if (view->model() == favoritesProxy)
            return view;
    }
    return nullptr;
}

void TestSheetFavorites::layout()
{
    auto *splitter = sheet->findChild<QSplitter *>();
    QVERIFY(splitter);
    QCOMPARE(splitter->orientation(), Qt::Horizontal);
    QCOMPARE(splitter->handleWidth(), 2);
    // Without opaque resizing the two panes change size when the handle is released, not while it
    // is dragged.
    QVERIFY(!splitter->opaqueResize());
    QCOMPARE(splitter->count(), 2);

    auto *tabs = qobject_cast<MyTabWidget2 *>(splitter->widget(0));
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(0), QStringLiteral("Избранное"));
    QCOMPARE(tabs->tabToolTip(0), QStringLiteral("Избранное"));
    QVERIFY(qobject_cast<Favorites *>(tabs->widget(0)));
    QCOMPARE(tabs->tabText(1), QStringLiteral("Поиск"));
    QCOMPARE(tabs->tabToolTip(1), QStringLiteral("Поиск"));
    QVERIFY(!tabs->tabIcon(1).isNull());
    QCOMPARE(tabs->tabBar()->minimumHeight(), 30);
    QVERIFY(tabs->widget(1)->isAncestorOf(searchTree()));
    QVERIFY(searchTree()->isHeaderHidden());
    auto *search = tabs->widget(1)->findChild<QLineEdit *>(QStringLiteral("lineedit_search"));
    QVERIFY(search);

    QWidget *object = splitter->widget(1);
    QCOMPARE(object->objectName(), QStringLiteral("widget_object"));
    auto *caption = object->findChild<QLabel *>(QStringLiteral("label_caption"));
    QVERIFY(caption && caption->isAncestorOf(header()));
    QPushButton *extensive = button(caption, "button_extensive");
    QVERIFY(extensive);
    QCOMPARE(extensive->size(), QSize(18, 24));
    QCOMPARE(extensive->toolTip(), QStringLiteral("Расширенный режим просмотра"));
    QVERIFY(!button(sheet, "button_favorites"));
    QVERIFY(object->isAncestorOf(previewPane()));
    QCOMPARE(previewPane()->mode, 1);
    // The caption and the pane are compared in their parents' coordinates, and bottom() is top +
    // height - 1.
    QVERIFY(previewPane()->y() >= caption->geometry().bottom());
}

void TestSheetFavorites::corner_data()
{
    // The strip starts at x = 170, so a width of 260 leaves it 90 pixels and a width of 700 leaves
    // it 530.
    QTest::addColumn<int>("width");
    QTest::newRow("narrow") << 260;
    QTest::newRow("wide") << 700;
}

void TestSheetFavorites::corner()
{
    QFETCH(int, width);
    auto *tabs = sheet->findChild<MyTabWidget2 *>();
    auto *corner = tabs->findChild<QLabel *>(QStringLiteral("widget_corner"));
    QCOMPARE(corner, tabs->corner);
    // A visible widget gets its resize event within this call, so the new geometry can be read at
    // once without running the event loop.
    tabs->resize(width, 400);
    QCOMPARE(corner->geometry(), QRect(170, 0, width - 170, 28));
    // The strip lies under the tabs where they reach past its start: they keep their clicks.
    const QRect lastTab = tabs->tabBar()->tabRect(1).translated(tabs->tabBar()->pos());
    // childAt() expects coordinates of the tab widget, which is why the tab's rectangle was moved
    // by the position of the tab bar. This point lies 2 pixels inside the last tab, the next one
    // 10 pixels past it.
    QCOMPARE(tabs->childAt(QPoint(lastTab.right() - 2, lastTab.center().y())), tabs->tabBar());
    QCOMPARE(tabs->childAt(QPoint(lastTab.right() + 10, 5)), corner);
}

void TestSheetFavorites::extensiveBeforeAnyPreview()
{
    QPushButton *extensive = button(sheet, "button_extensive");
    QVERIFY(!extensive->isEnabled());
    // Calls the slot by name and so bypasses the disabled button: with nothing previewed it must
    // not stack a frame either, and the count stays at 1.
    QMetaObject::invokeMethod(sheet, "showExtensive");
    QCOMPARE(sheetStack(2).count(), 1);

    // A folder previews nothing.
    favoritesTree()->setCurrentIndex(indexAt(*favoritesModel, "1"));
    QVERIFY(!extensive->isEnabled());
    QCOMPARE(header()->text(), QString());
    QCOMPARE(previewPane()->materialId, QString());
}

void TestSheetFavorites::preview_data()
{
    QTest::addColumn<QString>("searchText");
    // A path gives the row at each level, separated by slashes: "0/0" is the first item in the
    // first folder. For the search rows it counts in the filtered list.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("caption");

    QTest::newRow("tree: a material in a folder")
        << "" << "0/0" << "vowels_table" << "Таблица гласных букв";
    QTest::newRow("tree: a top-level material") << "" << "2" << "letter_maze" << "Лабиринт гласных";
    // Depends on the row before it: the maze selected there stays in the pane through init(), and
    // choosing a folder must not replace it. Run alone, this row has no earlier preview to keep.
    QTest::newRow("tree: then a folder keeps the preview") << "" << "1" << "letter_maze" << "Лабиринт гласных";
    // The text matches the pupil's name for the table. Its folder stays in the list as the parent
    // of the hit, so the path is still "0/0".
    QTest::newRow("search list: a material found by name")
        << "таблица" << "0/0" << "vowels_table" << "Таблица гласных букв";
    // Lower-case text finds the capitalised name. The maze is row 2 in the full tree but row 0
    // here, because both folders are filtered out.
    QTest::newRow("search list: the only hit") << "лаб" << "0" << "letter_maze" << "Лабиринт гласных";
    // This text matches a folder, so the maze from the row above must still be previewed.
    QTest::newRow("search list: then a folder keeps the preview")
        << "карт" << "0" << "letter_maze" << "Лабиринт гласных";
}

void TestSheetFavorites::preview()
{
    QFETCH(QString, searchText);
    QFETCH(QString, path);
    QFETCH(QString, id);
    QFETCH(QString, caption);

    if (searchText.isEmpty()) {
        favoritesTree()->setCurrentIndex(indexAt(*favoritesModel, path));
    } else {
        auto *search = sheet->findChild<QLineEdit *>(QStringLiteral("lineedit_search"));
        // setText() signals nothing when the text is unchanged, so the field is cleared first to
        // make sure the filter is applied.
        search->clear();
        search->setText(searchText);
        QCOMPARE(favoritesModel->filterText, searchText);
        searchTree()->setCurrentIndex(indexAt(*favoritesProxy, path));
    }
    QVERIFY(button(sheet, "button_extensive")->isEnabled());
    QCOMPARE(previewPane()->materialId, id);
    // The caption from the contents, not the pupil's name for it, two blanks first.
    QCOMPARE(header()->text(),
             header()->fontMetrics().elidedText(QStringLiteral("  ") + caption, Qt::ElideRight, header()->width()));
    // The comparison above would also pass for a header so narrow that hardly anything but the
    // ellipsis is left. This asks for the two blanks and at least the first three letters.
    QVERIFY(header()->text().startsWith(QStringLiteral("  ") + caption.left(3)));
    QVERIFY(previewPane()->viewport()->findChild<QWidget *>());
}

void TestSheetFavorites::extensiveOpensTheMaterial()
{
    favoritesTree()->setCurrentIndex(indexAt(*favoritesModel, "0/0"));
    button(sheet, "button_extensive")->click();
    // The frame is laid over the sheet as a second page of the same stack; init() removes it
    // before the next test.
    QCOMPARE(sheetStack(2).count(), 2);
    auto *frame = qobject_cast<WindowHard *>(sheetStack(2).currentWidget());
    QVERIFY(frame);
    QCOMPARE(frame->findChild<QLabel *>(QStringLiteral("caption_window"))->text(),
             QStringLiteral("Таблица гласных букв"));
    // Frames on the favourites tab have no favourites button.
    QVERIFY(!button(frame, "button_favorites")->isVisibleTo(frame));
}

void TestSheetFavorites::dialogLayout()
{
    WindowFavorites dialog(QStringLiteral("vowels_table"), sheet);
    QCOMPARE(dialog.size(), QSize(350, 425));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("caption_window"))->text(),
             QStringLiteral("Добавить в избранное"));
    // The dialog has not been shown yet, so isVisible() would be false for every child.
    // isVisibleTo() tells whether the button would appear along with the dialog.
    QVERIFY(!button(&dialog, "button_printer")->isVisibleTo(&dialog));
    QVERIFY(!button(&dialog, "button_favorites")->isVisibleTo(&dialog));
    QCOMPARE(dialog.findChildren<Favorites *>().size(), 1);

    auto *name = dialog.findChild<QLineEdit *>();
    QCOMPARE(name->text(), QStringLiteral("Таблица гласных букв"));
    QCOMPARE(name->cursorPosition(), 0);
    QPushButton *append = button(&dialog, "button_append_resource");
    QCOMPARE(append->size(), QSize(152, 48));
    QVERIFY(append->text().isEmpty());
    QLabel *label = nullptr;
    // The label is identified by its text, because the dialog contains other labels as well.
    for (QLabel *l : dialog.findChildren<QLabel *>()) {
        if (l->text() == QStringLiteral("Имя:"))
            label = l;
    }
    QVERIFY(label);

    // Positions are compared only after the dialog is exposed, when its layout has placed the
    // widgets.
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Tree on top, then the name row: label, field, button from the left.
    Favorites *tree = dialog.findChild<Favorites *>();
    QVERIFY(tree->geometry().bottom() < name->y());
    QVERIFY(label->x() < name->x() && name->geometry().right() < append->x());
}

void TestSheetFavorites::dialogFiles_data()
{
    QTest::addColumn<QString>("current");
    // An empty name keeps the one the dialog proposes, and "<empty>" stands for clearing the
    // field. The two cases need different markers because only the second must add nothing.
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("clicks");
    QTest::addColumn<QString>("tree");

    const QString before = QStringLiteral("Картинки(Моя таблица) Пустая Лабиринт");
    // An empty path leaves nothing current in the dialog's tree, and the proposed name is the
    // material's caption.
    QTest::newRow("nothing current: at the top") << "" << "" << 1 << before + QStringLiteral(" Таблица гласных букв");
    QTest::newRow("a folder current: at its end")
        << "1" << "Своё имя" << 1 << QStringLiteral("Картинки(Моя таблица) Пустая(Своё имя) Лабиринт");
    QTest::newRow("a material current: at the end of its folder")
        << "0/0" << "Ещё" << 1 << QStringLiteral("Картинки(Моя таблица Ещё) Пустая Лабиринт");
    // Equal items are not merged: each click files another one with the same name.
    QTest::newRow("two clicks, two items") << "1" << "Дважды" << 2
                                           << QStringLiteral("Картинки(Моя таблица) Пустая(Дважды Дважды) Лабиринт");
    // The name is not trimmed, so two blanks count as a name and are saved as they are.
    QTest::newRow("blanks are a name") << "1" << "  " << 1
                                       << QStringLiteral("Картинки(Моя таблица) Пустая(  ) Лабиринт");
    QTest::newRow("an empty name adds nothing") << "1" << "<empty>" << 1 << before;
}

void TestSheetFavorites::dialogFiles()
{
    QFETCH(QString, current);
    QFETCH(QString, name);
    QFETCH(int, clicks);
    QFETCH(QString, tree);

    WindowFavorites dialog(QStringLiteral("vowels_table"), sheet);
    dialog.show();
    dialog.findChild<Favorites *>()->findChild<QTreeView *>()->setCurrentIndex(indexAt(*favoritesModel, current));
    auto *edit = dialog.findChild<QLineEdit *>();
    if (name == QLatin1String("<empty>"))
        edit->clear();
    else if (!name.isEmpty())
        edit->setText(name);
    for (int click = 0; click < clicks; ++click)
        button(&dialog, "button_append_resource")->click();
    // Adding must not close the dialog, otherwise the row with two clicks could not file its
    // second item.
    QVERIFY(dialog.isVisible());

    QCOMPARE(favoriteNames(favoritesModel->rootItem), tree);
    // What the dialog files is the contents material under the pupil's name.
    const QVariantList cells{QStringLiteral("Таблица гласных букв"), QStringLiteral("slv"),
                             QStringLiteral("vowels_table"), QStringLiteral("data/objects/vowels_table"),
                             edit->text()};
    // The fixture already holds this material with the same first four cells but another name in
    // the fifth, so it is not counted and only the newly filed items remain.
    const int filed = countWithCells(favoritesModel->rootItem, cells);
    QCOMPARE(filed, edit->text().isEmpty() ? 0 : clicks);
    // Each addition is on the disk at once.
    QCOMPARE(savedFavorites(), tree);
}

void TestSheetFavorites::dialogRunsAndTheTabFollows()
{
    // Fetched before any dialog exists. The dialog is a child of the sheet and has a Favorites of
    // its own, which a later search through the sheet could also meet.
    QTreeView *tabTree = favoritesTree();
    tabTree->setCurrentIndex(indexAt(*favoritesModel, "2"));
    const QString before = favoriteNames(favoritesModel->rootItem);
    // A persistent index follows its row through model changes, so it can still be read after the
    // dialog has closed.
    QPersistentModelIndex selectedWhileOpen;
    QString previewedWhileOpen;
    bool ran = false;

    // exec() blocks until the dialog closes, so the steps are queued beforehand and run inside its
    // event loop. ran shows afterwards that they really found the dialog.
    QTimer::singleShot(0, [&] {
        WindowFavorites *dialog = runningDialog();
        if (!dialog)
            return;
        ran = true;
        dialog->findChild<Favorites *>()->findChild<QTreeView *>()->setCurrentIndex(
            indexAt(*favoritesModel, "0"));
        dialog->findChild<QLineEdit *>()->setText(QStringLiteral("Из диалога"));
        button(dialog, "button_append_resource")->click();
        // The tab selects the new row once the click is over, while the dialog still runs.
        QTimer::singleShot(0, [&, dialog] {
            selectedWhileOpen = tabTree->currentIndex();
            previewedWhileOpen = previewPane()->materialId;
            button(dialog, "button_window_close")->click();
        });
    });
    WindowFavorites dialog(QStringLiteral("letter_maze"), sheet);
    dialog.exec();

    QVERIFY(ran);
    QCOMPARE(favoritesModel->data(selectedWhileOpen, Qt::DisplayRole).toString(), QStringLiteral("Из диалога"));
    QVERIFY(tabTree->selectionModel()->isSelected(selectedWhileOpen));
    QCOMPARE(previewedWhileOpen, QStringLiteral("letter_maze"));
    QCOMPARE(header()->text().trimmed(), QStringLiteral("Лабиринт гласных"));
    QCOMPARE(favoriteNames(favoritesModel->rootItem),
             QString(before).replace(QStringLiteral("Картинки(Моя таблица)"),
                                     QStringLiteral("Картинки(Моя таблица Из диалога)")));
    QCOMPARE(savedFavorites(), favoriteNames(favoritesModel->rootItem));

    // Closing a dialog without adding anything writes the model as it stands.
    favoritesModel->rootItem->childItems.at(1)->itemData[0] = QStringLiteral("Только в памяти");
    // Queued before exec(), as above; the Escape key ends the dialog without adding anything.
    QTimer::singleShot(0, [] {
        if (WindowFavorites *dialog = runningDialog())
            QTest::keyClick(dialog, Qt::Key_Escape);
    });
    {
        // The block sets the moment of destruction. The file is written when the dialog is
        // destroyed, not when exec() returns: the changed caption is missing from it inside the
        // block and present right after.
        WindowFavorites second(QStringLiteral("letter_maze"), sheet);
        second.exec();
        QVERIFY(!savedFavorites().contains(QStringLiteral("Только в памяти")));
    }
    QVERIFY(savedFavorites().contains(QStringLiteral("Только в памяти")));
}

void TestSheetFavorites::frameButtonRunsTheDialog()
{
    selectTab(0);
    // Opens the frame on the current tab, hence the switch to tab 0 first.
    window->createWidgetInSheet(QStringLiteral("vowels_table"));
    auto *frame = qobject_cast<WindowHard *>(sheetStack(0).currentWidget());
    QVERIFY(frame);
    auto *container = frame->findChild<ViewerObject *>();
    // Three results can be told apart: empty when no dialog ran, "container" for the expected
    // parent, "other" for a different one.
    QString parentOfDialog;
    QTimer::singleShot(0, [&] {
        if (WindowFavorites *dialog = runningDialog()) {
            parentOfDialog = dialog->parentWidget() == container ? QStringLiteral("container") : QStringLiteral("other");
            dialog->findChild<QLineEdit *>()->setText(QStringLiteral("Из рамки"));
            button(dialog, "button_append_resource")->click();
            dialog->close();
        }
    });
    // click() returns only after the dialog has finished, so its steps had to be queued before
    // this line.
    button(frame, "button_favorites")->click();
    QCOMPARE(parentOfDialog, QStringLiteral("container"));
    QVERIFY(savedFavorites().contains(QStringLiteral("Из рамки")));
    // Checks that the dialog was deleted and not merely hidden under its parent.
    QVERIFY(container->findChildren<WindowFavorites *>().isEmpty());
}

void TestSheetFavorites::catalogueButtonRunsTheDialog()
{
    selectTab(1);
    auto *catalogue = window->findChild<SheetCatalogue *>();
    QTreeView *list = nullptr;
    for (QTreeView *view : catalogue->findChildren<QTreeView *>()) {
        if (view->model() == materialListModel)
            list = view;
    }
    QVERIFY(list);

    // Before a material is previewed there is nothing to file.
    bool opened = false;
    QTimer::singleShot(0, [&] {
        if (WindowFavorites *dialog = runningDialog()) {
            opened = true;
            dialog->close();
        }
    });
    QMetaObject::invokeMethod(catalogue, "showFavorites");
    // If no dialog opened, the timer is still pending. It must fire here, while opened exists, and
    // before the next dialog, which it would otherwise close.
    QCoreApplication::processEvents();
    QVERIFY(!opened);

    // Searches from the first row through all levels for the exact caption and stops at the first
    // hit, so the test does not depend on where the contents place the table.
    const QModelIndexList rows = materialListModel->match(materialListModel->index(0, 0), Qt::DisplayRole,
                                                          QStringLiteral("Таблица гласных букв"), 1,
                                                          Qt::MatchExactly | Qt::MatchRecursive);
    QVERIFY(!rows.isEmpty());
    list->setCurrentIndex(rows.first());
    QString dialogName;
    QWidget *dialogParent = nullptr;
    QTimer::singleShot(0, [&] {
        if (WindowFavorites *dialog = runningDialog()) {
            dialogParent = dialog->parentWidget();
            dialogName = dialog->findChild<QLineEdit *>()->text();
            dialog->findChild<Favorites *>()->findChild<QTreeView *>()->setCurrentIndex(indexAt(*favoritesModel, "1"));
            button(dialog, "button_append_resource")->click();
            dialog->close();
        }
    });
    button(catalogue, "button_favorites")->click();
    QCOMPARE(dialogParent, catalogue);
    QCOMPARE(dialogName, QStringLiteral("Таблица гласных букв"));
    QCOMPARE(favoriteNames(favoritesModel->rootItem),
             QStringLiteral("Картинки(Моя таблица) Пустая(Таблица гласных букв) Лабиринт"));
    QCOMPARE(savedFavorites(), favoriteNames(favoritesModel->rootItem));
    QVERIFY(catalogue->findChildren<WindowFavorites *>().isEmpty());
    // The favourites tab selects the new item and previews it.
    QCoreApplication::processEvents();
    // The second folder was empty, so the new item is its row 0. The tab selects it from the event
    // loop, which is why events are processed first.
    QCOMPARE(favoritesTree()->currentIndex(), indexAt(*favoritesModel, "1/0"));
    QCOMPARE(previewPane()->materialId, QStringLiteral("vowels_table"));
}

void TestSheetFavorites::frameGoesWhileTheDialogRuns()
{
    // A movie's request to replace its material deletes the frame, and with it the
    // container and its dialog, while the dialog runs.
    selectTab(0);
    window->createWidgetInSheet(QStringLiteral("vowels_table"));
    // These guarded pointers become null when their objects are deleted, which is how the test
    // sees that the frame and the dialog are gone.
    QPointer<WindowHard> frame = qobject_cast<WindowHard *>(sheetStack(0).currentWidget());
    QVERIFY(frame);
    QPointer<WindowFavorites> dialog;
    QTimer::singleShot(0, [&] {
        dialog = runningDialog();
        if (!dialog)
            return;
        dialog->findChild<QLineEdit *>()->setText(QStringLiteral("Перед заменой"));
        button(dialog, "button_append_resource")->click();
        // Queued, so the replacement starts from the dialog's event loop after this function has
        // returned, not while it is still using the dialog.
        QMetaObject::invokeMethod(window, "changeWidgetInSheet", Qt::QueuedConnection,
                                  Q_ARG(QString, QStringLiteral("letter_maze")));
    });
    // The clicked button is deleted along with its frame before click() returns, so the code that
    // runs the dialog must not touch the frame or the container once the dialog has ended.
    button(frame, "button_favorites")->click();
    QVERIFY(!frame);
    QVERIFY(!dialog);
    auto *replacement = qobject_cast<WindowHard *>(sheetStack(0).currentWidget());
    QVERIFY(replacement);
    QCOMPARE(replacement->findChild<QLabel *>(QStringLiteral("caption_window"))->text(),
             QStringLiteral("Лабиринт гласных"));
    // dialog would also be null if it had never opened. The saved name rules that out, because it
    // is filed only through the dialog, before the replacement is requested.
    QVERIFY(savedFavorites().contains(QStringLiteral("Перед заменой")));
}

READER_TEST_MAIN(TestSheetFavorites)

#include "TestSheetFavorites.moc"
