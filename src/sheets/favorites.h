#ifndef FAVORITES_H
#define FAVORITES_H

#include <QWidget>

class QItemSelection;
class QModelIndex;
class QPushButton;
class QTreeView;
struct TreeItem;

// The pupil's favourites tree with its tool bar: new folder, remove, export.
// Every instance shows the one favourites model and edits its tree itself; the
// first one creates the model and its search proxy.
class Favorites : public QWidget
{
    Q_OBJECT

public:
    explicit Favorites(QWidget *parent);
    ~Favorites() override;

    void addMaterial(const QList<QVariant> &cells);

signals:
    void selectMaterial(const QModelIndex &index);

private slots:
    void rowsInserted(const QModelIndex &parent, int start, int end);
    void _append();
    void _remove();
    void _export();
    void selectMaterial(const QItemSelection &selected, const QItemSelection &deselected);
    void activated(const QModelIndex &index);

private:
    void insertItem(TreeItem *item);

    QTreeView *favoritesTree;
    QPushButton *exportButton;
    QPushButton *removeButton;
};

#endif // FAVORITES_H
