#ifndef GLOBALS_H
#define GLOBALS_H

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QMap>
#include <QString>

class WindowMain;
class ContentModel;
class ContentModelProxy;
class FavoritesModel;
class FavoritesModelProxy;
class MarkbookModel;
class MaterialModel;
class QRegularExpression;

// Process-wide values, shared by every subsystem on the one GUI thread.
extern WindowMain *mainWindow;
extern QDir pupilDir;
extern QString subjectTitle;
extern QString grade;
extern QFile flashConfigFile;
extern bool firstScreenVisible;
extern qint32 flashConfigSpare;
extern quint32 helpProcessId;
extern QMap<QString, QString> groupCaptions;
extern QMap<QString, QIcon> groupSmallIcons;
extern QMap<QString, QIcon> groupBigIcons;

// Process-wide models: created once by their first user, never deleted.
extern ContentModel *contentModel;
extern ContentModelProxy *contentProxy;
extern FavoritesModel *favoritesModel;
extern FavoritesModelProxy *favoritesProxy;
extern MarkbookModel *markbookModel;

// Created by the catalogue's static initialisation, before the application object.
extern QRegularExpression wordRegExp;
extern MaterialModel *materialListModel;
extern MaterialModel *materialSearchModel;

#endif // GLOBALS_H
