#ifndef SHEETCATALOGUE_H
#define SHEETCATALOGUE_H

#include <QVariant>
#include <QWidget>

class QCheckBox;
class QItemSelection;
class QLabel;
class QModelIndex;
class QPushButton;
class QTreeView;
class ViewerObject;

// The catalogue tab: the contents with a check mark on every chapter, the
// materials of the checked chapters grouped or flat and searchable, and a
// preview of the selected material with buttons to open it or keep it.
class SheetCatalogue : public QWidget
{
    Q_OBJECT

public:
    explicit SheetCatalogue(QWidget *parent);

private slots:
    void updateContent(const QModelIndex &idx);
    void selectMaterial(const QItemSelection &selected, const QItemSelection &deselected);
    void selectMaterial(const QModelIndex &idx);
    void checkAll(bool check);
    void showFavorites();
    void showExtensive();

private:
    void refresh(bool fromPress);

    QTreeView *contentTree;
    QTreeView *materialTree;
    QTreeView *searchTree;
    QCheckBox *checkAllBox;
    ViewerObject *preview;
    QPushButton *extensiveButton;
    QPushButton *favoritesButton;
    QLabel *captionLabel;
    QLabel *headerLabel;
    QList<QVariant> materialCells;
};

#endif // SHEETCATALOGUE_H
