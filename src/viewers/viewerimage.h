#ifndef VIEWERIMAGE_H
#define VIEWERIMAGE_H

#include <QLabel>
#include <QPixmap>

class QPrinter;

// One picture, reduced to fit and centred, never enlarged; prints at its
// natural size.
class ViewerImage : public QLabel
{
    Q_OBJECT

public:
    explicit ViewerImage(QWidget *parent);

    void setImage(const QString &path);

    // Where a picture of pictureSize is drawn in a viewer of viewerSize.
    static QRect targetRect(const QSize &pictureSize, const QSize &viewerSize);

public slots:
    void print(QPrinter *printer);

protected:
    void paintEvent(QPaintEvent *event) override;

    QPixmap pixmap;
};

#endif // VIEWERIMAGE_H
