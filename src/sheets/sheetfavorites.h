#ifndef SHEETFAVORITES_H
#define SHEETFAVORITES_H

#include <QVariant>
#include <QWidget>

class QItemSelection;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;
class ViewerObject;

// The favourites page: the pupil's favourites tree and a search tab on the
// left, the preview of the material selected in either on the right.
class SheetFavorites : public QWidget
{
    Q_OBJECT

public:
    explicit SheetFavorites(QWidget *parent);

private slots:
    void selectMaterial(const QModelIndex &index);
    void selectMaterial2(const QItemSelection &selected, const QItemSelection &deselected);
    void showExtensive();

private:
    QLabel *captionLabel;
    QLabel *headerLabel;
    ViewerObject *preview;
    QTreeView *searchTree;
    QPushButton *extensiveButton;
    QList<QVariant> materialCells;
};

#endif // SHEETFAVORITES_H
