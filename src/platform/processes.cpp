/*
 * Lists the running processes, names the program behind an id and starts programs detached, with
 * one implementation for Windows and one built on /proc. startUnlessRunning() ties these together:
 * it takes the list, checks that the remembered id is in it and still runs the wanted program, and
 * starts a new process otherwise. No state is kept here, so the caller holds the id between calls
 * and passes it in again.
 */
#include "platform/processes.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <string>
#include <vector>

#include <windows.h>
#include <psapi.h>
#else
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

#include <climits>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_WIN

// The system's own search order for a bare program name is not the search
// path's, so the program is known by its file name.
bool runsProgram(const QString &running, const QString &program)
{
    return !running.isEmpty()
            && QFileInfo(running).fileName().compare(QFileInfo(program).fileName(), Qt::CaseInsensitive) == 0;
}

QString quotedArgument(const QString &argument)
{
    return argument.isEmpty() || argument.contains(QLatin1Char(' ')) ? QLatin1Char('"') + argument + QLatin1Char('"')
                                                                      : argument;
}

#else

bool runsProgram(const QString &running, const QString &program)
{
    // A name with a slash is taken relative to the current directory, a bare one is looked up in
    // the search path.
    const QString path = program.contains(QLatin1Char('/')) ? QFileInfo(program).absoluteFilePath()
                                                             : QStandardPaths::findExecutable(program);
    // The exe link names the real file, so the wanted path must have its own links resolved before
    // the two can match.
    return !running.isEmpty() && !path.isEmpty() && running == QFileInfo(path).canonicalFilePath();
}

#endif

} // namespace

#ifdef Q_OS_WIN

bool runningProcessIds(QList<quint32> *ids)
{
    // The buffer grows until the list fits: a full buffer may have cut it short.
    const DWORD maximumIds = 1 << 20;
    std::vector<DWORD> buffer(1024);
    DWORD bytes = 0;
    for (;;) {
        const DWORD size = DWORD(buffer.size() * sizeof(DWORD));
        if (!EnumProcesses(buffer.data(), size, &bytes) || bytes == 0)
            return false;
        // A list of 1024 ids fills all 4096 bytes and is asked for again with room for 2048.
        // Growth ends at 1 << 20 entries, and that answer is taken even when full.
        if (bytes < size || buffer.size() >= maximumIds)
            break;
        buffer.resize(buffer.size() * 2);
    }
    // Cleared only after success: on failure the caller's list stays as it was.
    ids->clear();
    for (DWORD i = 0; i < bytes / sizeof(DWORD); ++i)
        ids->append(buffer[i]);
    return true;
}

QString processProgram(quint32 id)
{
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, id);
    if (!process)
        return QString();
    QString program;
    DWORD exitCode = 0;
    wchar_t path[MAX_PATH];
    DWORD length = MAX_PATH;
    // An ended process can still be opened while someone holds a handle to it, so its exit code is
    // checked first. `length` goes in as the buffer's size and comes back as the number of
    // characters written.
    if (GetExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE
            && QueryFullProcessImageNameW(process, 0, path, &length))
        program = QString::fromWCharArray(path, int(length));
    CloseHandle(process);
    return program;
}

quint32 startDetachedProcess(const QString &program, const QStringList &arguments)
{
    QString text = quotedArgument(program);
    for (const QString &argument : arguments)
        text += QLatin1Char(' ') + quotedArgument(argument);
    // The system may write into the command line it is given.
    std::wstring commandLine = text.toStdWString();
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION created = {};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                        nullptr, &startup, &created))
        return 0;
    // Closing the handles does not end the process; only its id is needed from here on.
    CloseHandle(created.hThread);
    CloseHandle(created.hProcess);
    return quint32(created.dwProcessId);
}

#else

bool runningProcessIds(QList<quint32> *ids)
{
    const QDir proc(QStringLiteral("/proc"));
    if (!proc.exists(QStringLiteral("self")))
        return false;
    ids->clear();
    for (const QString &name : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const quint32 id = name.toUInt(&number);
        if (number)
            ids->append(id);
    }
    return true;
}

QString processProgram(quint32 id)
{
    const QByteArray link = "/proc/" + QByteArray::number(id) + "/exe";
    char target[PATH_MAX];
    const ssize_t length = readlink(link.constData(), target, sizeof target);
    // readlink adds no terminator and cuts a long target silently, so a completely filled buffer
    // counts as unreadable.
    if (length <= 0 || length == ssize_t(sizeof target))
        return QString();
    return QFile::decodeName(QByteArray(target, int(length)));
}

quint32 startDetachedProcess(const QString &program, const QStringList &arguments)
{
    // Like a detached process on Windows, it gets no console: nothing of it reaches the reader's.
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    qint64 id = 0;
    if (!process.startDetached(&id) || id <= 0 || id > qint64(UINT_MAX))
        return 0;
    return quint32(id);
}

#endif

void startUnlessRunning(quint32 &id, const QString &program, const QStringList &arguments)
{
    QList<quint32> ids;
    if (!runningProcessIds(&ids))
        return;
    // With id 0, nothing was started yet and the list is not searched.
    if (id != 0 && ids.contains(id) && runsProgram(processProgram(id), program))
        return;
    id = startDetachedProcess(program, arguments);
}
