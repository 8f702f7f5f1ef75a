#include "readerprocess.h"
#include "testsupport.h"

#include "shell/pupilfiles.h"
#include "swfwriter.h"

#include <QDomDocument>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

namespace {

const QString pupilsPath = QStringLiteral("share/nivelta/Ведолика/02/pupils");

QStringList filesBelow(const QString &path)
{
    return pathsBelow(path, QDir::Files | QDir::Hidden);
}

// The mark and history of the markbook entry of the id, as "mark|history"; empty when there is none.
QString markbookEntry(const QString &path, const QString &id)
{
    QDomDocument document;
    if (!document.setContent(readBytes(path)) || document.documentElement().tagName() != QLatin1String("markbook"))
        return QString();
    const QDomNodeList objects = document.elementsByTagName(QStringLiteral("object"));
    for (int i = 0; i < objects.size(); ++i) {
        const QDomElement object = objects.at(i).toElement();
        if (object.attribute(QStringLiteral("id")) == id)
            return object.attribute(QStringLiteral("mark")) + QLatin1Char('|') + object.text();
    }
    return QString();
}

// The first page opens the test "t1" through its hotspot request as soon as it
// plays, and the test's movie turns the first screen on and saves a result at once.
bool writeContent(const QDir &content)
{
    if (!writeBytes(content.filePath("data/content.xml"),
                    "<content><chapter id=\"1\" caption=\"Звуки\" startpage=\"1\">"
                    "<object id=\"t1\" caption=\"Проверка\" type=\"con\" path=\"\"/></chapter></content>")
        || !writeBytes(content.filePath("data/objects/t1/normal.xml"),
                       "<object><media file=\"movie.swf\"/></object>"))
        return false;

    SwfWriter page(QSize(200, 100), 24, Qt::white);
    page.doAction(SwfActions().callExternal(QStringLiteral("hitzone"), { QStringLiteral("t1") }).stop());
    page.showFrame();
    SwfWriter test(QSize(200, 100), 24, Qt::white);
    test.doAction(SwfActions()
                          .callExternal(QStringLiteral("flashToShell"),
                                        { QStringLiteral("<shell action=\"setFirstScreenVisible\">1</shell>") })
                          .callExternal(QStringLiteral("flashToShell"),
                                        { QStringLiteral("<shell action=\"save\"><result mark=\"0.9\">"
                                                         "&lt;done/&gt;</result></shell>") })
                          .stop());
    test.showFrame();
    return QDir().mkpath(content.filePath("data/textbook")) && page.save(content.filePath("data/textbook/001-001.swf"))
        && test.save(content.filePath("data/objects/t1/movie.swf"));
}

} // namespace

// Runs the built program under a private X server and drives it with xdotool, as a pupil would.
class TestSignInProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void closingTheSignInEndsTheProgram();
    void newPupilSignsInAndQuits();
    void signalEndsTheRunNormally_data();
    void signalEndsTheRunNormally();
    void unsavedFileIsShownOnce();
    // Last: it ends the X server, and the next one has another display.
    void endedXServerLeavesWholeFiles();

private:
    bool startReader();
    void signInNewPupil(const QString &name, const QString &password);
    bool waitForOutput(const QString &text, int timeoutMs);
    bool openFirstPage();
    bool waitForResult(const QString &markbook);
    bool finishReader(int timeoutMs);
    bool waitForWindowGone(const QString &title, int timeoutMs);
    bool closeMainWindow();

    PrivateXServer xserver;
    ReaderProcess reader{xserver};
    QTemporaryDir home;
    QTemporaryDir content;
};

void TestSignInProcess::initTestCase()
{
    if (!PrivateXServer::toolsInstalled())
        QSKIP("Xvfb or xdotool is not installed");
    QVERIFY(QFileInfo(QStringLiteral(READER_EXECUTABLE)).isExecutable());
    QVERIFY(content.isValid());
    QVERIFY(writeContent(QDir(content.path())));
    QVERIFY2(!xserver.start().isEmpty(), "Xvfb did not report its display");
}

void TestSignInProcess::init()
{
    QVERIFY(home.isValid());
}

void TestSignInProcess::cleanup()
{
    // A failed step leaves the program running: end it before the next test.
    reader.stop();
    if (QTest::currentTestFailed())
        qWarning().noquote() << "program output:\n" << reader.output();
}

