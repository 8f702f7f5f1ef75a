// The Flash control when things go wrong: the shared renderer dies, the
// start-up variables are too large for a page, a movie floods the host.
#include "invokexml.h"
#include "pagescript.h"
#include "testmovies.h"
#include "testsupport.h"
#include "waituntil.h"

#include "platform/flashcontrol.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <memory>
#include <signal.h>

namespace {

// Puts controls with a working player through failures and checks that movies recover or stay
// empty with a single warning. initTestCase makes a temporary folder the current one, saves a
// movie there that reports its variables and answers "echo", and hooks the message handler. A test
// then builds one or more Shown objects, hands the control a movie, waits for its calls to be
// recorded and looks at the warnings, which init empties before each test and each data row.
QStringList warnings;
QtMessageHandler previousHandler = nullptr;

// Only the control's own warnings are kept, so noise from the web engine cannot upset the counts.
// Everything is passed on to the earlier handler, which is known once initTestCase has installed
// this one.
void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("Flash control:")))
        warnings << message;
    previousHandler(type, context, message);
}

int countStarting(const QStringList &lines, const QString &start)
{
    return int(std::count_if(lines.cbegin(), lines.cend(), [&](const QString &line) { return line.startsWith(start); }));
}

// A shown control and the requests of its movie, each as its name and strings.
struct Shown
{
    // The connection is made before a movie can be set, so its first call is recorded. The lambda
    // holds this, so a Shown must stay at its address; the crash test therefore keeps them behind
    // pointers in its vector.
    Shown()
    {
        control.resize(testStage);
        control.show();
        QObject::connect(&control, &FlashControl::FlashCall, [this](const QString &request) {
            calls << invokeStrings(request);
        });
    }
    // Looks the view up and dereferences it, so the control must have its player.
    QWebEnginePage *page() const { return control.findChild<QWebEngineView *>()->page(); }
    void call(const QString &request) { control.dynamicCall("CallFunction(const QString&)", request); }
    int count(const QString &name) const
    {
        return int(std::count_if(calls.cbegin(), calls.cend(), [&](const QStringList &call) { return call.value(0) == name; }));
    }

    FlashControl control{ nullptr };
    QList<QStringList> calls;
};

} // namespace

class TestFlashControlFaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void crashedRendererComesBack_data();
    void crashedRendererComesBack();
    void rendererDyingAgainLeavesItEmpty();
    void largeStartupVariables_data();
    void largeStartupVariables();
    void floodKeepsTheLastCall();
    void movieFailureSaidOnce_data();
    void movieFailureSaidOnce();

private:
    QTemporaryDir content;
    QString movie;
};

void TestFlashControlFaults::initTestCase()
{
    QVERIFY2(!FlashControl::ruffleDirectory().isEmpty(), "Ruffle is missing: run \"npm ci\"");
    QVERIFY(content.isValid());
    // The current folder is what counts as the content folder: a movie elsewhere is refused, as
    // the "@OUTSIDE@" row shows. It has to be set before a control is given a movie.
    QVERIFY(QDir::setCurrent(content.path()));
    movie = content.filePath(QStringLiteral("material/movie.swf"));
    // Reports its variable "a" and the length of "b" from its first frame.
    QVERIFY(saveMovie(movie, SwfActions(echoCallback())
                                     .callExternal(QStringLiteral("started"),
                                                   { SwfValue::variable(QStringLiteral("_root.a")),
                                                     SwfValue::call(QStringLiteral("String"),
                                                                    { SwfValue::variable(QStringLiteral("_root.b.length")) }) })));
    previousHandler = qInstallMessageHandler(collectWarnings);
}

void TestFlashControlFaults::init()
{
    warnings.clear();
}

void TestFlashControlFaults::cleanupTestCase()
{
    qInstallMessageHandler(previousHandler);
}

void TestFlashControlFaults::crashedRendererComesBack_data()
{
    QTest::addColumn<int>("controls");

    QTest::newRow("one control") << 1;
    QTest::newRow("three controls on the shared renderer") << 3;
}

