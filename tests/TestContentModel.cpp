/*
 * Checks how an XML table of contents becomes a tree of chapters and materials, and what the
 * model, its proxy and the check states make of that tree. init makes a temporary folder the
 * current one; loadContents then writes the XML there and builds the model, and has to run before
 * item or anything else touches the model. Materials are in the tree but are not rows of the
 * model, so item walks the nodes directly, while the row checks go through model indexes.
 * Structural rules are watched by a QAbstractItemModelTester, which ends the program on a breach.
 */
#include "modeltestsupport.h"

#include "models/contentmodel.h"
#include "models/contentmodelproxy.h"

#include <QAbstractItemModelTester>
#include <QFont>

#include <memory>

using Tester = QAbstractItemModelTester;

class TestContentModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsChaptersOnly();
    void pageIndex_data();
    void pageIndex();
    void materialsAreNoRows();
    void data_data();
    void data();
    void fonts_data();
    void fonts();
    void findById_data();
    void findById();
    void setItemCheckStateSpreads();
    void checkStates_data();
    void checkStates();
    void emptyContentsChecked();
    void proxy();

private:
    void loadContents(const QByteArray &xml);
    TreeItem *item(const QString &id) const;

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<ContentModel> model;
    QString previousCurrent;
};

// Chapters "1" (sub-chapters "1.1" with three materials and "1.2" with one),
// "2" without children or start page, "3" with a material whose id repeats one in "1.1".
static const QByteArray contents =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<content title=\"ignored\">\n"
    "  <object caption=\"Вне глав\" type=\"con\" id=\"stray\" path=\"s\"/>\n"
    "  <intro><chapter caption=\"Скрытая\" id=\"h\" startpage=\"99\"/></intro>\n"
    "  <chapter caption=\"Звуки и буквы\" id=\"1\" startpage=\"1\">\n"
    "    <chapter caption=\"Гласные звуки\" id=\"1.1\" startpage=\"1\">\n"
    "      <object caption=\"Найди гласные\" type=\"pra\" id=\"ex\" path=\"p/ex\"/>\n"
    "      <object caption=\"Проверочная\" type=\"con\" id=\"test\" path=\"p/test\"/>\n"
    "      <object caption=\"Игра\" type=\"igr\" id=\"game\" path=\"p/game\"/>\n"
    "    </chapter>\n"
    "    <chapter caption=\"Согласные звуки\" id=\"1.2\" startpage=\"3\">\n"
    "      <object caption=\"Мультфильм\" type=\"ani\" id=\"cartoon\" path=\"p/cartoon\"/>\n"
    "    </chapter>\n"
    "  </chapter>\n"
    "  <chapter caption=\"Без страниц\" id=\"2\"/>\n"
    "  <chapter caption=\"Повторение\" id=\"3\" startpage=\"5\">\n"
    "    <object caption=\"Ещё раз\" type=\"pra\" id=\"ex\" path=\"p/again\"/>\n"
    "  </chapter>\n"
    "</content>\n";

void TestContentModel::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    // Remembered before the change, because cleanup has to put the process back where it was.
    previousCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir->path()));
}

void TestContentModel::cleanup()
{
    // The order matters: the model goes first, then the process leaves the temporary folder, and
    // only then is the folder deleted, so the process is not left standing in a removed directory.
    model.reset();
    QDir::setCurrent(previousCurrent);
    dir.reset();
}

void TestContentModel::loadContents(const QByteArray &xml)
{
    // The file has to be in place before the constructor runs, since the tests look at the
    // finished tree straight after it. The model gets no path and is expected to find the file
    // from the current folder.
    QVERIFY(writeBytes(dir->filePath(QStringLiteral("data/content.xml")), xml));
    model = std::make_unique<ContentModel>(nullptr);
}

