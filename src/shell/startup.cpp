/*
 * Finds the data folders, fills the shared tables and reports files that could not be saved. The
 * folder path uses subjectTitle and grade as they are at the call, so both must be set first. A
 * failed write passes through a queue: the handler stores the file's name and posts
 * showSaveFailures, which later empties the queue one message box at a time.
 */
#include "shell/startup.h"

#include "models/atomicwrite.h"
#include "shell/globals.h"
#include "shell/pupilfiles.h"
#include "shell/windowmain.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QSet>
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
    // The two-argument arg() replaces both markers in one pass, so a "%2" inside the title is not
    // taken for a marker.
    const QString relative = QStringLiteral("nivelta/%1/%2").arg(subjectTitle, grade);
    return QDir(QDir(userDataBasePath()).filePath(relative));
}

void applyStyleSheet(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray bytes = file.readAll();
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    qApp->setStyleSheet(QString::fromLatin1(bytes));
}

void fillGroupTables()
{
    static const char *const codes[] = { "ani", "pra", "wrk", "rzv", "con", "slv", "igr" };
    static const char *const captions[] = {
        QT_TRANSLATE_NOOP("main", "Анимации"),
        QT_TRANSLATE_NOOP("main", "Упражнения"),
        QT_TRANSLATE_NOOP("main", "Упражнения из рабочей тетради"),
        QT_TRANSLATE_NOOP("main", "Задания на развитие речи"),
        QT_TRANSLATE_NOOP("main", "Проверочные работы"),
        QT_TRANSLATE_NOOP("main", "Словарная работа"),
        QT_TRANSLATE_NOOP("main", "Игра"),
    };

    // Icons are resolved against the directory current at start-up.
    const QDir current(QDir::currentPath());
    auto icon = [&current](const QString &relative) { return QIcon(current.filePath(relative)); };

    // Codes and captions are paired by position, so a new group needs an entry in both arrays and
    // a higher bound here. The captions are translated now; a translator installed later does not
    // change the table.
    for (int i = 0; i < 7; ++i)
        groupCaptions.insert(QLatin1String(codes[i]), QCoreApplication::translate("main", captions[i]));
    for (const char *code : codes)
        groupBigIcons.insert(QLatin1String(code),
                             icon(QStringLiteral("theme/other/icons/groups/big/ico_%1.png").arg(QLatin1String(code))));
    for (const char *code : codes)
        groupSmallIcons.insert(QLatin1String(code),
                               icon(QStringLiteral("theme/other/icons/groups/small/ico_%1.png").arg(QLatin1String(code))));
    groupBigIcons.insert(QStringLiteral("folder_expanded"), icon(QStringLiteral("theme/other/icons/folder_expanded.png")));
    groupBigIcons.insert(QStringLiteral("folder_collapsed"), icon(QStringLiteral("theme/other/icons/folder_collapsed.png")));
}

void writeFlashConfig()
{
    // The name is empty until selectPupil sets it, so a program ended before that writes nothing.
    if (!flashConfigFile.fileName().isEmpty())
        writeFlashConfigFile(flashConfigFile.fileName(), firstScreenVisible, flashConfigSpare);
}

namespace {

QSet<QString> reportedSaveFailures;
QStringList unshownSaveFailures;

} // namespace

void installSaveFailureMessage()
{
    setWriteFailureHandler([](const QString &path) {
        // The full path is the key, so files of the same name in two folders are both reported,
        // although the message shows only the name.
        if (reportedSaveFailures.contains(path))
            return;
        reportedSaveFailures.insert(path);
        unshownSaveFailures << QFileInfo(path).fileName();
        // Files are written in destructors and hide events: a modal box there
        // would run the event loop among half-destroyed widgets.
        QMetaObject::invokeMethod(qApp, &showSaveFailures, Qt::QueuedConnection);
    });
}

void showSaveFailures()
{
    static bool showing = false;
    // The message box runs an event loop, in which another posted call can arrive. That call
    // returns at once, and the outer loop shows the names added meanwhile.
    if (showing)
        return;
    showing = true;
    while (!unshownSaveFailures.isEmpty()) {
        const QString name = unshownSaveFailures.takeFirst();
        QMessageBox::critical(mainWindow, QCoreApplication::translate("main", "Ошибка"),
                              QCoreApplication::translate("main", "Не могу сохранить файл %1").arg(name),
                              QMessageBox::Ok, QMessageBox::NoButton);
    }
    showing = false;
}
