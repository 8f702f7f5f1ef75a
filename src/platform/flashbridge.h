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

    // {url, parameters: [[name, value]...], backgroundColor}; an empty url
    // clears the player.
    void load(const QJsonObject &movie);
    // Calls the movie's callback with tagged values (see FlashInvoke).
    void call(const QString &name, const QJsonArray &arguments);

public slots:
    // From the page: the movie called out, as [name, [tagged values...]].
    void deliver(const QString &call);
    // From the page: it listens to loadRequested and callRequested.
    void ready();

signals:
    void loadRequested(const QString &movie);
    void callRequested(const QString &call);

    void movieCalled(const QString &name, const QJsonArray &arguments);
    void pageReady();
};

#endif // FLASHBRIDGE_H
