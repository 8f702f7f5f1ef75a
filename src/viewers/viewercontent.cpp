#include "viewers/viewercontent.h"

#include <QTreeView>

ViewerContent::ViewerContent(QWidget *parent)
    : WindowHard(0, parent)
    , contentTree(nullptr)
{
}

void ViewerContent::clicked(const QModelIndex &) {}
