#ifndef SHEETTEXTBOOK_H
#define SHEETTEXTBOOK_H

#include <QWidget>

class ShellSlider;
class ViewerPage;

// The textbook tab: the page, the page buttons, the contents button and the slider.
class SheetTextbook : public QWidget
{
    Q_OBJECT

public:
    explicit SheetTextbook(QWidget *parent);

    ViewerPage *viewer;
    ShellSlider *slider;
};

#endif // SHEETTEXTBOOK_H
