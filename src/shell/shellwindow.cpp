/*
 * Draws the whole surface of a frameless dialog and turns mouse input into moving and resizing.
 * The constructor copies the theme record and loads its pictures; a paint then lays down
 * background, head picture, frame and caption, in that order, so that later layers cover earlier
 * ones. A press sets a drag flag, mouse moves act on it and the release clears it. The caption
 * rectangle is both drag handle and text area, and resizing the window moves its right edge.
 */
#include "shell/shellwindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

const char mainWindowTitle[] = QT_TRANSLATE_NOOP(
    "WindowMain", "Ведолика. 2\u00A0класс (А.Н.\u00A0Ольмина, Е.С.\u00A0Тарвецкий)");

QRect ShellWindow::savedGeometry;
bool ShellWindow::savedGeometryTaken = false;

namespace {

// Snaps a rectangle to whole device pixels, so that pieces sharing an edge in
// window coordinates also share it on a scaled screen and leave no seam.
QRectF devicePixelAligned(const QPainter &painter, const QRect &rect)
{
    // At a scale of 1.25 an edge at 35 maps to 43.75 and rounds to 44, and the neighbouring piece
    // gets the same 44. The result is mapped back because the painter applies the scale again.
    const QTransform toDevice = painter.deviceTransform();
    const QRectF device = toDevice.mapRect(QRectF(rect));
    const QRectF snapped(QPointF(qRound(device.left()), qRound(device.top())),
                         QPointF(qRound(device.right()), qRound(device.bottom())));
    return toDevice.inverted().mapRect(snapped);
}

} // namespace

ShellWindow::ShellWindow(const ThemeRecord *theme, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , bodyCentred(false)
    , theme(*theme)
    , dragFlags(0)
    , dragOffset(0, 0)
    , captionPictureLoaded(false)
{
    // The parameter hides the member of the same name; this-> selects the window's own copy.
    framePixmap = QPixmap(this->theme.frameImage);
    if (!this->theme.headImage.isEmpty())
        headPicture = QImage(this->theme.headImage);
    bodyPicture = QImage(this->theme.bodyImage);

    setMinimumSize(framePixmap.size());
    // The width is a placeholder until resizeEvent sets the right edge. The height comes from the
    // frame picture and does not follow the window.
    captionRect = QRect(this->theme.captionLeft, this->theme.captionTop, 0,
                        framePixmap.height() - this->theme.captionTop - this->theme.captionBottom);
    // Without tracking, moves arrive only while a button is held, and the grip cursor that
    // mousePressEvent tests would not appear on hovering.
    setMouseTracking(true);
}

void ShellWindow::setBackground(const QString &path, bool centred)
{
    bodyPicture = QImage(path);
    bodyCentred = centred;
    // The cache is otherwise rebuilt only when the size changes, so a new picture must clear it.
    coveringBody = QImage();
}

void ShellWindow::maximize()
{
    // The first call stores the current geometry up front, so a window that already fills the
    // screen is restored to itself and not to an empty rectangle.
    if (!savedGeometryTaken) {
        savedGeometry = geometry();
        savedGeometryTaken = true;
    }
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    if (geometry() == available) {
        setGeometry(savedGeometry);
    } else {
        savedGeometry = geometry();
        setGeometry(available);
    }
}

void ShellWindow::minimize()
{
    showMinimized();
}

void ShellWindow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The caption wins over the grip. A resize starts only if an earlier mouse move has left the
    // diagonal cursor set.
    if (captionRect.contains(event->position().toPoint())) {
        dragFlags |= Moving;
        // Keeping the pointer's distance from the window's corner stops the window from jumping to
        // the pointer when the move begins.
        dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    } else if (cursor().shape() == Qt::SizeFDiagCursor) {
        dragFlags |= Resizing;
    }
    event->accept();
}

void ShellWindow::mouseReleaseEvent(QMouseEvent *)
{
    dragFlags = 0;
    setCursor(Qt::ArrowCursor);
}

void ShellWindow::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->position().toPoint();
    const QPoint global = event->globalPosition().toPoint();
    // With a grip of 15, an 800 by 600 window has its grip where x is above 785 and y above 585.
    const bool inGrip = pos.x() > width() - theme.gripSize && pos.y() > height() - theme.gripSize;

    if ((inGrip && isWindow()) || (dragFlags & Resizing))
        setCursor(Qt::SizeFDiagCursor);
    else
        setCursor(Qt::ArrowCursor);

    if ((dragFlags & Moving) && isWindow()) {
        move(global - dragOffset);
        event->accept();
        return;
    }
    if (dragFlags & Resizing) {
        const QRect frame = frameGeometry();
        // The corner is placed one grip size beyond the pointer: 500 pixels from the left edge
        // with a grip of 15 gives a width of 515.
        resize(global.x() - frame.left() + theme.gripSize, global.y() - frame.top() + theme.gripSize);
    }
}

void ShellWindow::keyPressEvent(QKeyEvent *event)
{
    // QDialog's own handler is not called, so Escape does not close the window and Enter does not
    // press a default button.
    event->accept();
}

