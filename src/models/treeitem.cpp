/*
 * Builds a tree node without attaching it to its parent, and deletes its subtree recursively.
 */
#include "models/treeitem.h"

TreeItem::TreeItem(int kind, const QList<QVariant> &itemData, TreeItem *parentItem)
    : kind(kind)
    , checkState(0)
    , visible(true)
    , itemData(itemData)
    , parentItem(parentItem)
{
}

TreeItem::~TreeItem()
{
    deleteItems(childItems.begin(), childItems.end());
}

