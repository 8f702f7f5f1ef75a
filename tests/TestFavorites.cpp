/*
 * Drives a real Favorites widget through its buttons, slots and mouse presses, then checks the
 * shared model, the proxy and the saved file. Before each test a fresh fixture is written to a
 * temporary folder, the former model is dropped and a new widget is shown, in that order, because
 * the widget takes its tree from the file. Items are named by row paths such as "0/1", which
 * indexAt resolves in the global favoritesModel, and whole trees are compared as strings of names.
 * Message boxes are answered by a handler set up before the action that opens them.
 */
#include "favoritesfixture.h"

#include "sheets/favorites.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeView>

#include <memory>

namespace {

// The model's item at a row path, as a favourites widget sees it.
TreeItem *itemAt(const QString &path)
{
    // The path is resolved at each call against the rows as they stand, so after a removal or a
    // move the same path names another item.
    return itemFromIndex(indexAt(*favoritesModel, path));
}

} // namespace

// The favourites tree widget: its tool bar, insertion, removal and the file
// written after each change.
class TestFavorites : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void construction();
    void insertion_data();
    void insertion();
    void insertionDuringSearch();
    void newRowIsSelectedAfterTheInsertion();
    void removal_data();
    void removal();
    void removalWhileTheWidgetGoes();
    void buttonsFollowPresses();
    void selectionIsSignalled();
    void destructionWritesTheFile();

private:
    QTreeView *tree(Favorites *widget) const { return widget->findChild<QTreeView *>(); }
    QPushButton *button(Favorites *widget, const char *name) const
    {
        // Null for an unknown object name; construction checks that for all three buttons before
        // the other tests lean on them.
        return widget->findChild<QPushButton *>(QLatin1String(name));
    }
    void pressItem(Favorites *widget, const QString &path);

    // Declared before the widget, so that even without cleanup the widget would be destroyed
    // first, while its folder still exists.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Favorites> widget;
};

void TestFavorites::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // The global folder of the favourites file, which must be set before the file is written and
    // the widget is made.
    pupilDir = QDir(dir->path());
    // The extra element becomes the unknown item "?" in the last top-level row, path "3". It is
    // there to show that such an item is displayed but not written back.
    QVERIFY(writeBytes(pupilDir.filePath(QStringLiteral("favorites.xml")),
                       QByteArray(favoritesFixture()).replace("</favorites>", "<note/></favorites>")));
    // The model is shared between widgets, so without this the new widget would show the tree of
    // the test before, not the file just written.
    forgetFavoritesModel();
    widget = std::make_unique<Favorites>(nullptr);
    widget->resize(300, 400);
    widget->show();
    QVERIFY(QTest::qWaitForWindowExposed(widget.get()));
}

void TestFavorites::cleanup()
{
    // A dying widget writes the favourites file, so it goes before its folder. In
    // removalWhileTheWidgetGoes the pointer is already empty here, and the reset does nothing.
    widget.reset();
    dir.reset();
}

