/*
 * Adds check marks and fonts to ContentModel's rows by reading the tree items, and leaves other
 * roles to the source; it changes no state itself.
 */
#include "models/contentmodelproxy.h"

#include "models/contentmodel.h"

#include <QFont>

ContentModelProxy::ContentModelProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

QVariant ContentModelProxy::data(const QModelIndex &index, int role) const
{
    const QModelIndex source = mapToSource(index);
    const TreeItem *item = itemFromIndex(source);
    if (!source.isValid() || !item)
        return {};
    switch (role) {
    case Qt::CheckStateRole:
        // The states 0, 1 and 2 equal Qt's Unchecked, PartiallyChecked and Checked.
        return int(item->checkState);
    case Qt::FontRole:
        return ContentModel::itemFont(item);
    default:
        return QSortFilterProxyModel::data(index, role);
    }
}

bool ContentModelProxy::filterAcceptsColumn(int sourceColumn, const QModelIndex &) const
{
    return sourceColumn == 0;
}
