#include "shell/windowauth.h"

#include "shell/globals.h"
#include "shell/startup.h"

WindowAuth::WindowAuth(QWidget *parent)
    : ShellWindow(&windowAuthTheme, parent)
    , passwordLabel(nullptr)
    , confirmationLabel(nullptr)
    , pupilNameBox(nullptr)
    , rememberBox(nullptr)
    , passwordEdit(nullptr)
    , confirmationEdit(nullptr)
{
    pupilDir = perUserDataDirectory();
}

bool WindowAuth::fillPupilList() { return false; }
void WindowAuth::changePupil(QString) {}
void WindowAuth::selectPupil() {}
