/*
 * Lays out the catalogue in three panes: the table of contents, the material and search tabs, and
 * the preview. Ticking chapters changes check states in the content model, and refresh() turns
 * these into the rows that both material models receive. Selecting a row stores its cells in
 * materialCells and loads the preview; the buttons and the double click then work from those
 * cells. The models are shared globals, so the trees only show them.
 */
#include "sheets/sheetcatalogue.h"

#include "models/contentmodel.h"
#include "models/contentmodelproxy.h"
#include "models/materialmodel.h"
#include "sheets/mytabwidget.h"
#include "sheets/previewcaption.h"
#include "sheets/windowfavorites.h"
#include "shell/globals.h"
#include "shell/windowmain.h"
#include "viewers/viewerobject.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

// Before main and the application object, in this order.
QRegularExpression wordRegExp(QStringLiteral("\\w"), QRegularExpression::UseUnicodePropertiesOption);
// Two models over the same rows, so that grouping or searching in one tab leaves the other as it
// is.
MaterialModel *materialListModel = new MaterialModel(nullptr);
MaterialModel *materialSearchModel = new MaterialModel(nullptr);

namespace {

QTreeView *materialView(QWidget *parent, MaterialModel *model)
{
    auto *view = new QTreeView(parent);
    view->setModel(model);
    view->header()->hide();
    view->setRootIsDecorated(false);
    view->setIconSize(QSize(42, 43));
    return view;
}

QCheckBox *groupBox(QWidget *parent)
{
    auto *box = new QCheckBox(SheetCatalogue::tr("Группировать по типу"), parent);
    box->setObjectName(QStringLiteral("checkbox_group"));
    // Set before any connection is made, so the models are not told of it.
    box->setChecked(true);
    return box;
}

} // namespace

