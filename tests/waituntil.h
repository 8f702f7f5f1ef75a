#ifndef WAITUNTIL_H
#define WAITUNTIL_H

#include <QEventLoop>
#include <QTimer>

#include <functional>

// Runs the event loop until done() holds or the time is up, checking every
// `interval` milliseconds; false on time-out. It never sleeps: the web engine
// does its work on this thread too (QTest::qWaitFor would starve it).
inline bool waitUntil(const std::function<bool()> &done, int milliseconds, int interval = 20)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    check.start(interval);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

#endif // WAITUNTIL_H
