#ifndef TREEMODEL_H
#define TREEMODEL_H

#include "models/treeitem.h"

#include <QAbstractItemModel>
#include <QMap>

class QDomDocument;
class QDomElement;

const int KindRole = Qt::UserRole + 1;
const int ItemDataRole = Qt::UserRole + 2;

// Shared base of the item-tree models: presents a tree of TreeItem nodes and
// loads one XML file into it, choosing the reader by the root tag.
class TreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit TreeModel(QObject *parent);
    TreeModel(const QString &path, QObject *parent);
    ~TreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    virtual TreeItem *findById(const QString &id, TreeItem *item) const;

    // Writes the document to xmlPath atomically; an unreadable earlier file is
    // kept beside it first. Returns whether the file was replaced.
    bool saveDocument(const QDomDocument &document);

    // Whether the file at xmlPath could not be read and is not yet kept aside.
    bool hasUnreadableFile() const { return unreadableFile; }

    QString xmlPath;
    TreeItem *rootItem;
    QMap<int, TreeItem *> pageIndex;

protected:
    void load();
    void readContent(const QDomElement &element);
    void readContentItem(const QDomElement &element, TreeItem *parent);
    void readFavorites(const QDomElement &element);
    void readFavoritesItem(const QDomElement &element, TreeItem *parent);
    void readMarkbook(const QDomElement &element);
    void readMarkbookItem(const QDomElement &element, TreeItem *parent);

private:
    // The file at xmlPath held something that could not be read; it is kept
    // under another name before the first save replaces it.
    bool unreadableFile;
};

#endif // TREEMODEL_H
