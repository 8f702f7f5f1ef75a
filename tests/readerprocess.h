#ifndef READERPROCESS_H
#define READERPROCESS_H

#include "privatexserver.h"

#include "shell/pupilfiles.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStringList>
#include <QTest>
#include <QThread>

inline const QString authTitle = QStringLiteral("Введите имя пользователя");
inline const QString mainTitle = QStringLiteral("Ведолика. 2\u00a0класс (А.Н.\u00a0Ольмина, Е.С.\u00a0Тарвецкий)");

// A pupil in that folder whose password is remembered, so that Return in the
// sign-in dialog signs it in; false when a file could not be written.
inline bool writeRememberedPupil(const QDir &pupil)
{
    const QByteArray digest = passwordDigest(QStringLiteral("Secret 7"));
    return pupil.mkpath(QStringLiteral("."))
        && writePupilKeys(pupil.filePath(QStringLiteral("pupil.keys")), rememberedToken(digest) + digest)
        && writeFlashConfigFile(pupil.filePath(QStringLiteral("flash.cfg")), false, 100);
}

// The built program as a process on a private X server, driven with xdotool
// as a pupil would drive it.
class ReaderProcess
{
public:
    explicit ReaderProcess(const PrivateXServer &xserver)
        : xserver(xserver)
    {
    }

    ~ReaderProcess() { stop(); }

    // The program in the content folder, with its home (and so its pupils) in `home`. Its
    // output goes to a file there: a full pipe that nobody reads would stop the program.
    bool start(const QString &executable, const QString &contentFolder, const QString &home)
    {
        outputPath = home + QStringLiteral("/program-output.txt");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), xserver.display());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
        program.setProcessEnvironment(env);
        program.setWorkingDirectory(contentFolder);
        program.setProcessChannelMode(QProcess::MergedChannels);
        program.setStandardOutputFile(outputPath);
        program.start(executable, {});
        return program.waitForStarted(10000);
    }

    void stop()
    {
        if (program.state() == QProcess::NotRunning)
            return;
        program.kill();
        program.waitForFinished(5000);
    }

    QString output() const
    {
        QFile file(outputPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QStringList visibleWindows() const
    {
        return xserver.searchWindows({"--onlyvisible", "--pid", QString::number(program.processId())});
    }

    // The program's visible window of that title, or empty.
    QString findWindow(const QString &title) const
    {
        for (const QString &id : visibleWindows()) {
            if (xserver.xdotool({"getwindowname", id}) == title)
                return id;
        }
        return QString();
    }

    QString waitForWindow(const QString &title, int timeoutMs) const
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < timeoutMs && program.state() == QProcess::Running) {
            const QString id = findWindow(title);
            if (!id.isEmpty())
                return id;
            QThread::msleep(100);
        }
        return QString();
    }

    // Keys typed by xdotool go to the window with the input focus, which the program sets itself.
    bool waitForFocus(const QString &window) const
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 10000 && program.state() == QProcess::Running) {
            if (xserver.xdotool({"getwindowfocus", "-f"}) == window)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    // The sign-in dialog shown, the pointer on it and the input focus in it, so that
    // the keys xdotool types go there. A failed step fails the running test.
    void focusSignIn() const
    {
        const QString dialog = waitForWindow(authTitle, 30000);
        QVERIFY2(!dialog.isEmpty(), "the sign-in dialog did not appear");
        const QPoint centre = xserver.geometry(dialog).center();
        xserver.xdotool({"mousemove", QString::number(centre.x()), QString::number(centre.y())});
        QVERIFY2(waitForFocus(dialog), "the sign-in dialog did not take the focus");
    }

    // The main window's frame once it is at least 800 pixels wide, or the last one seen.
    // Building the tab pages may replace the native window: it is looked up each time.
    QRect waitForMainFrame(int timeoutMs) const
    {
        QRect frame;
        QElapsedTimer elapsed;
        elapsed.start();
        while (frame.width() < 800 && elapsed.elapsed() < timeoutMs && program.state() == QProcess::Running) {
            frame = xserver.geometry(findWindow(mainTitle));
            QThread::msleep(100);
        }
        return frame;
    }

    QProcess program;

private:
    const PrivateXServer &xserver;
    QString outputPath;
};

#endif // READERPROCESS_H
