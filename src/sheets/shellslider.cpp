#include "sheets/shellslider.h"

ShellSlider::ShellSlider(QWidget *parent)
    : QSlider(parent)
{
}

QString ShellSlider::pagePath() const { return QString(); }
void ShellSlider::jumpPage(int page) { setValue(page - 1); }
