#ifndef LOCALREQUESTINTERCEPTOR_H
#define LOCALREQUESTINTERCEPTOR_H

#include <QWebEngineUrlRequestInterceptor>

// Keeps a player page off the network: only local schemes load.
class LocalRequestInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT

public:
    explicit LocalRequestInterceptor(QObject *parent);

    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

#endif // LOCALREQUESTINTERCEPTOR_H
