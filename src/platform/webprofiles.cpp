/*
 * Builds web engine profiles whose requests all pass through a LocalRequestInterceptor, and keeps
 * one of them for shared use.
 */
#include "platform/webprofiles.h"

#include "platform/localrequestinterceptor.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

QWebEngineProfile *newLocalProfile(const QStringList &extraFolders)
{
    auto *profile = new QWebEngineProfile(QCoreApplication::instance());
    profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
    profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    // The profile does not take over its interceptor, so it is made the parent and both go
    // together.
    profile->setUrlRequestInterceptor(new LocalRequestInterceptor(extraFolders, profile));
    QWebEngineSettings *settings = profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    return profile;
}

QWebEngineProfile *webPageProfile()
{
    // The pointer turns null when the application object deletes the profile, so a dead one is
    // never returned.
    static QPointer<QWebEngineProfile> profile;
    if (!profile)
        profile = newLocalProfile({});
    return profile;
}
