#include "platform/flashcontrol.h"

#include "platform/flashbridge.h"
#include "platform/flashinvoke.h"
#include "platform/localrequestinterceptor.h"
#include "platform/webprofiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QResizeEvent>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

static bool playerEnabled = true;
static int testChannelDelay = 0;

// QWebEnginePage::setHtml() hands the page over as a data: URL, which the
// engine refuses beyond 2 MiB once percent-encoded.
static const qsizetype maximumPageUrlLength = 2 * 1024 * 1024;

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

static qsizetype percentEncodedLength(const QByteArray &bytes)
{
    qsizetype length = 0;
    for (const char c : bytes) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
                || c == '-' || c == '.' || c == '_' || c == '~';
        length += unreserved ? 1 : 3;
    }
    return length;
}

static bool isFlashMovie(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray signature = file.read(3);
    return signature == "FWS" || signature == "CWS" || signature == "ZWS";
}

// Why no control plays, said once for the whole run.
static void explainMissingPlayer(const char *reason)
{
    static bool explained = false;
    if (!explained)
        qWarning("Flash control: %s; movies will not play", reason);
    explained = true;
}

FlashControl::FlashControl(QWidget *parent)
    : QWidget(parent)
    , channelDelay(testChannelDelay)
{
    if (!playerEnabled) {
        explainMissingPlayer("the player is turned off");
        return;
    }
    if (ruffleDirectory().isEmpty()) {
        explainMissingPlayer("Ruffle (ruffle.js) was not found next to the program or in the source tree");
        return;
    }

    view = newView();
    // At once, so that the view never shows a page of its own.
    newPage();
}

FlashControl::~FlashControl()
{
    delete retiringView;
    delete retiringPage;
    delete view;
    delete page;
}

QWebEngineView *FlashControl::newView()
{
    auto *created = new QWebEngineView(this);
    created->setContextMenuPolicy(Qt::NoContextMenu);
    // Its keys go to a child widget that the view makes when it needs one.
    created->installEventFilter(this);
    return created;
}

// A view shows a fresh page white before the page turns transparent: until
// its movie has a first frame, it plays beside the control, out of sight but
// not hidden (a hidden page would not play), and the control shows the
// retiring page there, or the background of what holds it.
void FlashControl::placeViews()
{
    if (retiringView)
        retiringView->setGeometry(rect());
    view->setGeometry(viewWaits ? rect().translated(width() + 1, 0) : rect());
}

void FlashControl::resizeEvent(QResizeEvent *)
{
    if (view)
        placeViews();
}

// The old page keeps showing its movie, silenced, until the new page has its
// first frame: the new view lies below it meanwhile.
void FlashControl::retirePage()
{
    dropRetiredPage();
    bridge->suspend();
    disconnect(bridge, nullptr, this, nullptr);
    retiringView = view;
    retiringPage = page;
    page = nullptr;
    bridge = nullptr;
    view = newView();
    view->show();
}

void FlashControl::dropRetiredPage()
{
    delete retiringView;
    delete retiringPage;
    retiringView = nullptr;
    retiringPage = nullptr;
}

QWebEngineProfile *FlashControl::playerProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (profile)
        return profile;
    profile = newLocalProfile({ ruffleDirectory() });
    QWebEngineSettings *settings = profile->settings();
    // Ruffle's audio would otherwise wait for a click before any movie starts.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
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
    return profile;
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

