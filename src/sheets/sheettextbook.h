#ifndef SHEETTEXTBOOK_H
#define SHEETTEXTBOOK_H

#include <QWidget>

class ShellSlider;
class ViewerPage;

// The textbook tab: the page, the page buttons, the contents button and the
// slider. Which page is shown is the slider's value.
class SheetTextbook : public QWidget
{
    Q_OBJECT

public:
    explicit SheetTextbook(QWidget *parent);

    ViewerPage *viewer;
    ShellSlider *slider;

public slots:
    // Opens the material named by a page hotspot request.
    void showMaterials(QString xml);

private slots:
    void clickPrev();
    void clickNext();
    void pageChanged(QString &pathname);
};

#endif // SHEETTEXTBOOK_H