// Acts on the widget passed in, which hides the member of the same name. The press and the release
// go to the viewport, because visualRect gives viewport coordinates.
void TestFavorites::pressItem(Favorites *widget, const QString &path)
{
    QTreeView *view = tree(widget);
    const QModelIndex index = indexAt(*favoritesModel, path);
    // Also opens the folders above the item: a row in a closed folder, such as "0/0" after init,
    // has an empty rectangle and could not be hit.
    view->scrollTo(index);
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void TestFavorites::construction()
{
    QCOMPARE(widget->objectName(), QStringLiteral("favor"));
    QVERIFY(favoritesModel && favoritesProxy);
    QCOMPARE(favoritesProxy->sourceModel(), favoritesModel);
    QVERIFY(favoritesProxy->dynamicSortFilter());
    QCOMPARE(favoriteNames(favoritesModel->rootItem), QStringLiteral("A(n1 B(n2) n3) C n4 ?"));

    // Listed in the order in which the buttons stand from left to right. Removal and export start
    // disabled, as nothing has been pressed yet.
    const struct {
        const char *name;
        const char *toolTip;
        bool enabled;
    } buttons[] = {{"button_append", "Создать папку", true},
                   {"button_remove", "Удалить", false},
                   {"button_export", "Экспорт материала", false}};
    // Below zero, so that the first button may stand at x = 0; each later one must lie further
    // right than the one before.
    int left = -1;
    for (const auto &expected : buttons) {
        QPushButton *b = button(widget.get(), expected.name);
        QVERIFY2(b, expected.name);
        QCOMPARE(b->size(), QSize(29, 30));
        QCOMPARE(b->toolTip(), QString::fromUtf8(expected.toolTip));
        QCOMPARE(b->isEnabled(), expected.enabled);
        QVERIFY(b->text().isEmpty());
        QVERIFY(b->x() > left);
        left = b->x();
    }

    QTreeView *view = tree(widget.get());
    QCOMPARE(view->model(), favoritesModel);
    QVERIFY(view->isHeaderHidden());
    QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(view->dragDropMode(), QAbstractItemView::DragDrop);
    QVERIFY(view->showDropIndicator());
    QCOMPARE(view->editTriggers(), QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);
    QVERIFY(view->y() > button(widget.get(), "button_append")->geometry().bottom());

    // A second widget shows the same model and makes none of its own.
    FavoritesModel *model = favoritesModel;
    // Destroyed at the end of this function, before cleanup, so the file it writes on its way out
    // still has a folder.
    Favorites second(nullptr);
    QCOMPARE(favoritesModel, model);
    QCOMPARE(tree(&second)->model(), model);
}

void TestFavorites::insertion_data()
{
    // "current" and "parent" are row paths, the empty one standing for no current item and for the
    // top level. "parent" is where the new item must land, "tree" the names afterwards.
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("tree");

    QTest::newRow("nothing current: a folder at the top")
        << "" << true << "" << "A(n1 B(n2) n3) C n4 ? Новая папка";
    QTest::newRow("a folder current: into it") << "0/1" << true << "0/1" << "A(n1 B(n2 Новая папка) n3) C n4 ?";
    QTest::newRow("an empty folder current") << "1" << false << "1" << "A(n1 B(n2) n3) C(new) n4 ?";
    QTest::newRow("a material current: into its folder") << "0/0" << false << "0" << "A(n1 B(n2) n3 new) C n4 ?";
    QTest::newRow("a top-level material current: at the top")
        << "2" << false << "" << "A(n1 B(n2) n3) C n4 ? new";
    QTest::newRow("an unknown item current: at the top") << "3" << true << "" << "A(n1 B(n2) n3) C n4 ? Новая папка";
}

// The expected tree serves for the model and, without " ?", for the file: "A(n1 B(n2) n3) C n4 ?
// new" must be saved as "A(n1 B(n2) n3) C n4 new".
void TestFavorites::insertion()
{
    QFETCH(QString, current);
    QFETCH(bool, folder);
    QFETCH(QString, parent);
    QFETCH(QString, tree);

    // Checks the model's signals and structure during the insertion and aborts at the first
    // inconsistency, before the comparisons below could hide its cause.
    QAbstractItemModelTester tester(favoritesModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTreeView *view = this->tree(widget.get());
    view->setCurrentIndex(indexAt(*favoritesModel, current));
    // Persistent, because it is used again after the insertion, and a plain index must not be kept
    // across a change of the model.
    const QPersistentModelIndex parentIndex = indexAt(*favoritesModel, parent);
    // Counted before the insertion, so it is the row the new item must get: 0 in the empty folder
    // "1", 1 in "0/1", and 4 at the top level.
    const int end = favoritesModel->rowCount(parentIndex);
    QSignalSpy inserted(favoritesModel, &QAbstractItemModel::rowsAboutToBeInserted);
    QSignalSpy scrolled(favoritesModel, &FavoritesModel::scrollUpdate);
    // A proxy is reset once each time its source model is set, so taking the model away and giving
    // it back makes 2.
    QSignalSpy proxyReset(favoritesProxy, &QAbstractItemModel::modelReset);

    // A material has five cells and is shown by the last, "new"; a folder has one, its caption.
    const QVariantList cells{QStringLiteral("C-new"), QStringLiteral("ani"), QStringLiteral("id-new"),
                             QStringLiteral("p"), QStringLiteral("new")};
    if (folder)
        button(widget.get(), "button_append")->click();
    else
        widget->addMaterial(cells);

    QCOMPARE(favoriteNames(favoritesModel->rootItem), tree);
    // One row announced, at the end of its parent.
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(0).toModelIndex(), QModelIndex(parentIndex));
    QCOMPARE(inserted.at(0).at(1).toInt(), end);
    QCOMPARE(inserted.at(0).at(2).toInt(), end);
    QCOMPARE(scrolled.size(), 1);
    const TreeItem *item = itemFromIndex(favoritesModel->index(end, 0, parentIndex));
    QCOMPARE(item->kind, folder ? qint32(FolderKind) : qint32(ObjectKind));
    QCOMPARE(item->itemData, folder ? QVariantList{QStringLiteral("Новая папка")} : cells);
    QCOMPARE(item->checkState, 0);
    QVERIFY(item->visible);

    // The search list's proxy was detached and given the model again.
    QCOMPARE(proxyReset.size(), 2);
    QCOMPARE(favoritesProxy->sourceModel(), favoritesModel);
    QCOMPARE(shownNames(*favoritesProxy), shownNames(*favoritesModel));
    // A current folder opens on its new child.
    if (!current.isEmpty() && parent == current)
        QVERIFY(view->isExpanded(parentIndex));
    // The unknown item is not written, nor anything in it: the file holds the rest.
    QCOMPARE(savedFavorites(), QString(tree).remove(QStringLiteral(" ?")));
}

void TestFavorites::insertionDuringSearch()
{
    // The search keeps a match together with the folders above it, hence A and B around n2.
    favoritesModel->update(QStringLiteral("n2"));
    QCOMPARE(shownNames(*favoritesProxy), QStringLiteral("A(B(n2))"));
    // With nothing current the material goes to the top level, outside the folders that the search
    // has left visible.
    tree(widget.get())->setCurrentIndex(QModelIndex());
    widget->addMaterial({QStringLiteral("C-new"), QStringLiteral("ani"), QStringLiteral("id-new"), QStringLiteral("p"),
                         QStringLiteral("new")});
    // A new item is listed whatever the search, until the text changes.
    QCOMPARE(shownNames(*favoritesProxy), QStringLiteral("A(B(n2)) new"));
    // Running the search again, even with the same text, judges the new item like the others:
    // "new" does not match "n2" and drops out.
    favoritesModel->update(QStringLiteral("n2"));
    QCOMPARE(shownNames(*favoritesProxy), QStringLiteral("A(B(n2))"));
}

void TestFavorites::newRowIsSelectedAfterTheInsertion()
{
    // Whoever inserts, a dialog's widget or a drop, the first widget selects the new row.
    Favorites dialogWidget(nullptr);
    // The two views keep separate current items: the insertion follows the dialog's, "1", and so
    // goes into C, although the first widget stands on "2".
    tree(&dialogWidget)->setCurrentIndex(indexAt(*favoritesModel, "1"));
    QTreeView *view = tree(widget.get());
    view->setCurrentIndex(indexAt(*favoritesModel, "2"));
    dialogWidget.addMaterial({QStringLiteral("C-new"), QStringLiteral("ani"), QStringLiteral("id-new"),
                              QStringLiteral("p"), QStringLiteral("new")});
    QCOMPARE(view->currentIndex(), indexAt(*favoritesModel, "2"));
    // The first widget selects the new row from the event loop, not during the insertion, so the
    // current index is still "2" until the events are processed.
    QCoreApplication::processEvents();
    QCOMPARE(view->currentIndex(), indexAt(*favoritesModel, "1/0"));
    // Alone, as a click selects: a click on the row selected before selects that again.
    QCOMPARE(view->selectionModel()->selectedRows(), QModelIndexList{indexAt(*favoritesModel, "1/0")});
    QVERIFY(!tree(&dialogWidget)->selectionModel()->isSelected(indexAt(*favoritesModel, "1/0")));
    QSignalSpy selected(widget.get(), qOverload<const QModelIndex &>(&Favorites::selectMaterial));
    pressItem(widget.get(), "2");
    QCOMPARE(selected.size(), 1);

    // A drop onto the item's own folder moves it to the end there, and that row is selected.
    std::unique_ptr<QMimeData> mime(favoritesModel->mimeData({indexAt(*favoritesModel, "0/0")}));
    // Row and column -1 mean a drop on the parent item itself, not between its children. No view
    // takes part, so the model alone must remove n1 from its old place; appended after n3, it ends
    // up in row 2.
    QVERIFY(favoritesModel->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, indexAt(*favoritesModel, "0")));
    QCoreApplication::processEvents();
    QCOMPARE(favoriteNames(itemAt("0")), QStringLiteral("B(n2) n3 n1"));
    QCOMPARE(view->currentIndex(), indexAt(*favoritesModel, "0/2"));
}

