#include "platform/flashcontrol.h"

static bool playerEnabled = true;

FlashControl::FlashControl(QWidget *parent)
    : QWidget(parent)
{
}

QVariant FlashControl::dynamicCall(const char *function, const QVariant &argument)
{
    const QByteArray name(function);
    if (name == "SetFlashVars(QString)")
        currentFlashVars = argument.toString();
    else if (name == "SetMovie(QString)")
        currentMovie = argument.toString();
    else if (name == "SetBGColor(QString)")
        currentBackground = argument.toString();
    else if (name == "CallFunction(const QString&)")
        emit functionCalled(argument.toString());
    return QVariant();
}

void FlashControl::setPlayerEnabled(bool enabled)
{
    playerEnabled = enabled;
}