// Killed or out of memory, the renderer takes every control's movie with it:
// each starts again as it was, and calls made meanwhile follow in order.
void TestFlashControlFaults::crashedRendererComesBack()
{
    QFETCH(int, controls);
    std::vector<std::unique_ptr<Shown>> shown;
    for (int i = 0; i < controls; ++i) {
        shown.emplace_back(new Shown);
        // Each control gets its own number, so a movie restarted with another control's variables
        // would show in its second report.
        shown.back()->control.dynamicCall("SetFlashVars(QString)", QStringLiteral("a=%1").arg(i));
        shown.back()->control.dynamicCall("SetMovie(QString)", movie);
        // Set after the movie on purpose: the restart has to bring back this later call too, not
        // just the path and the variables.
        shown.back()->control.dynamicCall("SetBGColor(QString)", QStringLiteral("#00ff00"));
    }
    for (const auto &one : shown)
        QVERIFY(waitUntil([&] { return one->count("started") == 1; }, 15000));
    const qint64 pid = shown.front()->page()->renderProcessPid();
    // Guards the kill below: a pid of 0 would send the signal to the test's own process group.
    QVERIFY(pid > 0);
    QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
    // Waits until the death has been noticed, so the calls that follow are made to controls whose
    // movie is gone.
    QVERIFY(waitUntil([&] { return shown.front()->page()->renderProcessPid() != pid; }, 5000));
    for (const auto &one : shown)
        one->call(invoke(QStringLiteral("echo"), QStringLiteral("<string>meanwhile</string>")));

    for (int i = 0; i < controls; ++i) {
        Shown &one = *shown.at(i);
        QVERIFY2(waitUntil([&] { return one.count("echoed") == 1; }, 15000), "the movie did not come back");
        // One start before the kill, one after it, then the echo. That order shows the call was
        // held until the movie ran again. The length is "undefined" because b was not given.
        QCOMPARE(one.calls.size(), 3);
        QCOMPARE(one.calls.at(1), (QStringList{ "started", QString::number(i), "undefined" }));
        QCOMPARE(one.calls.at(2), (QStringList{ "echoed", "meanwhile" }));
        QCOMPARE(pageScript(one.page(), QStringLiteral("document.querySelector('ruffle-player').loadedConfig.backgroundColor")),
                 QStringLiteral("#00ff00"));
    }
    // A single crash that is recovered from is not worth a warning.
    QCOMPARE(warnings, QStringList());
}

// A movie whose renderer dies again at once would die for ever: it is left
// empty, said once, until the next movie.
void TestFlashControlFaults::rendererDyingAgainLeavesItEmpty()
{
    Shown shown;
    shown.control.dynamicCall("SetMovie(QString)", movie);
    QVERIFY(waitUntil([&] { return shown.count("started") == 1; }, 15000));
    for (int round = 0; round < 2; ++round) {
        const qint64 pid = shown.page()->renderProcessPid();
        QVERIFY(pid > 0);
        QCOMPARE(::kill(pid_t(pid), SIGKILL), 0);
        // Recovery is awaited after the first kill only. After the second the movie must not start
        // again, so there is nothing to wait for here.
        if (round == 0)
            QVERIFY(waitUntil([&] { return shown.count("started") == 2; }, 15000));
    }
    QVERIFY(waitUntil([&] { return !warnings.isEmpty(); }, 5000));
    // Expected to run out: the full two seconds pass to show that no third start follows.
    QVERIFY(!waitUntil([&] { return shown.count("started") > 2; }, 2000));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(QLatin1String("stays empty")), qPrintable(warnings.first()));
    QVERIFY(!shown.control.findChild<QWebEngineView *>()->isVisible());

    // The next movie plays again.
    shown.control.dynamicCall("SetMovie(QString)", movie);
    // The count includes the first start and the one after the first kill, so this is the third.
    // The path is the same as before, which shows that setting a movie again clears the failure
    // even without a change of file.
    QVERIFY(waitUntil([&] { return shown.count("started") == 3; }, 15000));
    QVERIFY(shown.control.findChild<QWebEngineView *>()->isVisible());
}

void TestFlashControlFaults::largeStartupVariables_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("reported");

    QTest::newRow("small") << 10 << QStringList{ "started", "x", "10" };
    // A page handed over whole may hold 2 MiB; "Ж" takes 18 bytes there.
    QTest::newRow("too large for the page") << 1000000 << QStringList{ "started", "x", "1000000" };
    // "%D0%96" is 6 characters, and dividing, then adding 1, always lands above the bound: for a
    // bound of 100 it gives 17 letters, or 102 characters. All variables are then dropped, so even
    // the short a arrives empty.
    QTest::newRow("beyond the bound: none at all") << FlashControl::maximumFlashVarsLength / 6 + 1
                                                   << QStringList{ "started", "", "undefined" };
}

// A pupil's history grows with every result; the movie must start all the same.
void TestFlashControlFaults::largeStartupVariables()
{
    QFETCH(int, length);
    QFETCH(QStringList, reported);

    Shown shown;
    shown.control.dynamicCall("SetFlashVars(QString)", QStringLiteral("a=x&b=") + QStringLiteral("%D0%96").repeated(length));
    shown.control.dynamicCall("SetMovie(QString)", movie);
    QVERIFY2(waitUntil([&] { return shown.count("started") == 1; }, 30000), "the movie never started");
    QCOMPARE(shown.calls.first(), reported);
    // Dropping the variables is reported once, while a large value that still fits under the bound
    // passes without a warning.
    QCOMPARE(warnings.size(), reported.last() == "undefined" ? 1 : 0);
}

