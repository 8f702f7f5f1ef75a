#include "models/favoritesmodel.h"

#include "shell/globals.h"

#include <QDomDocument>

FavoritesModel::FavoritesModel(QObject *parent)
    : TreeModel(pupilDir.filePath(QStringLiteral("favorites.xml")), parent)
{
}

void FavoritesModel::writeFavorites(QDomDocument &, QDomNode &, TreeItem *) {}
