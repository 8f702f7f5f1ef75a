#include "shell/windowmain.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    WindowMain window(nullptr);
    window.show();
    return 0;
}
