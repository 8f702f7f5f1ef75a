/*
 * Compares the corpus folder with the map fuzzSeeds() returns, in both directions. The data
 * function makes one row per map entry and the test compares that file's bytes; a separate pass
 * over the folder reports files the map has no key for. Both are needed, because the rows come
 * from the map and can't notice a leftover file.
 */
#include "testsupport.h"

#include "fuzzseeds.h"

#include <QtTest>

// The seed corpus in the repository is what the generator writes, and holds
// nothing else but inputs the fuzzers found ("found-*", kept with their fix).
class TestFuzzSeeds : public QObject
{
    Q_OBJECT

private slots:
    void seedIsUpToDate_data();
    void seedIsUpToDate();
    void noStaleSeeds();

private:
    const QString corpus = QStringLiteral(TESTS_SOURCE_DIR "/fuzz/corpus");
};

void TestFuzzSeeds::seedIsUpToDate_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("bytes");
    const QMap<QString, QByteArray> seeds = fuzzSeeds();
    for (auto it = seeds.cbegin(); it != seeds.cend(); ++it)
        QTest::newRow(qPrintable(it.key())) << it.key() << it.value();
}

void TestFuzzSeeds::seedIsUpToDate()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, bytes);
    QVERIFY2(readBytes(QDir(corpus).filePath(path)) == bytes,
             qPrintable(QStringLiteral("%1 differs from the generator's: run fuzzseedgen %2").arg(path, corpus)));
}

void TestFuzzSeeds::noStaleSeeds()
{
    const QMap<QString, QByteArray> seeds = fuzzSeeds();
    // Collected in full before the check, so one failure names them together.
    QStringList stale;
    for (const QString &path : pathsBelow(corpus, QDir::Files)) {
        if (!seeds.contains(path) && !QFileInfo(path).fileName().startsWith(QLatin1String("found-")))
            stale << path;
    }
    QVERIFY2(stale.isEmpty(), qPrintable(stale.join(QLatin1Char(' '))));
}

READER_TEST_MAIN(TestFuzzSeeds)
#include "TestFuzzSeeds.moc"
