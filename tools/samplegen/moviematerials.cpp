#include "samplegen.h"

#include <QDir>

bool writeMovieMaterials(const QDir &root)
{
    Q_UNUSED(root);
    return true;
}
