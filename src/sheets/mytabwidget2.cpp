#include "sheets/mytabwidget2.h"

#include <QLabel>

namespace {

// Where the strip starts: right of the two tabs.
const int cornerLeft = 170;

} // namespace

MyTabWidget2::MyTabWidget2(QWidget *parent)
    : QTabWidget(parent)
    , corner(new QLabel(this))
{
    corner->setObjectName(QStringLiteral("widget_corner"));
    corner->move(cornerLeft, 0);
    // Below the tab bar: where wider tabs reach past the strip's start, they stay
    // visible and take their clicks.
    corner->lower();
}

void MyTabWidget2::resizeEvent(QResizeEvent *event)
{
    corner->resize(width() - cornerLeft, 28);
    QTabWidget::resizeEvent(event);
}
