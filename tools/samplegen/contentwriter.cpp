#include "samplegen.h"

#include <QDir>

bool writeContent(const QDir &root)
{
    Q_UNUSED(root);
    return true;
}
