#include "shell/windowmain.h"

#include "shell/globals.h"

#include <QTabBar>

WindowMain::WindowMain(QWidget *parent)
    : ShellWindow(&windowMainTheme, parent)
    , tabBar(nullptr)
    , tabStack(new QStackedWidget(this))
    , titleGrid(nullptr)
{
    if (!mainWindow)
        mainWindow = this;
}

WindowMain::~WindowMain()
{
    if (mainWindow == this)
        mainWindow = nullptr;
}

void WindowMain::initSheets() {}
void WindowMain::createWidgetInSheet(QString) {}
void WindowMain::changeWidgetInSheet(QString) {}
void WindowMain::showContent() {}
void WindowMain::help() {}
void WindowMain::removeWidgetInSheet(QWidget *) {}