// A chapter by its id (cell 1) or a material by its path (cell 3).
TreeItem *TestContentModel::item(const QString &id) const
{
    // A std::function, because the lambda has to call itself. A child is compared before its own
    // children are searched, so the first match in pre-order wins. Materials are looked up by path
    // because the id "ex" occurs twice in the sample, while its paths are unique.
    std::function<TreeItem *(TreeItem *)> find = [&](TreeItem *node) -> TreeItem * {
        for (TreeItem *child : std::as_const(node->childItems)) {
            const int cell = child->kind == ObjectKind ? 3 : 1;
            if (child->itemData.value(cell) == QVariant(id))
                return child;
            if (TreeItem *found = find(child))
                return found;
        }
        return nullptr;
    };
    TreeItem *found = find(model->rootItem);
    // The QVERIFY macros return without a value and cannot be used in a function that returns a
    // pointer. A wrong id is a mistake in the test's own data, so the program ends here.
    if (!found)
        qFatal("no node %s", qPrintable(id));
    return found;
}

void TestContentModel::readsChaptersOnly()
{
    loadContents(contents);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);

    QCOMPARE(model->xmlPath, QDir(dir->path()).filePath(QStringLiteral("data/content.xml")));
    // The sample's title attribute has no effect: the root's two cells are fixed texts, and they
    // double as the column headers.
    QCOMPARE(model->rootItem->itemData, (QVariantList{QStringLiteral("  Оглавление"), QStringLiteral("page")}));
    QCOMPARE(model->headerData(0, Qt::Horizontal), QVariant(QStringLiteral("  Оглавление")));
    QCOMPARE(model->headerData(1, Qt::Horizontal), QVariant(QStringLiteral("page")));
    QCOMPARE(model->columnCount(), 2);
    // In the expected text a material carries 16, a chapter without materials of its own 4, and a
    // chapter with them 20. The brackets hold the cells: caption, id and start page for a chapter;
    // caption, type, id and path for a material. Neither the material outside the chapters nor the
    // chapter inside intro appears.
    QCOMPARE(describeChildren(model->rootItem),
             QStringLiteral("4[Звуки и буквы|1|1](20[Гласные звуки|1.1|1](16[Найди гласные|pra|ex|p/ex] "
                            "16[Проверочная|con|test|p/test] 16[Игра|igr|game|p/game]) "
                            "20[Согласные звуки|1.2|3](16[Мультфильм|ani|cartoon|p/cartoon])) "
                            "4[Без страниц|2|] 20[Повторение|3|5](16[Ещё раз|pra|ex|p/again])"));
    QVERIFY(model->findById(QStringLiteral("stray"), model->rootItem) == nullptr);
}

void TestContentModel::pageIndex_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("index");

    // Chapter 1 also starts on page 1 but holds only sub-chapters, so page 1 belongs to 1.1.
    // Chapter 2 has no start page and lands on page 0.
    QTest::newRow("chapters of the sample")
        << contents << QStringLiteral("0=2 1=1.1 3=1.2 5=3");
    QTest::newRow("two leaf chapters on page 12: the later one")
        << QByteArray("<content><chapter id=\"a\" startpage=\"12\"/><chapter id=\"b\" startpage=\"12\"/></content>")
        << QStringLiteral("12=b");
    QTest::newRow("leaf chapter without start page maps page 0")
        << QByteArray("<content><chapter id=\"a\"/></content>") << QStringLiteral("0=a");
    QTest::newRow("start page that is no number maps page 0")
        << QByteArray("<content><chapter id=\"a\" startpage=\"seven\"/></content>") << QStringLiteral("0=a");
    // This row and the next fix the moment a chapter enters the index: when its material is read,
    // not when the chapter begins or ends. Here m enters a on page 4 and b then replaces it; in
    // the next row b comes first and a replaces it.
    QTest::newRow("material, then leaf sub-chapter on the same page")
        << QByteArray("<content><chapter id=\"a\" startpage=\"4\"><object id=\"m\"/>"
                      "<chapter id=\"b\" startpage=\"4\"/></chapter></content>")
        << QStringLiteral("4=b");
    QTest::newRow("leaf sub-chapter, then material on the same page")
        << QByteArray("<content><chapter id=\"a\" startpage=\"4\"><chapter id=\"b\" startpage=\"4\"/>"
                      "<object id=\"m\"/></chapter></content>")
        << QStringLiteral("4=a");
    QTest::newRow("chapter of sub-chapters has no entry of its own")
        << QByteArray("<content><chapter id=\"a\" startpage=\"2\"><chapter id=\"b\" startpage=\"3\">"
                      "<object id=\"m\"/></chapter></chapter></content>")
        << QStringLiteral("3=b");
    QTest::newRow("no chapters") << QByteArray("<content><object id=\"m\"/></content>") << QString();
}

