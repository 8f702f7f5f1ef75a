#include "sheets/sheetfavorites.h"

#include "models/favoritesmodel.h"
#include "shell/globals.h"

#include <QDomDocument>

SheetFavorites::SheetFavorites(QWidget *parent)
    : QWidget(parent)
{
    if (!favoritesModel)
        favoritesModel = new FavoritesModel(nullptr);
}

SheetFavorites::~SheetFavorites()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("favorites"));
    favoritesModel->writeFavorites(document, root, favoritesModel->rootItem);
    document.appendChild(root);
    favoritesModel->saveDocument(document);
}
