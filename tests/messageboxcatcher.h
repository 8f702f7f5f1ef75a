/*
 * While a message box blocks the calling code, its own event loop keeps a 5 ms timer running,
 * whose slot finds the box as the active modal widget, records it and closes it.
 */
#ifndef MESSAGEBOXCATCHER_H
#define MESSAGEBOXCATCHER_H

#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

struct CaughtBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// Answers every message box that opens while it lives, recording what it showed.
class MessageBoxCatcher : public QObject
{
public:
    MessageBoxCatcher()
    {
        connect(&timer, &QTimer::timeout, this, &MessageBoxCatcher::answer);
        timer.start(5);
    }

    QStringList texts() const
    {
        QStringList list;
        for (const CaughtBox &box : boxes)
            list << box.text;
        return list;
    }

    QList<CaughtBox> boxes;

private:
    void answer()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Copied before the answer, which hides the box, so a later tick does not record it again.
        boxes.append({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
        // Ok wins wherever it is offered, even beside Cancel; a box with only Yes and No is
        // rejected.
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
    }

    QTimer timer;
};

#endif // MESSAGEBOXCATCHER_H