void TestContentModel::pageIndex()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, index);

    loadContents(xml);
    QStringList entries;
    // The expected strings list pages in ascending order, so the comparison also depends on the
    // index being iterated by key. Cell 1 of the mapped node is the chapter's id.
    for (auto it = model->pageIndex.cbegin(); it != model->pageIndex.cend(); ++it)
        entries << QString::number(it.key()) + QLatin1Char('=') + it.value()->itemData.value(1).toString();
    QCOMPARE(entries.join(QLatin1Char(' ')), index);
}

void TestContentModel::materialsAreNoRows()
{
    loadContents(contents);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);

    QCOMPARE(model->rowCount(), 3);
    const QModelIndex chapter = model->index(0, 0);
    QCOMPARE(model->rowCount(chapter), 2);
    const QModelIndex vowels = model->index(0, 0, chapter);
    // The index carries its tree node as the internal pointer. The node has three children, yet
    // the checks below expect no rows, no children and no valid child index, so the view would
    // offer nothing to expand.
    QCOMPARE(static_cast<TreeItem *>(vowels.internalPointer())->childItems.size(), 3);
    QCOMPARE(model->rowCount(vowels), 0);
    QVERIFY(!model->hasChildren(vowels));
    QVERIFY(!model->index(0, 0, vowels).isValid());
    QCOMPARE(model->rowCount(model->index(2, 0)), 0);
    // Chapter 1 has two rows under column 0 but none under column 1, following the Qt convention
    // that children hang on the first column.
    QCOMPARE(model->rowCount(model->index(0, 1)), 0);

    // Still in the directory of materials.
    TreeItem *found = model->findById(QStringLiteral("game"), model->rootItem);
    QVERIFY(found);
    QCOMPARE(found->parentItem, vowels.internalPointer());
}

void TestContentModel::data_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("caption") << QStringLiteral("1") << 0 << int(Qt::DisplayRole) << QVariant(QStringLiteral("Звуки и буквы"));
    QTest::newRow("start page in column 1") << QStringLiteral("1.2") << 1 << int(Qt::DisplayRole) << QVariant(QStringLiteral("3"));
    // An empty string is a valid value, unlike the bare QVariant expected further down, and data
    // compares validity separately to keep the two apart.
    QTest::newRow("no start page shows empty") << QStringLiteral("2") << 1 << int(Qt::DisplayRole) << QVariant(QString());
    // Column 2 lies beyond the two that columnCount reports. The model must still hand out a valid
    // index for it, and the display text is then the caption.
    QTest::newRow("column 2 shows the caption") << QStringLiteral("1.2") << 2 << int(Qt::DisplayRole)
                                                << QVariant(QStringLiteral("Согласные звуки"));
    QTest::newRow("tooltip in column 0") << QStringLiteral("1.1") << 0 << int(Qt::ToolTipRole)
                                         << QVariant(QStringLiteral("Гласные звуки"));
    QTest::newRow("tooltip in column 1 is the caption") << QStringLiteral("2") << 1 << int(Qt::ToolTipRole)
                                                        << QVariant(QStringLiteral("Без страниц"));
    QTest::newRow("right-aligned column 1") << QStringLiteral("2") << 1 << int(Qt::TextAlignmentRole) << QVariant(int(Qt::AlignRight));
    QTest::newRow("no alignment in column 0") << QStringLiteral("2") << 0 << int(Qt::TextAlignmentRole) << QVariant();
    QTest::newRow("no alignment in column 2") << QStringLiteral("1.1") << 2 << int(Qt::TextAlignmentRole) << QVariant();
    // These roles must stay unanswered although the node has a kind and cells: code that needs
    // them has to go to the node itself.
    QTest::newRow("no kind role") << QStringLiteral("1") << 0 << KindRole << QVariant();
    QTest::newRow("no cells role") << QStringLiteral("1") << 0 << ItemDataRole << QVariant();
    QTest::newRow("no edit role") << QStringLiteral("1") << 0 << int(Qt::EditRole) << QVariant();
    QTest::newRow("no decoration") << QStringLiteral("1") << 0 << int(Qt::DecorationRole) << QVariant();
}

