#ifndef CONTENTMODELPROXY_H
#define CONTENTMODELPROXY_H

#include <QSortFilterProxyModel>

// The contents with a check box on every chapter, caption column only.
class ContentModelProxy : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ContentModelProxy(QObject *parent);

    QVariant data(const QModelIndex &index, int role) const override;

protected:
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex &sourceParent) const override;
};

#endif // CONTENTMODELPROXY_H
