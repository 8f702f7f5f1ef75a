#ifndef MATERIALMODEL_H
#define MATERIALMODEL_H

#include "models/treemodel.h"

#include <QHash>

// A material list of the catalogue: rows of material cells (caption, group
// code, id, path) sorted by caption, filtered by a search text, and shown
// under one item per material group or as one flat list.
class MaterialModel : public TreeModel
{
    Q_OBJECT

public:
    explicit MaterialModel(QObject *parent);

    // Sorts the list in place, keeps a copy and rebuilds the whole tree.
    void setMaterials(QList<QVariantList> &list);

    QVariant data(const QModelIndex &index, int role) const override;

public slots:
    void groupByType(bool group);
    void update(QString str);

private:
    void sortMaterials(QList<QVariantList> &list);
    // Both build from the list, taking leaves from the spare ones of the last tree first.
    void buildGrouped(const QList<QVariantList> &list, QList<TreeItem *> &spare);
    void buildFlat(const QList<QVariantList> &list, QList<TreeItem *> &spare);
    bool taken(const QVariantList &row) const;

    bool grouped;
    QString filterText;
    QList<QVariantList> rows;
    // Each row of the last list sorted by caption, by its cells' address, with
    // its place in that list. The list keeps those cells alive, so an address
    // cannot come back with other cells: a change of a row gives it new ones.
    QList<QVariantList> placedRows;
    QHash<const QVariant *, qsizetype> placeOfRow;
};

// Material order: by caption from its first word character on.
bool materialLessThan(const QVariantList &a, const QVariantList &b);

#endif // MATERIALMODEL_H
