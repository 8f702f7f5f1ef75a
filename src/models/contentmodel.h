#ifndef CONTENTMODEL_H
#define CONTENTMODEL_H

#include "models/treemodel.h"

class QDomNode;
class QFont;

// The table of contents from "data/content.xml"; views see its chapters only.
class ContentModel : public TreeModel
{
    Q_OBJECT

public:
    explicit ContentModel(QObject *parent);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    TreeItem *findById(const QString &id, TreeItem *item) const override;

    void updateCheckStates(TreeItem *item, QList<QVariantList> &rows);
    bool writeMarkbookSkeleton(QDomDocument &document, QDomNode &element, TreeItem *item);

    // Chapters that hold sub-chapters are bold; shared with the proxy.
    static QFont itemFont(const TreeItem *item);

    bool allChecked;
};

void setItemCheckState(TreeItem *item, int state);

#endif // CONTENTMODEL_H
