#include "shell/windowhard.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

WindowHard::WindowHard(int mode, QWidget *parent)
    : ShellWindow(&windowHardTheme, parent)
{
    Q_UNUSED(mode);
    frameGrid = new QGridLayout(this);
    groupIconLabel = new QLabel(this);
    captionDecorLabel = new QLabel(this);
    captionTextLabel = new QLabel(this);
    printerButton = new QPushButton(this);
}

void WindowHard::setCaption(const QString &caption) { captionTextLabel->setText(caption); }
void WindowHard::setCaptionIcon(const QIcon &) {}
void WindowHard::setContent(QWidget *widget) { frameGrid->addWidget(widget, 1, 0, 1, 11); }
void WindowHard::setContentLayout(QLayout *layout) { frameGrid->addLayout(layout, 1, 0, 1, 11); }
void WindowHard::disablePrinter() { printerButton->setEnabled(false); }

void WindowHard::close()
{
    if (isWindow())
        QWidget::close();
    else
        emit remove(this);
}

void WindowHard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
}
