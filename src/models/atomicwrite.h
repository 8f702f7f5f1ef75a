#ifndef ATOMICWRITE_H
#define ATOMICWRITE_H

#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Replaces the file with the bytes through QSaveFile: the earlier file stays as
// it was unless everything was written. Non-default permissions are set before
// the new file takes the old one's place, so a private file is never readable.
bool writeFileAtomically(const QString &path, const QByteArray &bytes,
                         QFileDevice::Permissions permissions = {});

#endif // ATOMICWRITE_H
