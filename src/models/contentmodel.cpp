#include "models/contentmodel.h"

#include <QDir>
#include <QDomDocument>

ContentModel::ContentModel(QObject *parent)
    : TreeModel(QDir(QDir::currentPath()).filePath(QStringLiteral("data/content.xml")), parent)
    , allChecked(false)
{
}

int ContentModel::rowCount(const QModelIndex &parent) const { return TreeModel::rowCount(parent); }
QVariant ContentModel::data(const QModelIndex &, int) const { return {}; }
TreeItem *ContentModel::findById(const QString &, TreeItem *) const { return nullptr; }
void ContentModel::updateCheckStates(TreeItem *, QList<QVariantList> &) {}
bool ContentModel::writeMarkbookSkeleton(QDomDocument &, QDomNode &, TreeItem *) { return false; }
void setItemCheckState(TreeItem *, int) {}
