#ifndef FAVORITESMODEL_H
#define FAVORITESMODEL_H

#include "models/treemodel.h"

#include <QHash>
#include <QIcon>

class QDomNode;

// The pupil's "favorites.xml": folders and the materials filed in them, each
// material under the name the pupil gave it. The favourites widget links and
// unlinks items itself, bracketed by the row notifications made public here.
class FavoritesModel : public TreeModel
{
    Q_OBJECT

public:
    explicit FavoritesModel(QObject *parent);

    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    // After a move a view asks to remove the dragged rows with removeRows, which
    // stays the base's and refuses: the drop has moved the item itself.
    Qt::DropActions supportedDropActions() const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void writeFavorites(QDomDocument &document, QDomNode &element, TreeItem *item);

    // Writes the whole tree to "favorites.xml"; false when the file was not replaced.
    bool save();

    using QAbstractItemModel::beginInsertRows;
    using QAbstractItemModel::beginRemoveRows;
    using QAbstractItemModel::endInsertRows;
    using QAbstractItemModel::endRemoveRows;

    QString filterText;
    QIcon folderIcon;

signals:
    void scrollUpdate();

public slots:
    void update(const QString &str);

private:
    QModelIndex indexOf(TreeItem *item) const;
    qint32 handleOf(TreeItem *item) const;
    void forgetRows(const QModelIndex &parent, int first, int last);
    void forgetHandles(const TreeItem *item);
    void moveItem(TreeItem *item, TreeItem *target);

    // Drag payloads name items by handle, never by address. Only items still in
    // the tree have one: a handle from another program or of a removed item
    // names nothing here.
    mutable QHash<qint32, TreeItem *> itemsByHandle;
    mutable QHash<const TreeItem *, qint32> handlesByItem;
};

#endif // FAVORITESMODEL_H