void TestFavorites::removal_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("tree");

    const QString all = QStringLiteral("A(n1 B(n2) n3) C n4 ?");
    QTest::newRow("a folder with its subtree, yes") << "0/1" << "Да" << "A(n1 n3) C n4 ?";
    QTest::newRow("a top folder, yes") << "0" << "Да" << "C n4 ?";
    QTest::newRow("a material, yes") << "2" << "Да" << "A(n1 B(n2) n3) C ?";
    QTest::newRow("a folder, no") << "0" << "Нет" << all;
    QTest::newRow("a folder, box closed") << "0" << "close" << all;
    QTest::newRow("a folder, Escape") << "0" << "Escape" << all;
    // The question is asked even with nothing current, and a yes then leaves the tree and the file
    // as they were.
    QTest::newRow("nothing current, yes") << "" << "Да" << all;
}

void TestFavorites::removal()
{
    QFETCH(QString, current);
    QFETCH(QString, answer);
    QFETCH(QString, tree);

    QAbstractItemModelTester tester(favoritesModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    this->tree(widget.get())->setCurrentIndex(indexAt(*favoritesModel, current));
    QSignalSpy scrolled(favoritesModel, &FavoritesModel::scrollUpdate);
    // Read before the question, so that a refused removal can be compared with the untouched file.
    const QString saved = savedFavorites();

    // The checks inside the handler run only if a box appears; without this flag a removal that
    // never asked could pass the refusal rows.
    bool asked = false;
    whenMessageBoxShows([&](QMessageBox *box) {
        asked = true;
        QCOMPARE(box->windowTitle(), QStringLiteral("Предупреждение!"));
        QCOMPARE(box->text(), QStringLiteral("Вы действительно хотите удалить элемент?"));
        QCOMPARE(box->icon(), QMessageBox::Warning);
        // Without a parent the box is not deleted along with the widget. removalWhileTheWidgetGoes
        // depends on that, as it still clicks the box after the widget has gone.
        QVERIFY(!box->parent());
        QStringList texts;
        for (QAbstractButton *b : box->buttons())
            texts << b->text();
        // Sorted, because the order of the buttons in a message box depends on the platform.
        texts.sort();
        QCOMPARE(texts, (QStringList{QStringLiteral("Да"), QStringLiteral("Нет")}));
        if (answer == QLatin1String("close")) {
            box->close();
        } else if (answer == QLatin1String("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
        } else {
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == answer)
                    b->click();
            }
        }
    });
    // Setting the current index does not enable the button, and a click on a disabled button does
    // nothing, so it is enabled by hand.
    button(widget.get(), "button_remove")->setEnabled(true);
    button(widget.get(), "button_remove")->click();

    QVERIFY(asked);
    QCOMPARE(favoriteNames(favoritesModel->rootItem), tree);
    // A yes emits scrollUpdate even with nothing current, so this count depends on the answer
    // alone, unlike the file check below.
    QCOMPARE(scrolled.size(), answer == QStringLiteral("Да") ? 1 : 0);
    // A removal is on the disk at once; the unknown item of the fixture is not written back.
    const bool removed = answer == QStringLiteral("Да") && !current.isEmpty();
    QCOMPARE(savedFavorites(), removed ? QString(tree).remove(QStringLiteral(" ?")) : saved);
}

