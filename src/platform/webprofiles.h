#ifndef WEBPROFILES_H
#define WEBPROFILES_H

#include <QStringList>

class QWebEngineProfile;

// An off-the-record web profile (nothing on disk) that reads local files only,
// below the content folder or one of the extra folders (LocalRequestInterceptor),
// and never shows the engine's own error pages. It belongs to the application
// object, so that it outlives every page made on it.
QWebEngineProfile *newLocalProfile(const QStringList &extraFolders);

// The one profile of the materials' web pages, made on first use.
QWebEngineProfile *webPageProfile();

#endif // WEBPROFILES_H
