/*
 * Shows the favourites tree with its buttons and carries out the edits on the shared model. New
 * folders and added materials both go through insertItem(), while _remove() takes a row out
 * itself; each links or unlinks the TreeItem by hand between the model's begin and end calls and
 * then saves. Selecting a row is passed on through the selectMaterial signal, and pressing one
 * sets the buttons. Dialogs run their own event loop, so the widget may be gone when they return.
 */
#include "sheets/favorites.h"

#include "models/favoritesmodel.h"
#include "models/favoritesmodelproxy.h"
#include "sheets/materialexport.h"
#include "shell/globals.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMessageBox>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QPushButton *toolButton(const QString &name, const QString &toolTip, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setFixedSize(29, 30);
    button->setToolTip(toolTip);
    return button;
}

} // namespace

Favorites::Favorites(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("favor"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    layout->setSpacing(4);

    auto *toolBar = new QHBoxLayout;
    toolBar->setContentsMargins(4, 4, 4, 0);
    QPushButton *appendButton = toolButton(QStringLiteral("button_append"), tr("Создать папку"), this);
    removeButton = toolButton(QStringLiteral("button_remove"), tr("Удалить"), this);
    // Remove and export stay disabled until a row is pressed, see activated().
    removeButton->setEnabled(false);
    exportButton = toolButton(QStringLiteral("button_export"), tr("Экспорт материала"), this);
    exportButton->setEnabled(false);
    toolBar->addWidget(appendButton);
    toolBar->addWidget(removeButton);
    toolBar->addWidget(exportButton);
    toolBar->addStretch();
    layout->addLayout(toolBar);
    connect(appendButton, &QPushButton::clicked, this, &Favorites::_append);
    connect(removeButton, &QPushButton::clicked, this, &Favorites::_remove);
    connect(exportButton, &QPushButton::clicked, this, &Favorites::_export);

    favoritesTree = new QTreeView(this);
    favoritesTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    favoritesTree->header()->hide();
    favoritesTree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    favoritesTree->setDragEnabled(true);
    favoritesTree->setAcceptDrops(true);
    favoritesTree->setDropIndicatorShown(true);
    favoritesTree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked);

    // The model and proxy have no parent, so they outlive the widget that made them and later
    // instances find them ready.
    if (!favoritesModel) {
        favoritesModel = new FavoritesModel(nullptr);
        favoritesProxy = new FavoritesModelProxy(nullptr);
        favoritesProxy->setSourceModel(favoritesModel);
        favoritesProxy->setDynamicSortFilter(true);
        connect(favoritesModel, &QAbstractItemModel::rowsInserted, this, &Favorites::rowsInserted);
    }

    favoritesTree->setModel(favoritesModel);
    // selectMaterial names both a signal and a slot; qOverload picks the slot, which takes two
    // selections and emits the signal.
    connect(favoritesTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            qOverload<const QItemSelection &, const QItemSelection &>(&Favorites::selectMaterial));
    connect(favoritesTree, &QTreeView::pressed, this, &Favorites::activated);
    layout->addWidget(favoritesTree, 1);
}

Favorites::~Favorites()
{
    // Renaming and dragging in the tree do not pass through insertItem() or _remove(), which save
    // at once, so the model is written here too.
    favoritesModel->save();
}

void Favorites::addMaterial(const QList<QVariant> &cells)
{
    // insertItem() sets the parent, as the place depends on the current row.
    insertItem(new TreeItem(ObjectKind, cells, nullptr));
}

void Favorites::rowsInserted(const QModelIndex &parent, int start, int)
{
    // The new row is selected once the inserting operation is over. It may move
    // rows before then (a drop removes the original), so the row is followed.
    // It is selected as a click selects: alone, so a click on another row previews that.
    const QPersistentModelIndex inserted(favoritesModel->index(start, 0, parent));
    QMetaObject::invokeMethod(
        this,
        [this, inserted] {
            // The index has become invalid if the row was removed in the meantime. The queued call
            // itself is dropped when this widget is deleted first.
            if (inserted.isValid())
                favoritesTree->setCurrentIndex(inserted);
        },
        Qt::QueuedConnection);
}

void Favorites::_append()
{
    insertItem(new TreeItem(FolderKind, {tr("Новая папка")}, nullptr));
}