// A host slower than the movie's calls: the page keeps a bounded backlog, so
// the program's memory stays flat, and a result saved after the flood arrives.
void TestFlashControlFaults::floodKeepsTheLastCall()
{
    const QString flood = content.filePath(QStringLiteral("flood/movie.swf"));
    const int ticks = 50000;
    SwfActions loop;
    loop.callExternal(QStringLiteral("tick"), { SwfValue::variable(QStringLiteral("_root.i")) })
            .setVariable(QStringLiteral("_root.i"), SwfValue::variable(QStringLiteral("_root.i")) + 1);
    // The whole loop runs in one go: i counts from 0 to 49999, one tick for each value, and the
    // save is called after the last of them.
    QVERIFY(saveMovie(flood, SwfActions()
                                     .setVariable(QStringLiteral("_root.i"), 0)
                                     .whileTrue(SwfValue::variable(QStringLiteral("_root.i")) < ticks, loop)
                                     .callExternal(QStringLiteral("flashToShell"),
                                                   { QStringLiteral("<shell action=\"save\"><result mark=\"1\">done</result></shell>") })));

    Shown shown;
    // Each call takes the host a millisecond.
    connect(&shown.control, &FlashControl::FlashCall, this, [] { QThread::usleep(1000); });
    shown.control.dynamicCall("SetMovie(QString)", flood);
    // At a millisecond per call, 50000 ticks would need at least 50 seconds, so the save can
    // arrive within 20 only if ticks are dropped on the way.
    QVERIFY2(waitUntil([&] { return shown.count("flashToShell") == 1; }, 20000), "the save was lost");
    QVERIFY(shown.count("tick") < ticks);
    QCOMPARE(shown.calls.last().value(0), QStringLiteral("flashToShell"));
    // One line for the whole flood, not one for each lost tick.
    QCOMPARE(countStarting(warnings, "Flash control: the movie"), 1);
}

void TestFlashControlFaults::movieFailureSaidOnce_data()
{
    QTest::addColumn<QString>("movie");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    QTest::newRow("no such file") << "material/missing.swf" << QByteArray() << "there is no such file";
    QTest::newRow("outside the content folder") << "@OUTSIDE@" << QByteArray() << "outside the content folder";
    // The file carries the name of a movie but the signature of a PNG picture, so it is the
    // content that gets it refused.
    QTest::newRow("not a Flash movie") << "material/picture.swf" << QByteArray("\x89PNG\r\n\x1a\n", 8)
                                      << "not a Flash movie";
    // Removed after it was handed over, before the player read it.
    QTest::newRow("a movie the player cannot read") << "material/gone.swf" << QByteArray("FWS") << "the player could not play";
}

// Said once on the error output, and nothing for each call made to it.
void TestFlashControlFaults::movieFailureSaidOnce()
{
    QFETCH(QString, movie);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);

    QTemporaryDir outside;
    QVERIFY(outside.isValid());
    // The local movie hides the member of the same name. The copy is of the good movie, so its
    // place is the one thing wrong with it.
    if (movie == QLatin1String("@OUTSIDE@")) {
        movie = outside.filePath(QStringLiteral("movie.swf"));
        QFile::copy(this->movie, movie);
    } else {
        movie = content.filePath(movie);
        // Empty bytes mean that no file is written, which is the case of the missing movie.
        if (!bytes.isEmpty())
            writeFile(movie, bytes);
    }
    Shown shown;
    shown.control.dynamicCall("SetMovie(QString)", movie);
    // The signature "FWS" is enough for the file to be accepted when it is set. Nothing between
    // the two calls runs the event loop, so the file is gone before the player asks for it.
    if (bytes == "FWS")
        QVERIFY(QFile::remove(movie));
    QVERIFY(waitUntil([] { return !warnings.isEmpty(); }, 15000));
    // Calls to a control whose movie failed must be swallowed quietly; the wait after them lets a
    // full second pass for a second warning to turn up.
    for (int i = 0; i < 3; ++i)
        shown.call(invoke(QStringLiteral("echo"), QStringLiteral("<string>anyone?</string>")));
    QVERIFY(!waitUntil([] { return warnings.size() > 1; }, 1000));
    QCOMPARE(warnings.size(), 1);
    QVERIFY2(warnings.first().contains(reason), qPrintable(warnings.first()));
    // The message has to name the file, or a reader of the output could not tell which material is
    // broken.
    QVERIFY2(warnings.first().contains(movie), qPrintable(warnings.first()));
    QVERIFY(shown.calls.isEmpty());
}

PLAYER_TEST_MAIN(TestFlashControlFaults)

#include "TestFlashControlFaults.moc"
