#include "models/markbookmodel.h"

#include "shell/globals.h"

#include <QDomDocument>
#include <QFont>

MarkbookModel::MarkbookModel(QObject *parent)
    : TreeModel(pupilDir.filePath(QStringLiteral("markbook.xml")), parent)
{
    rootItem->itemData = {tr(""), tr("Результат"), tr("")};
}

QVariant MarkbookModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (index.column() == 2 && role == Qt::TextAlignmentRole)
        return int(Qt::AlignRight);
    if (role == Qt::FontRole)
        return QFont(QStringLiteral("Tahoma"), 14, QFont::Normal, false);
    if (role == Qt::ToolTipRole && index.column() == 1) {
        const TreeItem *item = static_cast<TreeItem *>(index.internalPointer());
        // The bounds are the tooltip's own; the delegate's colour bands include them.
        const double mark = item->itemData.value(1).toDouble();
        if (mark == -1.0)
            return tr("Не пройдено");
        if (item->kind == ObjectKind) {
            if (mark >= 0.0 && mark < 0.64)
                return tr("Нужно поработать ещё!");
            if (mark > 0.65 && mark < 0.94)
                return tr("Хорошо!");
            if (mark > 0.95)
                return tr("Молодец! Всё правильно!");
        }
    }
    return TreeModel::data(index, role);
}

TreeItem *MarkbookModel::findById(const QString &id, TreeItem *item) const
{
    if (item->itemData.value(3) == QVariant(id))
        return item;
    for (TreeItem *child : std::as_const(item->childItems)) {
        if (TreeItem *found = findById(id, child))
            return found;
    }
    return nullptr;
}

void MarkbookModel::writeMarkbook(QDomDocument &document, QDomNode &element, TreeItem *item)
{
    for (TreeItem *child : std::as_const(item->childItems)) {
        if (child->kind == ChapterKind) {
            QDomElement chapter = document.createElement(QStringLiteral("chapter"));
            chapter.setAttribute(QStringLiteral("caption"), child->itemData.value(0).toString());
            element.appendChild(chapter);
            writeMarkbook(document, chapter, child);
        } else if (child->kind == ObjectKind) {
            QDomElement object = document.createElement(QStringLiteral("object"));
            object.setAttribute(QStringLiteral("caption"), child->itemData.value(0).toString());
            object.setAttribute(QStringLiteral("mark"), child->itemData.value(1).toString());
            object.setAttribute(QStringLiteral("id"), child->itemData.value(3).toString());
            object.appendChild(document.createTextNode(child->itemData.value(4).toString()));
            element.appendChild(object);
        }
    }
}
