#ifndef VIEWERCONTENT_H
#define VIEWERCONTENT_H

#include "shell/windowhard.h"

class QModelIndex;
class QTreeView;

// The contents window: the contents picture beside the chapter tree.
class ViewerContent : public WindowHard
{
    Q_OBJECT

public:
    explicit ViewerContent(QWidget *parent);

signals:
    void jumpPage(int page);

private slots:
    void clicked(const QModelIndex &index);

protected:
    QTreeView *contentTree;
};

#endif // VIEWERCONTENT_H
