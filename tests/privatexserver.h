#ifndef PRIVATEXSERVER_H
#define PRIVATEXSERVER_H

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// An X server of the test's own (Xvfb picks a free display), and xdotool on it.
class PrivateXServer
{
public:
    ~PrivateXServer()
    {
        if (server.state() != QProcess::NotRunning) {
            server.terminate();
            if (!server.waitForFinished(5000))
                server.kill();
            server.waitForFinished(2000);
        }
    }

    // The display's name (":N"), or empty when the server did not start.
    QString start()
    {
        // Xvfb writes the display's number to the descriptor given, here its stdout.
        server.start(QStringLiteral("Xvfb"),
                     { "-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset" });
        if (!server.waitForStarted(10000))
            return QString();
        QElapsedTimer elapsed;
        elapsed.start();
        while (!server.canReadLine() && elapsed.elapsed() < 10000)
            server.waitForReadyRead(200);
        const QString number = QString::fromLatin1(server.readLine()).trimmed();
        display = number.isEmpty() ? QString() : QLatin1Char(':') + number;
        return display;
    }

    // Its output, trimmed; empty when it failed or took longer than ten seconds.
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

    // The names of the process's windows.
    QStringList windowNames(qint64 processId) const
    {
        QStringList names;
        const QStringList ids = xdotool({ "search", "--pid", QString::number(processId) })
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &id : ids)
            names << xdotool({ "getwindowname", id });
        return names;
    }

private:
    QProcess server;
    QString display;
};

#endif // PRIVATEXSERVER_H
