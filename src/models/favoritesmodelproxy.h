#ifndef FAVORITESMODELPROXY_H
#define FAVORITESMODELPROXY_H

#include <QSortFilterProxyModel>

// The favourites the last search marked visible.
class FavoritesModelProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit FavoritesModelProxy(QObject *parent);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
};

#endif // FAVORITESMODELPROXY_H