void TestFavorites::removalWhileTheWidgetGoes()
{
    // A queued request may delete the widget's window while the question is open.
    tree(widget.get())->setCurrentIndex(indexAt(*favoritesModel, "0"));
    QPointer<Favorites> watched = widget.get();
    whenMessageBoxShows([&](QMessageBox *box) {
        widget.reset();
        for (QAbstractButton *b : box->buttons()) {
            if (b->text() == QStringLiteral("Да"))
                b->click();
        }
    });
    // Runs the slot directly; it returns after the handler has destroyed the widget and answered
    // yes. The guarded pointer then reads null, and the tree must be whole in spite of the yes.
    QMetaObject::invokeMethod(watched.data(), "_remove");
    QVERIFY(!watched);
    QCOMPARE(favoriteNames(favoritesModel->rootItem), QStringLiteral("A(n1 B(n2) n3) C n4 ?"));
}

void TestFavorites::buttonsFollowPresses()
{
    QPushButton *remove = button(widget.get(), "button_remove");
    QPushButton *exporting = button(widget.get(), "button_export");
    // Making an item current from code is not a press, so both buttons stay disabled until
    // pressItem is used.
    tree(widget.get())->setCurrentIndex(indexAt(*favoritesModel, "2"));
    QVERIFY(!remove->isEnabled());
    QVERIFY(!exporting->isEnabled());

    pressItem(widget.get(), "2");
    QVERIFY(remove->isEnabled());
    QVERIFY(exporting->isEnabled());
    pressItem(widget.get(), "1");
    QVERIFY(remove->isEnabled());
    QVERIFY(!exporting->isEnabled());
    pressItem(widget.get(), "0/0");
    QVERIFY(exporting->isEnabled());
    // Moving by keyboard changes neither button.
    tree(widget.get())->setFocus();
    // From n1 in row "0/0" the key goes up to its folder "0". A press there would disable the
    // export, the keyboard leaves it enabled.
    QTest::keyClick(tree(widget.get()), Qt::Key_Up);
    QCOMPARE(tree(widget.get())->currentIndex(), indexAt(*favoritesModel, "0"));
    QVERIFY(exporting->isEnabled());
}

