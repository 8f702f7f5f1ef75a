#ifndef FLASHCONTROL_H
#define FLASHCONTROL_H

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

    // Off: every control made afterwards works without a player (unit tests).
    static void setPlayerEnabled(bool enabled);
    // True when this control plays movies.
    bool hasPlayer() const { return view != nullptr; }

    // A page does not give back the memory of the movies it replaced, so after
    // this many movies the next one gets a fresh page in the same widget.
    void setMoviesPerPage(int count);
    int moviesPerPage() const { return pageMovieLimit; }

    // The folder holding ruffle.js: next to the program ("ruffle"), else the
    // package installed in the source tree; empty when neither has it.
    static QString ruffleDirectory();
    // A "SetFlashVars" query ("a=1&b=%D0%90") as [[name, value]...] in order,
    // percent-decoded as UTF-8.
    static QJsonArray startParameters(const QString &query);

    // Tests only: the pages of controls made afterwards wait this long before connecting to
    // the control, so the movie calls out before the bridge is there.
    static void setChannelDelayForTesting(int milliseconds);

signals:
    void FlashCall(const QString &request);
    // Every "CallFunction" request handed to the movie, in order.
    void functionCalled(const QString &request);

private:
    struct Operation
    {
        bool isLoad;
        QJsonObject movie;   // url and parameters of a load
        QString name;        // the callback of a call
        QJsonArray arguments;
    };

    void setMovie(const QString &path);
    void setBackground(const QString &colour);
    void callFunction(const QString &request);
    void enqueueLoad(const QJsonObject &movie);
    void scheduleFlush();
    void flush();
    void createPage();
    QJsonObject completedLoad(const QJsonObject &movie) const;
    void pageReady();
    void movieCalled(const QString &name, const QJsonArray &arguments);

    QString currentMovie;
    QString currentFlashVars;
    QString currentBackground;

    QWebEngineView *view = nullptr;
    QWebEngineProfile *profile = nullptr;
    QWebEnginePage *page = nullptr;
    FlashBridge *bridge = nullptr;
    bool bridgeReady = false;
    bool renewPage = false;
    bool flushScheduled = false;
    QList<Operation> pending;
    QJsonObject playing;   // the last load handed to the page
    int pageMovies = 0;
    int pageMovieLimit = 25;
    int channelDelay = 0;
};

#endif // FLASHCONTROL_H
