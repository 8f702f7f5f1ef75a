#ifndef SWFACTIONS_H
#define SWFACTIONS_H

#include "swfvalue.h"

#include <QByteArray>

// An AVM1 action list (the body of a DoAction tag, a button action or a
// function), built statement by statement. Every call returns the list so
// calls can be chained.
class SwfActions
{
public:
    // Assigns a variable or property path ("score", "_root.status").
    SwfActions &setVariable(const QString &path, const SwfValue &value);
    // "var name = value" inside a function.
    SwfActions &defineLocal(const QString &name, const SwfValue &value);
    // Evaluates and drops the result (a call made for its effect).
    SwfActions &evaluate(const SwfValue &value);
    // flash.external.ExternalInterface.call(function, arguments...)
    SwfActions &callExternal(const QString &function, const QList<SwfValue> &arguments = {});
    // flash.external.ExternalInterface.addCallback(name, null, function(parameters){body})
    SwfActions &addCallback(const QString &name, const QStringList &parameters,
                            const SwfActions &body);
    SwfActions &ifThen(const SwfValue &condition, const SwfActions &then,
                       const SwfActions &otherwise = SwfActions());
    // while (condition) { body }
    SwfActions &whileTrue(const SwfValue &condition, const SwfActions &body);
    SwfActions &returnValue(const SwfValue &value);
    SwfActions &trace(const SwfValue &value);
    // getURL(url, target): opens a URL, or with the target "_level1" loads a
    // movie into that level (loadMovieNum).
    SwfActions &getUrl(const QString &url, const QString &target);

    SwfActions &stop();
    SwfActions &play();
    // Frame numbers count from 0 (frame 1 of the timeline is 0).
    SwfActions &gotoFrame(int frame);
    SwfActions &append(const SwfActions &other);
    // One raw action: code, and its payload for codes from 0x80 on.
    SwfActions &action(int code, const QByteArray &payload = QByteArray());

    // The actions without the closing ActionEndFlag.
    const QByteArray &code() const { return bytes; }
    bool isEmpty() const { return bytes.isEmpty(); }

    // The ExternalInterface class object.
    static SwfValue externalInterface();

private:
    QByteArray bytes;
};

#endif // SWFACTIONS_H