bool TestSignInProcess::startReader()
{
    return reader.start(QStringLiteral(READER_EXECUTABLE), content.path(), home.path());
}

bool TestSignInProcess::waitForOutput(const QString &text, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!reader.output().contains(text) && elapsed.elapsed() < timeoutMs
           && reader.program.state() == QProcess::Running)
        QThread::msleep(100);
    return reader.output().contains(text);
}

// The test's movie saves its result once it plays; the markbook is written at once.
bool TestSignInProcess::waitForResult(const QString &markbook)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 30000 && reader.program.state() == QProcess::Running) {
        if (markbookEntry(markbook, "t1") == QLatin1String("0.9|<done/>"))
            return true;
        QThread::msleep(100);
    }
    return false;
}

bool TestSignInProcess::finishReader(int timeoutMs)
{
    return reader.program.waitForFinished(timeoutMs) && reader.program.exitStatus() == QProcess::NormalExit;
}

bool TestSignInProcess::waitForWindowGone(const QString &title, int timeoutMs)
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < timeoutMs) {
        if (reader.program.state() != QProcess::Running || reader.findWindow(title).isEmpty())
            return true;
        QThread::msleep(100);
    }
    return false;
}

// Clicks the main window's close button until the program ends. The window is looked up anew
// each time, because building the tab pages may replace its native window, and a click that
// arrives before the main loop runs is lost.
bool TestSignInProcess::closeMainWindow()
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 30000) {
        // The window fills the screen; its close button, 23 pixels square, sits 10 pixels
        // inside the top right corner.
        const QRect frame = xserver.geometry(reader.findWindow(mainTitle));
        if (frame.width() > 100)
            xserver.click(QPoint(frame.right() - 10 - 11, frame.top() + 10 + 11));
        if (finishReader(1000))
            return true;
    }
    return false;
}

void TestSignInProcess::closingTheSignInEndsTheProgram()
{
    QVERIFY(startReader());
    const QString dialog = reader.waitForWindow(authTitle, 30000);
    QVERIFY2(!dialog.isEmpty(), "the sign-in dialog did not appear");
    const QRect frame = xserver.geometry(dialog);
    QVERIFY(frame.width() > 40);

    // The close button, 29 pixels square, sits 3 pixels inside the top right corner.
    xserver.click(QPoint(frame.right() - 3 - 14, frame.top() + 3 + 14));
    QVERIFY2(finishReader(15000), "the close button did not end the program");
    QCOMPARE(reader.program.exitCode(), 0);

    const QDir pupils(home.filePath(pupilsPath));
    QVERIFY(pupils.exists());
    QCOMPARE(pupils.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    QCOMPARE(filesBelow(home.filePath(QStringLiteral("share"))), QStringList());
}

void TestSignInProcess::newPupilSignsInAndQuits()
{
    const QString name = QStringLiteral("Pupil");
    const QString password = QStringLiteral("Secret 7");
    const QDir pupil(home.filePath(pupilsPath + QLatin1Char('/') + name));
    const QByteArray digest = passwordDigest(password);
    const QByteArray keys = rememberedToken(digest) + digest;

    QVERIFY(startReader());
    signInNewPupil(name, password);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(readBytes(pupil.filePath("pupil.keys")), keys);
    QCOMPARE(readBytes(pupil.filePath("flash.cfg")), QByteArray("\x00\x64", 2));
    QCOMPARE(QFile::permissions(pupil.filePath("pupil.keys"))
                     & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                        | QFileDevice::WriteOther),
             QFileDevice::Permissions());

    // A signed-in pupil gets the tab pages, and with them a markbook; the first page opens the test.
    QVERIFY2(QFileInfo::exists(pupil.filePath("markbook.xml")), "no tab pages were built");
    QVERIFY2(openFirstPage(), "the first page did not open the test");
    QVERIFY2(waitForResult(pupil.filePath("markbook.xml")), "the result did not reach the markbook");

    QVERIFY2(closeMainWindow(), "the close button did not end the program");
    QCOMPARE(reader.program.exitCode(), 0);
    QCOMPARE(readBytes(pupil.filePath("pupil.keys")), keys);
    QCOMPARE(readBytes(pupil.filePath("flash.cfg")), QByteArray("\x01\x64", 2));
    QCOMPARE(readBytes(pupil.filePath("favorites.xml")), QByteArray("<favorites/>\n"));
    QCOMPARE(markbookEntry(pupil.filePath("markbook.xml"), "t1"), QStringLiteral("0.9|<done/>"));

    // The next start offers the remembered token: Return signs in, and the spare byte of
    // "flash.cfg" comes back unchanged, negative as it is.
    QFile flash(pupil.filePath("flash.cfg"));
    QVERIFY(flash.open(QIODevice::WriteOnly));
    QCOMPARE(flash.write("\x01\xfe", 2), 2);
    flash.close();
    QVERIFY(startReader());
    const QString dialog = reader.waitForWindow(authTitle, 30000);
    QVERIFY2(!dialog.isEmpty(), "the sign-in dialog did not appear");
    QVERIFY2(reader.waitForFocus(dialog), "the sign-in dialog did not take the focus");
    xserver.xdotool({"key", "--delay", "50", "Return"});
    QVERIFY2(waitForWindowGone(authTitle, 10000), "the remembered pupil was not signed in");
    QVERIFY2(closeMainWindow(), "the close button did not end the program");
    QCOMPARE(reader.program.exitCode(), 0);
    QCOMPARE(readBytes(pupil.filePath("flash.cfg")), QByteArray("\x01\xfe", 2));
    QCOMPARE(readBytes(pupil.filePath("pupil.keys")), keys);
}

