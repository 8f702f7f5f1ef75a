// The help launcher's process operations, with "sleep" standing in for the viewer.
#include "platform/processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString standIn = QStringLiteral("sleep");
const QStringList standInArguments = { QStringLiteral("120") };

// Reads a link such as "exe" or "cwd" of a process. The result is empty when the process is gone
// or a zombie, which the tests use as the sign that it ended.
QString linkTarget(quint32 id, const char *entry)
{
    return QFileInfo(QStringLiteral("/proc/%1/%2").arg(id).arg(QLatin1String(entry))).symLinkTarget();
}

// The arguments the process was started with, after its program.
QStringList processArguments(quint32 id)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // "sleep\0120\0" becomes {"sleep", "120"}, and dropping the program leaves {"120"}. An
    // argument that is an empty string would be lost here.
    QStringList words = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\0'), Qt::SkipEmptyParts);
    if (!words.isEmpty())
        words.removeFirst();
    return words;
}

quint32 parentId(quint32 id)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(id));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // "id (name) state parent ...": the name may hold blanks, so read after its closing bracket.
    const QByteArray stat = file.readAll();
    // For "42 (my app) S 7 ..." the text after the bracket and blank is "S 7 ...", so the word at
    // index 1 is the parent, 7. A missing word converts to 0.
    return stat.mid(stat.lastIndexOf(')') + 2).split(' ').value(1).toUInt();
}

} // namespace

class TestHelpLauncher : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsRunningProcesses();
    void programOfAProcess();
    void startDetachedProcess_data();
    void startDetachedProcess();
    void startsOnceWhileItRuns();
    void rememberedIdThatIsNotTheViewer_data();
    void rememberedIdThatIsNotTheViewer();
    void failedStartForgetsTheId();

private:
    QList<quint32> standInsRunning() const;
    void endStandIn(quint32 id);
    quint32 makeZombie();

    QString standInPath;
    // Made anew by init() and deleted by cleanup(), so a process left from one test can't be
    // counted in the next.
    QTemporaryDir *work = nullptr;
    QString previousDirectory;
    QList<quint32> zombies;
};

void TestHelpLauncher::initTestCase()
{
    // Canonical because /proc shows the resolved program: if "sleep" is a symbolic link, its
    // unresolved path would never equal the "exe" link.
    standInPath = QFileInfo(QStandardPaths::findExecutable(standIn)).canonicalFilePath();
    QVERIFY2(!standInPath.isEmpty(), "sleep is not on the search path");
}

// Each test runs in a folder of its own, by which its stand-ins are known.
void TestHelpLauncher::init()
{
    work = new QTemporaryDir;
    QVERIFY(work->isValid());
    previousDirectory = QDir::currentPath();
    QVERIFY(QDir::setCurrent(work->path()));
}

void TestHelpLauncher::cleanup()
{
    for (quint32 id : standInsRunning())
        kill(pid_t(id), SIGKILL);
    for (quint32 id : zombies)
        waitpid(pid_t(id), nullptr, 0);
    zombies.clear();
    QDir::setCurrent(previousDirectory);
    delete work;
    work = nullptr;
}

// The stand-ins started from this test's folder that are alive (not zombies).
QList<quint32> TestHelpLauncher::standInsRunning() const
{
    const QString folder = QFileInfo(work->path()).canonicalFilePath();
    QList<quint32> ids;
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        // /proc also holds entries that aren't processes, such as "sys"; toUInt() clears the flag
        // for them.
        bool number = false;
        const quint32 id = QFileInfo(it.next()).fileName().toUInt(&number);
        // Comparing the folder as well as the program keeps other sleep processes on the machine
        // out of the list, and so out of reach of cleanup()'s kill.
        if (number && linkTarget(id, "exe") == standInPath && linkTarget(id, "cwd") == folder)
            ids.append(id);
    }
    return ids;
}

// Whoever reaps it, an ended process has no program to read.
void TestHelpLauncher::endStandIn(quint32 id)
{
    // Besides checking the state, this stops before kill() for an id of 0, which would signal the
    // whole process group of the test.
    QVERIFY(standInsRunning().contains(id));
    QCOMPARE(kill(pid_t(id), SIGTERM), 0);
    QVERIFY(QTest::qWaitFor([id] { return linkTarget(id, "exe").isEmpty(); }, 10000));
}

// A child that has ended and is not reaped until the test's cleanup.
quint32 TestHelpLauncher::makeZombie()
{
    const pid_t child = fork();
    // _exit() ends the child without running the exit handlers or flushing the buffered output it
    // copied from the test program.
    if (child == 0)
        _exit(0);
    if (child < 0)
        return 0;
    // Recorded before the wait, so cleanup() reaps the child even if it isn't seen as a zombie in
    // time.
    zombies.append(quint32(child));
    QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
    const bool ended = QTest::qWaitFor([&stat] {
        stat.open(QIODevice::ReadOnly);
        // The state letter follows the bracketed name. The file is reopened at each try to get the
        // current state.
        const bool zombie = stat.readAll().contains(") Z ");
        stat.close();
        return zombie;
    }, 10000);
    return ended ? quint32(child) : 0;
}

