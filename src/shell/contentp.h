#ifndef CONTENTP_H
#define CONTENTP_H

#include <QWidget>

// Holds the content area centred at the textbook page ratio 565:416 plus 4 x 38.
class ContentP : public QWidget
{
    Q_OBJECT

public:
    ContentP(QWidget *contentWidget, QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;

    QWidget *contentWidget;
};

#endif // CONTENTP_H
