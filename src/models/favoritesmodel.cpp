/*
 * Keeps the pupil's folders and materials as an editable tree that can be searched and rearranged
 * by dragging. A search only sets the visible mark on items, which FavoritesModelProxy filters by,
 * so saving still writes hidden ones. A drag travels as a number: mimeData asks handleOf for one,
 * dropMimeData looks it up, and moveItem copies the subtree and deletes the original. The two
 * handle hashes mirror each other and must lose an item before it is deleted, which rests on
 * beginRemoveRows being called while the item is still linked. Renames and drops save at once.
 */
#include "models/favoritesmodel.h"

#include "shell/globals.h"

#include <QDataStream>
#include <QDomDocument>
#include <QFont>
#include <QMimeData>
#include <QRandomGenerator>

namespace {

const QString mimeType = QStringLiteral("application/favorites");

// An empty search text matches everything, which is how clearing the search shows the whole tree
// again.
bool contains(const QVariant &cell, const QString &str)
{
    return str.isEmpty() || cell.toString().contains(str, Qt::CaseInsensitive);
}

// The text the search compares: a folder's caption, anything else's name.
QVariant searchedCell(const TreeItem *item)
{
    return item->itemData.value(item->kind == FolderKind ? 0 : 4);
}

bool holds(const TreeItem *item, const TreeItem *descendant)
{
    for (const TreeItem *up = descendant->parentItem; up; up = up->parentItem) {
        if (up == item)
            return true;
    }
    return false;
}

TreeItem *copyOf(const TreeItem *item, TreeItem *parent)
{
    // Only kind and cells are copied. The copy has a new address, so it has no handle until it is
    // dragged.
    auto *copy = new TreeItem(item->kind, item->itemData, parent);
    for (const TreeItem *child : item->childItems)
        copy->childItems.append(copyOf(child, copy));
    return copy;
}

// Marks the children of a folder by the search text; returns whether any of
// them counted a hit. A child inherits the folder's mark from before this step.
bool markChildren(TreeItem *folder, const QString &str)
{
    const bool inherited = folder->visible;
    bool hit = false;
    for (TreeItem *child : std::as_const(folder->childItems)) {
        if (child->kind == FolderKind) {
            // Set before the recursion, which reads it as the mark to inherit. Searching "rev" in
            // a folder "Term" with "review" and "test": nothing is inherited, "review" shows and
            // counts as a hit, "test" stays hidden, and the caller then shows "Term".
            child->visible = contains(child->itemData.value(0), str) || inherited;
            if (markChildren(child, str))
                child->visible = true;
            hit = hit || child->visible;
        } else if (contains(searchedCell(child), str)) {
            child->visible = true;
            hit = true;
        } else {
            child->visible = inherited;
        }
    }
    return hit;
}

} // namespace

FavoritesModel::FavoritesModel(QObject *parent)
    : TreeModel(pupilDir.filePath(QStringLiteral("favorites.xml")), parent)
{
    // Views draw an open branch with the On state, so the icon follows expansion without the model
    // knowing of it.
    folderIcon.addFile(QStringLiteral("theme/other/icons/folder_expanded.png"), QSize(), QIcon::Normal, QIcon::On);
    folderIcon.addFile(QStringLiteral("theme/other/icons/folder_collapsed.png"), QSize(), QIcon::Normal, QIcon::Off);
    rootItem->itemData = {tr("  Избранное")};
    // Whoever removes rows, the handles of the items going with them go first.
    connect(this, &QAbstractItemModel::rowsAboutToBeRemoved, this, &FavoritesModel::forgetRows);
}

QVariant FavoritesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.column() != 0)
        return {};
    const TreeItem *item = itemFromIndex(index);
    if (item->kind == FolderKind) {
        switch (role) {
        case Qt::DecorationRole:
            return folderIcon;
        case Qt::FontRole:
            return QFont(QStringLiteral("Tahoma"), 14, QFont::Bold, false);
        case Qt::EditRole:
            return item->itemData.value(0);
        default:
            break;
        }
    } else if (item->kind == ObjectKind) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return item->itemData.value(4);
        case Qt::FontRole:
            return QFont(QStringLiteral("Tahoma"), 14, QFont::Normal, false);
        default:
            break;
        }
    }
    return TreeModel::data(index, role);
}

bool FavoritesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    TreeItem *item = itemFromIndex(index);
    // A material's editable name is cell 4 whatever the column, and its caption in cell 0 stays. A
    // row of four cells grows to five first.
    const int cell = item->kind == ObjectKind ? 4 : index.column();
    if (item->itemData.size() <= cell)
        item->itemData.resize(cell + 1);
    item->itemData[cell] = value;
    emit dataChanged(index, index);
    save();
    return true;
}

QStringList FavoritesModel::mimeTypes() const
{
    return {mimeType};
}

QMimeData *FavoritesModel::mimeData(const QModelIndexList &indexes) const
{
    QByteArray payload;
    if (!indexes.isEmpty() && indexes.first().isValid()) {
        const QModelIndex &index = indexes.first();
        QDataStream stream(&payload, QIODevice::WriteOnly);
        // Only the first index travels. The drop uses just the handle, but must read row and
        // column too to stay in step with the stream.
        stream << handleOf(itemFromIndex(index)) << qint32(index.row()) << qint32(index.column());
    }
    auto *mime = new QMimeData;
    mime->setData(mimeType, payload);
    return mime;
}

