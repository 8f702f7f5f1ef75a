#ifndef TREEITEM_H
#define TREEITEM_H

#include <QList>
#include <QModelIndex>
#include <QVariant>

enum ItemKind {
    UnknownKind = 0, // read from an element whose tag its format does not know
    RootKind = 2,
    ChapterKind = 4,
    FolderKind = 8,
    ObjectKind = 16
};

// A node of every item-tree model; owns its children.
struct TreeItem
{
    TreeItem(int kind, const QList<QVariant> &itemData, TreeItem *parentItem);
    ~TreeItem();
    // A copy would own the same children.
    TreeItem(const TreeItem &) = delete;
    TreeItem &operator=(const TreeItem &) = delete;

    qint32 kind;
    qint32 checkState;
    bool visible;
    QList<QVariant> itemData;
    QList<TreeItem *> childItems;
    TreeItem *parentItem;
};

// The node an index of the item-tree models carries (not a proxy's index);
// null for an invalid index.
inline TreeItem *itemFromIndex(const QModelIndex &index)
{
    return static_cast<TreeItem *>(index.internalPointer());
}

// Deletes every non-null node of the range with its subtree.
template<typename Iterator>
void deleteItems(Iterator begin, Iterator end)
{
    for (; begin != end; ++begin)
        delete *begin;
}

#endif // TREEITEM_H
