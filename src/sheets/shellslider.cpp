/*
 * Turns mouse input into a slider value and paints the strip from that value. Resizing lays out
 * the rectangles, mouse moves find the zone under the pointer, and a press acts on that zone. A
 * new value first moves the handle and then emits pageChanged, except during a drag, when the page
 * waits for the release. Painting and hit testing share the same rectangles, so both follow a
 * layout change.
 */
#include "sheets/shellslider.h"

#include "models/contentmodel.h"
#include "models/treeitem.h"
#include "sheets/textbookpages.h"
#include "shell/globals.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include <climits>
#include <cmath>

int ShellSlider::lastHoverZone = ShellSlider::NoZone;

namespace {

// Towards zero, and kept inside int so that extreme pointer positions stay defined.
int truncToInt(double value)
{
    // Converting NaN to int is undefined and clamping does not remove it, so it becomes 0.
    if (std::isnan(value))
        return 0;
    return int(std::trunc(qBound(double(INT_MIN), value, double(INT_MAX))));
}

// Created on the first call, since a QFont needs the application object to exist. Measuring and
// drawing share it, so the measured width fits the drawn text.
const QFont &hintFont()
{
    static const QFont font(QStringLiteral("Tahoma"), 10, QFont::Bold, false);
    return font;
}

const QFontMetrics &hintMetrics()
{
    static const QFontMetrics metrics(hintFont());
    return metrics;
}

QPixmap sliderImage(const char *name)
{
    return QPixmap(QStringLiteral("theme/slider/") + QLatin1String(name));
}

} // namespace

ShellSlider::ShellSlider(QWidget *parent)
    : QSlider(parent)
    , partImage(QStringLiteral("theme/slider/slider_part.png"))
    , hintImages{sliderImage("slider_hint_normal.png"), sliderImage("slider_hint_inverse.png")}
    , strokeImages{sliderImage("slider_stroke_big.png"), sliderImage("slider_stroke_small.png")}
    , grooveImage(sliderImage("slider_groove.png"))
    , handleImages{sliderImage("slider_handle.png"), sliderImage("slider_handle_inverse.png")}
    , prevImages{sliderImage("slider_button_prev_normal.png"), sliderImage("slider_button_prev_hover.png"),
                 sliderImage("slider_button_prev_press.png")}
    , nextImages{sliderImage("slider_button_next_normal.png"), sliderImage("slider_button_next_hover.png"),
                 sliderImage("slider_button_next_press.png")}
    , dragOffset(0)
    , step(0)
    , hoverZone(NoZone)
    , pressed(0)
{
    setFixedHeight(70);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Moves must arrive with no button down too, because the hover images and mousePressEvent rely
    // on the zone they find.
    setAttribute(Qt::WA_MouseTracking);

    handleRect.setSize(handleImages[0].size());

    // Slots run in the order of connection, so the handle is in place before pageChanged goes out.
    connect(this, &QAbstractSlider::valueChanged, this, &ShellSlider::updateHandle);
    connect(this, &QAbstractSlider::valueChanged, this, qOverload<>(&ShellSlider::valueChanged));
    // The release sends the page that the drag held back. It does so even if the value did not
    // change.
    connect(this, &QAbstractSlider::sliderReleased, this, qOverload<>(&ShellSlider::valueChanged));

    // With 30 files the range is 0 to 29. With none the maximum of -1 is raised to 0 by
    // QAbstractSlider, so value() stays 0 and pagePath() has to check the count itself.
    setRange(0, int(textbookPages.count()) - 1);
}

QString ShellSlider::pagePath() const
{
    if (textbookPages.count() == 0)
        return QString();
    return textbookPages.filePath(textbookPages[value()]);
}

QString ShellSlider::chapterCaption(const QMap<int, TreeItem *> &pageIndex, int page)
{
    if (pageIndex.isEmpty())
        return QString();
    // lowerBound() finds the first start at or after the page. With starts 5, 12 and 20 in both
    // the keys and cell 2, page 14 finds 20 and steps back to 12, page 25 runs off the end and
    // steps back to 20, and page 3 stays on 5.
    auto entry = pageIndex.lowerBound(page);
    if (entry == pageIndex.end())
        --entry;
    if (entry.value()->itemData.value(2).toInt() > page && entry != pageIndex.begin())
        --entry;
    return entry.value()->itemData.value(0).toString();
}

