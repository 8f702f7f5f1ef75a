#include "models/materialmodel.h"

#include "shell/globals.h"

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Group items in the order the grouped list shows them; other codes are dropped.
const char *const groupOrder[] = { "ani", "pra", "wrk", "rzv", "slv", "con", "igr" };

// The caption from its first word character on; a caption without one stays whole.
QString sortText(const QVariantList &row)
{
    const QString text = row.value(0).toString();
    const qsizetype start = text.indexOf(wordRegExp);
    return start > 0 ? text.mid(start) : text;
}

} // namespace

bool materialLessThan(const QVariantList &a, const QVariantList &b)
{
    return sortText(a) < sortText(b);
}

MaterialModel::MaterialModel(QObject *parent)
    : TreeModel(parent)
    , grouped(true)
{
    rootItem->itemData = { tr("Materials") };
}

void MaterialModel::groupByType(bool group)
{
    grouped = group;
    setMaterials(rows);
}

void MaterialModel::update(QString str)
{
    filterText = str;
    setMaterials(rows);
}

void MaterialModel::setMaterials(QList<QVariantList> &list)
{
    const int count = int(rootItem->childItems.size());
    if (count > 0) {
        beginRemoveRows(QModelIndex(), 0, count - 1);
        deleteItems(rootItem->childItems.begin(), rootItem->childItems.end());
        rootItem->childItems.clear();
        endRemoveRows();
    }

    beginResetModel();
    std::sort(list.begin(), list.end(), materialLessThan);
    if (grouped)
        buildGrouped(list);
    else
        buildFlat(list);
    endResetModel();

    if (&list != &rows)
        rows = list;
}

bool MaterialModel::taken(const QVariantList &row) const
{
    return row.value(0).toString().indexOf(filterText, 0, Qt::CaseInsensitive) != -1;
}

void MaterialModel::buildGrouped(const QList<QVariantList> &list)
{
    rootItem->kind = RootKind;
    QHash<QString, TreeItem *> groups;
    for (const QVariantList &row : list) {
        if (!taken(row))
            continue;
        TreeItem *&group = groups[row.value(1).toString()];
        if (!group)
            group = new TreeItem(ChapterKind, row, rootItem);
        group->childItems.append(new TreeItem(RootKind, row, group));
    }
    for (const char *code : groupOrder) {
        if (TreeItem *group = groups.take(QLatin1String(code)))
            rootItem->childItems.append(group);
    }
    deleteItems(groups.begin(), groups.end());
}

void MaterialModel::buildFlat(const QList<QVariantList> &list)
{
    rootItem->kind = ChapterKind;
    for (const QVariantList &row : list) {
        if (taken(row))
            rootItem->childItems.append(new TreeItem(RootKind, row, rootItem));
    }
}

QVariant MaterialModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const TreeItem *item = static_cast<TreeItem *>(index.internalPointer());
    const QString code = item->itemData.value(1).toString();
    if (item->kind == ChapterKind) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return QStringLiteral("%1 (%2)").arg(groupCaptions.value(code), QString::number(item->childItems.size()));
        case Qt::DecorationRole:
            return groupBigIcons.value(code);
        case Qt::FontRole:
            return QFont(QStringLiteral("Tahoma"), 14, QFont::Bold, false);
        default:
            break;
        }
    }
    switch (role) {
    case Qt::DecorationRole:
        return grouped ? TreeModel::data(index, role) : QVariant(groupSmallIcons.value(code));
    case Qt::FontRole:
        return QFont(QStringLiteral("Tahoma"), 14, QFont::Normal, false);
    default:
        return TreeModel::data(index, role);
    }
}
