#ifndef PAGESCRIPT_H
#define PAGESCRIPT_H

#include "waituntil.h"

#include <QString>
#include <QVariant>
#include <QWebEnginePage>

// Runs a script in the page and waits for its result, as text.
inline QString pageScript(QWebEnginePage *page, const QString &script)
{
    QString result;
    bool answered = false;
    page->runJavaScript(script, [&](const QVariant &value) {
        result = value.toString();
        answered = true;
    });
    waitUntil([&] { return answered; }, 5000);
    return result;
}

#endif // PAGESCRIPT_H
