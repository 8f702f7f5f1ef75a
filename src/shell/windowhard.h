#ifndef WINDOWHARD_H
#define WINDOWHARD_H

#include "shell/shellwindow.h"

class QGridLayout;
class QIcon;
class QLabel;
class QLayout;
class QPushButton;

// The themed frame every material is shown in; base of the contents window and
// the add-to-favourites dialog. Mode bit 0 shows the printer button, bit 1 the
// favourites button; any non-zero mode adds the separator.
class WindowHard : public ShellWindow
{
    Q_OBJECT

public:
    WindowHard(int mode, QWidget *parent);

    void setCaption(const QString &caption);
    void setCaptionIcon(const QIcon &icon);
    void setContent(QWidget *widget);
    void setContentLayout(QLayout *layout);
    void disablePrinter();

signals:
    void favorites();
    void printer();
    void remove(QWidget *self);

public slots:
    void close();

protected:
    void keyPressEvent(QKeyEvent *event) override;

    QLabel *groupIconLabel;
    QLabel *captionDecorLabel;
    QLabel *captionTextLabel;
    QGridLayout *frameGrid;
    QPushButton *printerButton;
};

#endif // WINDOWHARD_H
