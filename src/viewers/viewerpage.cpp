/*
 * Shows page movies in a Flash control held at the page's proportions. The constructor hands over
 * the start-up variables and wires the control's calls to the signal before any movie is set.
 * resizeEvent turns the space left over by pageSize into layout margins, and paintEvent draws the
 * band from the same pageSize, so the two stay aligned.
 */
#include "viewers/viewerpage.h"

#include "platform/flashcontrol.h"

#include <QPainter>
#include <QResizeEvent>
#include <QUrlQuery>
#include <QVBoxLayout>

const char ViewerPage::pageVariableName[] = "container";
const char ViewerPage::pageVariableValue[] = "run by shell";

ViewerPage::ViewerPage(QWidget *parent)
    : QWidget(parent)
{
    auto *box = new QVBoxLayout;
    box->setContentsMargins(4, 4, 4, 4);

    QUrlQuery query;
    query.addQueryItem(QLatin1String(pageVariableName), QLatin1String(pageVariableValue));

    flashControl = new FlashControl(this);
    // Set once: every page movie loaded later starts with it.
    flashControl->dynamicCall("SetFlashVars(QString)", query.query(QUrl::FullyEncoded));
    connect(flashControl, &FlashControl::FlashCall, this, &ViewerPage::selectedHitzone);

    box->addWidget(flashControl);
    setLayout(box);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ViewerPage::setMovie(const QString &path)
{
    flashControl->dynamicCall("SetMovie(QString)", path);
}

QSize ViewerPage::pageSize(const QSize &viewerSize)
{
    // The 6 pixels leave 3 on each side for the band. A viewer of 1136 by 838 leaves 1130 by 832,
    // exactly twice 565 by 416, and resizeEvent then sets margins of 3.
    return QSize(565, 416).scaled(viewerSize.width() - 6, viewerSize.height() - 6, Qt::KeepAspectRatio);
}

void ViewerPage::resizeEvent(QResizeEvent *event)
{
    const QSize page = pageSize(event->size());
    const int dx = (event->size().width() - page.width()) / 2;
    const int dy = (event->size().height() - page.height()) / 2;
    layout()->setContentsMargins(dx, dy, dx, dy);
}

void ViewerPage::paintEvent(QPaintEvent *)
{
    const QSize page = pageSize(size());
    QRect band(0, 0, page.width() + 6, page.height() + 6);
    band.moveCenter(rect().center());

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is fully transparent, so drawRect adds no visible outline to the fill.
    painter.setPen(QColor(255, 255, 255, 0));
    painter.setBrush(QColor(73, 129, 43));
    painter.drawRect(band);
}
