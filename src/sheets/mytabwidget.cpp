#include "sheets/mytabwidget.h"

#include <QLabel>

namespace {

const int cornerLeft = 175;
const int cornerHeight = 28;

} // namespace

MyTabWidget::MyTabWidget(QWidget *parent)
    : QTabWidget(parent)
    , corner(new QLabel(this))
{
    corner->setObjectName(QStringLiteral("widget_corner"));
    corner->move(cornerLeft, 0);
    // Below the tab bar: tabs wider than the strip's offset stay whole and clickable.
    corner->lower();
}

void MyTabWidget::resizeEvent(QResizeEvent *event)
{
    corner->resize(width() - cornerLeft, cornerHeight);
    QTabWidget::resizeEvent(event);
}
