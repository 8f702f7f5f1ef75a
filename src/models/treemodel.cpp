/*
 * Presents a tree of nodes under one hidden root to item views and fills it from an XML file.
 * Loading reads the whole file, turns it down if it nests too deeply, parses it and lets the root
 * tag pick one of three recursive readers, which append nodes holding rows of cells. An index
 * carries a bare pointer to its node, so a node must outlive the indexes made for it. Loading also
 * records whether a file could not be understood, and saving moves such a file aside before
 * writing.
 */
#include "models/treemodel.h"

#include "models/atomicwrite.h"
#include "models/xmlfile.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

TreeModel::TreeModel(QObject *parent)
    : QAbstractItemModel(parent)
    , xmlPath(QStringLiteral("default.xml"))
    , rootItem(new TreeItem(RootKind, {}, nullptr))
    , unreadableFile(false)
{
}

TreeModel::TreeModel(const QString &path, QObject *parent)
    : QAbstractItemModel(parent)
    , xmlPath(path)
    , rootItem(new TreeItem(RootKind, {}, nullptr))
    , unreadableFile(false)
{
    // Nodes are appended without any row signals, which is harmless only because no view can be
    // attached during construction.
    load();
}

TreeModel::~TreeModel()
{
    // Takes the whole tree with it; pageIndex merely points into that tree and owns nothing.
    delete rootItem;
}

QModelIndex TreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    const TreeItem *parentItem = parent.isValid() ? itemFromIndex(parent) : rootItem;
    TreeItem *item = parentItem->childItems.value(row);
    return item ? createIndex(row, column, item) : QModelIndex();
}

QModelIndex TreeModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return {};
    TreeItem *parentItem = itemFromIndex(index)->parentItem;
    // The root has no index of its own, so its direct children report an invalid parent.
    if (!parentItem || parentItem == rootItem)
        return {};
    // The row is the parent's place among its own siblings, found by a linear search.
    const int row = parentItem->parentItem ? int(parentItem->parentItem->childItems.indexOf(parentItem)) : 0;
    return createIndex(row, 0, parentItem);
}

int TreeModel::rowCount(const QModelIndex &parent) const
{
    // Children hang from column 0 only, the column that parent() gives its indexes.
    if (parent.column() > 0)
        return 0;
    const TreeItem *item = parent.isValid() ? itemFromIndex(parent) : rootItem;
    return int(item->childItems.size());
}

// The width of a level comes from the parent's cells, not from the children's. Below a content
// chapter with three cells an object shows columns 0 to 2, and its path in cell 3 is reached
// through ItemDataRole. A parent without cells gives its children no valid index, because
// hasIndex() checks this count.
int TreeModel::columnCount(const QModelIndex &parent) const
{
    const TreeItem *item = parent.isValid() ? itemFromIndex(parent) : rootItem;
    return int(item->itemData.size());
}

QVariant TreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const TreeItem *item = itemFromIndex(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return item->itemData.value(index.column());
    case KindRole:
        return int(item->kind);
    case ItemDataRole:
        return QVariant(item->itemData);
    default:
        return {};
    }
}

QVariant TreeModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The root's cells double as the column headings, so they also set the number of top-level
    // columns.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return rootItem->itemData.value(section);
    return {};
}

TreeItem *TreeModel::findById(const QString &, TreeItem *) const
{
    return nullptr;
}

bool TreeModel::saveDocument(const QDomDocument &document)
{
    // If the unreadable file cannot be moved, the save stops here and leaves it untouched. Once it
    // is moved the flag is cleared, so later saves go straight to writing.
    if (unreadableFile) {
        if (!moveFileAside(xmlPath)) {
            reportWriteFailure(xmlPath);
            return false;
        }
        unreadableFile = false;
    }
    return writeXmlFile(document, xmlPath);
}

void TreeModel::load()
{
    // A file that cannot be opened reads as empty, which does not parse.
    QFile file(xmlPath);
    const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();

    const QFileInfo info(xmlPath);
    // Assumes a non-empty file is unreadable until a known root tag has been read: each early
    // return below leaves the flag set. A missing or empty file holds nothing to keep.
    unreadableFile = info.isFile() && info.size() > 0;

    QDomDocument document;
    // The depth scan must stay first, so that deep data is turned down before setContent() builds
    // a document from it.
    if (!xmlDepthWithin(data, MaxXmlDepth) || !document.setContent(data, false))
        return;

    const QDomElement root = document.documentElement();
    const QString tag = root.tagName();
    if (tag == QLatin1String("content"))
        readContent(root);
    else if (tag == QLatin1String("favorites"))
        readFavorites(root);
    else if (tag == QLatin1String("markbook"))
        readMarkbook(root);
    else
        return;
    unreadableFile = false;
}