void Favorites::_remove()
{
    QMessageBox box(QMessageBox::Warning, tr("Предупреждение!"), tr("Вы действительно хотите удалить элемент?"),
                    QMessageBox::NoButton, nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    const QAbstractButton *yes = box.addButton(tr("Да"), QMessageBox::ActionRole);
    box.addButton(tr("Нет"), QMessageBox::RejectRole);
    // The box runs its own loop: a queued request may delete this widget meanwhile.
    const QPointer<Favorites> self(this);
    box.exec();
    // Closing the box in another way than with the yes button leaves the tree alone. `self` must
    // be tested first, as the lines below use members.
    if (!self || box.clickedButton() != yes)
        return;

    // Read only after the box has closed, since the tree may have changed while it was open.
    const QModelIndex current = favoritesTree->currentIndex();
    if (current.isValid()) {
        TreeItem *item = itemFromIndex(current);
        TreeItem *parent = item->parentItem;
        const int row = int(parent->childItems.indexOf(item));
        // The row must be announced before the child list changes. The item is deleted only after
        // endRemoveRows(), when no view refers to it any more.
        favoritesModel->beginRemoveRows(favoritesModel->parent(current), row, row);
        parent->childItems.removeAt(row);
        favoritesModel->endRemoveRows();
        delete item;
    }
    emit favoritesModel->scrollUpdate();
    if (current.isValid())
        favoritesModel->save();
}

void Favorites::_export()
{
    const TreeItem *item = itemFromIndex(favoritesTree->currentIndex());
    // Without a current row, or on a folder, there is nothing to export.
    if (!item || !(item->kind & ObjectKind))
        return;
    // Cell 1 of a material holds its group and cell 2 its id, which also names its folder.
    const QString group = item->itemData.value(1).toString();
    const QString id = item->itemData.value(2).toString();
    if (!isExportable(group, id))
        return;

    // The picker getExistingDirectory would show, but on the heap and guarded:
    // a queued request may delete this widget, and the picker with it, while it runs.
    const QPointer<QFileDialog> dialog = new QFileDialog(this, tr(""));
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    if (!dialog)
        return;
    // A cancelled picker gives an empty folder name, and nothing is exported.
    const QString folder = accepted ? dialog->selectedFiles().value(0) : QString();
    delete dialog;
    if (!folder.isEmpty())
        exportMaterial(group, id, folder);
}

void Favorites::selectMaterial(const QItemSelection &selected, const QItemSelection &)
{
    // A mere deselection is not reported, so listeners keep the last material.
    if (!selected.isEmpty())
        emit selectMaterial(favoritesTree->currentIndex());
}

void Favorites::activated(const QModelIndex &index)
{
    removeButton->setEnabled(true);
    // A folder can be removed but not exported.
    exportButton->setEnabled(favoritesModel->data(index, KindRole).toInt() == ObjectKind);
}

// The new item goes to the end of the current folder, or of the folder holding
// the current item, or of the top level.
void Favorites::insertItem(TreeItem *item)
{
    const QModelIndex current = favoritesTree->currentIndex();
    // The search proxy is taken off during the insertion and put back below, so it is built anew
    // from the finished tree instead of following the single steps.
    favoritesProxy->setSourceModel(nullptr);

    // Only folders are written with their children, so nothing goes into another kind of item.
    QModelIndex target = current;
    // A current folder is the target itself. From a material inside a folder the loop climbs to
    // that folder; from a material at the top level it ends on an invalid index, which stands for
    // the root item.
    while (target.isValid() && itemFromIndex(target)->kind != FolderKind)
        target = favoritesModel->parent(target);
    TreeItem *parent = target.isValid() ? itemFromIndex(target) : favoritesModel->rootItem;

    // Appending to a folder with three children announces row 3 as both first and last.
    const int end = int(parent->childItems.size());
    favoritesModel->beginInsertRows(target, end, end);
    // The item must be linked in both directions before endInsertRows(), which emits rowsInserted:
    // the views and the slot here then ask the model for the new row.
    item->parentItem = parent;
    parent->childItems.append(item);
    favoritesModel->endInsertRows();
    emit favoritesModel->scrollUpdate();

    favoritesProxy->setSourceModel(favoritesModel);
    favoritesTree->expand(current);
    favoritesModel->save();
}
