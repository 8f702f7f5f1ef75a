/*
 * Holds one printer until a set of pending views is empty and start() has been called, in
 * whichever order the two happen. Call waitFor() for a view before it prints, and start() last.
 */
#include "viewers/printjob.h"

#include <QPrinter>
#include <QWebEnginePage>
#include <QWebEngineView>

PrintJob::PrintJob()
    : jobPrinter(std::make_unique<QPrinter>(QPrinter::ScreenResolution))
    , started(false)
{
}

// Defined here, where QPrinter is a complete type, as the unique_ptr needs to delete it.
PrintJob::~PrintJob() = default;

QPrinter *PrintJob::printer() const
{
    return jobPrinter.get();
}

void PrintJob::waitFor(QWebEngineView *view)
{
    printingViews.insert(view);
    connect(view, &QWebEngineView::printFinished, this, [this, view] { viewDone(view); });
    connect(view, &QObject::destroyed, this, &PrintJob::viewDone);
    connect(view->page(), &QWebEnginePage::renderProcessTerminated, this, [this, view] { viewDone(view); });
}

void PrintJob::start()
{
    started = true;
    finishIfDone();
}

void PrintJob::viewDone(QObject *view)
{
    // A view can report its end more than once, say finished and later destroyed; only the first
    // report finds it in the set.
    if (printingViews.remove(view)) {
        disconnect(view, nullptr, this, nullptr);
        finishIfDone();
    }
}

void PrintJob::finishIfDone()
{
    // Without the flag, a view that finishes early would end the job while others are still being
    // added. With no views, start() ends it at once.
    if (!started || !printingViews.isEmpty())
        return;
    emit finished();
    // Later: a view may still be inside its own printFinished emission.
    deleteLater();
}