void ShellSlider::jumpPage(int page)
{
    setValue(page - 1);
}

void ShellSlider::updateHandle()
{
    // With one page or none there is nowhere to go: the handle stays at the start.
    step = maximum() > 0 ? float((grooveRect.width() - handleRect.width()) / maximum()) : 0.0f;
    // The 12 pixels set where the handle's centre stands at value 0. With a groove at 50 and 930
    // wide, a handle 30 wide and a maximum of 90, the step is 10; value 9 puts the centre at 152
    // and the left edge at 137.
    handleRect.moveLeft(truncToInt(grooveRect.x() + 12 + value() * double(step)) - handleRect.width() / 2);
    handleRect.moveTop(grooveRect.y() + 36 - handleRect.height());
}

void ShellSlider::valueChanged()
{
    if (isSliderDown())
        return;
    // The signal takes a non-const reference, so the path needs a named variable.
    QString path = pagePath();
    emit pageChanged(path);
}

int ShellSlider::zoneAt(const QPointF &pos) const
{
    // The array order must match the values of SliderZone. The handle comes first because it lies
    // over the groove and would otherwise never be found there.
    const QRectF *zones[] = {&handleRect, &grooveRect, &prevRect, &nextRect};
    for (int zone = HandleZone; zone <= NextButtonZone; ++zone) {
        if (zones[zone]->contains(pos))
            return zone;
    }
    return NoZone;
}

void ShellSlider::mousePressEvent(QMouseEvent *event)
{
    const double x = event->position().x();
    // The zone comes from the latest mouse move and is not worked out again from the press.
    switch (hoverZone) {
    case HandleZone:
        setSliderDown(true);
        // Distance from the handle's centre to the pointer, negative on the left. mouseMoveEvent
        // subtracts it so that the drag follows the centre and not the spot that was grabbed.
        dragOffset = float(x - (handleRect.x() + handleRect.width() / 2));
        break;
    case GrooveZone:
        // With a step of 10, a click 95 pixels into the groove sets value 9. A step of 0 would
        // mean a division by zero.
        if (step != 0.0f)
            setValue(truncToInt((x - grooveRect.x()) / step));
        break;
    case PrevButtonZone:
        setValue(value() - 1);
        break;
    case NextButtonZone:
        setValue(value() + 1);
        break;
    default:
        break;
    }
    pressed = 1;
    repaint();
}

void ShellSlider::mouseReleaseEvent(QMouseEvent *)
{
    pressed = 0;
    // Emits sliderReleased if the handle was down, which loads the page; after a press elsewhere
    // it emits nothing.
    setSliderDown(false);
    repaint();
}

void ShellSlider::mouseMoveEvent(QMouseEvent *event)
{
    hoverZone = zoneAt(event->position());
    if (isSliderDown() && step != 0.0f)
        setValue(truncToInt((event->position().x() - grooveRect.x() - dragOffset) / step));
    if (hoverZone != lastHoverZone)
        repaint();
    lastHoverZone = hoverZone;
}

void ShellSlider::leaveEvent(QEvent *)
{
    // No move arrives from outside the widget, so without this a button would keep its hover
    // image.
    hoverZone = NoZone;
    repaint();
}

void ShellSlider::resizeEvent(QResizeEvent *)
{
    const int w = width();
    // The groove starts at a fixed 50 and its width follows the widget: at 1000 wide with buttons
    // of 50 each it is 907.
    grooveRect = QRectF(50, partImage.height() + 32, w - prevImages[0].width() - nextImages[0].width() + 7,
                        grooveImage.height());
    prevRect = QRectF(0, 32, prevImages[0].width(), prevImages[0].height());
    nextRect = QRectF(w - nextImages[0].width(), 32, nextImages[0].width(), nextImages[0].height());
    // The step depends on the groove's width, so the handle is placed after the rectangles are
    // set.
    updateHandle();
}

QString ShellSlider::hintCaption() const
{
    // pageIndex counts pages from 1 and the slider from 0.
    return contentModel ? chapterCaption(contentModel->pageIndex, value() + 1) : QString();
}