void ShellWindow::leaveEvent(QEvent *)
{
    setCursor(Qt::ArrowCursor);
}

void ShellWindow::resizeEvent(QResizeEvent *event)
{
    // QRect's right edge is inclusive, hence the 1: width 800 and a right margin of 9 give 790.
    captionRect.setRight(width() - 1 - theme.captionRight);
    QDialog::resizeEvent(event);
}

void ShellWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!theme.bodyImage.isEmpty())
        paintBackground(painter);
    if (!theme.headImage.isEmpty())
        paintHead(painter);
    paintFrame(painter);
    paintCaption(painter);
}

void ShellWindow::paintBackground(QPainter &painter)
{
    if (bodyPicture.isNull())
        return;
    const int w = width();
    const int h = height();
    if (bodyCentred) {
        painter.drawImage(QPoint(w / 2 - bodyPicture.width() / 2, h / 2 - bodyPicture.height() / 2), bodyPicture);
        return;
    }

    // Scaled in device pixels, so that a high-density screen gets a sharp picture.
    const qreal ratio = devicePixelRatioF();
    const QSize target = (QSizeF(w, h) * ratio).toSize();
    if (coveringBody.isNull() || coveringSize != target) {
        coveringBody = bodyPicture.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        coveringSize = target;
    }
    // Surplus width is cut equally on both sides, so a copy 1000 wide for a target of 800 starts
    // at column 100. Surplus height is cut at the bottom only.
    const int firstColumn = coveringBody.width() / 2 - target.width() / 2;
    painter.drawImage(QRectF(0, 0, w, h), coveringBody,
                      QRectF(firstColumn, 0, target.width(), target.height()));
}

void ShellWindow::paintHead(QPainter &painter)
{
    if (headPicture.isNull())
        return;
    // The picture's right edge lies at captionLeft + width; only its rightmost columns show.
    const int w = width();
    // In a window 800 wide, a picture of 1200 starts at column 400 and is drawn at captionLeft;
    // one of 500 is drawn whole, 300 further right.
    const int firstColumn = qMax(0, headPicture.width() - w);
    painter.drawImage(QPoint(theme.captionLeft + w - headPicture.width() + firstColumn, theme.captionTop),
                      headPicture,
                      QRect(firstColumn, 0, headPicture.width() - firstColumn, headPicture.height()));
}

void ShellWindow::paintFrame(QPainter &painter)
{
    if (framePixmap.isNull())
        return;
    const int l = theme.frameLeft;
    const int t = theme.frameTop;
    const int r = theme.frameRight;
    const int b = theme.frameBottom;
    const int pw = framePixmap.width();
    const int ph = framePixmap.height();
    const int w = width();
    const int h = height();

    // Corners keep their size, while the edges are strips one pixel thick stretched between them.
    // The middle is not drawn, so the background stays visible.
    const struct {
        QRect source;
        QRect target;
    } pieces[] = {
        { QRect(0, 0, l, t), QRect(0, 0, l, t) },
        { QRect(0, ph - b, l, b), QRect(0, h - b, l, b) },
        { QRect(0, t, l, 1), QRect(0, t, l, h - t - b) },
        { QRect(l, 0, 1, t), QRect(l, 0, w - l - r, t) },
        { QRect(l, ph - b, 1, b), QRect(l, h - b, w - l - r, b) },
        { QRect(pw - r, 0, r, t), QRect(w - r, 0, r, t) },
        { QRect(pw - r, ph - b, r, b), QRect(w - r, h - b, r, b) },
        { QRect(pw - r, t, r, 1), QRect(w - r, t, r, h - t - b) },
    };
    for (const auto &piece : pieces)
        painter.drawPixmap(devicePixelAligned(painter, piece.target), framePixmap, QRectF(piece.source));
}

void ShellWindow::paintCaption(QPainter &painter)
{
    const QRect textBox = captionRect.adjusted(theme.captionTextX, 0, 0, 0);
    // For 0x5F432B2E the low byte 0x2E gives 11 points, bold, not italic; the upper bytes give red
    // 0x5F, green 0x43 and blue 0x2B.
    const quint32 packed = theme.captionFont;

    QFont font(theme.captionFontFamily);
    font.setPointSize(int((packed >> 2) & 0x3F));
    font.setWeight((packed & 0x2) ? QFont::Bold : QFont::Normal);
    font.setItalic(packed & 0x1);
    painter.setFont(font);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(int((packed >> 24) & 0xFF), int((packed >> 16) & 0xFF), int((packed >> 8) & 0xFF), 255));

    if (windowTitle() == QCoreApplication::translate("WindowMain", mainWindowTitle)) {
        // The flag records the attempt, not its success, so a missing picture is not looked for
        // again at each paint.
        if (!captionPictureLoaded) {
            captionPicture = QImage(QStringLiteral("theme/windows/main/caption.png"));
            captionPictureLoaded = true;
        }
        painter.drawImage(QPoint(textBox.left(), textBox.top() + 7), captionPicture);
    } else {
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter, windowTitle());
    }
}