// Types a new pupil into the dialog and signs it in with the remember box checked.
void TestSignInProcess::signInNewPupil(const QString &name, const QString &password)
{
    reader.focusSignIn();
    if (QTest::currentTestFailed())
        return;

    // The name box has the focus and may show a listed pupil; Tab goes on to the password,
    // the confirmation, the remember box and the enter button.
    xserver.xdotool({"key", "--delay", "50", "ctrl+a", "BackSpace"});
    xserver.xdotool({"type", "--delay", "20", name});
    xserver.xdotool({"key", "--delay", "50", "Tab"});
    xserver.xdotool({"type", "--delay", "20", password});
    xserver.xdotool({"key", "--delay", "50", "Tab"});
    xserver.xdotool({"type", "--delay", "20", password});
    xserver.xdotool({"key", "--delay", "50", "Tab", "space", "Tab", "space"});
    QVERIFY2(waitForWindowGone(authTitle, 10000), "the sign-in dialog stayed open");

    // The markbook skeleton is written once the tab pages are built.
    const QString markbook = home.filePath(pupilsPath + QLatin1Char('/') + name + QStringLiteral("/markbook.xml"));
    QElapsedTimer elapsed;
    elapsed.start();
    while (!QFileInfo::exists(markbook) && elapsed.elapsed() < 20000 && reader.program.state() == QProcess::Running)
        QThread::msleep(50);

}

// The contents window opened at start hides the first page, which plays only once
// shown. Its chapter tree fills the right of the window: a click there gives it the
// focus, and Escape closes the window. Tried until the page has played, since a click
// that comes before the main loop runs is lost, and building the tab pages may replace
// the native window.
bool TestSignInProcess::openFirstPage()
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 30000 && reader.program.state() == QProcess::Running) {
        const QRect main = xserver.geometry(reader.findWindow(mainTitle));
        if (main.width() > 100) {
            xserver.click(QPoint(main.left() + main.width() * 69 / 100, main.top() + main.height() * 6 / 10));
            xserver.xdotool({"key", "--delay", "50", "Escape"});
        }
        if (waitForOutput("<invoke name=\"hitzone\"", 2000))
            return true;
    }
    return false;
}

void TestSignInProcess::signalEndsTheRunNormally_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("name");

    // Neither name begins another pupil's: the name box would complete it.
    QTest::newRow("shutdown") << SIGTERM << QStringLiteral("Terminated");
    QTest::newRow("terminal closed") << SIGHUP << QStringLiteral("Hangup");
}

