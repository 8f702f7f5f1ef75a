#ifndef FLASHBENCH_H
#define FLASHBENCH_H

#include "waituntil.h"

#include <QSize>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <vector>

class QTemporaryDir;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// Shared by the benchmarks of the Flash control and of what is built on it.

// A home of its own in `home`, offscreen unless a platform is named, and the
// web engine's environment: call before the application object exists.
void prepareBenchProcess(const QTemporaryDir &home);

// False, with a note on standard output, when Ruffle is not installed.
bool ruffleInstalled();

// Milliseconds from start() to the moment done() first holds, or -1.
double millisecondsUntil(const std::function<void()> &start, const std::function<bool()> &done,
                         int timeout = 20000);

// Milliseconds from a player's start() to its first call to the host, or -1.
template<typename Player>
double millisecondsToFirstCall(Player &player)
{
    return millisecondsUntil([&] { player.start(); }, [&] { return player.calls >= 1; });
}

// `count` players made from the same arguments, each started and waited on up
// to its first call to the host.
template<typename Player, typename... Arguments>
std::vector<std::unique_ptr<Player>> openPlayers(int count, const Arguments &...arguments)
{
    std::vector<std::unique_ptr<Player>> players;
    for (int i = 0; i < count; ++i) {
        players.emplace_back(new Player(arguments...));
        millisecondsToFirstCall(*players.back());
    }
    return players;
}

// Proportional set size in MiB of this process and all its descendants (the
// web engine's helper processes), from /proc/<pid>/smaps_rollup.
double processTreePss();
// The least processTreePss() sampled over the given time: the web engine's
// helper processes come and go (a spare renderer of some 45 MiB), so a single
// sample can be that much off.
double settledProcessTreePss(int milliseconds = 3000);

// A movie that calls "hostCall" from frame 1 with its start-up variable "a".
bool writeCallingMovie(const QString &path);

double median(QVector<double> values);

// What the Flash control is measured against: one Ruffle player in a plain
// page with the control's player settings and none of its bridge. The movie's
// call to `callName` counts in the page title. Pages given one profile share
// its renderer, as the controls do.
class BareRufflePage
{
public:
    BareRufflePage(const QSize &size, const QString &callName, QWebEngineProfile *sharedProfile = nullptr);
    ~BareRufflePage();

    QWebEngineView *webView() const { return view.get(); }

    // A fresh page playing the movie; no background colour leaves Ruffle's own.
    // Variables too large for a page reach it by a script once it has loaded.
    void start(const QString &movie, const QString &flashVars, const QString &backgroundColor = QString());
    // Another movie in the page's player.
    void play(const QString &movie);

    int calls = 0;

private:
    std::unique_ptr<QWebEngineProfile> profile;
    std::unique_ptr<QWebEngineView> view;
    QWebEnginePage *page = nullptr;
    QString callName;
};

#endif // FLASHBENCH_H
