#ifndef MATERIALMODEL_H
#define MATERIALMODEL_H

#include "models/treemodel.h"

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

    bool grouped;
    QString filterText;
    QList<QVariantList> rows;

public slots:
    void groupByType(bool group);
    void update(QString str);

private:
    void buildGrouped(const QList<QVariantList> &list);
    void buildFlat(const QList<QVariantList> &list);
    bool taken(const QVariantList &row) const;
};

// Material order: by caption from its first word character on.
bool materialLessThan(const QVariantList &a, const QVariantList &b);

#endif // MATERIALMODEL_H
