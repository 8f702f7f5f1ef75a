/*
 * Defines the state that the other files share, with the values it holds until they set it; the
 * pointers start null and need checking before early use.
 */
#include "shell/globals.h"

WindowMain *mainWindow = nullptr;
QDir pupilDir;
QString subjectTitle;
QString grade = QStringLiteral("02");
QFile flashConfigFile;
bool firstScreenVisible = false;
qint32 flashConfigSpare = 0;
quint32 helpProcessId = 0;
QMap<QString, QString> groupCaptions;
QMap<QString, QIcon> groupSmallIcons;
QMap<QString, QIcon> groupBigIcons;

ContentModel *contentModel = nullptr;
ContentModelProxy *contentProxy = nullptr;
FavoritesModel *favoritesModel = nullptr;
FavoritesModelProxy *favoritesProxy = nullptr;
MarkbookModel *markbookModel = nullptr;
