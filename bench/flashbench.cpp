/*
 * Prepares a benchmark process, times events by polling, adds up the memory of the process tree
 * and runs a bare Ruffle page as the yardstick. The environment has to be set before the
 * application object exists, and pages are made after it. In a bare page the movie's call raises a
 * script counter that is written to the document title; the title signal copies it into calls,
 * which the timing functions poll. Failures to time anything come back as -1, not as an error.
 */
#include "flashbench.h"

#include "temporaryhome.h"

#include "platform/flashcontrol.h"
#include "platform/webengineenvironment.h"
#include "swfwriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

void prepareBenchProcess(const QTemporaryDir &home)
{
    useTemporaryHome(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    prepareWebEngineEnvironment();
}

bool ruffleInstalled()
{
    if (!FlashControl::ruffleDirectory().isEmpty())
        return true;
    QTextStream(stdout) << "Ruffle is missing: run npm ci\n";
    return false;
}

// The clock starts before start() runs, so work done inside that call counts too. Nanoseconds
// divided by 1e6 keep the fraction: 12,500,000 gives 12.5.
double millisecondsUntil(const std::function<void()> &start, const std::function<bool()> &done,
                         int timeout)
{
    QElapsedTimer clock;
    clock.start();
    start();
    // Checked every millisecond: the figure is that precise.
    if (!waitUntil(done, timeout, 1))
        return -1;
    return clock.nsecsElapsed() / 1e6;
}

// A process may exit between the listing and this read. The result is then empty, which
// processTreePss() takes as no parent or no memory.
static QByteArray procFile(qint64 pid, const char *name)
{
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Proportional sizes can be summed over processes: a page shared by four of them counts a quarter
// in each, where resident sizes would count it four times.
double processTreePss()
{
    // Parent of every process, from the fourth field of /proc/<pid>/stat.
    QHash<qint64, qint64> parents;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        const QByteArray stat = procFile(pid, "stat");
        // The second field is the program name in brackets and may itself hold spaces or brackets,
        // so the split starts after the last one. From "42 (a b) S 7" it leaves "S 7", and index 1
        // is the parent, 7.
        const int end = stat.lastIndexOf(')');
        const QList<QByteArray> fields = stat.mid(end + 2).split(' ');
        if (fields.size() > 1)
            parents.insert(pid, fields.at(1).toLongLong());
    }
    QSet<qint64> tree{ QCoreApplication::applicationPid() };
    // The hash has no useful order, so a grandchild may be visited before its parent has joined
    // the tree. Passes repeat until one adds nothing.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = parents.cbegin(); it != parents.cend(); ++it) {
            if (!tree.contains(it.key()) && tree.contains(it.value())) {
                tree.insert(it.key());
                grew = true;
            }
        }
    }
    // The colon straight after the name keeps out lines such as Pss_Anon, which are parts of the
    // same total.
    static const QRegularExpression pss(QStringLiteral("^Pss:\\s+(\\d+) kB"),
                                        QRegularExpression::MultilineOption);
    double kilobytes = 0;
    for (const qint64 pid : qAsConst(tree))
        kilobytes += pss.match(QString::fromLatin1(procFile(pid, "smaps_rollup"))).captured(1).toDouble();
    return kilobytes / 1024;
}

double settledProcessTreePss(int milliseconds)
{
    // Sampled once before the loop, so a duration of 0 still gives a real figure.
    double least = processTreePss();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        waitUntil([] { return false; }, 250);
        least = qMin(least, processTreePss());
    }
    return least;
}

bool writeCallingMovie(const QString &path)
{
    SwfWriter swf(QSize(400, 300), 24, Qt::white);
    SwfActions frame;
    frame.callExternal(QStringLiteral("hostCall"), { SwfValue::variable(QStringLiteral("_root.a")) });
    frame.stop();
    // The actions must be added before showFrame(), which closes the frame they belong to.
    swf.doAction(frame);
    swf.showFrame();
    return swf.save(path);
}

// Taken by value, so sorting leaves the caller's order alone. An even count averages the middle
// two: 4, 1, 3, 2 gives 2.5.
double median(QVector<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    const int middle = values.size() / 2;
    return values.size() % 2 ? values.at(middle) : (values.at(middle - 1) + values.at(middle)) / 2;
}

