#ifndef FLASHCONTROL_H
#define FLASHCONTROL_H

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QVariant>
#include <QWidget>

class FlashBridge;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;

// Stands in for the Flash Player ActiveX control: takes the control's calls
// through dynamicCall() and reports the movie's ExternalInterface calls as
// FlashCall() in the control's "invoke" XML. Movies play in Ruffle inside a web
// view; without Ruffle or the web engine it shows nothing and never emits.
// All controls share one web profile, and so one renderer process.
class FlashControl : public QWidget
{
    Q_OBJECT

public:
    explicit FlashControl(QWidget *parent);
    ~FlashControl() override;

    // "SetFlashVars(QString)", "SetMovie(QString)", "SetBGColor(QString)" or
    // "CallFunction(const QString&)" with its one argument.
    QVariant dynamicCall(const char *function, const QVariant &argument);

    QString movie() const { return currentMovie; }
    QString flashVars() const { return currentFlashVars; }
    QString backgroundColor() const { return currentBackground; }

    // The ActiveX control's host answered some requests inside the movie's
    // call. Here the page does it: a movie call whose first argument is XML
    // with the document element `element` and the attribute action="`action`"
    // gets the "CallFunction" request `answer` at once. While the host handles
    // that request, its own CallFunction of the same function is not passed on.
    void setInstantAnswer(const QString &element, const QString &action, const QString &answer);

    // Off: every control made afterwards works without a player (unit tests).
    static void setPlayerEnabled(bool enabled);
    // True when this control plays movies.
    bool hasPlayer() const { return view != nullptr; }

    // A page does not give back all the memory of the movies it replaced, so
    // after this many movies the next one gets a fresh page.
    void setMoviesPerPage(int count);
    int moviesPerPage() const { return pageMovieLimit; }

    // The folder holding ruffle.js: next to the program ("ruffle"), else the
    // package installed in the source tree; empty when neither has it.
    static QString ruffleDirectory();
    // A "SetFlashVars" query ("a=1&b=%D0%90") as [[name, value]...] in order,
    // percent-decoded as UTF-8.
    static QJsonArray startParameters(const QString &query);

    // Longer start-up variables (in characters of the query) are not handed to
    // the movie: a pupil's history is bounded well below.
    static const int maximumFlashVarsLength = 64 * 1024 * 1024;
    // A renderer that dies again this soon after the control restarted its
    // movie leaves the control empty.
    static const int repeatedCrashMilliseconds = 10000;

    // Tests only: the pages of controls made afterwards wait this long before connecting to
    // the control, so the movie calls out before the bridge is there.
    static void setChannelDelayForTesting(int milliseconds);

signals:
    void FlashCall(const QString &request);
    // Every "CallFunction" request handed to the movie, in order.
    void functionCalled(const QString &request);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class OperationKind { Load, Call };
    struct Operation
    {
        OperationKind kind;
        QJsonObject movie;   // url, base and parameters of a load
        QString name;        // the callback of a call
        QJsonArray arguments;
    };

    static QWebEngineProfile *playerProfile();
    QJsonObject movieToLoad(const QString &path) const;
    void setMovie(const QString &path);
    void setBackground(const QString &colour);
    void callFunction(const QString &request);
    void enqueueLoad(const QJsonObject &movie);
    void scheduleFlush();
    void flush();
    QWebEngineView *newView();
    void placeViews();
    void retirePage();
    void dropRetiredPage();
    void newPage();
    void startPage();
    QJsonObject completedLoad(const QJsonObject &movie) const;
    void pageReady();
    void movieCalled(const QString &name, const QJsonArray &arguments, const QString &answeredWith);
    void movieShown();
    void movieFailed();
    void callsDropped();
    void renderProcessEnded();

    QString currentMovie;
    QString currentFlashVars;
    QString currentBackground;

    QWebEngineView *view = nullptr;
    QWebEnginePage *page = nullptr;
    FlashBridge *bridge = nullptr;
    bool bridgeReady = false;
    bool renewPage = false;
    bool pageStarted = false;
    bool flushScheduled = false;
    QList<Operation> pending;
    QJsonObject playing;   // the last load handed to the page
    int pageMovies = 0;
    int pageMovieLimit = 25;
    int channelDelay = 0;

    QJsonObject answers;   // {action: {element, name, arguments}}
    bool answersChanged = false;
    QString answeredFunction;   // while the host handles a call the page answered

    // The page a fresh one replaces, shown until the fresh one has its movie.
    QWebEngineView *retiringView = nullptr;
    QWebEnginePage *retiringPage = nullptr;
    bool viewWaits = false;   // for its page's first movie frame
    QElapsedTimer restarted;   // since the movie was restarted after its renderer died
    bool restarting = false;   // calls wait until the restarted movie is there again
    bool stopped = false;      // the renderer died again: nothing plays until the next movie
    bool dropsReported = false;
};

#endif // FLASHCONTROL_H
