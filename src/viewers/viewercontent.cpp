/*
 * Shows the shared contentModel as a tree beside a picture and turns a double click into jumpPage,
 * after which the window closes. The page number comes from the item behind the clicked row, not
 * from the hidden second column.
 */
#include "viewers/viewercontent.h"

#include "models/contentmodel.h"
#include "shell/globals.h"
#include "viewers/viewerimage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeView>

ViewerContent::ViewerContent(QWidget *parent)
    : WindowHard(0, parent)
{
    auto *box = new QHBoxLayout;
    box->setContentsMargins(2, 2, 2, 2);
    box->setSpacing(0);
    box->addSpacing(20);

    auto *picture = new ViewerImage(this);
    picture->setImage(QDir(QDir::currentPath()).filePath(QStringLiteral("data/content.jpg")));
    box->addWidget(picture, 1);
    box->addSpacing(20);

    contentTree = new QTreeView;
    contentTree->setModel(contentModel);
    contentTree->header()->setStretchLastSection(true);
    contentTree->header()->hide();
    contentTree->expandAll();
    contentTree->setColumnHidden(1, true);
    connect(contentTree, &QTreeView::doubleClicked, this, &ViewerContent::clicked);
    box->addWidget(contentTree, 1);

    setContentLayout(box);
    setCaption(tr("ОГЛАВЛЕНИЕ"));
    adjustSize();
}

void ViewerContent::clicked(const QModelIndex &index)
{
    const auto *item = itemFromIndex(index);
    // An index without an item, or a third value that is no number, jumps to page 0.
    emit jumpPage(item ? item->itemData.value(2).toInt() : 0);
    close();
}

void ViewerContent::resizeEvent(QResizeEvent *event)
{
    WindowHard::resizeEvent(event);
    // Recomputed on each resize: a tree 400 wide gives the first section 322.
    contentTree->header()->resizeSection(0, contentTree->width() - 78);
    contentTree->header()->resizeSection(1, 40);
}