SheetCatalogue::SheetCatalogue(QWidget *parent)
    : QWidget(parent)
{
    auto *sheetLayout = new QVBoxLayout;
    sheetLayout->setContentsMargins(0, 0, 0, 0);
    sheetLayout->setSpacing(0);
    auto *splitter = new QSplitter(Qt::Horizontal, this);
    // The panes take their new size when the handle is released, not while it is dragged.
    splitter->setOpaqueResize(false);
    splitter->setHandleWidth(2);
    sheetLayout->addWidget(splitter);

    auto *contentFrame = new QFrame(splitter);
    contentFrame->setObjectName(QStringLiteral("frame_content"));
    auto *contentLayout = new QVBoxLayout(contentFrame);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    auto *contentHeader = new QLabel(tr("    Оглавление"), contentFrame);
    contentHeader->setObjectName(QStringLiteral("label_header"));
    contentLayout->addWidget(contentHeader);

    // Made once and without a parent, so that they do not end with the catalogue that made them.
    if (!contentModel)
        contentModel = new ContentModel(nullptr);
    if (!contentProxy) {
        contentProxy = new ContentModelProxy(nullptr);
        contentProxy->setSourceModel(contentModel);
    }

    checkAllBox = new QCheckBox(tr("Выделить все"), contentFrame);
    checkAllBox->setObjectName(QStringLiteral("checkbox_checkall"));
    contentLayout->addWidget(checkAllBox);
    contentTree = new QTreeView(contentFrame);
    contentTree->setMinimumWidth(215);
    contentTree->setModel(contentProxy);
    contentTree->header()->hide();
    contentTree->expandAll();
    contentLayout->addWidget(contentTree);
    // clicked comes only from the user: when refresh() sets the box in code, checkAll() is not run
    // again and the chapters stay as they are.
    connect(checkAllBox, &QCheckBox::clicked, this, &SheetCatalogue::checkAll);
    connect(contentTree, &QTreeView::pressed, this, &SheetCatalogue::updateContent);

    // selectMaterial has two overloads: one follows the selection and loads the preview, the other
    // answers a double click and opens the extended view.
    const auto selectRow = qOverload<const QItemSelection &, const QItemSelection &>(&SheetCatalogue::selectMaterial);
    const auto openRow = qOverload<const QModelIndex &>(&SheetCatalogue::selectMaterial);

    auto *tabs = new MyTabWidget(splitter);
    tabs->setMinimumWidth(215);
    tabs->tabBar()->setMinimumHeight(30);

    auto *materialPage = new QWidget;
    materialPage->setObjectName(QStringLiteral("frame_material"));
    auto *materialLayout = new QVBoxLayout(materialPage);
    materialLayout->setContentsMargins(0, 0, 0, 0);
    QCheckBox *materialGroup = groupBox(materialPage);
    materialLayout->addWidget(materialGroup);
    materialTree = materialView(materialPage, materialListModel);
    materialLayout->addWidget(materialTree);
    int tab = tabs->addTab(materialPage, tr("Материалы"));
    tabs->setTabToolTip(tab, tr("Материалы"));
    connect(materialTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, selectRow);
    // Queued, so the view has finished handling the double click before the extended view is
    // opened.
    connect(materialTree, &QTreeView::doubleClicked, this, openRow, Qt::QueuedConnection);
    connect(materialGroup, &QCheckBox::clicked, materialListModel, &MaterialModel::groupByType);
    // Connected after groupByType and so called after it: the view is reset once the model has
    // regrouped its rows.
    connect(materialGroup, &QCheckBox::clicked, materialTree, &QTreeView::reset);

    auto *searchPage = new QWidget;
    searchPage->setObjectName(QStringLiteral("frame_material"));
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(10, 10, 10, 0);
    searchRow->addWidget(new QLabel(tr("Найти"), searchPage));
    auto *searchLine = new QLineEdit(searchPage);
    searchLine->setObjectName(QStringLiteral("lineedit_search"));
    searchRow->addWidget(searchLine);
    searchLayout->addLayout(searchRow);
    QCheckBox *searchGroup = groupBox(searchPage);
    searchLayout->addWidget(searchGroup);
    searchTree = materialView(searchPage, materialSearchModel);
    searchLayout->addWidget(searchTree);
    tab = tabs->addTab(searchPage, QIcon(QStringLiteral("theme/other/icons/magnifier.png")), tr("Поиск"));
    tabs->setTabToolTip(tab, tr("Поиск"));
    // The search runs on every change of the text, without a button.
    connect(searchLine, &QLineEdit::textChanged, materialSearchModel, &MaterialModel::update);
    connect(searchTree->selectionModel(), &QItemSelectionModel::selectionChanged, this, selectRow);
    connect(searchTree, &QTreeView::doubleClicked, this, openRow, Qt::QueuedConnection);
    connect(searchGroup, &QCheckBox::clicked, materialSearchModel, &MaterialModel::groupByType);
    connect(searchGroup, &QCheckBox::clicked, searchTree, &QTreeView::reset);

    auto *objectPane = new QWidget(splitter);
    objectPane->setObjectName(QStringLiteral("widget_object"));
    auto *objectLayout = new QVBoxLayout(objectPane);
    objectLayout->setContentsMargins(0, 0, 0, 0);
    favoritesButton = newPreviewCaptionButton("button_favorites", tr("Добавить в избранное"));
    extensiveButton = newPreviewCaptionButton("button_extensive", tr("Расширенный режим просмотра"));
    // Also sets headerLabel, which showPreviewCaption() needs later.
    captionLabel = newPreviewCaption(objectPane, &headerLabel, {favoritesButton, extensiveButton});
    objectLayout->addWidget(captionLabel, 0);
    connect(favoritesButton, &QPushButton::clicked, this, &SheetCatalogue::showFavorites);
    connect(extensiveButton, &QPushButton::clicked, this, &SheetCatalogue::showExtensive);
    preview = new ViewerObject(1, this);
    objectLayout->addWidget(preview, 1);

    // Panes are numbered in the order they were made on the splitter, so 2 is the preview; it
    // takes the extra width when the window grows.
    splitter->setStretchFactor(2, 10);
    splitter->setSizes({ 250, 250, 200 });
    setLayout(sheetLayout);

    // Setting the state does not emit clicked, so checkAll() is called by hand to fill the lists.
    // It needs the models and the tree, hence its place at the end.
    checkAllBox->setCheckState(Qt::Checked);
    checkAll(true);
}