void TestContentModel::data()
{
    QFETCH(QString, id);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    loadContents(contents);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);
    TreeItem *node = item(id);
    // The position among the siblings can serve as the row because no chapter in this sample
    // stands beside a material, which would be counted here but is not a row.
    const int row = int(node->parentItem->childItems.indexOf(node));
    // Covers chapters at the top and one level below. For 1.1 the parent is chapter 1, found at
    // row 0 of the root; a deeper chapter would need the index of its grandparent too.
    const QModelIndex parent = node->parentItem == model->rootItem
        ? QModelIndex()
        : model->index(int(node->parentItem->parentItem->childItems.indexOf(node->parentItem)), 0);
    const QModelIndex index = model->index(row, column, parent);
    QVERIFY(index.isValid());

    const QVariant value = model->data(index, role);
    QCOMPARE(value.isValid(), expected.isValid());
    QCOMPARE(value, expected);
    QVERIFY(!model->data(QModelIndex(), Qt::FontRole).isValid());
}

void TestContentModel::fonts_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("weight");

    QTest::newRow("chapter with sub-chapters is bold") << QStringLiteral("1") << int(QFont::Bold);
    // The one nested chapter in this table. fonts takes the first top-level chapter as the parent
    // of any nested one, so another nested row has to lie under chapter 1 as well.
    QTest::newRow("chapter with materials is normal") << QStringLiteral("1.1") << int(QFont::Normal);
    QTest::newRow("chapter without children is normal") << QStringLiteral("2") << int(QFont::Normal);
    QTest::newRow("top-level chapter with materials is normal") << QStringLiteral("3") << int(QFont::Normal);
}

void TestContentModel::fonts()
{
    QFETCH(QString, id);
    QFETCH(int, weight);

    loadContents(contents);
    TreeItem *node = item(id);
    // itemFont is static and works from the node alone, so the expected font is first checked
    // without the model and then compared with what the model answers.
    const QFont font = ContentModel::itemFont(node);
    QCOMPARE(font.family(), QStringLiteral("Tahoma"));
    QCOMPARE(font.pointSize(), 14);
    QCOMPARE(int(font.weight()), weight);
    QVERIFY(!font.italic());

    // The model answers the same font in every column.
    const QModelIndex parent = node->parentItem == model->rootItem ? QModelIndex() : model->index(0, 0);
    const int row = int(node->parentItem->childItems.indexOf(node));
    for (int column = 0; column < 2; ++column)
        QCOMPARE(model->data(model->index(row, column, parent), Qt::FontRole).value<QFont>(), font);
}

void TestContentModel::findById_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("path");

    QTest::newRow("a material") << QStringLiteral("cartoon") << QStringLiteral("p/cartoon");
    // "ex" stands in 1.1 and again in chapter 3. The second is nearer the root, but 1.1 comes
    // earlier in pre-order, so a level-by-level search would give the wrong path.
    QTest::newRow("first in pre-order beats the shallower one") << QStringLiteral("ex") << QStringLiteral("p/ex");
    QTest::newRow("chapter id") << QStringLiteral("1.1") << QString();
    // Cell 2 is the id of a material but the start page of a chapter. Without a check of the kind,
    // "3" would match chapter 1.2, which starts on page 3.
    QTest::newRow("start page of a chapter with materials") << QStringLiteral("3") << QString();
    QTest::newRow("start page 1 of two chapters") << QStringLiteral("1") << QString();
    QTest::newRow("case matters") << QStringLiteral("Game") << QString();
    QTest::newRow("group code") << QStringLiteral("igr") << QString();
    // Chapter 2 has an empty start page in cell 2, so this row too fails if chapters are compared.
    QTest::newRow("empty id") << QString() << QString();
    QTest::newRow("material outside the chapters") << QStringLiteral("stray") << QString();
}

