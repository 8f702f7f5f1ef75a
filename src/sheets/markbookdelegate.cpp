/*
 * Draws markbook rows by hand where the stock delegate is not enough. paint() looks up the mark's
 * band with bandOf(), fills the background, then either draws the picture itself, hands an
 * unselected row to QItemDelegate or writes the text of a selected one. sizeHint() reserves the
 * room that the picture needs.
 */
#include "sheets/markbookdelegate.h"

#include "models/treeitem.h"

#include <QPainter>
#include <QPixmap>

namespace {

const QColor selectedFill(252, 202, 107, 255);

struct MarkBand
{
    bool found;
    QColor color;
    QString picture;
};

// Both ends of each band count; a mark between bands gets neither colour nor picture.
MarkBand bandOf(double mark)
{
    // The value -1 has a fully transparent colour: the row shows no band, only the gray picture.
    if (mark == -1.0)
        return {true, QColor(255, 255, 255, 0), QStringLiteral("theme/other/gray.png")};
    // Bands are not rounded into each other: 0.64 is red and 0.65 blue, while 0.645 matches
    // neither and is reported as not found.
    if (mark >= 0.0 && mark <= 0.64)
        return {true, QColor(252, 151, 153, 60), QStringLiteral("theme/other/red.png")};
    if (mark >= 0.65 && mark <= 0.94)
        return {true, QColor(140, 255, 252, 60), QStringLiteral("theme/other/blue.png")};
    if (mark >= 0.95)
        return {true, QColor(185, 255, 140, 60), QStringLiteral("theme/other/green.png")};
    return {false, QColor(), QString()};
}

} // namespace

MarkbookDelegate::MarkbookDelegate(QObject *parent)
    : QItemDelegate(parent)
{
}

void MarkbookDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TreeItem *item = itemFromIndex(index);
    const bool selected = option.state & QStyle::State_Selected;
    const bool result = item->kind == ObjectKind;
    const MarkBand band = bandOf(item->itemData.value(1).toDouble());
    // This font serves the selected text drawn at the end; QItemDelegate sets the option's font
    // for its own.
    painter->setFont(QFont(QStringLiteral("Tahoma"), 14, QFont::Normal, false));

    if (!selected && result && band.found) {
        QRect rect = option.rect;
        // In the first column the band also covers the indentation and the branch.
        if (index.column() == 0)
            rect.setLeft(0);
        painter->fillRect(rect, band.color);
    }

    // The result column ends here in each case, so the mark is never written as text.
    if (result && index.column() == 1) {
        if (selected)
            painter->fillRect(option.rect, selectedFill);
        if (!band.found)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect &r = option.rect;
        QRect target(0, 0, 25, 25);
        target.moveCenter(QPoint((r.left() + r.right()) / 2, (r.top() + r.bottom()) / 2));
        painter->setPen(Qt::NoPen);
        // QPixmap keeps loaded files in its cache: rows do not read the disk each time.
        const QPixmap picture(band.picture);
        painter->drawPixmap(target, picture, picture.rect());
        painter->restore();
        return;
    }

    // The band is already on the canvas, so the stock drawing puts the text over it.
    if (!selected) {
        QItemDelegate::paint(painter, option, index);
        return;
    }
    // A selected row is drawn without QItemDelegate, which would fill it with the palette's
    // highlight colour instead.
    painter->fillRect(option.rect, selectedFill);
    painter->drawText(option.rect.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      item->itemData.value(index.column()).toString());
}

QSize MarkbookDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const TreeItem *item = itemFromIndex(index);
    // The 25 pixel picture plus one pixel on each side.
    if (item->kind == ObjectKind && index.column() == 1)
        return QSize(27, 27);
    return QItemDelegate::sizeHint(option, index);
}