void TestHelpLauncher::listsRunningProcesses()
{
    QList<quint32> ids;
    QVERIFY(runningProcessIds(&ids));
    QVERIFY(ids.contains(quint32(QCoreApplication::applicationPid())));
    QVERIFY(ids.contains(quint32(getppid())));
    QVERIFY(!ids.contains(0));
}

void TestHelpLauncher::programOfAProcess()
{
    QCOMPARE(processProgram(quint32(QCoreApplication::applicationPid())),
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    const quint32 zombie = makeZombie();
    QVERIFY(zombie != 0);
    // The id is still listed, so the empty program below comes from the zombie's state and not
    // from a missing entry.
    QVERIFY(QDir(QStringLiteral("/proc/%1").arg(zombie)).exists());
    QCOMPARE(processProgram(zombie), QString());
    QCOMPARE(processProgram(0), QString());
    QCOMPARE(processProgram(4294967295u), QString());
}

void TestHelpLauncher::startDetachedProcess_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("starts");
    QTest::newRow("name on the search path") << standIn << true;
    QTest::newRow("absolute path") << QStandardPaths::findExecutable(standIn) << true;
    QTest::newRow("missing program") << QStringLiteral("no-such-help-viewer") << false;
}

void TestHelpLauncher::startDetachedProcess()
{
    QFETCH(QString, program);
    QFETCH(bool, starts);

    // The "::" picks the free function; this method has the same name and hides it.
    const quint32 id = ::startDetachedProcess(program, standInArguments);
    if (!starts) {
        QCOMPARE(id, 0u);
        QCOMPARE(standInsRunning(), {});
        return;
    }
    QVERIFY(id != 0);
    // Found by the current directory it inherited.
    QCOMPARE(standInsRunning(), { id });
    QCOMPARE(processArguments(id), standInArguments);
    // Detached: not a child of the reader, so nothing is left for it to reap, and without its console.
    QVERIFY(parentId(id) != quint32(QCoreApplication::applicationPid()));
    for (const char *stream : { "fd/0", "fd/1", "fd/2" })
        QCOMPARE(linkTarget(id, stream), QStringLiteral("/dev/null"));
}

void TestHelpLauncher::startsOnceWhileItRuns()
{
    quint32 id = 0;
    startUnlessRunning(id, standIn, standInArguments);
    const quint32 first = id;
    QVERIFY(first != 0);
    QCOMPARE(standInsRunning(), { first });

    startUnlessRunning(id, standIn, standInArguments);
    QCOMPARE(id, first);
    QCOMPARE(standInsRunning(), { first });

    endStandIn(first);
    startUnlessRunning(id, standIn, standInArguments);
    QVERIFY(id != 0);
    QCOMPARE(standInsRunning(), { id });
}

void TestHelpLauncher::rememberedIdThatIsNotTheViewer_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::newRow("none started yet") << "none";
    QTest::newRow("viewer that ended") << "ended";
    QTest::newRow("another program under the id") << "other";
    QTest::newRow("zombie under the id") << "zombie";
}

// Ids are reused: only a live process that runs the viewer keeps a new one from starting.
void TestHelpLauncher::rememberedIdThatIsNotTheViewer()
{
    QFETCH(QString, remembered);

    quint32 id = 0;
    if (remembered == QLatin1String("ended")) {
        id = ::startDetachedProcess(standIn, standInArguments);
        endStandIn(id);
    } else if (remembered == QLatin1String("other")) {
        // Alive, but it runs the test and not "sleep", as if the id had been reused.
        id = quint32(QCoreApplication::applicationPid());
    } else if (remembered == QLatin1String("zombie")) {
        id = makeZombie();
        QVERIFY(QDir(QStringLiteral("/proc/%1").arg(id)).exists());
    }
    if (remembered != QLatin1String("none"))
        QVERIFY(id != 0);
    QCOMPARE(standInsRunning(), {});

    const quint32 before = id;
    startUnlessRunning(id, standIn, standInArguments);
    QVERIFY(id != 0);
    QVERIFY(id != before);
    QCOMPARE(standInsRunning(), { id });
}

void TestHelpLauncher::failedStartForgetsTheId()
{
    // A failed start forgets the last id, so the next press tries again.
    quint32 id = quint32(QCoreApplication::applicationPid());
    // The id starts nonzero, so 0 afterwards shows that the call reset it.
    startUnlessRunning(id, QStringLiteral("no-such-help-viewer"), standInArguments);
    QCOMPARE(id, 0u);
}

QTEST_GUILESS_MAIN(TestHelpLauncher)
#include "TestHelpLauncher.moc"
