#ifndef PROCESSES_H
#define PROCESSES_H

#include <QList>
#include <QString>
#include <QStringList>

// What the help launcher asks of the system: the running processes, the
// program one of them runs, and a detached start.

// The ids of all running processes; false when they cannot be listed.
bool runningProcessIds(QList<quint32> *ids);

// The file the process runs; empty when there is none to read (a zombie, a
// process that ended or belongs to someone else).
QString processProgram(quint32 id);

// Starts the program with the arguments as a detached process in the current
// directory, finding a bare program name as the system finds commands.
// Returns its id, or 0.
quint32 startDetachedProcess(const QString &program, const QStringList &arguments);

// Starts the program unless the process `id` still runs it, then holds the new
// id in `id` (0 when the start failed). A process under a reused id that runs
// another program, or a zombie, does not count. When the processes cannot be
// listed, nothing is started.
void startUnlessRunning(quint32 &id, const QString &program, const QStringList &arguments);

#endif // PROCESSES_H
