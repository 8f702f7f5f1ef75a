#include "platform/flashcontrol.h"

#include "platform/flashbridge.h"
#include "platform/flashinvoke.h"
#include "platform/localrequestinterceptor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

static bool playerEnabled = true;
static int testChannelDelay = 0;

static QString resourceText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// "#rrggbb" or "rrggbb" as "#rrggbb"; anything else leaves the movie's own colour.
static QJsonValue playerColour(const QString &colour)
{
    static const QRegularExpression form(QStringLiteral("^#?([0-9A-Fa-f]{6})$"));
    const QRegularExpressionMatch match = form.match(colour.trimmed());
    if (!match.hasMatch())
        return QJsonValue::Null;
    return QLatin1Char('#') + match.captured(1).toLower();
}

FlashControl::FlashControl(QWidget *parent)
    : QWidget(parent)
    , channelDelay(testChannelDelay)
{
    if (!playerEnabled || ruffleDirectory().isEmpty())
        return;

    profile = new QWebEngineProfile(this);   // off the record: nothing on disk
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    profile->setUrlRequestInterceptor(new LocalRequestInterceptor(profile));
    QWebEngineSettings *settings = profile->settings();
    // Ruffle's audio would otherwise wait for a click before any movie starts.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);

    QWebEngineScript script;
    script.setName(QStringLiteral("flashplayer"));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    script.setSourceCode(resourceText(QStringLiteral(":/qtwebchannel/qwebchannel.js"))
                         + QLatin1Char('\n')
                         + resourceText(QStringLiteral(":/platform/flashplayer.js")));
    profile->scripts()->insert(script);

    view = new QWebEngineView(this);
    view->setContextMenuPolicy(Qt::NoContextMenu);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
}

FlashControl::~FlashControl()
{
    // The page must go before its profile.
    delete view;
    delete page;
    delete profile;
}

QVariant FlashControl::dynamicCall(const char *function, const QVariant &argument)
{
    const QByteArray name(function);
    if (name == "SetFlashVars(QString)")
        currentFlashVars = argument.toString();
    else if (name == "SetMovie(QString)")
        setMovie(argument.toString());
    else if (name == "SetBGColor(QString)")
        setBackground(argument.toString());
    else if (name == "CallFunction(const QString&)")
        callFunction(argument.toString());
    return QVariant();
}

void FlashControl::setPlayerEnabled(bool enabled)
{
    playerEnabled = enabled;
}

void FlashControl::setMoviesPerPage(int count)
{
    pageMovieLimit = qMax(1, count);
}

QString FlashControl::ruffleDirectory()
{
    static const QString directory = [] {
        const QStringList candidates{
            QCoreApplication::applicationDirPath() + QLatin1String("/ruffle"),
#ifdef READER_RUFFLE_DIR
            QStringLiteral(READER_RUFFLE_DIR),
#endif
        };
        for (const QString &candidate : candidates) {
            if (QFileInfo::exists(candidate + QLatin1String("/ruffle.js")))
                return QDir(candidate).absolutePath();
        }
        return QString();
    }();
    return directory;
}

void FlashControl::setChannelDelayForTesting(int milliseconds)
{
    testChannelDelay = milliseconds;
}

QJsonArray FlashControl::startParameters(const QString &query)
{
    QJsonArray pairs;
    for (const QString &pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const int equals = pair.indexOf(QLatin1Char('='));
        const QString name = equals < 0 ? pair : pair.left(equals);
        const QString value = equals < 0 ? QString() : pair.mid(equals + 1);
        pairs.append(QJsonArray{ QUrl::fromPercentEncoding(name.toUtf8()),
                                 QUrl::fromPercentEncoding(value.toUtf8()) });
    }
    return pairs;
}

