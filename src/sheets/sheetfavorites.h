#ifndef SHEETFAVORITES_H
#define SHEETFAVORITES_H

#include <QWidget>

// Stand-in until the favourites page is built: it creates the favourites model
// and writes "favorites.xml" when it goes.
class SheetFavorites : public QWidget
{
    Q_OBJECT

public:
    explicit SheetFavorites(QWidget *parent);
    ~SheetFavorites() override;
};

#endif // SHEETFAVORITES_H
