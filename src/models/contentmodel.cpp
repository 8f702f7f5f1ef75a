/*
 * Presents a tree of chapters and materials to views as rows of chapters, while the materials stay
 * reachable through the items. Two other tasks walk the same tree: one settles the check marks
 * from the bottom up and gathers the rows of marked materials, the other copies the tests into the
 * XML skeleton that MarkbookModel::updateFromContents asks for. The ObjectKind bit is also set on
 * chapters that hold materials, so only equality with ObjectKind singles out a material.
 */
#include "models/contentmodel.h"

#include <QDir>
#include <QDomDocument>
#include <QFont>

ContentModel::ContentModel(QObject *parent)
    : TreeModel(QDir(QDir::currentPath()).filePath(QStringLiteral("data/content.xml")), parent)
    , allChecked(false)
{
    rootItem->itemData = {tr("  Оглавление"), tr("page")};
}

int ContentModel::rowCount(const QModelIndex &parent) const
{
    // A chapter that holds materials shows as a leaf: materials are never rows.
    if (parent.isValid() && (itemFromIndex(parent)->kind & ObjectKind))
        return 0;
    return TreeModel::rowCount(parent);
}

QFont ContentModel::itemFont(const TreeItem *item)
{
    QFont font(QStringLiteral("Tahoma"), 14, QFont::Normal, false);
    if (!item->childItems.isEmpty() && !(item->kind & ObjectKind))
        font.setWeight(QFont::Bold);
    return font;
}

QVariant ContentModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const TreeItem *item = itemFromIndex(index);
    switch (role) {
    case Qt::FontRole:
        return itemFont(item);
    case Qt::TextAlignmentRole:
        return index.column() == 1 ? QVariant(int(Qt::AlignRight)) : QVariant();
    case Qt::ToolTipRole:
        return item->itemData.value(0);
    case Qt::DisplayRole:
        // Column 1 shows cell 2; a row too short for it yields an invalid value, so the view shows
        // nothing.
        return item->itemData.value(index.column() == 1 ? 2 : 0);
    default:
        return {};
    }
}

TreeItem *ContentModel::findById(const QString &id, TreeItem *item) const
{
    if (item->kind == ObjectKind && item->itemData.value(2) == QVariant(id))
        return item;
    for (TreeItem *child : std::as_const(item->childItems)) {
        if (TreeItem *found = findById(id, child))
            return found;
    }
    return nullptr;
}

void setItemCheckState(TreeItem *item, int state)
{
    item->checkState = state;
    // A partial state (1) says that the children differ, so it stays on this item; 0 and 2 hold
    // for the whole subtree.
    if (state == 1)
        return;
    for (TreeItem *child : std::as_const(item->childItems))
        setItemCheckState(child, state);
}

void ContentModel::updateCheckStates(TreeItem *item, QList<QVariantList> &rows)
{
    const bool collects = item->kind & ObjectKind;
    bool allOn = true;
    bool allOff = true;
    for (TreeItem *child : std::as_const(item->childItems)) {
        // Children settle first, since their states decide this one. Childless items are skipped:
        // with nothing to contradict allOn, they would come out as checked.
        if (!child->childItems.isEmpty())
            updateCheckStates(child, rows);
        if (child->checkState == 2) {
            if (collects)
                rows.append(child->itemData);
            allOff = false;
        } else {
            allOn = false;
            if (child->checkState == 1) {
                if (collects)
                    rows.append(child->itemData);
                allOff = false;
            }
        }
    }
    // Children at 2 and 0 clear both flags and give 1. The rows were only appended, so a caller
    // wanting a fresh selection passes an empty list.
    if (allOn)
        setItemCheckState(item, 2);
    else if (allOff)
        setItemCheckState(item, 0);
    else
        item->checkState = 1;
}

bool ContentModel::writeMarkbookSkeleton(QDomDocument &document, QDomNode &element, TreeItem *item)
{
    bool result = false;
    for (TreeItem *child : std::as_const(item->childItems)) {
        if (child->kind == ObjectKind) {
            if (child->itemData.value(1).toString() != QLatin1String("con"))
                continue;
            QDomElement object = document.createElement(QStringLiteral("object"));
            object.setAttribute(QStringLiteral("caption"), child->itemData.value(0).toString());
            object.setAttribute(QStringLiteral("mark"), QStringLiteral("-1.0"));
            object.setAttribute(QStringLiteral("id"), child->itemData.value(2).toString());
            object.appendChild(document.createTextNode(QString()));
            element.appendChild(object);
            result = true;
        } else {
            QDomElement chapter = document.createElement(QStringLiteral("chapter"));
            chapter.setAttribute(QStringLiteral("caption"), child->itemData.value(0).toString());
            // The chapter is filled before it is attached, so one without a single test below it
            // leaves no element behind.
            const bool wrote = writeMarkbookSkeleton(document, chapter, child);
            if (wrote)
                element.appendChild(chapter);
            result = result || wrote;
        }
    }
    return result;
}
