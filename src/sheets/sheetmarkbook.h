#ifndef SHEETMARKBOOK_H
#define SHEETMARKBOOK_H

#include <QWidget>

// Stand-in until the markbook page is built: it creates the markbook model and
// writes "markbook.xml" when it goes.
class SheetMarkbook : public QWidget
{
    Q_OBJECT

public:
    explicit SheetMarkbook(QWidget *parent);
    ~SheetMarkbook() override;
};

#endif // SHEETMARKBOOK_H