// The signal quits as the close button does: every file is written at exit.
void TestSignInProcess::signalEndsTheRunNormally()
{
    QFETCH(int, signal);
    QFETCH(QString, name);

    const QDir pupil(home.filePath(pupilsPath + QLatin1Char('/') + name));
    QVERIFY(startReader());
    signInNewPupil(name, QStringLiteral("pw"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(QFileInfo::exists(pupil.filePath("markbook.xml")), "no tab pages were built");
    QVERIFY2(openFirstPage(), "the first page did not open the test");
    QVERIFY2(waitForResult(pupil.filePath("markbook.xml")), "the result did not reach the markbook");
    // Changed behind the program's back: only the exit write puts it right again.
    QVERIFY(writeBytes(pupil.filePath("flash.cfg"), QByteArray("\x01\x05", 2)));

    QCOMPARE(::kill(pid_t(reader.program.processId()), signal), 0);
    QVERIFY2(finishReader(30000), "the program did not end normally");
    QCOMPARE(reader.program.exitCode(), 0);
    QCOMPARE(readBytes(pupil.filePath("flash.cfg")), QByteArray("\x01\x64", 2));
    QCOMPARE(readBytes(pupil.filePath("favorites.xml")), QByteArray("<favorites/>\n"));
    QCOMPARE(markbookEntry(pupil.filePath("markbook.xml"), "t1"), QStringLiteral("0.9|<done/>"));
}

// A folder stands where the markbook should be written: the pupil is told
// once, when the markbook is first saved, and not again for later saves.
void TestSignInProcess::unsavedFileIsShownOnce()
{
    const QString name = QStringLiteral("Blocked");
    const QDir pupil(home.filePath(pupilsPath + QLatin1Char('/') + name));
    QVERIFY(pupil.mkpath(QStringLiteral("markbook.xml")));
    QVERIFY(startReader());
    signInNewPupil(name, QStringLiteral("pw"));
    if (QTest::currentTestFailed())
        return;

    // Brought up to the contents as the tab pages are built.
    const QString box = reader.waitForWindow(QStringLiteral("Ошибка"), 30000);
    QVERIFY2(!box.isEmpty(), "no message was shown");
    xserver.xdotool({"windowfocus", "--sync", box});
    QVERIFY2(reader.waitForFocus(box), "the message did not take the focus");
    xserver.xdotool({"key", "--delay", "50", "Return"});
    QVERIFY2(waitForWindowGone(QStringLiteral("Ошибка"), 10000), "the message stayed open");

    // The test's result and the exit save the markbook again, unseen: the program ends.
    QVERIFY2(openFirstPage(), "the first page did not open the test");
    QVERIFY2(closeMainWindow(), "the close button did not end the program");
    QCOMPARE(reader.program.exitCode(), 0);
    QVERIFY(QFileInfo(pupil.filePath("markbook.xml")).isDir());
    QCOMPARE(readBytes(pupil.filePath("favorites.xml")), QByteArray("<favorites/>\n"));
}

// Logging out usually ends the X server first, and the program ends without
// its exit writes: what it wrote before is whole, and nothing is cut short.
void TestSignInProcess::endedXServerLeavesWholeFiles()
{
    const QString name = QStringLiteral("Logout");
    const QDir pupil(home.filePath(pupilsPath + QLatin1Char('/') + name));
    QVERIFY(startReader());
    signInNewPupil(name, QStringLiteral("pw"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(QFileInfo::exists(pupil.filePath("markbook.xml")), "no tab pages were built");
    QVERIFY2(openFirstPage(), "the first page did not open the test");
    QVERIFY2(waitForResult(pupil.filePath("markbook.xml")), "the result did not reach the markbook");

    xserver.stop();
    QVERIFY2(reader.program.waitForFinished(30000), "the program outlived its X server");
    QVERIFY2(!xserver.start().isEmpty(), "Xvfb did not report its display");

    const QByteArray digest = passwordDigest(QStringLiteral("pw"));
    QCOMPARE(readBytes(pupil.filePath("pupil.keys")), rememberedToken(digest) + digest);
    // The movie's change of the first screen was written when it came, not at an exit.
    QCOMPARE(readBytes(pupil.filePath("flash.cfg")), QByteArray("\x01\x64", 2));
    QCOMPARE(markbookEntry(pupil.filePath("markbook.xml"), "t1"), QStringLiteral("0.9|<done/>"));
    QStringList files = filesBelow(pupil.path());
    files.removeOne(QStringLiteral("favorites.xml"));
    QCOMPARE(files, QStringList({"flash.cfg", "markbook.xml", "pupil.keys"}));
}

QTEST_GUILESS_MAIN(TestSignInProcess)
#include "TestSignInProcess.moc"