void TestFavorites::selectionIsSignalled()
{
    QSignalSpy selected(widget.get(), qOverload<const QModelIndex &>(&Favorites::selectMaterial));
    pressItem(widget.get(), "0/2");
    QCOMPARE(selected.size(), 1);
    QCOMPARE(selected.at(0).at(0).toModelIndex(), indexAt(*favoritesModel, "0/2"));
    // Emptying the selection is not signalled, so the count stays at 1.
    tree(widget.get())->clearSelection();
    QCOMPARE(selected.size(), 1);
    // Goes through the selection model without the mouse, which shows that the signal follows the
    // selection and not the press.
    tree(widget.get())->selectionModel()->setCurrentIndex(indexAt(*favoritesModel, "1"),
                                                          QItemSelectionModel::SelectCurrent);
    QCOMPARE(selected.size(), 2);
    QCOMPARE(selected.at(1).at(0).toModelIndex(), indexAt(*favoritesModel, "1"));
}

void TestFavorites::destructionWritesTheFile()
{
    // Whatever stands in the model is written when a widget goes, changed or not.
    itemAt("1")->itemData[0] = QStringLiteral("changed in memory");
    // The caption was changed in the item itself, past the model's own methods, so nothing has
    // saved it yet.
    QVERIFY(savedFavorites() != QStringLiteral("A(n1 B(n2) n3) changed in memory n4"));
    {
        // The block exists to end this widget's life: its destructor writes the file, while the
        // widget from init lives on.
        Favorites dialogWidget(nullptr);
    }
    QCOMPARE(savedFavorites(), QStringLiteral("A(n1 B(n2) n3) changed in memory n4"));
}

READER_TEST_MAIN(TestFavorites)

#include "TestFavorites.moc"
