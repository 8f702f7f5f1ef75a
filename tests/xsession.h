#ifndef XSESSION_H
#define XSESSION_H

// A private X server for tests that drive real windows with xdotool, as a pupil would.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>

class XSession
{
public:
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
        server.start(QStringLiteral("Xvfb"),
                     {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"});
        if (!server.waitForStarted(10000))
            return false;
        QElapsedTimer elapsed;
        elapsed.start();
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
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("xdotool"), args);
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(2000);
            return QString();
        }
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    QString display;

private:
    QProcess server;
};

#endif // XSESSION_H
