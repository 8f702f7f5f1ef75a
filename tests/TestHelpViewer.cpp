// The main window's help button with the real viewer on the sample's "help.chm",
// shown on an X server of the test's own.
#include "privatexserver.h"
#include "testsupport.h"
#include "waituntil.h"

#include "platform/processes.h"
#include "shell/globals.h"
#include "shell/windowmain.h"

#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <signal.h>

namespace {

const QString helpTitle = QStringLiteral("Как работать с электронным учебником");

// Empty once the process has ended, zombie included; the test waits for that after SIGTERM.
QString linkTarget(quint32 id, const char *entry)
{
    return QFileInfo(QStringLiteral("/proc/%1/%2").arg(id).arg(QLatin1String(entry))).symLinkTarget();
}

QStringList processArguments(quint32 id)
{
    QStringList words = QString::fromLocal8Bit(readBytes(QStringLiteral("/proc/%1/cmdline").arg(id)))
                                .split(QLatin1Char('\0'), Qt::SkipEmptyParts);
    if (!words.isEmpty())
        words.removeFirst();
    return words;
}

} // namespace

class TestHelpViewer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void helpButtonStartsTheViewerOnce();

private:
    QList<quint32> viewersRunning() const;
    bool showsTheHelp(quint32 id) const;

    PrivateXServer xserver;
    QString viewer;
};

void TestHelpViewer::initTestCase()
{
    QVERIFY2(QFile::exists(QStringLiteral("help.chm")), "run in the sample content folder, with its help file");
    // Resolved through links, since it's compared with the "exe" link in /proc, which names the
    // real file.
    viewer = QFileInfo(QStandardPaths::findExecutable(QStringLiteral(READER_HELP_VIEWER))).canonicalFilePath();
    QVERIFY2(!viewer.isEmpty(), "the help viewer " READER_HELP_VIEWER " is not installed");
    QVERIFY2(PrivateXServer::toolsInstalled(), "Xvfb or xdotool is not installed");
    const QString display = xserver.start();
    QVERIFY2(!display.isEmpty(), "Xvfb did not report its display");
    // The reader draws offscreen; the viewer it starts inherits the display.
    qputenv("DISPLAY", display.toLocal8Bit());
}

void TestHelpViewer::cleanupTestCase()
{
    // The test leaves its second viewer running, and a failed check may leave the first; both are
    // found here by program and folder rather than by a remembered id.
    for (quint32 id : viewersRunning())
        kill(pid_t(id), SIGKILL);
}

// The viewers started on the help in the current folder that are alive.
QList<quint32> TestHelpViewer::viewersRunning() const
{
    const QString folder = QFileInfo(QDir::currentPath()).canonicalFilePath();
    QList<quint32> ids;
    QList<quint32> running;
    runningProcessIds(&running);
    for (quint32 id : running) {
        // A viewer someone opened in another folder has the same program but not the same current
        // directory, so it is neither counted nor killed.
        if (linkTarget(id, "exe") == viewer && linkTarget(id, "cwd") == folder)
            ids.append(id);
    }
    return ids;
}

bool TestHelpViewer::showsTheHelp(quint32 id) const
{
    // A process may own several windows, and the main one may appear late or get its title late,
    // so one matching name is enough and none means not yet.
    for (const QString &window : xserver.searchWindows({"--pid", QString::number(id)})) {
        if (xserver.xdotool({"getwindowname", window}).contains(helpTitle))
            return true;
    }
    return false;
}

void TestHelpViewer::helpButtonStartsTheViewerOnce()
{
    WindowMain window(nullptr);
    auto *button = window.findChild<QPushButton *>(QStringLiteral("button_help"));
    QVERIFY(button);
    // The remembered id starts at zero, so the first click can't take a viewer for running
    // already.
    QCOMPARE(helpProcessId, 0u);

    button->click();
    // Copied, because helpProcessId is a global that later clicks may change.
    const quint32 first = helpProcessId;
    QVERIFY(first != 0);
    QCOMPARE(linkTarget(first, "exe"), viewer);
    QCOMPARE(processArguments(first), QStringList { QStringLiteral("help.chm") });
    QVERIFY2(waitUntil([&] { return showsTheHelp(first); }, 30000, 200), "the viewer never showed the help");

    button->click();
    // An unchanged id alone wouldn't rule out a second process, so the running viewers are counted
    // too.
    QCOMPARE(helpProcessId, first);
    QCOMPARE(viewersRunning(), { first });

    // The pupil closes the viewer; the next press opens the help again.
    QCOMPARE(kill(pid_t(first), SIGTERM), 0);
    // Until the process loses its program it would still pass for a running viewer, and the next
    // click could start nothing.
    QVERIFY(waitUntil([&] { return linkTarget(first, "exe").isEmpty(); }, 10000));
    button->click();
    const quint32 second = helpProcessId;
    QVERIFY(second != 0);
    QVERIFY(second != first);
    QCOMPARE(viewersRunning(), { second });
    QVERIFY2(waitUntil([&] { return showsTheHelp(second); }, 30000, 200), "the viewer never showed the help again");
}

READER_TEST_MAIN(TestHelpViewer)
#include "TestHelpViewer.moc"