int ShellSlider::hintWidth(const QString &caption)
{
    // Text 120 pixels wide gives 200, 260 stays 260 and 420 gives 300.
    return qBound(200, hintMetrics().horizontalAdvance(caption), 300);
}

QString ShellSlider::hintLine(const QString &caption)
{
    // elidedText() would also cut a line whose width rounds to exactly the limit.
    const int width = hintWidth(caption);
    if (hintMetrics().horizontalAdvance(caption) <= width)
        return caption;
    return hintMetrics().elidedText(caption, Qt::ElideRight, width);
}

bool ShellSlider::isInverse(int hintWidth) const
{
    // The bubble flips once it would pass the groove's right end. With that end at 950, an image
    // 60 wide and a text width of 200, a handle centre of 700 reaches 940 and stays, while 720
    // reaches 960 and flips.
    return handleRect.x() + handleRect.width() / 2 + hintImages[0].width() + hintWidth - 20
            > grooveRect.x() + grooveRect.width();
}

void ShellSlider::paintEvent(QPaintEvent *)
{
    const QString caption = hintCaption();
    const int textWidth = hintWidth(caption);
    const bool inverse = isInverse(textWidth);

    QPainter painter(this);
    painter.drawPixmap(grooveRect.toRect(), grooveImage);
    // Image 0 is normal, 1 hover and 2 pressed, so pressed, being 0 or 1, is added to 1 for the
    // button under the pointer.
    painter.drawPixmap(prevRect.toRect(), prevImages[hoverZone == PrevButtonZone ? pressed + 1 : 0]);
    painter.drawPixmap(nextRect.toRect(), nextImages[hoverZone == NextButtonZone ? pressed + 1 : 0]);

    if (!isSliderDown()) {
        painter.drawPixmap(handleRect.toRect().topLeft(), handleImages[inverse ? 1 : 0]);
    } else {
        // The bubble is built on an image of its own so that its stretched
        // middle column lands on whole pixels at any screen scale.
        const QPixmap &hint = hintImages[inverse ? 1 : 0];
        const QSize bubbleSize(hintImages[1].width() + textWidth - 10, hintImages[1].height());
        QImage bubble(bubbleSize, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it must be cleared before drawing.
        bubble.fill(Qt::transparent);
        const double left = inverse ? handleRect.x() + handleRect.width() + 15 - bubbleSize.width()
                                    : handleRect.x();
        const double top = handleRect.y() + handleRect.height() - bubbleSize.height();
        {
            // This painter ends with its block, so it is done with the image before the image is
            // drawn on the widget.
            QPainter bubblePainter(&bubble);
            const int h = hint.height();
            const int edge = inverse ? 25 : 40;
            const int rightX = inverse ? textWidth + 15 : textWidth + 30;
            bubblePainter.drawPixmap(0, 0, hint, 0, 0, edge, h);
            // One pixel column of the image is stretched between the two ends. With a text width
            // of 200 and an edge of 40 it fills 190 pixels from 40, and the right end starts at
            // 230, which is rightX.
            bubblePainter.drawPixmap(QRect(edge, 0, textWidth - 10, h), hint, QRect(edge, 0, 1, h));
            bubblePainter.drawPixmap(rightX, 0, hint, edge + 1, 0, hint.width() - edge - 1, h);
            bubblePainter.setPen(QColor(255, 255, 255, 255));
            bubblePainter.setFont(hintFont());
            bubblePainter.drawText(QPoint(20, truncToInt(top + 15)), hintLine(caption));
        }
        painter.drawImage(QPointF(left, top), bubble);
    }

    // Ticks stand 30 pixels apart, small at odd and big at even positions. A groove 907 wide gives
    // n = 30 and 29 ticks, drawn if the maximum is above 7.
    const int n = truncToInt(grooveRect.width() / 30);
    if (maximum() > n / 4) {
        for (int j = 1; j < n; ++j)
            painter.drawPixmap(truncToInt(grooveRect.x() + 30 * j),
                               truncToInt(grooveRect.y() + grooveRect.height() - 1), strokeImages[j % 2]);
    }
}
