#ifndef MARKBOOKDELEGATE_H
#define MARKBOOKDELEGATE_H

#include <QItemDelegate>

// Paints a markbook row: a band behind a result by its mark, the mark's
// picture in the result column, and the orange of a selected row.
class MarkbookDelegate : public QItemDelegate
{
    Q_OBJECT

public:
    explicit MarkbookDelegate(QObject *parent);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

#endif // MARKBOOKDELEGATE_H
