#ifndef QUITSIGNALS_H
#define QUITSIGNALS_H

#include <QObject>

class QSocketNotifier;

// Ends the event loops on SIGTERM (a shutdown) and SIGHUP (a closed terminal)
// as the close button does, so that the pupil's files are written at exit. The
// signal handler only writes to a pipe; the quit happens in the event loop.
class QuitSignals : public QObject
{
    Q_OBJECT

public:
    explicit QuitSignals(QObject *parent = nullptr);
    ~QuitSignals() override;

private:
    void quit();

    QSocketNotifier *notifier;
};

#endif // QUITSIGNALS_H
