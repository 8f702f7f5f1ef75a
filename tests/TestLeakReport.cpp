#include "testsupport.h"

#include <QProcess>
#include <QtTest>

// Under the sanitizer build a QObject the project's code leaks is reported,
// the suppressions of what Qt and the system keep notwithstanding, and a
// program that leaks nothing of its own is not.
class TestLeakReport : public QObject
{
    Q_OBJECT

private slots:
    void report_data();
    void report();
};

void TestLeakReport::report_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<bool>("leaks");

    QTest::newRow("nothing leaked") << "none" << false;
    QTest::newRow("a QObject leaked in main") << "leak" << true;
    QTest::newRow("a QObject leaked in a slot of the event loop") << "leak-in-slot" << true;
}

void TestLeakReport::report()
{
    QFETCH(QString, mode);
    QFETCH(bool, leaks);

    // The suite's sanitizer options, suppressions included, reach the probe.
    QVERIFY(qEnvironmentVariable("LSAN_OPTIONS").contains(QLatin1String("suppressions=")));
    QProcess probe;
    probe.start(QStringLiteral(LEAK_PROBE), {mode});
    QVERIFY(probe.waitForFinished(60000));
    const QString output = QString::fromLocal8Bit(probe.readAllStandardError());

    QCOMPARE(output.contains(QLatin1String("ERROR: LeakSanitizer: detected memory leaks")), leaks);
    QCOMPARE(probe.exitCode() != 0, leaks);
    if (leaks)
        QVERIFY2(output.contains(QLatin1String("LeakProbe.cpp")), qPrintable(output));
}

READER_TEST_MAIN(TestLeakReport)
#include "TestLeakReport.moc"
