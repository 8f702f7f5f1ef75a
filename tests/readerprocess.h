#ifndef READERPROCESS_H
#define READERPROCESS_H

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QStandardPaths>
#include <QStringList>
#include <QThread>

// The built program as a process under a private X server, driven with
// xdotool as a pupil would drive it.
class ReaderProcess
{
public:
    ~ReaderProcess()
    {
        stop(program);
        stop(server);
    }

    static bool toolsInstalled()
    {
        return !QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()
            && !QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty();
    }

    // Xvfb picks a free display and writes its number to the descriptor given (here its stdout).
    bool startServer(const QSize &screen)
    {
        server.start(QStringLiteral("Xvfb"),
                     {"-displayfd", "1", "-screen", "0", QStringLiteral("%1x%2x24").arg(screen.width()).arg(screen.height()),
                      "-nolisten", "tcp", "-noreset"});
        if (!server.waitForStarted(10000))
            return false;
        QElapsedTimer elapsed;
        elapsed.start();
        while (!server.canReadLine() && elapsed.elapsed() < 10000)
            server.waitForReadyRead(200);
        const QString number = QString::fromLatin1(server.readLine()).trimmed();
        display = number.isEmpty() ? QString() : QLatin1Char(':') + number;
        return !display.isEmpty();
    }

    // The program in the content folder, with its home (and so its pupils) in `home`. Its
    // output goes to a file there: a full pipe that nobody reads would stop the program.
    bool start(const QString &executable, const QString &contentFolder, const QString &home)
    {
        outputPath = home + QStringLiteral("/program-output.txt");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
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

    QString output() const
    {
        QFile file(outputPath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QString xdotool(const QStringList &args)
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

    // The program's visible window of that title, or empty.
    QString findWindow(const QString &title)
    {
        const QStringList ids = xdotool({"search", "--onlyvisible", "--pid", QString::number(program.processId())})
                                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const QString &id : ids) {
            if (xdotool({"getwindowname", id}) == title)
                return id;
        }
        return QString();
    }

    QString waitForWindow(const QString &title, int timeoutMs)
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
    bool waitForFocus(const QString &window)
    {
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 10000 && program.state() == QProcess::Running) {
            if (xdotool({"getwindowfocus", "-f"}) == window)
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    QRect geometry(const QString &window)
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

    void click(const QPoint &point, int times = 1)
    {
        xdotool({"mousemove", QString::number(point.x()), QString::number(point.y()), "click", "--repeat",
                 QString::number(times), "--delay", "80", "1"});
    }

    QProcess program;
    QString display;
    QString outputPath;

private:
    static void stop(QProcess &process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.kill();
        process.waitForFinished(5000);
    }

    QProcess server;
};

#endif // READERPROCESS_H
