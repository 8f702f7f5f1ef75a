#ifndef TESTSUPPORT_H
#define TESTSUPPORT_H

// What the tests share: their main() and small file helpers.

#include "temporaryhome.h"

#include "platform/flashcontrol.h"
#include "platform/webengineenvironment.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

// A home folder of its own, the web engine's environment, then the test.
// Unit tests run the Flash control without a player and emit its calls
// themselves; the player's own tests use the real one.
template<typename Test>
int runTest(int argc, char **argv, bool player)
{
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    useTemporaryHome(home);
    prepareWebEngineEnvironment();
    QApplication app(argc, argv);
    FlashControl::setPlayerEnabled(player);
    Test test;
    return QTest::qExec(&test, argc, argv);
}

#define READER_TEST_MAIN(TestClass) \
    int main(int argc, char **argv) { return runTest<TestClass>(argc, argv, false); }
#define PLAYER_TEST_MAIN(TestClass) \
    int main(int argc, char **argv) { return runTest<TestClass>(argc, argv, true); }

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define READER_TESTS_SANITIZED
#endif
#endif

// A time bound for work the normal build does well within it: the sanitizer
// build runs the same work several times slower.
constexpr qint64 timeBound(qint64 milliseconds)
{
#ifdef READER_TESTS_SANITIZED
    return 5 * milliseconds;
#else
    return milliseconds;
#endif
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Makes the file's folder first; false when the file could not be written whole.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The same for a fixture: failing to write it fails the running test.
inline void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(writeBytes(path, bytes), qPrintable(path));
}

// The entries below path that match filters, as sorted relative paths.
inline QStringList pathsBelow(const QString &path, QDir::Filters filters)
{
    QStringList list;
    QDirIterator it(path, filters, QDirIterator::Subdirectories);
    while (it.hasNext())
        list << QDir(path).relativeFilePath(it.next());
    list.sort();
    return list;
}

#endif // TESTSUPPORT_H
