#include "shell/shellwindow.h"

QRect ShellWindow::savedGeometry;

ShellWindow::ShellWindow(const ThemeRecord *theme, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint)
    , bodyCentred(false)
    , theme(*theme)
    , dragFlags(0)
{
}

void ShellWindow::setBackground(const QString &path, bool centred)
{
    bodyPicture = QImage(path);
    bodyCentred = centred;
}

void ShellWindow::maximize() {}
void ShellWindow::minimize() { showMinimized(); }
void ShellWindow::mousePressEvent(QMouseEvent *) {}
void ShellWindow::mouseReleaseEvent(QMouseEvent *) {}
void ShellWindow::mouseMoveEvent(QMouseEvent *) {}
void ShellWindow::keyPressEvent(QKeyEvent *) {}
void ShellWindow::leaveEvent(QEvent *) {}
void ShellWindow::paintEvent(QPaintEvent *) {}
void ShellWindow::resizeEvent(QResizeEvent *) {}
