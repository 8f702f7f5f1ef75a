#ifndef FLASHBENCH_H
#define FLASHBENCH_H

#include <QString>
#include <QVector>

#include <functional>

class QObject;

// Shared by the benchmarks of the Flash control and of what is built on it.

// Runs the event loop (never sleeps: the web engine works on this thread too)
// until done() holds or the time is up; false on time-out.
bool waitUntil(const std::function<bool()> &done, int milliseconds);

// Milliseconds from start() to the moment done() first holds, or -1.
double millisecondsUntil(const std::function<void()> &start, const std::function<bool()> &done,
                         int timeout = 20000);

// Proportional set size in MiB of this process and all its descendants (the
// web engine's helper processes), from /proc/<pid>/smaps_rollup.
double processTreePss();
// The least processTreePss() sampled over the given time: the web engine's
// helper processes come and go (a spare renderer of some 45 MiB), so a single
// sample can be that much off.
double settledProcessTreePss(int milliseconds = 3000);

// A movie that calls "hostCall" from frame 1 with its start-up variable "a".
bool writeCallingMovie(const QString &path);

double median(QVector<double> values);

#endif // FLASHBENCH_H