void SheetCatalogue::refresh(bool fromPress)
{
    QList<QVariantList> rows;
    // Goes over the whole tree from the root and collects in `rows` what both material lists are
    // to show.
    contentModel->updateCheckStates(contentModel->rootItem, rows);
    const QList<TreeItem *> &top = contentModel->rootItem->childItems;
    // State 2 means fully checked. One partly checked chapter at the top level is enough to make
    // this false.
    contentModel->allChecked = std::all_of(top.begin(), top.end(), [](const TreeItem *item) {
        return item->checkState == 2;
    });
    materialListModel->setMaterials(rows);
    materialSearchModel->setMaterials(rows);
    // After a press in the tree the box has to follow the chapters. In checkAll() it is the box
    // that leads, so it is left alone.
    if (fromPress)
        checkAllBox->setCheckState(contentModel->allChecked ? Qt::Checked : Qt::Unchecked);
    contentTree->viewport()->update();
}

void SheetCatalogue::checkAll(bool check)
{
    // The root carries the state down: 2 for checked, 0 for unchecked.
    setItemCheckState(contentModel->rootItem, check ? 2 : 0);
    emit contentModel->dataChanged(QModelIndex(), QModelIndex());
    refresh(false);
}

void SheetCatalogue::updateContent(const QModelIndex &idx)
{
    // The tree shows the proxy, whose indexes do not carry the items, so the press is mapped back
    // first. An index without a source stands for the whole tree.
    const QModelIndex source = contentProxy->mapToSource(idx);
    TreeItem *item = source.isValid() ? static_cast<TreeItem *>(source.internalPointer()) : contentModel->rootItem;
    // Checked and partly checked chapters go off, unchecked ones on, with their subtree.
    setItemCheckState(item, item->checkState == 0 ? 2 : 0);
    emit contentModel->dataChanged(source, source);
    // Refreshing after the change lets the parents' states and the box be worked out from the new
    // ones.
    refresh(true);
}

void SheetCatalogue::selectMaterial(const QItemSelection &selected, const QItemSelection &)
{
    // When the selection is only cleared, the preview and the buttons keep the last material.
    if (selected.isEmpty())
        return;
    QTreeView *view;
    // Both trees share this slot, so the sending selection model tells which one to read.
    if (sender() == materialTree->selectionModel())
        view = materialTree;
    else if (sender() == searchTree->selectionModel())
        view = searchTree;
    else
        return;

    const QModelIndex index = view->selectionModel()->currentIndex();
    // Rows of another kind change nothing here, so a click on one keeps the material shown before.
    if (index.data(KindRole).toInt() != RootKind)
        return;
    extensiveButton->setEnabled(true);
    favoritesButton->setEnabled(true);
    // Cell 0 is the caption and cell 2 the id; the favourites dialog and the extended view read
    // the id from here.
    materialCells = index.data(ItemDataRole).toList();
    showPreviewCaption(headerLabel, materialCells.value(0).toString());
    preview->loadObject(materialCells.value(2).toString());
}

void SheetCatalogue::selectMaterial(const QModelIndex &idx)
{
    // The view sits directly on its MaterialModel, so the pointer is the item itself. The index
    // only decides whether to open: what opens is the material in materialCells, set when the row
    // was selected.
    if (idx.isValid() && static_cast<TreeItem *>(idx.internalPointer())->kind == RootKind)
        showExtensive();
}

void SheetCatalogue::showFavorites()
{
    if (materialCells.isEmpty())
        return;
    WindowFavorites dialog(materialCells.value(2).toString(), this);
    dialog.exec();
}

void SheetCatalogue::showExtensive()
{
    // The extended view is a sheet of the main window, so without that window nothing opens.
    if (!materialCells.isEmpty() && mainWindow)
        mainWindow->createWidgetInSheet(materialCells.value(2).toString());
}
