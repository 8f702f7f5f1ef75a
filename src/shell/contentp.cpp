/*
 * Keeps one child centred and as large as fits, its inner area at 565 to 416 plus a fixed 4 by 38
 * pixels.
 */
#include "shell/contentp.h"

#include <QResizeEvent>

ContentP::ContentP(QWidget *contentWidget, QWidget *parent)
    : QWidget(parent)
    , contentWidget(contentWidget)
{
    contentWidget->setParent(this);
}

void ContentP::resizeEvent(QResizeEvent *event)
{
    const int w = event->size().width();
    const int h = event->size().height();
    QSize size(565, 416);
    // At 1134 by 870 the inner space is 1130 by 832, exactly double, so the child fills it.
    size.scale(w - 4, h - 38, Qt::KeepAspectRatio);
    size += QSize(4, 38);
    QRect rect(QPoint(0, 0), size);
    rect.moveCenter(QPoint((w - 1) / 2, (h - 1) / 2));
    contentWidget->setGeometry(rect);
}
