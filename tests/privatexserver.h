#ifndef PRIVATEXSERVER_H
#define PRIVATEXSERVER_H

#include <QElapsedTimer>
#include <QMap>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>

// An X server of the test's own (Xvfb picks a free display), and xdotool on it.
class PrivateXServer
{
public:
    ~PrivateXServer() { stop(); }

    static bool toolsInstalled()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }

    // The display's name (":N"), or empty when the server did not start.
    QString start()
    {
        // Xvfb writes the display's number to the descriptor given, here its stdout.
        server.start(QStringLiteral("Xvfb"),
                     {"-displayfd", "1", "-screen", "0", "1280x800x24", "-nolisten", "tcp", "-noreset"});
        if (!server.waitForStarted(10000))
            return QString();
        QElapsedTimer elapsed;
        elapsed.start();
        while (!server.canReadLine() && elapsed.elapsed() < 10000)
            server.waitForReadyRead(200);
        const QString number = QString::fromLatin1(server.readLine()).trimmed();
        displayName = number.isEmpty() ? QString() : QLatin1Char(':') + number;
        return displayName;
    }

    void stop()
    {
        if (server.state() == QProcess::NotRunning)
            return;
        server.terminate();
        if (!server.waitForFinished(5000))
            server.kill();
        server.waitForFinished(2000);
    }

    QString display() const { return displayName; }

    // Its output, trimmed; empty when it failed or took longer than ten seconds.
    QString xdotool(const QStringList &args) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), displayName);
        process.setProcessEnvironment(env);
        process.start(QStringLiteral("xdotool"), args);
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(2000);
            return QString();
        }
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // The ids of the windows that match xdotool's search criteria.
    QStringList searchWindows(const QStringList &criteria) const
    {
        return xdotool(QStringList{"search"} + criteria).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    QRect geometry(const QString &window) const
    {
        if (window.isEmpty())
            return QRect();
        QMap<QString, int> values;
        for (const QString &line : xdotool({"getwindowgeometry", "--shell", window}).split(QLatin1Char('\n'))) {
            const QStringList pair = line.split(QLatin1Char('='));
            if (pair.size() == 2)
                values.insert(pair.at(0), pair.at(1).toInt());
        }
        return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
    }

    void click(const QPoint &point, int times = 1) const
    {
        xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "--repeat",
                 QString::number(times), "--delay", "80", "1"});
    }

private:
    QProcess server;
    QString displayName;
};

#endif // PRIVATEXSERVER_H