// Without a shared profile the page makes and owns one. A shared profile stays the caller's and
// must outlive this object.
BareRufflePage::BareRufflePage(const QSize &size, const QString &callName, QWebEngineProfile *sharedProfile)
    : profile(sharedProfile ? nullptr : new QWebEngineProfile)
    , view(new QWebEngineView)
    , callName(callName)
{
    QWebEngineProfile *used = sharedProfile ? sharedProfile : profile.get();
    // Lets the movie start without a click. On a shared profile this changes the setting for its
    // other pages too.
    used->settings()->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    page = new QWebEnginePage(used, view.get());
    view->setPage(page);
    // A title that is not a number converts to 0, so it does not pass for a call.
    QObject::connect(page, &QWebEnginePage::titleChanged, [this](const QString &title) { calls = title.toInt(); });
    view->resize(size);
    view->show();
}

BareRufflePage::~BareRufflePage()
{
    view.reset();   // the page goes with its view, before the profile
}

static QString movieUrl(const QString &movie)
{
    return QUrl::fromLocalFile(movie).toString(QUrl::FullyEncoded);
}

void BareRufflePage::start(const QString &movie, const QString &flashVars, const QString &backgroundColor)
{
    QJsonObject options{ { QStringLiteral("parameters"), FlashControl::startParameters(flashVars) },
                         { QStringLiteral("allowScriptAccess"), true } };
    if (!backgroundColor.isEmpty())
        options.insert(QStringLiteral("backgroundColor"), backgroundColor);
    // The test below uses the encoded size, which can be far larger than the text: a Cyrillic
    // letter takes six characters, so some 175,000 of them reach the limit.
    const QString optionsText = QString::fromUtf8(QJsonDocument(options).toJson(QJsonDocument::Compact));
    // setHtml() takes up to 2 MiB once percent-encoded.
    const bool fits = optionsText.toUtf8().toPercentEncoding().size() < 1024 * 1024;
    // The player configuration is set before ruffle.js runs, and play() waits for
    // DOMContentLoaded, by which time that script has run. The texts go in through one arg() call,
    // so a percent sign inside the options or the URL is not taken for a placeholder.
    const QString html = QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>html, body { margin: 0; "
            "width: 100%; height: 100%; overflow: hidden; } ruffle-player { display: block; "
            "width: 100%; height: 100%; }</style><script>"
            "window.RufflePlayer = { config: { polyfills: false, autoplay: 'on', unmuteOverlay: 'hidden', "
            "splashScreen: false, openUrlMode: 'deny', warnOnUnsupportedContent: false, logLevel: 'error' } };"
            "let calls = 0; function %2() { document.title = String(++calls); }"
            "let options = %1;"
            "function play(url) { let player = document.querySelector('ruffle-player');"
            "  if (!player) { player = RufflePlayer.newest().createPlayer(); document.body.appendChild(player); }"
            "  player.ruffle().load({ url, ...options }); }"
            "%3"
            "</script><script src=\"ruffle.js\"></script></head><body></body></html>")
            .arg(fits ? optionsText : QStringLiteral("{}"), callName,
                 fits ? QStringLiteral("document.addEventListener('DOMContentLoaded', () => play('%1'));").arg(movieUrl(movie))
                      : QString());
    if (!fits) {
        // The page was built with empty options and no automatic start, so this script supplies
        // both. The connection fires once; a later load does not replay this movie.
        const QString script = QStringLiteral("options = %1; play('%2');").arg(optionsText, movieUrl(movie));
        QObject::connect(page, &QWebEnginePage::loadFinished, page, [this, script] { page->runJavaScript(script); },
                         Qt::SingleShotConnection);
    }
    // The base URL lies in the Ruffle folder so that the relative "ruffle.js" is found there.
    page->setHtml(html, QUrl::fromLocalFile(FlashControl::ruffleDirectory() + QStringLiteral("/bare.html")));
}

void BareRufflePage::play(const QString &movie)
{
    // Relies on the page from start() having loaded, since that defines play() and the options.
    // The new movie gets the same start-up variables.
    page->runJavaScript(QStringLiteral("play('%1')").arg(movieUrl(movie)));
}
