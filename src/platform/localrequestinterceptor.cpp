#include "platform/localrequestinterceptor.h"

LocalRequestInterceptor::LocalRequestInterceptor(QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
{
}

void LocalRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    static const QStringList allowed{ QStringLiteral("file"), QStringLiteral("qrc"),
                                      QStringLiteral("data"), QStringLiteral("blob") };
    info.block(!allowed.contains(info.requestUrl().scheme()));
}