void FlashControl::setInstantAnswer(const QString &element, const QString &action, const QString &answer)
{
    QString name;
    QJsonArray arguments;
    if (!FlashInvoke::decode(answer, &name, &arguments))
        return;
    const QJsonObject entry{ { QStringLiteral("element"), element },
                             { QStringLiteral("name"), name },
                             { QStringLiteral("arguments"), arguments } };
    if (answers.value(action) == entry)
        return;
    answers.insert(action, entry);
    answersChanged = true;
    if (view)
        scheduleFlush();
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

// The movie as the page loads it; relative names in it resolve against its
// own folder. A movie that cannot play gives an empty url, which shows nothing
// rather than the player's error panel.
QJsonObject FlashControl::movieToLoad(const QString &path) const
{
    QJsonObject movie{ { QStringLiteral("url"), QString() } };
    if (path.isEmpty())
        return movie;
    const QFileInfo file(QDir::fromNativeSeparators(path));
    const QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    const char *problem = nullptr;
    if (!file.isFile())
        problem = "there is no such file";
    else if (!LocalRequestInterceptor::allows(url, { ruffleDirectory() }))
        problem = "it lies outside the content folder";
    else if (!isFlashMovie(file.absoluteFilePath()))
        problem = "it is not a Flash movie";
    if (problem) {
        qWarning("Flash control: cannot load the movie \"%s\": %s", qUtf8Printable(path), problem);
        return movie;
    }

    QJsonArray parameters;
    if (currentFlashVars.size() <= maximumFlashVarsLength)
        parameters = startParameters(currentFlashVars);
    else
        qWarning("Flash control: the start-up variables of \"%s\" (%lld characters) are longer than %d; "
                 "the movie starts without them",
                 qUtf8Printable(path), qlonglong(currentFlashVars.size()), maximumFlashVarsLength);
    movie.insert(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
    movie.insert(QStringLiteral("base"),
                 QUrl::fromLocalFile(file.absolutePath() + QLatin1Char('/')).toString(QUrl::FullyEncoded));
    movie.insert(QStringLiteral("parameters"), parameters);
    return movie;
}

void FlashControl::setMovie(const QString &path)
{
    currentMovie = path;
    if (!view)
        return;
    restarted.invalidate();
    restarting = false;
    if (stopped) {
        stopped = false;
        view->show();
    }
    if (pageMovies >= pageMovieLimit) {
        renewPage = true;
        pageMovies = 0;
    }
    enqueueLoad(movieToLoad(path));
}

void FlashControl::setBackground(const QString &colour)
{
    const bool changed = playerColour(colour) != playerColour(currentBackground);
    currentBackground = colour;
    if (!view || !changed || stopped)
        return;
    // A load still waiting takes the colour when it goes; a playing movie is
    // started again with it, as the player takes its colour only when loading.
    for (const Operation &operation : qAsConst(pending)) {
        if (operation.kind == OperationKind::Load)
            return;
    }
    if (!playing.value(QStringLiteral("url")).toString().isEmpty())
        enqueueLoad(playing);
}

void FlashControl::callFunction(const QString &request)
{
    Operation operation{ OperationKind::Call, QJsonObject(), QString(), QJsonArray() };
    const bool decoded = FlashInvoke::decode(request, &operation.name, &operation.arguments);
    // The page gave the movie this answer already.
    if (decoded && !answeredFunction.isEmpty() && operation.name == answeredFunction)
        return;
    emit functionCalled(request);
    if (!view || !decoded || stopped)
        return;
    pending.append(operation);
    scheduleFlush();
}

void FlashControl::enqueueLoad(const QJsonObject &movie)
{
    pending.append(Operation{ OperationKind::Load, movie, QString(), QJsonArray() });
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
    if (stopped)
        return;
    if (renewPage) {
        retirePage();
        newPage();
    }
    if (!pageStarted)
        startPage();
    if (!bridgeReady)
        return;
    if (answersChanged) {
        answersChanged = false;
        bridge->setAnswers(answers);
    }
    const QList<Operation> operations = pending;
    pending.clear();
    for (const Operation &operation : operations) {
        if (operation.kind == OperationKind::Load) {
            playing = operation.movie;
            bridge->load(completedLoad(operation.movie));
        } else if (restarting) {
            pending.append(operation);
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

// A fresh page in the view, not started yet; a page the view showed before goes.
void FlashControl::newPage()
{
    QWebEnginePage *old = page;
    page = new QWebEnginePage(playerProfile(), this);
    // Until the movie draws, what lies below shows through, not a white page.
    page->setBackgroundColor(Qt::transparent);
    bridge = new FlashBridge(page);
    auto *channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("flashBridge"), bridge);
    page->setWebChannel(channel);
    connect(bridge, &FlashBridge::pageReady, this, &FlashControl::pageReady);
    connect(bridge, &FlashBridge::movieCalled, this, &FlashControl::movieCalled);
    connect(bridge, &FlashBridge::movieShown, this, &FlashControl::movieShown);
    connect(bridge, &FlashBridge::movieFailed, this, &FlashControl::movieFailed);
    connect(bridge, &FlashBridge::callsDropped, this, &FlashControl::callsDropped);
    // Queued, so that the dead page can be deleted in the slot.
    connect(page, &QWebEnginePage::renderProcessTerminated, this,
            [this, created = QPointer<QWebEnginePage>(page)] {
                if (created && created == page)
                    renderProcessEnded();
            },
            Qt::QueuedConnection);
    viewWaits = true;
    placeViews();
    view->setPage(page);
    delete old;
    renewPage = false;
    pageStarted = false;
}

// The page starts its first movie by itself, without waiting for the bridge,
// when the movie fits in the page; else the bridge brings it. Whatever the
// page had not received yet goes to the new document.
void FlashControl::startPage()
{
    const QString html = resourceText(QStringLiteral(":/platform/flashplayer.html"));
    QJsonObject start{ { QStringLiteral("channelDelay"), channelDelay },
                       { QStringLiteral("answers"), answers } };
    const auto pageText = [&html, &start] {
        return QString(html).replace(
                QLatin1String("@START@"),
                QString::fromUtf8(QJsonDocument(start).toJson(QJsonDocument::Compact)).toHtmlEscaped());
    };
    QString text = pageText();
    if (!pending.isEmpty() && pending.first().kind == OperationKind::Load) {
        start.insert(QStringLiteral("movie"), completedLoad(pending.first().movie));
        const QString withMovie = pageText();
        if (percentEncodedLength(withMovie.toUtf8()) < maximumPageUrlLength) {
            playing = pending.takeFirst().movie;
            text = withMovie;
        }
    }
    answersChanged = false;
    bridgeReady = false;
    pageStarted = true;
    page->setHtml(text, QUrl::fromLocalFile(ruffleDirectory() + QLatin1String("/player.html")));
}

void FlashControl::pageReady()
{
    bridgeReady = true;
    flush();
}

void FlashControl::movieCalled(const QString &name, const QJsonArray &arguments, const QString &answeredWith)
{
    const QString outer = answeredFunction;
    answeredFunction = answeredWith;
    emit FlashCall(FlashInvoke::encode(name, arguments));
    answeredFunction = outer;
}

void FlashControl::movieShown()
{
    viewWaits = false;
    dropRetiredPage();
    placeViews();
    if (restarting) {
        restarting = false;
        scheduleFlush();
    }
}

void FlashControl::movieFailed()
{
    qWarning("Flash control: the player could not play the movie \"%s\"", qUtf8Printable(currentMovie));
    movieShown();
}

void FlashControl::callsDropped()
{
    if (!dropsReported)
        qWarning("Flash control: the movie \"%s\" calls the host faster than it answers; calls were dropped",
                 qUtf8Printable(currentMovie));
    dropsReported = true;
}

// The renderer is shared: when it dies, every control starts its movie again
// in a fresh page, with its start-up variables, colour and the calls made
// meanwhile, once; a movie whose renderer dies again at once stays empty.
void FlashControl::renderProcessEnded()
{
    // Every dead page of the shared renderer must be gone before any new one
    // starts, or none of them starts: each control drops its dead pages here,
    // and the restarts come after all of them.
    dropRetiredPage();
    if (restarted.isValid() && restarted.elapsed() < repeatedCrashMilliseconds) {
        qWarning("Flash control: the player of \"%s\" stopped again; the control stays empty",
                 qUtf8Printable(currentMovie));
        stopped = true;
        restarting = false;
        pending.clear();
        playing = QJsonObject();
        view->hide();
        newPage();
        return;
    }
    restarted.start();
    restarting = true;
    const bool loadWaiting = !pending.isEmpty() && pending.first().kind == OperationKind::Load;
    if (!loadWaiting && !playing.value(QStringLiteral("url")).toString().isEmpty())
        pending.prepend(Operation{ OperationKind::Load, playing, QString(), QJsonArray() });
    newPage();
    scheduleFlush();
}

// Escape goes on to the window holding the control, as it did from the ActiveX
// control; the movie still gets it too.
bool FlashControl::eventFilter(QObject *watched, QEvent *event)
{
    if (qobject_cast<QWebEngineView *>(watched) && event->type() == QEvent::ChildAdded) {
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
    } else if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, static_cast<QKeyEvent *>(event)->modifiers());
        QCoreApplication::sendEvent(this, &escape);
    }
    return QWidget::eventFilter(watched, event);
}