void TreeModel::readContent(const QDomElement &element)
{
    // Other top-level elements are skipped, so an object never has the root as its parent here.
    for (QDomElement child = element.firstChildElement(QStringLiteral("chapter")); !child.isNull();
         child = child.nextSiblingElement(QStringLiteral("chapter")))
        readContentItem(child, rootItem);
}

void TreeModel::readContentItem(const QDomElement &element, TreeItem *parent)
{
    const QString tag = element.tagName();
    TreeItem *item;
    if (tag == QLatin1String("chapter")) {
        item = new TreeItem(ChapterKind,
                            {element.attribute(QStringLiteral("caption")), element.attribute(QStringLiteral("id")),
                             element.attribute(QStringLiteral("startpage"))},
                            parent);
    } else if (tag == QLatin1String("object")) {
        item = new TreeItem(ObjectKind,
                            {element.attribute(QStringLiteral("caption")), element.attribute(QStringLiteral("type")),
                             element.attribute(QStringLiteral("id")), element.attribute(QStringLiteral("path"))},
                            parent);
    } else {
        // An unknown element still becomes a node, without cells, so the rows of its siblings
        // match the order in the file.
        item = new TreeItem(UnknownKind, {}, parent);
    }
    parent->childItems.append(item);

    const bool isObject = tag == QLatin1String("object");
    // The sum is 4 + 16 = 20, so a parent with direct objects no longer compares equal to
    // ChapterKind.
    if (isObject)
        parent->kind = ChapterKind + ObjectKind;
    // Only elements without child elements enter the index. An object has no start page, so its
    // parent is entered: a chapter with start page 12 and two such objects is stored under 12
    // twice, with the same result. A start page that is missing or not a number counts as 0.
    if (element.firstChildElement().isNull()) {
        // Among chapters that share a start page the last one in the file wins.
        if (isObject)
            pageIndex.insert(parent->itemData.value(2).toInt(), parent);
        else
            pageIndex.insert(item->itemData.value(2).toInt(), item);
    }

    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        readContentItem(child, item);
}

void TreeModel::readFavorites(const QDomElement &element)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        readFavoritesItem(child, rootItem);
}

void TreeModel::readFavoritesItem(const QDomElement &element, TreeItem *parent)
{
    const QString tag = element.tagName();
    TreeItem *item;
    if (tag == QLatin1String("folder")) {
        item = new TreeItem(FolderKind,
                            {element.attribute(QStringLiteral("caption")), element.attribute(QStringLiteral("id"))},
                            parent);
    } else if (tag == QLatin1String("object")) {
        // The first four cells have the same order as in a content object; the name follows as a
        // fifth.
        item = new TreeItem(ObjectKind,
                            {element.attribute(QStringLiteral("caption")), element.attribute(QStringLiteral("type")),
                             element.attribute(QStringLiteral("id")), element.attribute(QStringLiteral("path")),
                             element.attribute(QStringLiteral("name"))},
                            parent);
    } else {
        item = new TreeItem(UnknownKind, {}, parent);
    }
    parent->childItems.append(item);

    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        readFavoritesItem(child, item);
}

void TreeModel::readMarkbook(const QDomElement &element)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        readMarkbookItem(child, rootItem);
}

void TreeModel::readMarkbookItem(const QDomElement &element, TreeItem *parent)
{
    const QString tag = element.tagName();
    TreeItem *item;
    if (tag == QLatin1String("chapter")) {
        // The two empty cells give the chapter three columns, so that the mark in cell 1 of its
        // objects has a column to show in.
        item = new TreeItem(ChapterKind, {element.attribute(QStringLiteral("caption")), QString(), QString()}, parent);
    } else if (tag == QLatin1String("object")) {
        item = new TreeItem(ObjectKind,
                            {element.attribute(QStringLiteral("caption")),
                             element.attribute(QStringLiteral("mark"), QStringLiteral("0.0")), QString(),
                             element.attribute(QStringLiteral("id")), element.text()},
                            parent);
    } else {
        item = new TreeItem(UnknownKind, {}, parent);
    }
    parent->childItems.append(item);

    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        readMarkbookItem(child, item);
}
