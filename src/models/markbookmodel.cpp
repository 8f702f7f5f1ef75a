#include "models/markbookmodel.h"

#include "shell/globals.h"

#include <QDomDocument>

MarkbookModel::MarkbookModel(QObject *parent)
    : TreeModel(pupilDir.filePath(QStringLiteral("markbook.xml")), parent)
{
}

QVariant MarkbookModel::data(const QModelIndex &index, int role) const { return TreeModel::data(index, role); }
TreeItem *MarkbookModel::findById(const QString &, TreeItem *) const { return nullptr; }
void MarkbookModel::writeMarkbook(QDomDocument &, QDomNode &, TreeItem *) {}
