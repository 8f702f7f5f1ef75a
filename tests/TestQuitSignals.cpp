#include "testsupport.h"

#include "shell/quitsignals.h"

#include <QTimer>

#include <csignal>

class TestQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalQuitsTheEventLoop_data();
    void signalQuitsTheEventLoop();
};

void TestQuitSignals::signalQuitsTheEventLoop_data()
{
    QTest::addColumn<int>("signal");

    QTest::newRow("shutdown") << SIGTERM;
    QTest::newRow("terminal closed") << SIGHUP;
}

// The signal ends the main loop as the close button does: exec() returns 0,
// and the process lives on to write the pupil's files.
void TestQuitSignals::signalQuitsTheEventLoop()
{
    QFETCH(int, signal);

    QuitSignals quitSignals;
    QTimer::singleShot(10000, qApp, [] { QCoreApplication::exit(1); });
    QTimer::singleShot(0, qApp, [signal] { raise(signal); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

READER_TEST_MAIN(TestQuitSignals)

#include "TestQuitSignals.moc"
