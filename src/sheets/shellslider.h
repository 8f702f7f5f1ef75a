#ifndef SHELLSLIDER_H
#define SHELLSLIDER_H

#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QSlider>

struct TreeItem;

// The page strip under the textbook page: its value is the 0-based position of
// the shown page in textbookPages. It draws and handles the mouse itself: a
// groove with tick marks, a previous and a next button, the handle and, while
// the handle is dragged, a bubble with the caption of the page's chapter.
class ShellSlider : public QSlider
{
    Q_OBJECT

public:
    enum SliderZone {
        NoZone = -1,
        HandleZone = 0,
        GrooveZone = 1,
        PrevButtonZone = 2,
        NextButtonZone = 3
    };

    explicit ShellSlider(QWidget *parent);

    // The path of page value(), or "" when there are no page files.
    QString pagePath() const;

    // The caption of the chapter with the greatest start page not above page
    // (1-based), or of the first chapter for pages before every start.
    static QString chapterCaption(const QMap<int, TreeItem *> &pageIndex, int page);

signals:
    void pageChanged(QString &pathname);

private slots:
    void jumpPage(int page);
    void updateHandle();
    void valueChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    // The bubble's line for the current page, and its width kept between 200 and 300.
    QString hintCaption() const;
    static int hintWidth(const QString &caption);
    // The caption as the bubble shows it: cut short with an ellipsis past 300 pixels.
    static QString hintLine(const QString &caption);
    // Whether the bubble (and the handle image) is on the left of the handle.
    bool isInverse(int hintWidth) const;
    int zoneAt(const QPointF &pos) const;

    QImage partImage;
    QPixmap hintImages[2];
    QPixmap strokeImages[2];
    QPixmap grooveImage;
    QPixmap handleImages[2];
    QPixmap prevImages[3];
    QPixmap nextImages[3];
    float dragOffset;
    float step;
    int hoverZone;
    int pressed;
    QRectF handleRect;
    QRectF grooveRect;
    QRectF prevRect;
    QRectF nextRect;

    // The zone found by the latest mouse move, shared by every slider.
    static int lastHoverZone;
};

#endif // SHELLSLIDER_H
