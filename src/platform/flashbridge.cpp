/*
 * Passes messages between the host and the player page, keeping no state of its own. Host calls
 * become signals carrying compact JSON text, and the page's calls become signals for the host,
 * after a check of their shape.
 */
#include "platform/flashbridge.h"

#include <QJsonDocument>

static QString compact(const QJsonDocument &document)
{
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

FlashBridge::FlashBridge(QObject *parent)
    : QObject(parent)
{
}

void FlashBridge::load(const QJsonObject &movie)
{
    emit loadRequested(compact(QJsonDocument(movie)));
}

void FlashBridge::call(const QString &name, const QJsonArray &arguments)
{
    const QJsonArray message{ name, arguments };
    emit callRequested(compact(QJsonDocument(message)));
}

void FlashBridge::setAnswers(const QJsonObject &answers)
{
    emit answersChanged(compact(QJsonDocument(answers)));
}

void FlashBridge::suspend()
{
    emit suspendRequested();
}

bool FlashBridge::deliver(const QString &call)
{
    const QJsonArray message = QJsonDocument::fromJson(call.toUtf8()).array();
    // Text that is not JSON gives an empty array and ends here too. It is still answered, so the
    // page's count of open calls goes down.
    if (message.size() < 2 || message.size() > 3 || !message.at(0).isString() || !message.at(1).isArray())
        return true;
    // Without a third item, at(2) is undefined and becomes an empty string.
    emit movieCalled(message.at(0).toString(), message.at(1).toArray(), message.at(2).toString());
    return true;
}

void FlashBridge::ready()
{
    emit pageReady();
}

void FlashBridge::shown()
{
    emit movieShown();
}

void FlashBridge::failed()
{
    emit movieFailed();
}

void FlashBridge::overflowed()
{
    emit callsDropped();
}
