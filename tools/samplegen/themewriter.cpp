#include "samplegen.h"

#include <QDir>

bool writeTheme(const QDir &root)
{
    Q_UNUSED(root);
    return true;
}
