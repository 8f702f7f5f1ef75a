#ifndef WINDOWMAIN_H
#define WINDOWMAIN_H

#include "shell/shellwindow.h"

#include <QStackedWidget>

class QGridLayout;
class QTabBar;

// The main window and hub: title row, tab bar, and one sheet (a stack) per tab
// on which material frames and contents windows are pushed.
class WindowMain : public ShellWindow
{
    Q_OBJECT

public:
    explicit WindowMain(QWidget *parent);
    ~WindowMain() override;

    void initSheets();

public slots:
    void createWidgetInSheet(QString id);
    void changeWidgetInSheet(QString id);
    void showContent();

private slots:
    void help();
    void removeWidgetInSheet(QWidget *widget);

private:
    QStackedWidget *currentSheet();

protected:
    QTabBar *tabBar;
    QStackedWidget *tabStack;
    // Destroyed from the last to the first, before the window's children.
    QStackedWidget sheets[4];
    QGridLayout *titleGrid;
};

#endif // WINDOWMAIN_H
