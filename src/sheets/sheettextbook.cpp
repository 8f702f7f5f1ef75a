#include "sheets/sheettextbook.h"

#include "sheets/shellslider.h"

SheetTextbook::SheetTextbook(QWidget *parent)
    : QWidget(parent)
    , viewer(nullptr)
    , slider(new ShellSlider(this))
{
}
