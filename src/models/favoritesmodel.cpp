#include "models/favoritesmodel.h"

#include "shell/globals.h"

#include <QDomDocument>

FavoritesModel::FavoritesModel(QObject *parent)
    : TreeModel(pupilDir.filePath(QStringLiteral("favorites.xml")), parent)
{
    rootItem->itemData = {tr("  Избранное")};
}

void FavoritesModel::writeFavorites(QDomDocument &document, QDomNode &element, TreeItem *item)
{
    for (TreeItem *child : std::as_const(item->childItems)) {
        if (child->kind == FolderKind) {
            // The folder's id is read but not kept: folders are known by caption.
            QDomElement folder = document.createElement(QStringLiteral("folder"));
            folder.setAttribute(QStringLiteral("caption"), child->itemData.value(0).toString());
            element.appendChild(folder);
            writeFavorites(document, folder, child);
        } else if (child->kind == ObjectKind) {
            QDomElement object = document.createElement(QStringLiteral("object"));
            object.setAttribute(QStringLiteral("caption"), child->itemData.value(0).toString());
            object.setAttribute(QStringLiteral("type"), child->itemData.value(1).toString());
            object.setAttribute(QStringLiteral("id"), child->itemData.value(2).toString());
            object.setAttribute(QStringLiteral("path"), child->itemData.value(3).toString());
            object.setAttribute(QStringLiteral("name"), child->itemData.value(4).toString());
            element.appendChild(object);
        }
    }
}
