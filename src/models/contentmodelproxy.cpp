#include "models/contentmodelproxy.h"

ContentModelProxy::ContentModelProxy(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

QVariant ContentModelProxy::data(const QModelIndex &index, int role) const
{
    return QSortFilterProxyModel::data(index, role);
}

bool ContentModelProxy::filterAcceptsColumn(int sourceColumn, const QModelIndex &) const
{
    return sourceColumn == 0;
}
