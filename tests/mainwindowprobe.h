#ifndef MAINWINDOWPROBE_H
#define MAINWINDOWPROBE_H

#include "shell/windowmain.h"

#include <QStackedWidget>
#include <QTabBar>

// Reaches the window's sheets, as the tab pages and frames see them.
class MainWindowProbe : public WindowMain
{
public:
    MainWindowProbe()
        : WindowMain(nullptr)
    {
    }

    QStackedWidget &sheet(int index) { return sheets[index]; }
    QStackedWidget *stack() const { return tabStack; }
    QTabBar *tabs() const { return tabBar; }
    void selectTab(int index) { tabBar->setCurrentIndex(index); }
    void remove(QWidget *widget) { QMetaObject::invokeMethod(this, "removeWidgetInSheet", Q_ARG(QWidget *, widget)); }
};

#endif // MAINWINDOWPROBE_H
