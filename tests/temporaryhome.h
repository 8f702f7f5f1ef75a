#ifndef TEMPORARYHOME_H
#define TEMPORARYHOME_H

#include <QFile>
#include <QTemporaryDir>

// Points HOME and the XDG folders into `home`, so that nothing run here reads or
// writes the real home folder. Call before anything reads QStandardPaths.
inline void useTemporaryHome(const QTemporaryDir &home)
{
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(home.filePath(QStringLiteral("share"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral("config"))));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(home.filePath(QStringLiteral("cache"))));
}

#endif // TEMPORARYHOME_H
