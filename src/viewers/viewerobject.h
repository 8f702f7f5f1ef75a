#ifndef VIEWEROBJECT_H
#define VIEWEROBJECT_H

#include <QPointer>
#include <QScrollArea>

class PrintJob;
class QDir;
class QDomElement;
class QPrinter;

// One learning material, built from its description file into a grid of
// viewers. Mode 0 is a full material in a frame, mode 1 the preview pane.
class ViewerObject : public QScrollArea
{
    Q_OBJECT

public:
    ViewerObject(int mode, QWidget *parent);
    ~ViewerObject() override;

    void loadObject(const QString &id);

    // While busy (a print dialog open or a print still running) the material
    // must not be deleted; idle() says when it is no longer busy.
    bool isBusy() const;

    bool printable;
    int mode;
    QString materialId;

signals:
    void flashTransfer(const QString &request);
    void printObject(QPrinter *printer);
    void idle();

public slots:
    void printer();
    void favorites();

private slots:
    void saveTestResult(const QString &mark, QString &history);

private:
    QWidget *createMovie(const QDomElement &media, const QString &file, const QDir &folder);
    QWidget *createWebView(const QString &file);
    QWidget *createImage(const QString &file);
    QWidget *createComments(const QDomElement &media, const QString &file);
    void hold();
    void release();

    int holds;
    QPointer<PrintJob> printJob;
};

#endif // VIEWEROBJECT_H
