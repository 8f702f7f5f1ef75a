#ifndef TESTMOVIES_H
#define TESTMOVIES_H

// Small movies for the player's tests, made by the project's SWF writer.

#include "platform/flashinvoke.h"
#include "swfwriter.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QPainterPath>
#include <QStringList>

const QSize testStage(200, 150);

// A one-frame movie running `frame`, then stopping; a valid fill covers the
// whole stage with that colour.
inline bool saveMovie(const QString &path, const SwfActions &frame, const QColor &fill = QColor())
{
    SwfWriter swf(testStage, 24, Qt::white);
    if (fill.isValid()) {
        QPainterPath stage;
        stage.addRect(QRectF(QPointF(0, 0), testStage));
        swf.place(swf.defineShape(stage, fill), 1);
    }
    swf.doAction(SwfActions(frame).stop());
    swf.showFrame();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return swf.save(path);
}

// A callback `name` that calls the host's `answer` with its one argument.
inline SwfActions echoCallback(const QString &name = QStringLiteral("echo"),
                               const QString &answer = QStringLiteral("echoed"))
{
    return SwfActions().addCallback(name, { QStringLiteral("text") },
                                    SwfActions().callExternal(answer, { SwfValue::variable(QStringLiteral("text")) }));
}

// The name and the string arguments of an invoke request; empty when it does
// not decode.
inline QStringList invokeStrings(const QString &request)
{
    QString name;
    QJsonArray arguments;
    if (!FlashInvoke::decode(request, &name, &arguments))
        return {};
    QStringList strings{ name };
    for (const QJsonValue &argument : arguments)
        strings << argument.toArray().at(1).toString();
    return strings;
}

#endif // TESTMOVIES_H
