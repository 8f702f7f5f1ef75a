/*
 * Joins two ways of picking a favourite to one preview. The favourites tree hands over indexes of
 * favoritesModel directly, while the search tree shows favoritesProxy, so its indexes are mapped
 * back before they take the same path through selectMaterial. That method keeps the row's cells in
 * materialCells, and showExtensive later opens the same material from them.
 */
#include "sheets/sheetfavorites.h"

#include "models/favoritesmodel.h"
#include "models/favoritesmodelproxy.h"
#include "sheets/favorites.h"
#include "sheets/mytabwidget2.h"
#include "sheets/previewcaption.h"
#include "shell/globals.h"
#include "shell/windowmain.h"
#include "viewers/viewerobject.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTreeView>
#include <QVBoxLayout>

SheetFavorites::SheetFavorites(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    // The panes take their new sizes when the handle is let go, so the preview is not resized all
    // through a drag.
    splitter->setOpaqueResize(false);
    splitter->setHandleWidth(2);
    layout->addWidget(splitter);

    auto *tabs = new MyTabWidget2(splitter);
    tabs->tabBar()->setMinimumHeight(30);

    // The favourites tree comes first: it creates the model and proxy the rest uses.
    auto *favorites = new Favorites(this);
    const int favoritesTab = tabs->addTab(favorites, tr("Избранное"));
    tabs->setTabToolTip(favoritesTab, tr("Избранное"));

    auto *search = new QWidget;
    auto *searchLayout = new QVBoxLayout(search);
    searchLayout->setContentsMargins(0, 3, 0, 0);
    searchLayout->setSpacing(4);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(10, 7, 10, 6);
    searchRow->addWidget(new QLabel(tr("Найти"), search));
    auto *searchEdit = new QLineEdit(search);
    searchEdit->setObjectName(QStringLiteral("lineedit_search"));
    searchRow->addWidget(searchEdit);
    searchLayout->addLayout(searchRow);
    searchTree = new QTreeView(search);
    searchTree->header()->hide();
    searchTree->setModel(favoritesProxy);
    searchLayout->addWidget(searchTree);
    const int searchTab = tabs->addTab(search, QIcon(QStringLiteral("theme/other/icons/magnifier.png")), tr("Поиск"));
    tabs->setTabToolTip(searchTab, tr("Поиск"));
    splitter->addWidget(tabs);

    auto *object = new QWidget(splitter);
    object->setObjectName(QStringLiteral("widget_object"));
    auto *objectLayout = new QVBoxLayout(object);
    objectLayout->setContentsMargins(0, 0, 0, 0);

    extensiveButton = newPreviewCaptionButton("button_extensive", tr("Расширенный режим просмотра"));
    captionLabel = newPreviewCaption(object, &headerLabel, {extensiveButton});
    objectLayout->addWidget(captionLabel, 0);

    preview = new ViewerObject(1, this);
    objectLayout->addWidget(preview, 1);
    splitter->addWidget(object);
    // Pane 1, the preview, takes the extra width when the window grows.
    splitter->setStretchFactor(1, 1);

    connect(favorites, qOverload<const QModelIndex &>(&Favorites::selectMaterial), this,
            &SheetFavorites::selectMaterial);
    connect(searchEdit, &QLineEdit::textChanged, favoritesModel, &FavoritesModel::update);
    // setModel() gives the tree its selection model, so this connection has to come after it.
    connect(searchTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &SheetFavorites::selectMaterial2);
    connect(extensiveButton, &QPushButton::clicked, this, &SheetFavorites::showExtensive);
}

// The index must belong to favoritesModel. A row of another kind, such as a folder, returns early
// and leaves the previous material, caption and preview in place.
void SheetFavorites::selectMaterial(const QModelIndex &index)
{
    if (favoritesModel->data(index, KindRole).toInt() != ObjectKind)
        return;
    extensiveButton->setEnabled(true);
    materialCells = favoritesModel->data(index, ItemDataRole).toList();
    // Cell 0 is the caption and cell 2 the id to load; value() yields an empty string if the list
    // is too short.
    showPreviewCaption(headerLabel, materialCells.value(0).toString());
    preview->loadObject(materialCells.value(2).toString());
}

void SheetFavorites::selectMaterial2(const QItemSelection &selected, const QItemSelection &)
{
    // A selection that is merely cleared arrives here with nothing selected and keeps the current
    // preview.
    if (!selected.isEmpty())
        selectMaterial(favoritesProxy->mapToSource(searchTree->currentIndex()));
}

void SheetFavorites::showExtensive()
{
    // The cells are empty until a first material has been selected.
    if (!materialCells.isEmpty() && mainWindow)
        mainWindow->createWidgetInSheet(materialCells.value(2).toString());
}
