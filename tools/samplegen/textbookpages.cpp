#include "samplegen.h"

#include <QDir>

bool writeTextbookPages(const QDir &root)
{
    Q_UNUSED(root);
    return true;
}
