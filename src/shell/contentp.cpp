#include "shell/contentp.h"

ContentP::ContentP(QWidget *contentWidget, QWidget *parent)
    : QWidget(parent)
    , contentWidget(contentWidget)
{
    contentWidget->setParent(this);
}

void ContentP::resizeEvent(QResizeEvent *) {}
