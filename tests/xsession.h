/*
 * Starts an Xvfb server as a child process and sends it input and queries through separate short
 * xdotool runs. start() has to succeed first, because it fills in the display name that each
 * xdotool run gets in its environment. Windows are found by process id, measured, then clicked at
 * screen coordinates. The server ends with the object.
 */
#ifndef XSESSION_H
#define XSESSION_H

// A private X server for tests that drive real windows with xdotool, as a pupil would.

#include <QElapsedTimer>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>

class XSession
{
public:
    // Asks politely first and kills after five seconds, then waits again so that the process is
    // reaped before QProcess is destroyed.
    ~XSession()
    {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(5000))
                server.kill();
            server.waitForFinished(2000);
        }
    }

    static bool toolsInstalled()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }

    // Xvfb picks a free display and writes its number to the descriptor given (here its stdout).
    bool start()
    {
        // Each xdotool run is a client that soon disconnects; -noreset keeps the server from
        // resetting when the last client leaves.
        server.start(QStringLiteral("Xvfb"),
                     {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"});
        if (!server.waitForStarted(10000))
            return false;
        QElapsedTimer elapsed;
        elapsed.start();
        // Waits for a whole line, so that display 12 is not read as 1 when its digits arrive
        // apart.
        while (!server.canReadLine() && elapsed.elapsed() < 10000)
            server.waitForReadyRead(200);
        const QString number = QString::fromLatin1(server.readLine()).trimmed();
        if (number.isEmpty())
            return false;
        display = QLatin1Char(':') + number;
        return true;
    }

    // Runs xdotool to its end; its output, trimmed.
    QString xdotool(const QStringList &args) const
    {
        QProcess process;
        // Only the child's copy changes; the test's own DISPLAY stays as it was.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("xdotool"), args);
        // Also taken when xdotool could not be started, so an empty result may mean failure as
        // well as no output.
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(2000);
            return QString();
        }
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // The visible windows of the process.
    QStringList windowsOf(qint64 pid) const
    {
        return xdotool({"search", "--onlyvisible", "--pid", QString::number(pid)})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QRect geometry(const QString &window) const
    {
        if (window.isEmpty())
            return QRect();
        // Lines such as X=10 become entries; a key that is absent reads as 0, so failed output
        // gives an empty rectangle.
        QMap<QString, int> values;
        for (const QString &line : xdotool({"getwindowgeometry", "--shell", window}).split(QLatin1Char('\n'))) {
            const QStringList pair = line.split(QLatin1Char('='));
            if (pair.size() == 2)
                values.insert(pair.at(0), pair.at(1).toInt());
        }
        return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
    }

    void click(const QPoint &point) const
    {
        // With --sync the pointer has arrived before button 1 is pressed.
        xdotool({"mousemove", "--sync", QString::number(point.x()), QString::number(point.y()), "click", "1"});
    }

    QString display;

private:
    QProcess server;
};

#endif // XSESSION_H
