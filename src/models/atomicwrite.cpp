#include "models/atomicwrite.h"

#include <QSaveFile>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

WriteFailureHandler &failureHandler()
{
    static WriteFailureHandler handler;
    return handler;
}

bool syncToDisk(int descriptor)
{
#ifdef Q_OS_WIN
    return _commit(descriptor) == 0;
#else
    return fsync(descriptor) == 0;
#endif
}

// QSaveFile keeps small writes in its buffer and its commit() ignores a failed
// flush or sync, so both are checked here before the rename.
bool replaceFile(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()
        || (permissions && !file.setPermissions(permissions))
        || !file.flush()
        || !syncToDisk(file.handle())) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QFileDevice::Permissions permissions)
{
    if (replaceFile(path, bytes, permissions))
        return true;
    reportWriteFailure(path);
    return false;
}

void reportWriteFailure(const QString &path)
{
    if (failureHandler())
        failureHandler()(path);
}

void setWriteFailureHandler(const WriteFailureHandler &handler)
{
    failureHandler() = handler;
}