void TestContentModel::findById()
{
    QFETCH(QString, id);
    QFETCH(QString, path);

    loadContents(contents);
    const TreeItem *found = model->findById(id, model->rootItem);
    // An empty path stands for "not found". The two cannot be confused, because the materials in
    // the sample all have a path.
    QCOMPARE(found ? found->itemData.value(3).toString() : QString(), path);
    if (found)
        QCOMPARE(found->kind, qint32(ObjectKind));
}

void TestContentModel::setItemCheckStateSpreads()
{
    loadContents(contents);
    TreeItem *chapter = item(QStringLiteral("1"));

    // State 2 reaches sub-chapters and their materials, but not the sibling chapter 2.
    setItemCheckState(chapter, 2);
    QCOMPARE(item(QStringLiteral("1.1"))->checkState, 2);
    QCOMPARE(item(QStringLiteral("p/test"))->checkState, 2);
    QCOMPARE(item(QStringLiteral("p/cartoon"))->checkState, 2);
    QCOMPARE(item(QStringLiteral("2"))->checkState, 0);

    // State 1 stays on the node it is given to: 1.1 keeps its 2. Setting 0 below spreads downwards
    // again, as 2 does.
    setItemCheckState(chapter, 1);
    QCOMPARE(chapter->checkState, 1);
    QCOMPARE(item(QStringLiteral("1.1"))->checkState, 2);

    setItemCheckState(chapter, 0);
    QCOMPARE(item(QStringLiteral("1.2"))->checkState, 0);
    QCOMPARE(item(QStringLiteral("p/game"))->checkState, 0);
}

void TestContentModel::checkStates_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<QString>("states");
    QTest::addColumn<QStringList>("rows");

    // Set "id=state" in order with setItemCheckState; states are listed for
    // the root (first), then chapters 1, 1.1, 1.2, 2, 3.
    QTest::newRow("two of three materials")
        << contents << QStringList{QStringLiteral("p/ex=2"), QStringLiteral("p/test=2")}
        << QStringLiteral("1 1 1 0 0 0") << QStringList{QStringLiteral("ex"), QStringLiteral("test")};
    // Chapter 1 gets 1 because 1.1 is at 2 while 1.2 is still at 0, and the root follows. Checked
    // materials are collected, but 1.1 itself is not.
    QTest::newRow("all materials of a chapter")
        << contents << QStringList{QStringLiteral("1.1=2")} << QStringLiteral("1 1 2 0 0 0")
        << QStringList{QStringLiteral("ex"), QStringLiteral("test"), QStringLiteral("game")};
    QTest::newRow("parent checked once all its children are")
        << contents << QStringList{QStringLiteral("1.1=2"), QStringLiteral("p/cartoon=2")}
        << QStringLiteral("1 2 2 2 0 0")
        << QStringList{QStringLiteral("ex"), QStringLiteral("test"), QStringLiteral("game"), QStringLiteral("cartoon")};
    // The states set by hand do not survive: the materials below are all at 0, so 1.1 becomes 0,
    // then chapter 1, then the root.
    QTest::newRow("a partly checked chapter with nothing checked returns to 0")
        << contents << QStringList{QStringLiteral("1=1"), QStringLiteral("1.1=1")} << QStringLiteral("0 0 0 0 0 0")
        << QStringList();
    // "ex" is listed twice because both materials with that id are checked; collecting does not
    // merge equal ids.
    QTest::newRow("everything checked")
        << contents << QStringList{QStringLiteral("1=2"), QStringLiteral("2=2"), QStringLiteral("3=2")}
        << QStringLiteral("2 2 2 2 2 2")
        << QStringList{QStringLiteral("ex"), QStringLiteral("test"), QStringLiteral("game"), QStringLiteral("cartoon"),
                       QStringLiteral("ex")};
    // With no children to work from, chapter 2 keeps its 2. It makes the root partly checked but
    // adds no row.
    QTest::newRow("leaf chapter keeps its own state")
        << contents << QStringList{QStringLiteral("2=2")} << QStringLiteral("1 0 0 0 2 0") << QStringList();
    QTest::newRow("partly checked material is collected")
        << contents << QStringList{QStringLiteral("p/again=1")} << QStringLiteral("1 0 0 0 0 1")
        << QStringList{QStringLiteral("ex")};

    // Here 1.1 holds the material a and the sub-chapter s side by side. Checking s also checks b;
    // a stays at 0, so 1.1 comes to 1. The row of b precedes that of s, so children are collected
    // before their chapter.
    const QByteArray mixed = "<content><chapter id=\"1\"><chapter id=\"1.1\"><object id=\"a\" path=\"a\"/>"
                             "<chapter caption=\"Sub\" id=\"s\" startpage=\"9\"><object id=\"b\" path=\"b\"/></chapter>"
                             "</chapter></chapter><chapter id=\"2\"/><chapter id=\"3\"/></content>";
    QTest::newRow("sub-chapter beside materials is collected with its chapter cells")
        << mixed << QStringList{QStringLiteral("s=2")} << QStringLiteral("1 1 1 - 0 0")
        << QStringList{QStringLiteral("b"), QStringLiteral("Sub|s|9")};
}

