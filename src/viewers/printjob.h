#ifndef PRINTJOB_H
#define PRINTJOB_H

#include <QObject>
#include <QSet>

#include <memory>

class QPrinter;
class QWebEngineView;

// The printer of one print request. Web views print asynchronously, so the job
// keeps the printer until each of them has finished, been destroyed or lost
// its render process; then it emits finished() and deletes itself.
class PrintJob : public QObject
{
    Q_OBJECT

public:
    PrintJob();
    ~PrintJob() override;

    QPrinter *printer() const;

    // The view is about to print onto the printer.
    void waitFor(QWebEngineView *view);

    // Everything has been sent to the printer; the job ends once nothing prints.
    void start();

signals:
    void finished();

private:
    void viewDone(QObject *view);
    void finishIfDone();

    std::unique_ptr<QPrinter> jobPrinter;
    QSet<QObject *> printingViews;
    bool started;
};

#endif // PRINTJOB_H
