#ifndef MYTABWIDGET_H
#define MYTABWIDGET_H

#include <QTabWidget>

class QLabel;

// The catalogue's tab widget, with a decoration strip to the right of its tabs.
class MyTabWidget : public QTabWidget
{
    Q_OBJECT

public:
    explicit MyTabWidget(QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QLabel *corner;
};

#endif // MYTABWIDGET_H
