#include "models/atomicwrite.h"

#include <QSaveFile>

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()
        || (permissions && !file.setPermissions(permissions))) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
