#ifndef ATOMICWRITE_H
#define ATOMICWRITE_H

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

// Replaces the file with the bytes through QSaveFile: the earlier file stays as
// it was unless everything was written and reached the disk. Non-default
// permissions are set before the new file takes the old one's place, so a
// private file is never readable. False, and the failure handler told, when the
// file was not replaced.
bool writeFileAtomically(const QString &path, const QByteArray &bytes,
                         QFileDevice::Permissions permissions = {});

// Receives the path of every file the writer could not replace; the shell
// installs one once a pupil has signed in. An empty handler removes it.
using WriteFailureHandler = std::function<void(const QString &path)>;
void setWriteFailureHandler(const WriteFailureHandler &handler);

// Tells the handler that the file at path was not saved; for the writer's
// callers that fail before they reach it.
void reportWriteFailure(const QString &path);

#endif // ATOMICWRITE_H
