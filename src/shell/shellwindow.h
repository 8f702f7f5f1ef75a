#ifndef SHELLWINDOW_H
#define SHELLWINDOW_H

#include "shell/themerecord.h"

#include <QDialog>
#include <QImage>
#include <QPixmap>
#include <QPoint>
#include <QRect>

class QPainter;

// The main window's title (context WindowMain); for exactly this title the
// caption picture is drawn instead of text.
extern const char mainWindowTitle[];

// A frameless dialog that paints its own frame, background and caption from a
// ThemeRecord, and moves and resizes itself by its caption and corner grip.
class ShellWindow : public QDialog
{
    Q_OBJECT

public:
    ShellWindow(const ThemeRecord *theme, QWidget *parent);

    void setBackground(const QString &path, bool centred);

public slots:
    void maximize();
    void minimize();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    enum DragFlag { Moving = 0x400, Resizing = 0x800 };

    bool bodyCentred;
    ThemeRecord theme;
    int dragFlags;
    QPixmap framePixmap;
    QImage headPicture;
    QImage bodyPicture;
    QRect captionRect;
    QPoint dragOffset;

    // The geometry maximize() restores; one for the whole process.
    static QRect savedGeometry;

private:
    void paintBackground(QPainter &painter);
    void paintHead(QPainter &painter);
    void paintFrame(QPainter &painter);
    void paintCaption(QPainter &painter);

    static bool savedGeometryTaken;

    // The background scaled to cover the window, kept until the size or picture changes.
    QImage coveringBody;
    QSize coveringSize;
    QImage captionPicture;
    bool captionPictureLoaded;
};

#endif // SHELLWINDOW_H
