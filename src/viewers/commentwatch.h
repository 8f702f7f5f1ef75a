#ifndef COMMENTWATCH_H
#define COMMENTWATCH_H

#include <QMap>
#include <QString>

class QFileSystemWatcher;

// One watcher for the comment files of every comments viewer: null until the
// first viewer, then kept until the process ends.
extern QFileSystemWatcher *commentWatcher;
// Material id to the number of live comments viewers of it.
extern QMap<QString, int> commentOpenCount;

// A comments viewer of the material comes to life. The first one creates the
// pupil's empty comment file when there is none and starts watching it.
void joinCommentWatch(const QString &materialId);

// A comments viewer of the material goes; with the last one the watch ends.
void leaveCommentWatch(const QString &materialId);

#endif // COMMENTWATCH_H
