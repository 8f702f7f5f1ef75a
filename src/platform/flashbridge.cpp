#include "platform/flashbridge.h"

#include <QJsonDocument>

FlashBridge::FlashBridge(QObject *parent)
    : QObject(parent)
{
}

void FlashBridge::load(const QJsonObject &movie)
{
    emit loadRequested(QString::fromUtf8(QJsonDocument(movie).toJson(QJsonDocument::Compact)));
}

void FlashBridge::call(const QString &name, const QJsonArray &arguments)
{
    const QJsonArray message{ name, arguments };
    emit callRequested(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
}

void FlashBridge::deliver(const QString &call)
{
    const QJsonArray message = QJsonDocument::fromJson(call.toUtf8()).array();
    if (message.size() != 2 || !message.at(0).isString() || !message.at(1).isArray())
        return;
    emit movieCalled(message.at(0).toString(), message.at(1).toArray());
}

void FlashBridge::ready()
{
    emit pageReady();
}
