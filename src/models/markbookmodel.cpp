/*
 * Holds test results as rows under chapters and keeps them in step with the contents.
 * updateFromContents asks ContentModel for a skeleton of tests, writes it as the file when there
 * is none to use, and otherwise lets addMissingTests flatten it, look up the ids and insert the
 * rows that are absent, leaving held rows and their marks alone. In a test's row cell 0 is the
 * caption, 1 the mark, 3 the id and 4 the text saved inside its element; findById and saving rely
 * on these positions.
 */
#include "models/markbookmodel.h"

#include "models/contentmodel.h"
#include "models/xmlfile.h"
#include "shell/globals.h"

#include <QDomDocument>
#include <QFont>
#include <QHash>
#include <QStringList>

namespace {

struct SkeletonTest
{
    // Captions of the enclosing chapters, outermost first.
    QStringList chapters;
    QString caption;
    QString id;
};

void collectTests(const QDomElement &element, QStringList &chapters, QList<SkeletonTest> &tests)
{
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString caption = child.attribute(QStringLiteral("caption"));
        if (child.tagName() == QLatin1String("object")) {
            tests.append({chapters, caption, child.attribute(QStringLiteral("id"))});
        } else {
            // The path is one shared list, pushed before the descent and popped after it; each
            // test stores its own copy. A test in "B" inside "A" gets {"A", "B"}.
            chapters.append(caption);
            collectTests(child, chapters, tests);
            chapters.removeLast();
        }
    }
}

// The rows findById would find: the first in pre-order for each id.
void collectIds(TreeItem *item, QHash<QString, TreeItem *> &ids)
{
    // Chapters that addMissingTests creates have three cells and so no id; the size check keeps
    // at(3) in range.
    if (item->itemData.size() > 3 && !ids.contains(item->itemData.at(3).toString()))
        ids.insert(item->itemData.at(3).toString(), item);
    for (TreeItem *child : std::as_const(item->childItems))
        collectIds(child, ids);
}

TreeItem *childChapter(const TreeItem *parent, const QString &caption)
{
    for (TreeItem *child : parent->childItems) {
        if (child->kind == ChapterKind && child->itemData.value(0) == QVariant(caption))
            return child;
    }
    return nullptr;
}

} // namespace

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
        const TreeItem *item = itemFromIndex(index);
        // The bounds are the tooltip's own; the delegate's colour bands include them.
        const double mark = item->itemData.value(1).toDouble();
        // The skeleton's mark for an untaken test; the text -1.0 converts exactly, so equality is
        // enough.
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

// A chapter keeps only its caption and is written even when empty. For a test, cell 2 is left out
// of the file.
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
            object.appendChild(textNodeFor(document, child->itemData.value(4).toString()));
            element.appendChild(object);
        }
    }
}

bool MarkbookModel::save()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("markbook"));
    writeMarkbook(document, root, rootItem);
    document.appendChild(root);
    return saveDocument(document);
}

bool MarkbookModel::addMissingTests(const QDomElement &skeleton)
{
    QList<SkeletonTest> tests;
    QStringList chapters;
    collectTests(skeleton, chapters, tests);
    QHash<QString, TreeItem *> ids;
    // One walk indexes the ids, in place of a findById walk for each test.
    collectIds(rootItem, ids);

    // Each new row goes after the nearest earlier test of the contents that
    // the markbook holds, so rows keep the contents' order where they can.
    TreeItem *lastHeld = nullptr;
    bool added = false;
    for (const SkeletonTest &test : std::as_const(tests)) {
        // A held row is only the anchor. With t1 and t3 held and t2 new in one chapter, t1 becomes
        // the anchor and t2 goes in at the row after it, ahead of t3.
        if (TreeItem *held = ids.value(test.id)) {
            lastHeld = held;
            continue;
        }
        TreeItem *parent = rootItem;
        for (const QString &caption : test.chapters) {
            TreeItem *chapter = childChapter(parent, caption);
            // Descends one caption at a time and creates the chapter where none matches; from
            // there on the deeper ones are created too.
            parent = chapter ? chapter : insertItem(parent, lastHeld, ChapterKind, {caption, QString(), QString()});
        }
        lastHeld = insertItem(parent, lastHeld, ObjectKind,
                              {test.caption, QStringLiteral("-1.0"), QString(), test.id, QString()});
        // Listed at once, so an id that the skeleton repeats gets one row only.
        ids.insert(test.id, lastHeld);
        added = true;
    }
    return added;
}

QModelIndex MarkbookModel::indexOfItem(TreeItem *item) const
{
    if (item == rootItem)
        return {};
    return createIndex(int(item->parentItem->childItems.indexOf(item)), 0, item);
}

// Inserts after the child of parent that is or holds `after`, or first.
TreeItem *MarkbookModel::insertItem(TreeItem *parent, TreeItem *after, int kind, const QVariantList &cells)
{
    // Row 0 stands when after is null or lies outside parent. With after in "B" inside "A" and
    // parent the root, the climb stops at "A", and the new row comes right after it.
    int row = 0;
    for (TreeItem *item = after; item; item = item->parentItem) {
        if (item->parentItem == parent) {
            row = int(parent->childItems.indexOf(item)) + 1;
            break;
        }
    }
    beginInsertRows(indexOfItem(parent), row, row);
    auto *item = new TreeItem(kind, cells, parent);
    parent->childItems.insert(row, item);
    endInsertRows();
    return item;
}

bool MarkbookModel::updateFromContents(ContentModel *contents)
{
    const bool missing = !pupilDir.exists(QStringLiteral("markbook.xml"));
    MarkbookModel markbook(nullptr);

    QDomDocument skeleton;
    QDomElement root = skeleton.createElement(QStringLiteral("markbook"));
    contents->writeMarkbookSkeleton(skeleton, root, contents->rootItem);
    skeleton.appendChild(root);

    // The skeleton goes to the file as it is; the rows of this temporary model are not used.
    if (missing || markbook.hasUnreadableFile())
        return markbook.saveDocument(skeleton);
    // With nothing to add, the file is not rewritten and the result is true; otherwise it is the
    // outcome of the save.
    return !markbook.addMissingTests(root) || markbook.save();
}

QString MarkbookModel::boundedHistory(const QString &history, const QString &id)
{
    if (history.size() <= MaxHistoryLength)
        return history;
    qsizetype length = MaxHistoryLength;
    // A cut after a high surrogate would leave half a character. If the unit at index 1048575 is
    // one, the length drops from 1048576 to 1048575.
    if (history.at(length - 1).isHighSurrogate())
        --length;
    qWarning().noquote() << QStringLiteral("markbook: the history of \"%1\" is cut from %2 to %3 characters")
                                    .arg(id)
                                    .arg(history.size())
                                    .arg(length);
    return history.left(length);
}
