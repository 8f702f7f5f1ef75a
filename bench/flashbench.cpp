#include "flashbench.h"

#include "swfwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <algorithm>

bool waitUntil(const std::function<bool()> &done, int milliseconds)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

double millisecondsUntil(const std::function<void()> &start, const std::function<bool()> &done,
                         int timeout)
{
    QElapsedTimer clock;
    clock.start();
    start();
    if (!waitUntil(done, timeout))
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

static QByteArray procFile(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

double processTreePss()
{
    // Parent of every process, from the fourth field of /proc/<pid>/stat.
    QHash<qint64, qint64> parents;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QByteArray stat = procFile(pid, "stat");
        const int end = stat.lastIndexOf(')');
        const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(pid, fields.at(1).toLongLong());
    }
    QSet<qint64> tree{ QCoreApplication::applicationPid() };
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            if (!tree.contains(it.key()) && tree.contains(it.value())) {
                tree.insert(it.key());
                grew = true;
            }
        }
    }
    static const QRegularExpression pss(QStringLiteral("^Pss:\\s+(\\d+) kB"),
                                        QRegularExpression::MultilineOption);
    double kilobytes = 0;
    for (const qint64 pid : qAsConst(tree))
        kilobytes += pss.match(QString::fromLatin1(procFile(pid, "smaps_rollup"))).captured(1).toDouble();
    return kilobytes / 1024;
}

double settledProcessTreePss(int milliseconds)
{
    double least = processTreePss();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        waitUntil([] { return false; }, 250);
        least = qMin(least, processTreePss());
    }
    return least;
}

bool writeCallingMovie(const QString &path)
{
    SwfWriter swf(QSize(400, 300), 24, Qt::white);
    SwfActions frame;
    frame.callExternal(QStringLiteral("hostCall"), { SwfValue::variable(QStringLiteral("_root.a")) });
    frame.stop();
    swf.doAction(frame);
    swf.showFrame();
    return swf.save(path);
}

double median(QVector<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}
