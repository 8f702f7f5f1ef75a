#ifndef WINDOWFAVORITES_H
#define WINDOWFAVORITES_H

#include "shell/windowhard.h"

class Favorites;
class QLineEdit;

// The modal dialog that files one material of the contents into the
// favourites, under a name the pupil may change, in the folder picked in its tree.
class WindowFavorites : public WindowHard
{
    Q_OBJECT

public:
    WindowFavorites(const QString &id, QWidget *parent);

private slots:
    void addResource();

private:
    Favorites *favoritesWidget;
    QLineEdit *nameEdit;
    QString materialId;
};

#endif // WINDOWFAVORITES_H
