#ifndef FAVORITESMODEL_H
#define FAVORITESMODEL_H

#include "models/treemodel.h"

class QDomNode;

// The pupil's "favorites.xml": folders and the materials filed in them.
class FavoritesModel : public TreeModel
{
    Q_OBJECT

public:
    explicit FavoritesModel(QObject *parent);

    void writeFavorites(QDomDocument &document, QDomNode &element, TreeItem *item);
};

#endif // FAVORITESMODEL_H
