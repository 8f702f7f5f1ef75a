#ifndef LOCALREQUESTINTERCEPTOR_H
#define LOCALREQUESTINTERCEPTOR_H

#include <QStringList>
#include <QWebEngineUrlRequestInterceptor>

// Keeps a page off the network and inside the reader's own files: only local
// schemes load, and a local file only below the content folder (the current
// directory, holding "data" and "theme") or one of the extra folders.
class LocalRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    LocalRequestInterceptor(const QStringList &extraFolders, QObject *parent);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

    // Whether a page may read the URL.
    static bool allows(const QUrl &url, const QStringList &extraFolders);

private:
    QStringList folders;
};

#endif // LOCALREQUESTINTERCEPTOR_H
