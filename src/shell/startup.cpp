#include "shell/startup.h"

#include "shell/globals.h"

#include <QStandardPaths>

QString userDataBasePath()
{
#ifdef Q_OS_WIN
    return QDir(QDir::homePath()).filePath(QStringLiteral("Application Data"));
#else
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
}

QDir perUserDataDirectory()
{
    const QString relative = QStringLiteral("nivelta/%1/%2").arg(subjectTitle, grade);
    return QDir(QDir(userDataBasePath()).filePath(relative));
}

void applyStyleSheet(const QString &path)
{
    Q_UNUSED(path);
}

void fillGroupTables()
{
}

void writeFlashConfig()
{
}
