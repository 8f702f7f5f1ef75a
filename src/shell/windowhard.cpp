/*
 * Lays out a one-row title bar over a content area, in a grid of eleven columns, and turns its
 * buttons into signals. The builder picks the buttons with the mode, then sets caption, icon and
 * content, and connects the printer and favourites signals to the material shown. Closing depends
 * on whether the frame is a window of its own or embedded in another widget, so both the close
 * button and Escape go through close().
 */
#include "shell/windowhard.h"

#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

WindowHard::WindowHard(int mode, QWidget *parent)
    : ShellWindow(&windowHardTheme, parent)
{
    frameGrid = new QGridLayout(this);
    frameGrid->setContentsMargins(1, 0, 1, 1);
    frameGrid->setSpacing(0);
    // Must follow setSpacing(), which sets the horizontal and the vertical spacing together and
    // would put this back to 0.
    frameGrid->setHorizontalSpacing(9);
    frameGrid->setRowMinimumHeight(0, 34);
    frameGrid->setRowMinimumHeight(1, 1);
    frameGrid->setRowStretch(1, 1);
    frameGrid->setColumnMinimumWidth(0, 6);
    frameGrid->setColumnMinimumWidth(6, 0);
    frameGrid->setColumnMinimumWidth(8, 6);
    frameGrid->setColumnMinimumWidth(10, 6);
    // The caption's column takes all spare width, so the icon stays at the left and the buttons at
    // the right.
    frameGrid->setColumnStretch(3, 1);

    groupIconLabel = new QLabel(this);
    frameGrid->addWidget(groupIconLabel, 0, 1, Qt::AlignCenter);

    captionDecorLabel = new QLabel(this);
    captionDecorLabel->setObjectName(QStringLiteral("caption_icon"));
    frameGrid->addWidget(captionDecorLabel, 0, 2);

    captionTextLabel = new QLabel(this);
    captionTextLabel->setAlignment(Qt::AlignCenter);
    captionTextLabel->setObjectName(QStringLiteral("caption_window"));
    frameGrid->addWidget(captionTextLabel, 0, 3);

    auto *favoritesButton = new QPushButton(this);
    favoritesButton->setObjectName(QStringLiteral("button_favorites"));
    favoritesButton->setFixedSize(24, 24);
    // Without focus on a click, the keyboard stays with the content; the frame's other buttons do
    // the same.
    favoritesButton->setFocusPolicy(Qt::NoFocus);
    favoritesButton->setToolTip(tr("Добавить в избранное"));
    // Signal to signal: the frame only passes the click on.
    connect(favoritesButton, &QPushButton::clicked, this, &WindowHard::favorites);
    frameGrid->addWidget(favoritesButton, 0, 5);
    favoritesButton->setVisible(mode & 2);

    printerButton = new QPushButton(this);
    printerButton->setObjectName(QStringLiteral("button_printer"));
    printerButton->setFixedSize(28, 28);
    printerButton->setFocusPolicy(Qt::NoFocus);
    printerButton->setToolTip(tr("Печать материала"));
    connect(printerButton, &QPushButton::clicked, this, &WindowHard::printer);
    // The column sets the order on screen: 4 lies left of the favourites button in 5, though this
    // button is made later.
    frameGrid->addWidget(printerButton, 0, 4);
    printerButton->setVisible(mode & 1);

    if (mode != 0) {
        auto *separator = new QLabel(this);
        separator->setPixmap(QPixmap(QStringLiteral("theme/splitter.png")));
        frameGrid->addWidget(separator, 0, 7);
    }

    auto *closeButton = new QPushButton(this);
    closeButton->setObjectName(QStringLiteral("button_window_close"));
    closeButton->setToolTip(tr("Закрыть"));
    closeButton->setFixedSize(29, 29);
    closeButton->setFocusPolicy(Qt::NoFocus);
    frameGrid->addWidget(closeButton, 0, 9);
    connect(closeButton, &QPushButton::clicked, this, &WindowHard::close);
}

void WindowHard::setCaption(const QString &caption)
{
    captionTextLabel->setText(caption);
}

void WindowHard::setCaptionIcon(const QIcon &icon)
{
    groupIconLabel->setPixmap(icon.pixmap(QSize(35, 26), QIcon::Normal, QIcon::Off));
}

void WindowHard::setContent(QWidget *widget)
{
    // Spans columns 0 to 10 of the stretching row. setContentLayout() fills the same cells, so a
    // second call of either would lay new content over the old.
    frameGrid->addWidget(widget, 1, 0, 1, 11);
}

void WindowHard::setContentLayout(QLayout *layout)
{
    frameGrid->addLayout(layout, 1, 0, 1, 11);
}

void WindowHard::disablePrinter()
{
    printerButton->setEnabled(false);
}

// Hides QWidget::close(), which is not virtual: a call through a QWidget pointer would skip the
// choice made here.
void WindowHard::close()
{
    // An embedded frame is taken off its sheet and deleted by whoever holds it.
    if (isWindow())
        QWidget::close();
    else
        emit remove(this);
}

void WindowHard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    // Every key is accepted, so an Escape that closes an embedded frame does not travel on to its
    // parent.
    event->accept();
}
