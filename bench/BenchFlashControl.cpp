// The Flash control against a bare Ruffle page: time from the movie request to
// the movie's first call to the host, and memory per open control.
// Usage: BenchFlashControl [rounds]
#include "flashbench.h"

#include "platform/flashcontrol.h"

#include <QApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <memory>

static QTextStream out(stdout);

static const char flashVars[] = "a=%D0%90%D0%BD%D1%8F%20%26%20co";

// The bare page at the control's size, with the same start-up variables.
class BarePage : public BareRufflePage
{
public:
    explicit BarePage(const QString &movie)
        : BareRufflePage(QSize(400, 300), QStringLiteral("hostCall"))
        , movie(movie)
    {
    }
    void start() { BareRufflePage::start(movie, QLatin1String(flashVars), QStringLiteral("#ffffff")); }
    void replace() { play(movie); }

private:
    QString movie;
};

struct Control
{
    explicit Control(const QString &movie)
        : control(new FlashControl(nullptr))
        , movie(movie)
    {
        QObject::connect(control.get(), &FlashControl::FlashCall, [this] { ++calls; });
        control->resize(400, 300);
        control->show();
    }
    void start()
    {
        control->dynamicCall("SetFlashVars(QString)", QString::fromLatin1(flashVars));
        control->dynamicCall("SetMovie(QString)", QDir::toNativeSeparators(movie));
        control->dynamicCall("SetBGColor(QString)", QStringLiteral("#ffffff"));
    }
    void replace() { control->dynamicCall("SetMovie(QString)", QDir::toNativeSeparators(movie)); }

    std::unique_ptr<FlashControl> control;
    QString movie;
    int calls = 0;
};

// Milliseconds from a fresh view's start to the first call, and from a movie
// replacement in an open view to the new movie's call.
template<typename Player>
static void timePlayer(const QString &movie, QVector<double> *starts, QVector<double> *replacements)
{
    Player player(movie);
    starts->append(millisecondsToFirstCall(player));
    for (int i = 0; i < 3; ++i) {
        const int before = player.calls;
        replacements->append(millisecondsUntil([&] { player.replace(); },
                                               [&] { return player.calls > before; }));
    }
}

// PSS growth of the process tree per open player, with `count` players open;
// the web engine is started (and a player closed) before.
template<typename Player>
static double memoryPerPlayer(const QString &movie, int count)
{
    openPlayers<Player>(1, movie);   // opened and closed again
    const double before = settledProcessTreePss();
    const auto players = openPlayers<Player>(count, movie);
    return (settledProcessTreePss() - before) / count;
}

// PSS growth over `turns` movie replacements in one control, counted from
// after its first 25 movies (the first pages of a process weigh more).
static double growthAfterTurns(const QString &movie, int turns, int moviesPerPage)
{
    Control player(movie);
    player.control->setMoviesPerPage(moviesPerPage);
    millisecondsToFirstCall(player);
    const auto turn = [&] {
        const int calls = player.calls;
        millisecondsUntil([&] { player.replace(); }, [&] { return player.calls > calls; });
    };
    for (int i = 1; i < 25; ++i)
        turn();
    const double before = settledProcessTreePss();
    for (int i = 0; i < turns; ++i)
        turn();
    return settledProcessTreePss() - before;
}

// Each memory figure comes from a process of its own, so that no helper
// process of an earlier measurement is still going away.
static QString measureApart(const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QCoreApplication::applicationFilePath(), arguments);
    if (!process.waitForFinished(300000) || process.exitCode() != 0)
        return QStringLiteral("failed");
    return QString::fromLatin1(process.readAllStandardOutput()).trimmed();
}

static void timeStarts(const QString &movie, int rounds)
{
    // Warm up the web engine once for both.
    QVector<double> ignored;
    timePlayer<BarePage>(movie, &ignored, &ignored);
    timePlayer<Control>(movie, &ignored, &ignored);

    QVector<double> bareStarts, bareReplacements, controlStarts, controlReplacements;
    for (int i = 0; i < rounds; ++i) {
        timePlayer<BarePage>(movie, &bareStarts, &bareReplacements);
        timePlayer<Control>(movie, &controlStarts, &controlReplacements);
    }
    const double bareStart = median(bareStarts), controlStart = median(controlStarts);
    const double bareReplace = median(bareReplacements), controlReplace = median(controlReplacements);
    out << QStringLiteral("start to first call, median of %1 (ms): bare page %2, control %3 (x%4)\n")
                   .arg(rounds).arg(bareStart, 0, 'f', 1).arg(controlStart, 0, 'f', 1)
                   .arg(controlStart / bareStart, 0, 'f', 2);
    out << QStringLiteral("movie replaced to its call, median of %1 (ms): bare page %2, control %3 (x%4)\n")
                   .arg(3 * rounds).arg(bareReplace, 0, 'f', 1).arg(controlReplace, 0, 'f', 1)
                   .arg(controlReplace / bareReplace, 0, 'f', 2);
    out.flush();
}

int main(int argc, char **argv)
{
    QTemporaryDir home;
    prepareBenchProcess(home);
    QApplication app(argc, argv);
    if (!ruffleInstalled())
        return 1;
    // The control plays movies from below the current folder only.
    QDir::setCurrent(home.path());
    const QString movie = home.filePath(QStringLiteral("movie.swf"));
    if (!writeCallingMovie(movie))
        return 1;

    // Inner runs: "bare N" or "control N" (PSS per player), "growth M" (after 200 movies).
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 2) {
        const int number = arguments.at(1).toInt();
        if (arguments.first() == QLatin1String("bare"))
            out << QString::number(memoryPerPlayer<BarePage>(movie, number), 'f', 1);
        else if (arguments.first() == QLatin1String("control"))
            out << QString::number(memoryPerPlayer<Control>(movie, number), 'f', 1);
        else
            out << QString::number(growthAfterTurns(movie, 200, number), 'f', 1);
        return 0;
    }

    timeStarts(movie, arguments.isEmpty() ? 8 : arguments.first().toInt());
    for (const int count : { 1, 4 }) {
        const QString number = QString::number(count);
        out << QStringLiteral("PSS per open player with %1 open (MiB): bare page %2, control %3\n")
                       .arg(count)
                       .arg(measureApart({ QStringLiteral("bare"), number }),
                            measureApart({ QStringLiteral("control"), number }));
        out.flush();
    }
    out << QStringLiteral("PSS growth over 200 more movies in one control (MiB): new page every 25 movies %1, "
                          "never %2\n")
                   .arg(measureApart({ QStringLiteral("growth"), QStringLiteral("25") }),
                        measureApart({ QStringLiteral("growth"), QStringLiteral("1000") }));
    return 0;
}
