#ifndef FLASHCONTROL_H
#define FLASHCONTROL_H

#include <QVariant>
#include <QWidget>

// Stands in for the Flash Player ActiveX control: takes the control's calls
// through dynamicCall() and reports the movie's ExternalInterface calls as
// FlashCall() in the control's "invoke" XML. Movies play in Ruffle inside a web
// view; without Ruffle or the web engine it shows nothing and never emits.
class FlashControl : public QWidget
{
    Q_OBJECT

public:
    explicit FlashControl(QWidget *parent);

    // "SetFlashVars(QString)", "SetMovie(QString)", "SetBGColor(QString)" or
    // "CallFunction(const QString&)" with its one argument.
    QVariant dynamicCall(const char *function, const QVariant &argument);

    QString movie() const { return currentMovie; }
    QString flashVars() const { return currentFlashVars; }
    QString backgroundColor() const { return currentBackground; }

    // Off: every control made afterwards works without a player (unit tests).
    static void setPlayerEnabled(bool enabled);

signals:
    void FlashCall(const QString &request);
    // Every "CallFunction" request handed to the movie, in order.
    void functionCalled(const QString &request);

private:
    QString currentMovie;
    QString currentFlashVars;
    QString currentBackground;
};

#endif // FLASHCONTROL_H