void TestContentModel::checkStates()
{
    QFETCH(QByteArray, xml);
    QFETCH(QStringList, set);
    QFETCH(QString, states);
    QFETCH(QStringList, rows);

    loadContents(xml);
    for (const QString &entry : std::as_const(set)) {
        // The left part goes to item, so it is an id for a chapter and a path for a material.
        const QStringList parts = entry.split(QLatin1Char('='));
        setItemCheckState(item(parts.at(0)), parts.at(1).toInt());
    }

    QList<QVariantList> collected;
    // One pass does two jobs: it works out the parents' states from their children and appends the
    // checked rows to the list.
    model->updateCheckStates(model->rootItem, collected);

    QStringList actual{QString::number(model->rootItem->checkState)};
    for (const QString &id : {QStringLiteral("1"), QStringLiteral("1.1"), QStringLiteral("1.2"), QStringLiteral("2"),
                              QStringLiteral("3")}) {
        // The mixed sample has no chapter 1.2, and asking item for it would end the program, so a
        // dash takes its place.
        const bool present = id != QLatin1String("1.2") || xml == contents;
        actual << (present ? QString::number(item(id)->checkState) : QStringLiteral("-"));
    }
    QCOMPARE(actual.join(QLatin1Char(' ')), states);

    QStringList collectedRows;
    for (const QVariantList &row : std::as_const(collected)) {
        // The number of cells tells the two apart: a material has four, with the id in cell 2, and
        // a chapter has three, which are joined with bars.
        if (row.size() == 4)
            collectedRows << row.at(2).toString();
        else
            collectedRows << row.at(0).toString() + QLatin1Char('|') + row.at(1).toString() + QLatin1Char('|')
                    + row.at(2).toString();
    }
    QCOMPARE(collectedRows, rows);
}

