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

// A cell as text, read in place: copying the variant costs more than the text.
QString cellText(const QVariantList &row, int cell)
{
    return cell < row.size() ? row.at(cell).toString() : QString();
}

// The caption from its first word character on; a caption without one stays whole.
QString sortText(const QVariantList &row)
{
    const QString text = cellText(row, 0);
    // Most captions start with a letter or digit, where the pattern would match at once.
    if (!text.isEmpty() && (text.front().isLetterOrNumber() || text.front() == QLatin1Char('_')))
        return text;
    const qsizetype start = text.indexOf(wordRegExp);
    return start > 0 ? text.mid(start) : text;
}

// Puts the list in the order of its keys (a value and a row's index each) by
// value, unless it is in that order already.
template<typename Value>
void sortByKeys(QList<QVariantList> &list, QList<std::pair<Value, qsizetype>> &keys)
{
    const auto less = [](const auto &a, const auto &b) { return a.first < b.first; };
    if (std::is_sorted(keys.cbegin(), keys.cend(), less))
        return;
    std::sort(keys.begin(), keys.end(), less);
    QList<QVariantList> result;
    result.reserve(list.size());
    for (const auto &key : std::as_const(keys))
        result.append(list.at(key.second));
    list.swap(result);
}

// Keeps a group's leaves for the next build and deletes the group.
void takeLeaves(TreeItem *group, QList<TreeItem *> &spare)
{
    spare.append(group->childItems);
    group->childItems.clear();
    delete group;
}

// A leaf for the row, reusing an old one: a rebuild needs thousands at a time.
TreeItem *newLeaf(const QVariantList &row, TreeItem *parent, QList<TreeItem *> &spare)
{
    if (spare.isEmpty())
        return new TreeItem(RootKind, row, parent);
    TreeItem *leaf = spare.takeLast();
    leaf->kind = RootKind;
    leaf->checkState = 0;
    leaf->visible = true;
    leaf->itemData = row;
    leaf->parentItem = parent;
    return leaf;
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

// In material order. Each caption's text is found once, not at every
// comparison; a list of rows that the last such sort placed sorts by their
// places, without reading a caption.
void MaterialModel::sortMaterials(QList<QVariantList> &list)
{
    QList<std::pair<qsizetype, qsizetype>> places;
    places.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i) {
        const auto found = placeOfRow.constFind(list.at(i).constData());
        if (found == placeOfRow.cend())
            break;
        places.append({ *found, i });
    }
    if (places.size() == list.size()) {
        sortByKeys(list, places);
        return;
    }

    QList<std::pair<QString, qsizetype>> keys;
    keys.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        keys.append({ sortText(list.at(i)), i });
    sortByKeys(list, keys);
    placedRows = list;
    placeOfRow.clear();
    placeOfRow.reserve(placedRows.size());
    for (qsizetype i = 0; i < placedRows.size(); ++i)
        placeOfRow.insert(placedRows.at(i).constData(), i);
}

void MaterialModel::setMaterials(QList<QVariantList> &list)
{
    QList<TreeItem *> spare;
    const int count = int(rootItem->childItems.size());
    if (count > 0) {
        beginRemoveRows(QModelIndex(), 0, count - 1);
        // The root's kind tells how the tree was built.
        if (rootItem->kind == ChapterKind) {
            spare = rootItem->childItems;
        } else {
            for (TreeItem *group : std::as_const(rootItem->childItems))
                takeLeaves(group, spare);
        }
        rootItem->childItems.clear();
        endRemoveRows();
    }

    beginResetModel();
    // The stored rows are sorted already.
    if (!list.isSharedWith(rows))
        sortMaterials(list);
    if (grouped)
        buildGrouped(list, spare);
    else
        buildFlat(list, spare);
    deleteItems(spare.begin(), spare.end());
    endResetModel();

    rows = list;
}

bool MaterialModel::taken(const QVariantList &row) const
{
    return filterText.isEmpty() || cellText(row, 0).indexOf(filterText, 0, Qt::CaseInsensitive) != -1;
}

void MaterialModel::buildGrouped(const QList<QVariantList> &list, QList<TreeItem *> &spare)
{
    rootItem->kind = RootKind;
    QHash<QString, TreeItem *> groups;
    for (const QVariantList &row : list) {
        if (!taken(row))
            continue;
        TreeItem *&group = groups[cellText(row, 1)];
        if (!group)
            group = new TreeItem(ChapterKind, row, rootItem);
        group->childItems.append(newLeaf(row, group, spare));
    }
    for (const char *code : groupOrder) {
        if (TreeItem *group = groups.take(QLatin1String(code)))
            rootItem->childItems.append(group);
    }
    for (TreeItem *group : std::as_const(groups))
        takeLeaves(group, spare);
}

void MaterialModel::buildFlat(const QList<QVariantList> &list, QList<TreeItem *> &spare)
{
    rootItem->kind = ChapterKind;
    for (const QVariantList &row : list) {
        if (taken(row))
            rootItem->childItems.append(newLeaf(row, rootItem, spare));
    }
}

QVariant MaterialModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const TreeItem *item = static_cast<TreeItem *>(index.internalPointer());
    if (item->kind == ChapterKind) {
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return QStringLiteral("%1 (%2)").arg(groupCaptions.value(cellText(item->itemData, 1)),
                                                 QString::number(item->childItems.size()));
        case Qt::DecorationRole:
            return groupBigIcons.value(cellText(item->itemData, 1));
        case Qt::FontRole:
            return QFont(QStringLiteral("Tahoma"), 14, QFont::Bold, false);
        default:
            break;
        }
    }
    switch (role) {
    case Qt::DecorationRole:
        return grouped ? TreeModel::data(index, role) : QVariant(groupSmallIcons.value(cellText(item->itemData, 1)));
    case Qt::FontRole:
        return QFont(QStringLiteral("Tahoma"), 14, QFont::Normal, false);
    default:
        return TreeModel::data(index, role);
    }
}
