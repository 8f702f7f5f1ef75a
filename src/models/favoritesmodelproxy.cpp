/*
 * Keeps a source row when its TreeItem is marked visible, a mark FavoritesModel::update refreshes
 * before it announces the changed layout.
 */
#include "models/favoritesmodelproxy.h"

#include "models/treeitem.h"

FavoritesModelProxy::FavoritesModelProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

bool FavoritesModelProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const TreeItem *item = itemFromIndex(index);
    return item && item->visible;
}
