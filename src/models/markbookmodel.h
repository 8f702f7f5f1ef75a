#ifndef MARKBOOKMODEL_H
#define MARKBOOKMODEL_H

#include "models/treemodel.h"

class QDomNode;

// The pupil's "markbook.xml": tests under their chapters, with marks and verdicts.
class MarkbookModel : public TreeModel
{
    Q_OBJECT

public:
    explicit MarkbookModel(QObject *parent);

    QVariant data(const QModelIndex &index, int role) const override;
    TreeItem *findById(const QString &id, TreeItem *item) const override;

    void writeMarkbook(QDomDocument &document, QDomNode &element, TreeItem *item);
};

#endif // MARKBOOKMODEL_H
