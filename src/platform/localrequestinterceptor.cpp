/*
 * Decides for each request of a web page whether it may load. interceptRequest() blocks what
 * allows() refuses, and allows() works from the URL and the folder list alone, so it can be called
 * without an interceptor.
 */
#include "platform/localrequestinterceptor.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The path with links resolved, so that neither ".." nor a link leads out of
// a folder; a path that does not exist yet is only cleaned.
QString resolvedPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

bool isBelow(const QString &path, const QString &folder)
{
    // The slash stops a sibling with the same beginning from matching: "/a/database" is not below
    // "/a/data". A root folder already ends in one.
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

} // namespace

LocalRequestInterceptor::LocalRequestInterceptor(const QStringList &extraFolders, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent)
    , folders(extraFolders)
{
}

void LocalRequestInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    info.block(!allows(info.requestUrl(), folders));
}

bool LocalRequestInterceptor::allows(const QUrl &url, const QStringList &extraFolders)
{
    static const QStringList inPage{ QStringLiteral("qrc"), QStringLiteral("data"), QStringLiteral("blob") };
    if (inPage.contains(url.scheme()))
        return true;
    if (url.scheme() != QLatin1String("file"))
        return false;
    const QString local = url.toLocalFile();
    if (local.isEmpty())
        return false;
    const QString path = resolvedPath(local);
    // Both sides are resolved, since a link in the folder's own path would otherwise break the
    // prefix comparison. The current directory is read anew for each file request, so changing it
    // changes what may load.
    if (isBelow(path, resolvedPath(QDir::currentPath())))
        return true;
    for (const QString &folder : extraFolders) {
        if (isBelow(path, resolvedPath(folder)))
            return true;
    }
    return false;
}