bool FavoritesModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int, int column,
                                  const QModelIndex &parent)
{
    if (!data->hasFormat(mimeType))
        return false;
    if (action == Qt::IgnoreAction)
        return true;
    if (column > 0 || !parent.isValid())
        return false;
    // Only folders are written with their children: anything dropped into
    // another kind of item would be lost from the file.
    TreeItem *target = itemFromIndex(parent);
    if (target->kind != FolderKind)
        return false;

    QDataStream stream(data->data(mimeType));
    bool moved = false;
    for (;;) {
        qint32 handle, row, itemColumn;
        stream >> handle >> row >> itemColumn;
        // Three numbers make one record; reading past the end sets the status and ends the loop,
        // so an empty payload moves nothing.
        if (stream.status() != QDataStream::Ok)
            break;
        TreeItem *dragged = itemsByHandle.value(handle);
        // An item dropped on itself or inside its own subtree would put the copy under the
        // original, and deleting the original would take both.
        if (!dragged || dragged == target || holds(dragged, target))
            continue;
        moveItem(dragged, target);
        moved = true;
    }
    if (moved)
        save();
    return true;
}

Qt::DropActions FavoritesModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::ItemFlags FavoritesModel::flags(const QModelIndex &index) const
{
    // The top level takes no drop: nothing is moved out of the folders by dragging.
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled
        | Qt::ItemIsEnabled;
}

void FavoritesModel::writeFavorites(QDomDocument &document, QDomNode &element, TreeItem *item)
{
    for (TreeItem *child : std::as_const(item->childItems)) {
        if (child->kind == FolderKind) {
            // The folder's id is read but not kept: folders are known by caption.
            QDomElement folder = document.createElement(QStringLiteral("folder"));
            folder.setAttribute(QStringLiteral("caption"), child->itemData.value(0).toString());
            element.appendChild(folder);
            writeFavorites(document, folder, child);
        } else if (child->kind == ObjectKind) {
            QDomElement object = document.createElement(QStringLiteral("object"));
            object.setAttribute(QStringLiteral("caption"), child->itemData.value(0).toString());
            object.setAttribute(QStringLiteral("type"), child->itemData.value(1).toString());
            object.setAttribute(QStringLiteral("id"), child->itemData.value(2).toString());
            object.setAttribute(QStringLiteral("path"), child->itemData.value(3).toString());
            object.setAttribute(QStringLiteral("name"), child->itemData.value(4).toString());
            element.appendChild(object);
        }
    }
}

bool FavoritesModel::save()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("favorites"));
    writeFavorites(document, root, rootItem);
    document.appendChild(root);
    return saveDocument(document);
}

void FavoritesModel::update(const QString &str)
{
    // The proxy keeps its rows for persistent indexes only when told first.
    emit layoutAboutToBeChanged();
    filterText = str;
    for (TreeItem *item : std::as_const(rootItem->childItems)) {
        item->visible = contains(searchedCell(item), str);
        // The folder's own match is set above because markChildren passes it down. The call is
        // made for matching folders too, so that older marks below are replaced.
        if (item->kind == FolderKind && markChildren(item, str))
            item->visible = true;
    }
    emit layoutChanged();
}

// The root maps to the invalid index, the parent of top-level rows. For others the row is searched
// among the siblings, so the item must be linked to its parent.
QModelIndex FavoritesModel::indexOf(TreeItem *item) const
{
    if (item == rootItem)
        return {};
    return createIndex(int(item->parentItem->childItems.indexOf(item)), 0, item);
}

qint32 FavoritesModel::handleOf(TreeItem *item) const
{
    if (const auto known = handlesByItem.constFind(item); known != handlesByItem.constEnd())
        return *known;
    // Random, so that another running program's handles hardly ever name one of ours.
    qint32 handle;
    do {
        handle = qint32(QRandomGenerator::global()->generate());
    } while (handle == 0 || itemsByHandle.contains(handle));
    itemsByHandle.insert(handle, item);
    handlesByItem.insert(item, handle);
    return handle;
}

// Called while the rows are still in childItems, so the items can be found; unlinking before
// beginRemoveRows would leave their handles pointing at deleted items.
void FavoritesModel::forgetRows(const QModelIndex &parent, int first, int last)
{
    const TreeItem *parentItem = parent.isValid() ? itemFromIndex(parent) : rootItem;
    for (int row = first; row <= last; ++row) {
        if (const TreeItem *item = parentItem->childItems.value(row))
            forgetHandles(item);
    }
}

void FavoritesModel::forgetHandles(const TreeItem *item)
{
    if (const auto known = handlesByItem.constFind(item); known != handlesByItem.constEnd()) {
        // The handle is read through the iterator, so this comes before the erase that invalidates
        // it.
        itemsByHandle.remove(*known);
        handlesByItem.erase(known);
    }
    // A whole subtree goes with its top row, though only that row is announced.
    for (const TreeItem *child : item->childItems)
        forgetHandles(child);
}

// Moves by copying the subtree to the end of the target and removing the original,
// each step announced on its own; indexes are taken afresh for each, since the
// removal of an earlier move may have shifted rows.
void FavoritesModel::moveItem(TreeItem *item, TreeItem *target)
{
    const int end = int(target->childItems.size());
    beginInsertRows(indexOf(target), end, end);
    target->childItems.append(copyOf(item, target));
    endInsertRows();
    emit scrollUpdate();

    TreeItem *from = item->parentItem;
    // Found by address, so the copy is not mistaken for the original. In a move within one folder
    // of three, the item at row 0 is copied to row 3 and removed from row 0, leaving the copy at
    // row 2.
    const int row = int(from->childItems.indexOf(item));
    // This signal runs forgetRows, so the handle is gone before the delete; a payload naming the
    // item twice finds nothing the second time.
    beginRemoveRows(indexOf(from), row, row);
    from->childItems.removeAt(row);
    endRemoveRows();
    delete item;
    emit scrollUpdate();
}