void TestContentModel::emptyContentsChecked()
{
    loadContents(QByteArray("<content/>"));
    {
        // The tester lives in its own block, so it is gone before childItems is changed by hand
        // below, a change the model does not announce.
        Tester tester(model.get(), Tester::FailureReportingMode::Fatal);
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->columnCount(), 2);
    }

    QList<QVariantList> rows;
    model->updateCheckStates(model->rootItem, rows);
    // A root without children counts as fully checked, so callers cannot take state 2 as proof
    // that something was collected.
    QCOMPARE(model->rootItem->checkState, 2);
    QVERIFY(rows.isEmpty());

    // A material without an id cell is not found by the empty id.
    model->rootItem->childItems.append(
        new TreeItem(ObjectKind, {QStringLiteral("caption"), QStringLiteral("con")}, model->rootItem));
    // The new material has two cells, so cell 2 does not exist. Reading past the end of the list
    // with value() gives a QVariant whose text is empty, which must not pass for an empty id.
    QVERIFY(model->findById(QString(), model->rootItem) == nullptr);
    // Adds an id cell and a path cell, both empty. Now the id exists and equals the empty string,
    // so the same search has to find the material.
    model->rootItem->childItems.last()->itemData << QString() << QString();
    QCOMPARE(model->findById(QString(), model->rootItem), model->rootItem->childItems.last());
}

void TestContentModel::proxy()
{
    loadContents(contents);
    ContentModelProxy proxy(nullptr);
    proxy.setSourceModel(model.get());
    Tester tester(&proxy, Tester::FailureReportingMode::Fatal);

    // The proxy drops the page column at the root and below chapters alike, while the rows stay
    // those of the source model.
    QCOMPARE(proxy.columnCount(), 1);
    QCOMPARE(proxy.rowCount(), 3);
    const QModelIndex chapter = proxy.index(0, 0);
    QCOMPARE(proxy.columnCount(chapter), 1);
    QCOMPARE(proxy.rowCount(chapter), 2);
    QCOMPARE(proxy.rowCount(proxy.index(0, 0, chapter)), 0);
    QCOMPARE(proxy.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("  Оглавление")));

    // One of the three materials in 1.1 is checked. updateCheckStates carries that up, so 1.1 and
    // chapter 1 read as partly checked, while 1.2 stays unchecked.
    setItemCheckState(item(QStringLiteral("p/ex")), 2);
    QList<QVariantList> rows;
    model->updateCheckStates(model->rootItem, rows);
    QCOMPARE(proxy.data(chapter, Qt::CheckStateRole), QVariant(int(Qt::PartiallyChecked)));
    QCOMPARE(proxy.data(proxy.index(0, 0, chapter), Qt::CheckStateRole), QVariant(int(Qt::PartiallyChecked)));
    QCOMPARE(proxy.data(proxy.index(1, 0, chapter), Qt::CheckStateRole), QVariant(int(Qt::Unchecked)));
    // No update follows: the state was set on the chapter itself, and the proxy is expected to
    // read it from the node at once.
    setItemCheckState(item(QStringLiteral("3")), 2);
    QCOMPARE(proxy.data(proxy.index(2, 0), Qt::CheckStateRole), QVariant(int(Qt::Checked)));

    QCOMPARE(proxy.data(chapter, Qt::DisplayRole), QVariant(QStringLiteral("Звуки и буквы")));
    QCOMPARE(proxy.data(chapter, Qt::ToolTipRole), QVariant(QStringLiteral("Звуки и буквы")));
    QCOMPARE(proxy.data(chapter, Qt::FontRole).value<QFont>().weight(), QFont::Bold);
    QCOMPARE(proxy.data(proxy.index(1, 0), Qt::FontRole).value<QFont>().weight(), QFont::Normal);
    // Without Qt::ItemIsUserCheckable a standard delegate shows the check box but does not toggle
    // it on a click, so states have to change through setItemCheckState.
    QCOMPARE(proxy.flags(chapter), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QVERIFY(!proxy.data(QModelIndex(), Qt::CheckStateRole).isValid());
    // Mapping back leads to the very node of the tree, so code holding a proxy index can reach the
    // materials that are not rows.
    QCOMPARE(static_cast<TreeItem *>(proxy.mapToSource(chapter).internalPointer()), item(QStringLiteral("1")));
}

READER_TEST_MAIN(TestContentModel)

#include "TestContentModel.moc"
