#include "models/favoritesmodelproxy.h"

#include "models/treeitem.h"

FavoritesModelProxy::FavoritesModelProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

bool FavoritesModelProxy::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const auto *item = static_cast<const TreeItem *>(index.internalPointer());
    return item && item->visible;
}
