#include "models/treemodel.h"

#include <QDomDocument>

TreeModel::TreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , xmlPath(QStringLiteral("default.xml"))
    , rootItem(new TreeItem(RootKind, {}, nullptr))
{
}

TreeModel::TreeModel(const QString &path, QObject *parent)
    : QAbstractItemModel(parent)
    , xmlPath(path)
    , rootItem(new TreeItem(RootKind, {}, nullptr))
{
    load();
}

TreeModel::~TreeModel()
{
    delete rootItem;
}

QModelIndex TreeModel::index(int, int, const QModelIndex &) const { return {}; }
QModelIndex TreeModel::parent(const QModelIndex &) const { return {}; }
int TreeModel::rowCount(const QModelIndex &) const { return 0; }
int TreeModel::columnCount(const QModelIndex &) const { return 0; }
QVariant TreeModel::data(const QModelIndex &, int) const { return {}; }
QVariant TreeModel::headerData(int, Qt::Orientation, int) const { return {}; }
TreeItem *TreeModel::findById(const QString &, TreeItem *) const { return nullptr; }
bool TreeModel::saveDocument(const QDomDocument &) { return false; }
void TreeModel::load() {}
void TreeModel::readContent(const QDomElement &) {}
void TreeModel::readContentItem(const QDomElement &, TreeItem *) {}
void TreeModel::readFavorites(const QDomElement &) {}
void TreeModel::readFavoritesItem(const QDomElement &, TreeItem *) {}
void TreeModel::readMarkbook(const QDomElement &) {}
void TreeModel::readMarkbookItem(const QDomElement &, TreeItem *) {}
