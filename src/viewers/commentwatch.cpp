#include "viewers/commentwatch.h"

#include "viewers/commentfile.h"

#include <QFileInfo>
#include <QFileSystemWatcher>

QFileSystemWatcher *commentWatcher = nullptr;
QMap<QString, int> commentOpenCount;

namespace {

// A save replaces the file by rename, which ends the watch on the old one:
// the new file is watched again while a viewer of it is alive.
void watchReplacedFile(const QString &path)
{
    const QString id = QFileInfo(path).completeBaseName();
    if (commentOpenCount.value(id) > 0 && commentFilePath(id) == path && QFileInfo::exists(path)
        && !commentWatcher->files().contains(path))
        commentWatcher->addPath(path);
}

} // namespace

void joinCommentWatch(const QString &materialId)
{
    if (!commentWatcher) {
        commentWatcher = new QFileSystemWatcher;
        // Made first, so it runs before any viewer reloads.
        QObject::connect(commentWatcher, &QFileSystemWatcher::fileChanged, commentWatcher, watchReplacedFile);
    }
    const QString path = commentFilePath(materialId);
    if (commentOpenCount.value(materialId) == 0) {
        commentOpenCount[materialId] = 0;
        if (!QFileInfo::exists(path))
            createCommentFile(path);
        commentWatcher->addPath(path);
    }
    ++commentOpenCount[materialId];
}

void leaveCommentWatch(const QString &materialId)
{
    int &count = commentOpenCount[materialId];
    if (count > 0 && --count == 0 && commentWatcher)
        commentWatcher->removePath(commentFilePath(materialId));
}
