/*
 * Keeps the picture at full size and scales a copy for each paint, so repeated resizing loses no
 * quality.
 */
#include "viewers/viewerimage.h"

#include <QPainter>
#include <QPrinter>

ViewerImage::ViewerImage(QWidget *parent)
    : QLabel(parent)
{
    setFrameShape(QFrame::Box);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setScaledContents(true);
    adjustSize();
}

void ViewerImage::setImage(const QString &path)
{
    pixmap = QPixmap(path);
}

QRect ViewerImage::targetRect(const QSize &pictureSize, const QSize &viewerSize)
{
    // Bounding the box by the picture prevents enlarging: 400 by 300 becomes 200 by 150 in a 200
    // by 200 viewer, but keeps its size in a larger one.
    const QSize box = pictureSize.boundedTo(viewerSize);
    QRect target(QPoint(0, 0), pictureSize.scaled(box, Qt::KeepAspectRatio));
    target.moveCenter(QRect(QPoint(0, 0), viewerSize).center());
    return target;
}

void ViewerImage::print(QPrinter *printer)
{
    QPainter painter(printer);
    painter.drawPixmap(0, 0, pixmap);
}

void ViewerImage::paintEvent(QPaintEvent *)
{
    if (pixmap.isNull())
        return;
    const QRect target = targetRect(pixmap.size(), size());
    // A very thin picture can shrink to nothing: 1000 by 1 in a width of 100 gets height 0.
    if (target.isEmpty())
        return;
    const QPixmap scaled = pixmap.scaled(target.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(this);
    painter.drawPixmap(target, scaled);
}
