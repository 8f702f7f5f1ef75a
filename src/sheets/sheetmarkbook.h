#ifndef SHEETMARKBOOK_H
#define SHEETMARKBOOK_H

#include <QTreeView>

// The markbook tab: the tests under their chapters with their coloured marks.
// A double click on a test opens it; the markbook is written when the page goes.
class SheetMarkbook : public QTreeView
{
    Q_OBJECT

public:
    explicit SheetMarkbook(QWidget *parent);
    ~SheetMarkbook() override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void selectTest(QModelIndex idx);
};

#endif // SHEETMARKBOOK_H
