#include "viewers/viewerobject.h"

ViewerObject::ViewerObject(int mode, QWidget *parent)
    : QScrollArea(parent)
    , printable(false)
    , mode(mode)
{
}

void ViewerObject::loadObject(const QString &id) { materialId = id; }
void ViewerObject::printer() {}
void ViewerObject::favorites() {}
void ViewerObject::saveTestResult(const QString &, QString &) {}
