#ifndef FLASHBRIDGE_H
#define FLASHBRIDGE_H

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>

// The object the player page reaches through QWebChannel. Everything crosses
// as JSON text: the page never receives script, only data.
class FlashBridge : public QObject
{
    Q_OBJECT

public:
    explicit FlashBridge(QObject *parent);

    // {url, base, parameters: [[name, value]...], backgroundColor}; an empty
    // url clears the player.
    void load(const QJsonObject &movie);
    // Calls the movie's callback with tagged values (see FlashInvoke).
    void call(const QString &name, const QJsonArray &arguments);
    // The page's own answers: {action: {element, name, arguments}}.
    void setAnswers(const QJsonObject &answers);
    // Pauses the movie: it plays no sound and calls nobody any more.
    void suspend();

public slots:
    // From the page: the movie called out, as [name, [tagged values...]], with
    // the name of the callback the page answered it with as a third item.
    // The page counts the calls the host has not answered yet by this result.
    bool deliver(const QString &call);
    // From the page: it listens to the signals below.
    void ready();
    // From the page: the current movie has shown its first frame.
    void shown();
    // From the page: the player could not play the current movie.
    void failed();
    // From the page: the movie called faster than the host answered, and
    // calls were dropped.
    void overflowed();

signals:
    void loadRequested(const QString &movie);
    void callRequested(const QString &call);
    void answersChanged(const QString &answers);
    void suspendRequested();

    void movieCalled(const QString &name, const QJsonArray &arguments, const QString &answeredWith);
    void pageReady();
    void movieShown();
    void movieFailed();
    void callsDropped();
};

#endif // FLASHBRIDGE_H
