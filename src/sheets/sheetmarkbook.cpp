/*
 * Shows the global markbookModel as an expanded tree and opens the test behind a double-clicked
 * row. The model is shared state that the page fills its view from and saves on destruction.
 */
#include "sheets/sheetmarkbook.h"

#include "models/markbookmodel.h"
#include "sheets/markbookdelegate.h"
#include "shell/globals.h"
#include "shell/windowmain.h"

#include <QHeaderView>

SheetMarkbook::SheetMarkbook(QWidget *parent)
    : QTreeView(parent)
{
    // The first page creates the model without a parent, so it does not go with the view and a
    // later page finds it again.
    if (!markbookModel)
        markbookModel = new MarkbookModel(nullptr);
    setItemDelegate(new MarkbookDelegate(this));
    setModel(markbookModel);
    expandAll();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    header()->setDefaultAlignment(Qt::AlignCenter);
    header()->setStretchLastSection(true);
    header()->hideSection(2);
    connect(this, &QTreeView::doubleClicked, this, &SheetMarkbook::selectTest);
}

SheetMarkbook::~SheetMarkbook()
{
    markbookModel->save();
}

void SheetMarkbook::resizeEvent(QResizeEvent *)
{
    // The first column gets what 128 pixels leave: a width of 628 gives it 500.
    header()->resizeSection(0, width() - 128);
    header()->resizeSection(1, 100);
}

void SheetMarkbook::showEvent(QShowEvent *)
{
    setFocus(Qt::ActiveWindowFocusReason);
}

void SheetMarkbook::selectTest(QModelIndex idx)
{
    // Chapter rows and invalid indexes open nothing; for a test, cell 3 holds the id.
    const TreeItem *item = itemFromIndex(idx);
    if (item && item->kind == ObjectKind)
        mainWindow->createWidgetInSheet(item->itemData.value(3).toString());
}
