#ifndef TREEITEM_H
#define TREEITEM_H

#include <QList>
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

    qint32 kind;
    qint32 checkState;
    bool visible;
    QList<QVariant> itemData;
    QList<TreeItem *> childItems;
    TreeItem *parentItem;
};

// Deletes every non-null node of the range with its subtree.
template<typename Iterator>
void deleteItems(Iterator begin, Iterator end)
{
    for (; begin != end; ++begin)
        delete *begin;
}

#endif // TREEITEM_H