void FlashControl::setMovie(const QString &path)
{
    currentMovie = path;
    if (!view)
        return;
    if (page && pageMovies >= pageMovieLimit) {
        renewPage = true;
        pageMovies = 0;
    }
    // A missing file shows nothing rather than the player's error panel.
    const QFileInfo file(QDir::fromNativeSeparators(path));
    const QString url = !path.isEmpty() && file.isFile()
            ? QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)
            : QString();
    enqueueLoad(QJsonObject{ { QStringLiteral("url"), url },
                             { QStringLiteral("parameters"), startParameters(currentFlashVars) } });
}

void FlashControl::setBackground(const QString &colour)
{
    const bool changed = playerColour(colour) != playerColour(currentBackground);
    currentBackground = colour;
    if (!view || !changed)
        return;
    // A load still waiting takes the colour when it goes; a playing movie is
    // started again with it, as the player takes its colour only when loading.
    for (const Operation &operation : qAsConst(pending)) {
        if (operation.isLoad)
            return;
    }
    if (!playing.value(QStringLiteral("url")).toString().isEmpty())
        enqueueLoad(playing);
}

void FlashControl::callFunction(const QString &request)
{
    emit functionCalled(request);
    if (!view)
        return;
    Operation operation{ false, QJsonObject(), QString(), QJsonArray() };
    if (!FlashInvoke::decode(request, &operation.name, &operation.arguments))
        return;
    pending.append(operation);
    scheduleFlush();
}

void FlashControl::enqueueLoad(const QJsonObject &movie)
{
    pending.append(Operation{ true, movie, QString(), QJsonArray() });
    ++pageMovies;
    scheduleFlush();
}

// Calls made in one go (variables, movie, colour) reach the page together.
void FlashControl::scheduleFlush()
{
    if (flushScheduled)
        return;
    flushScheduled = true;
    QMetaObject::invokeMethod(this, &FlashControl::flush, Qt::QueuedConnection);
}

void FlashControl::flush()
{
    flushScheduled = false;
    if (!page || renewPage)
        createPage();
    if (!bridgeReady)
        return;
    const QList<Operation> operations = pending;
    pending.clear();
    for (const Operation &operation : operations) {
        if (operation.isLoad) {
            playing = operation.movie;
            bridge->load(completedLoad(operation.movie));
        } else {
            bridge->call(operation.name, operation.arguments);
        }
    }
}

QJsonObject FlashControl::completedLoad(const QJsonObject &movie) const
{
    QJsonObject load = movie;
    load.insert(QStringLiteral("backgroundColor"), playerColour(currentBackground));
    return load;
}

// A new page starts its first movie by itself, without waiting for the bridge.
// Whatever an old page had not received yet goes to the new one.
void FlashControl::createPage()
{
    QJsonObject start{ { QStringLiteral("channelDelay"), channelDelay } };
    if (!pending.isEmpty() && pending.first().isLoad) {
        playing = pending.takeFirst().movie;
        start.insert(QStringLiteral("movie"), completedLoad(playing));
    }

    QWebEnginePage *old = page;
    page = new QWebEnginePage(profile, this);
    bridge = new FlashBridge(page);
    bridgeReady = false;
    renewPage = false;
    auto *channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("flashBridge"), bridge);
    page->setWebChannel(channel);
    connect(bridge, &FlashBridge::pageReady, this, &FlashControl::pageReady);
    connect(bridge, &FlashBridge::movieCalled, this, &FlashControl::movieCalled);
    view->setPage(page);
    delete old;

    const QString startData =
            QString::fromUtf8(QJsonDocument(start).toJson(QJsonDocument::Compact));
    const QString html = resourceText(QStringLiteral(":/platform/flashplayer.html"))
            .replace(QLatin1String("@START@"), startData.toHtmlEscaped());
    page->setHtml(html, QUrl::fromLocalFile(ruffleDirectory() + QLatin1String("/player.html")));
}

void FlashControl::pageReady()
{
    bridgeReady = true;
    flush();
}

void FlashControl::movieCalled(const QString &name, const QJsonArray &arguments)
{
    emit FlashCall(FlashInvoke::encode(name, arguments));
}
