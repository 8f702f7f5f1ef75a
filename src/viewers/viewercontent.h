#ifndef VIEWERCONTENT_H
#define VIEWERCONTENT_H

#include "shell/windowhard.h"

class QModelIndex;
class QTreeView;

// The contents window: the contents picture beside the chapter tree. A double
// click on a chapter turns the textbook to its start page and closes the window.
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
    void resizeEvent(QResizeEvent *event) override;

    QTreeView *contentTree;
};

#endif // VIEWERCONTENT_H
