#ifndef MYTABWIDGET2_H
#define MYTABWIDGET2_H

#include <QTabWidget>

class QLabel;

// The favourites tab's tab widget, with a decoration strip right of its tabs.
class MyTabWidget2 : public QTabWidget
{
    Q_OBJECT

public:
    explicit MyTabWidget2(QWidget *parent);

    QLabel *corner;

protected:
    void resizeEvent(QResizeEvent *event) override;
};

#endif // MYTABWIDGET2_H
