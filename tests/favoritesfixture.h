#ifndef FAVORITESFIXTURE_H
#define FAVORITESFIXTURE_H

// Shared by the favourites tests: the one favourites model made afresh from a
// file, and the tree written as text.

#include "testsupport.h"

#include "models/favoritesmodel.h"
#include "models/favoritesmodelproxy.h"
#include "models/treeitem.h"
#include "shell/globals.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <functional>

// Folders by caption, materials by name, other items as "?"; children in brackets.
inline QString favoriteNames(const TreeItem *item)
{
    QStringList list;
    for (const TreeItem *child : item->childItems) {
        QString text = child->kind == FolderKind ? child->itemData.value(0).toString()
            : child->kind == ObjectKind          ? child->itemData.value(4).toString()
                                                 : QStringLiteral("?");
        if (!child->childItems.isEmpty())
            text += QLatin1Char('(') + favoriteNames(child) + QLatin1Char(')');
        list << text;
    }
    return list.join(QLatin1Char(' '));
}

// The same for what a view of the model shows, row by row.
inline QString shownNames(const QAbstractItemModel &model, const QModelIndex &parent = QModelIndex())
{
    QStringList list;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        QString text = model.data(index, Qt::DisplayRole).toString();
        if (model.rowCount(index) > 0)
            text += QLatin1Char('(') + shownNames(model, index) + QLatin1Char(')');
        list << text;
    }
    return list.join(QLatin1Char(' '));
}

// A row path such as "0/1": row 1 below row 0 of the top level; "" is the top level.
inline QModelIndex indexAt(const QAbstractItemModel &model, const QString &path)
{
    QModelIndex index;
    for (const QString &row : path.split(QLatin1Char('/'), Qt::SkipEmptyParts))
        index = model.index(row.toInt(), 0, index);
    return index;
}

inline QByteArray favoriteObject(const char *name)
{
    return QByteArray("<object caption=\"C-") + name + "\" type=\"ani\" id=\"id-" + name + "\" path=\"p\" name=\""
        + name + "\"/>";
}

// A(n1 B(n2) n3) C n4
inline QByteArray favoritesFixture()
{
    return "<favorites><folder caption=\"A\">" + favoriteObject("n1") + "<folder caption=\"B\">"
        + favoriteObject("n2") + "</folder>" + favoriteObject("n3") + "</folder><folder caption=\"C\"/>"
        + favoriteObject("n4") + "</favorites>";
}

// The process-wide model and proxy are made once in the program; a test that
// wants them made again from a new file drops the old ones first.
inline void forgetFavoritesModel()
{
    delete favoritesProxy;
    favoritesProxy = nullptr;
    delete favoritesModel;
    favoritesModel = nullptr;
}

// What "favorites.xml" in the pupil's folder holds, read as the program reads it.
inline QString savedFavorites()
{
    return favoriteNames(FavoritesModel(nullptr).rootItem);
}

// Runs `answer` on the next message box once it is shown modally.
inline void whenMessageBoxShows(const std::function<void(QMessageBox *)> &answer)
{
    auto *poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll->deleteLater();
        poll->stop();
        answer(box);
    });
    poll->start(10);
}

#endif // FAVORITESFIXTURE_H
