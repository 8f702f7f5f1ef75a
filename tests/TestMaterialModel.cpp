/*
 * Checks how MaterialModel sorts, groups, filters and announces its rows. A row is a list of four
 * cells (caption, code, id, path) that goes in through setMaterials(), which also sorts the
 * caller's own list, so tests can compare that list with the tree. groupByType() and update() set
 * the layout and the search text; both are remembered and rebuild the tree from the rows the model
 * holds, so they may come before or after setMaterials(). Group captions and icons come from
 * global tables filled once in initTestCase(), while init() gives each test a fresh model with a
 * consistency tester attached.
 */
#include "modeltestsupport.h"

#include "models/materialmodel.h"
#include "shell/globals.h"

#include <QAbstractItemModelTester>
#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSignalSpy>

#include <algorithm>
#include <memory>

using Tester = QAbstractItemModelTester;

namespace {

// Codes that get a caption and icons in initTestCase(). The order is not the order of the groups
// in the model: there "slv" comes before "con". Codes such as "gme" are left out, and the tests
// use them as codes without a group.
const char *const knownCodes[] = { "ani", "pra", "wrk", "rzv", "con", "slv", "igr" };

// A material row; its id is the caption, so that a tree description stays short.
QVariantList material(const QString &caption, const QString &code)
{
    // For example, "Вода" with "pra" becomes Вода, pra, Вода, p/Вода.
    return { caption, code, caption, QStringLiteral("p/") + caption };
}

// Rows of the given captions, all of one group.
QList<QVariantList> materials(const QStringList &captions, const QString &code = QStringLiteral("pra"))
{
    QList<QVariantList> rows;
    for (const QString &caption : captions)
        rows.append(material(caption, code));
    return rows;
}

// The captions of the model's rows, depth first.
QStringList captions(const QAbstractItemModel &model, const QModelIndex &parent = {})
{
    // Lists each row ahead of its children. In a grouped tree the captions of the groups are
    // included, so tests either switch to the flat list or pass a group as parent.
    QStringList list;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        list << index.data().toString() << captions(model, index);
    }
    return list;
}

QStringList cellCaptions(const QList<QVariantList> &rows)
{
    // Reads the rows and not the model, so it shows the order setMaterials() left in the caller's
    // list.
    QStringList list;
    for (const QVariantList &row : rows)
        list << row.value(0).toString();
    return list;
}

// The text materialLessThan compares: the caption from its first letter, digit or underscore.
QString fromFirstWordCharacter(const QString &caption)
{
    // Only the front is cut: «Жук» becomes Жук», with the closing quote still there to be
    // compared.
    const auto start = std::find_if(caption.begin(), caption.end(),
                                    [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); });
    // Without any word character the whole caption is kept, so "..." and "!!" do not become equal
    // empty texts.
    return start == caption.end() ? caption : caption.mid(start - caption.begin());
}

} // namespace

class TestMaterialModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void emptyModel();
    void order_data();
    void order();
    void equalTextsInAnyOrder();
    void orderAfterACaptionChanges();
    void newRowsWhereOldOnesWere();
    void grouping_data();
    void grouping();
    void flatListHoldsEveryCode();
    void search_data();
    void search();
    void data_data();
    void data();
    void rebuildAnnouncements();
    void regroupingGivesTheSameTree();
    void bothInstancesHoldTheSameRows();
    void processWideInstances();

private:
    // Declared before tester, so that on destruction the tester goes first and does not outlive
    // the model it watches.
    std::unique_ptr<MaterialModel> model;
    std::unique_ptr<Tester> tester;
};

// Runs once, before the first init(). The tables are global and keep their contents for all tests
// here.
void TestMaterialModel::initTestCase()
{
    // Distinct icons, so that a test can tell them apart.
    int shade = 0;
    for (const char *code : knownCodes) {
        // The model adds the number of rows to this text, so "Группа pra" shows as "Группа pra
        // (2)".
        groupCaptions.insert(QLatin1String(code), QStringLiteral("Группа ") + QLatin1String(code));
        QPixmap big(42, 43);
        big.fill(QColor(shade, 0, 0));
        groupBigIcons.insert(QLatin1String(code), QIcon(big));
        QPixmap small(16, 16);
        small.fill(QColor(0, shade, 0));
        groupSmallIcons.insert(QLatin1String(code), QIcon(small));
        // Seven codes give shades from 0 to 180, within the 255 that QColor accepts.
        shade += 30;
    }
}

void TestMaterialModel::init()
{
    // The old tester has to go before the next line replaces the model it is attached to.
    tester.reset();
    model = std::make_unique<MaterialModel>(nullptr);
    tester = std::make_unique<Tester>(model.get(), Tester::FailureReportingMode::Fatal);
}

void TestMaterialModel::emptyModel()
{
    QCOMPARE(model->columnCount(), 1);
    QCOMPARE(model->headerData(0, Qt::Horizontal), QVariant(QStringLiteral("Materials")));
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(model->findById(QStringLiteral("any"), model->rootItem), nullptr);

    // setMaterials() reorders the list it is given, so it needs a named list even when there is
    // nothing to sort.
    QList<QVariantList> none;
    model->setMaterials(none);
    QCOMPARE(model->rowCount(), 0);
    model->groupByType(false);
    QCOMPARE(model->rowCount(), 0);
    // In the flat layout the root itself has the chapter kind; in the grouped layout it has
    // RootKind, which grouping() checks.
    QCOMPARE(model->rootItem->kind, qint32(ChapterKind));
}

void TestMaterialModel::order_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("sorted");

    // Compared from the first word character these are Ягода, Арбуз, Банан and Вишня, which gives
    // the expected order. The captions themselves keep their quotes and blanks.
    QTest::newRow("leading quotes and blanks do not count")
        << QStringList{ "«Ягода»", "  Арбуз", "\"Банан\"", "…Вишня" }
        << QStringList{ "  Арбуз", "\"Банан\"", "…Вишня", "«Ягода»" };
    // Жук 2» and Жук» first differ after the "к", where a space meets a closing quote. The space
    // has the lower code, so the longer caption comes first.
    QTest::newRow("a Cyrillic letter is a word character")
        << QStringList{ "«Жук»", "Арбуз", "«Жук 2»" } << QStringList{ "Арбуз", "«Жук 2»", "«Жук»" };
    // Digits are compared as characters, not as numbers: "10 слов" precedes "2 класс" because 1 is
    // below 2. «3» задания counts from its 3.
    QTest::newRow("digits before letters, digit by digit")
        << QStringList{ "Буквы", "2 класс", "10 слов", "«3» задания" }
        << QStringList{ "10 слов", "2 класс", "«3» задания", "Буквы" };
    // Plain code order: Ё lies before the block from А to я, and ё lies after it. A locale-aware
    // comparison would give another order.
    QTest::newRow("Ё before А, ё after я")
        << QStringList{ "ёж", "яма", "Ёлка", "Арбуз", "Юла" } << QStringList{ "Ёлка", "Арбуз", "Юла", "яма", "ёж" };
    QTest::newRow("capitals first, no locale")
        << QStringList{ "арбуз", "Арбуз", "banana", "Zebra" } << QStringList{ "Zebra", "banana", "Арбуз", "арбуз" };
    QTest::newRow("underscore is a word character")
        << QStringList{ "а", "«_б»" } << QStringList{ "«_б»", "а" };
    // These captions are compared whole: the empty one first, then "!" before "." and both before
    // letters.
    QTest::newRow("a caption without word characters stays whole")
        << QStringList{ "Б", "...", "!!", "" } << QStringList{ "", "!!", "...", "Б" };
}

void TestMaterialModel::order()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, sorted);

    // Flat layout, so that captions() returns just the rows, without group captions in between.
    model->groupByType(false);
    QList<QVariantList> list = materials(given);
    model->setMaterials(list);
    QCOMPARE(cellCaptions(list), sorted);
    QCOMPARE(captions(*model), sorted);
    // The free function materialLessThan must agree with the order the model produced, although
    // setMaterials() may reach that order by another way.
    QVERIFY(std::is_sorted(list.cbegin(), list.cend(), materialLessThan));

    // The same rows again, in reverse: sorted from their earlier places.
    std::reverse(list.begin(), list.end());
    model->setMaterials(list);
    QCOMPARE(cellCaptions(list), sorted);

    // Some of the same rows in another order, and the same by a model that never saw them.
    QList<QVariantList> some = list;
    // Takes out a row from the middle, index 2 of 4, and the next line moves the first remaining
    // row to the end. The list is then neither sorted nor reversed.
    const QString dropped = some.takeAt(some.size() / 2).value(0).toString();
    std::rotate(some.begin(), some.begin() + 1, some.end());
    // Copied before setMaterials() sorts some, so the second model also starts from the mixed
    // order.
    QList<QVariantList> fresh = some;
    model->setMaterials(some);
    QStringList expected = sorted;
    expected.removeOne(dropped);
    QCOMPARE(cellCaptions(some), expected);
    // A model without any earlier rows must reach the same order, so the result may not depend on
    // what was sorted before.
    MaterialModel other(nullptr);
    other.setMaterials(fresh);
    QCOMPARE(cellCaptions(fresh), expected);
}

// Three of the captions come down to the same text "Слово". Their order among themselves is not
// promised, and the test must not rely on it.
void TestMaterialModel::equalTextsInAnyOrder()
{
    const QStringList given{ "Слово", "Азбука", "  Слово", "\"Слово", "Буква" };
    QList<QVariantList> list = materials(given);
    model->setMaterials(list);
    const QStringList sorted = cellCaptions(list);
    // The two captions with texts of their own have fixed places ahead of the equal ones.
    QCOMPARE(sorted.mid(0, 2), (QStringList{ "Азбука", "Буква" }));
    QStringList equal = sorted.mid(2);
    for (const QString &caption : std::as_const(equal))
        QCOMPARE(fromFirstWordCharacter(caption), QStringLiteral("Слово"));
    // Sorting here takes away the order that is left open. The comparison then shows only that
    // none of the three was lost or doubled.
    equal.sort();
    QCOMPARE(equal, (QStringList{ "  Слово", "\"Слово", "Слово" }));
}

void TestMaterialModel::orderAfterACaptionChanges()
{
    model->groupByType(false);
    QList<QVariantList> list = materials({ "Вода", "Арбуз", "Гора" });
    model->setMaterials(list);
    QCOMPARE(captions(*model), (QStringList{ "Арбуз", "Вода", "Гора" }));

    // The same rows, one of them with a new caption: it moves to its new place.
    QList<QVariantList> changed = list;
    // The list was sorted by setMaterials(), so row 0 is "Арбуз". Only its caption changes; id and
    // path stay, so a place remembered for this row would now be wrong. The original list is not
    // affected, since the copy detaches when it is written to.
    changed[0][0] = QStringLiteral("Яблоко");
    model->setMaterials(changed);
    QCOMPARE(captions(*model), (QStringList{ "Вода", "Гора", "Яблоко" }));

    // The first list again, and a row never seen before among them.
    model->setMaterials(list);
    QCOMPARE(captions(*model), (QStringList{ "Арбуз", "Вода", "Гора" }));
    QList<QVariantList> more = list;
    // Put in front on purpose: it has to move to second place, between rows the model has already
    // sorted.
    more.prepend(material(QStringLiteral("Борщ"), QStringLiteral("pra")));
    model->setMaterials(more);
    QCOMPARE(captions(*model), (QStringList{ "Арбуз", "Борщ", "Вода", "Гора" }));
}

void TestMaterialModel::newRowsWhereOldOnesWere()
{
    model->groupByType(false);
    const QStringList first{ "А1", "А2", "А3" };
    QList<QVariantList> list = materials(first);
    model->setMaterials(list);
    // Clearing this list is not enough, because the model holds a copy of its own. The empty
    // setMaterials() makes it let go of the old rows too.
    list.clear();
    QList<QVariantList> none;
    model->setMaterials(none);

    // Rows made now may take the memory of those gone: they sort by their own captions.
    const QStringList second{ "Б1", "Б2", "Б3" };
    QList<QVariantList> again = materials(second);
    model->setMaterials(again);
    QCOMPARE(captions(*model), second);
}

// In the expected trees 4 marks a group and 2 a material row. Each bracket holds the four cells,
// with the children in parentheses after it.
void TestMaterialModel::grouping_data()
{
    QTest::addColumn<QList<QVariantList>>("rows");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("tree");

    QList<QVariantList> everyCode;
    // The codes are given in an order that matches neither the captions nor the groups, so the
    // expected order can only come from the model.
    for (const char *code : { "igr", "con", "slv", "rzv", "wrk", "pra", "ani" })
        everyCode.append(material(QStringLiteral("М") + QLatin1String(code), QLatin1String(code)));
    QTest::newRow("fixed group order, slv before con")
        << everyCode << QString()
        << "4[Мani|ani|Мani|p/Мani](2[Мani|ani|Мani|p/Мani]) 4[Мpra|pra|Мpra|p/Мpra](2[Мpra|pra|Мpra|p/Мpra]) "
           "4[Мwrk|wrk|Мwrk|p/Мwrk](2[Мwrk|wrk|Мwrk|p/Мwrk]) 4[Мrzv|rzv|Мrzv|p/Мrzv](2[Мrzv|rzv|Мrzv|p/Мrzv]) "
           "4[Мslv|slv|Мslv|p/Мslv](2[Мslv|slv|Мslv|p/Мslv]) 4[Мcon|con|Мcon|p/Мcon](2[Мcon|con|Мcon|p/Мcon]) "
           "4[Мigr|igr|Мigr|p/Мigr](2[Мigr|igr|Мigr|p/Мigr])";

    // The rows of the two codes are mixed, and within "con" the later caption comes first. The
    // group must show the cells of "Тест А", its first row after sorting and not as given.
    const QList<QVariantList> two{ material("Тест Б", "con"), material("Упр В", "pra"), material("Тест А", "con"),
                                   material("Упр Г", "pra") };
    QTest::newRow("two groups, pra first; a group holds the cells of its first row")
        << two << QString()
        << "4[Упр В|pra|Упр В|p/Упр В](2[Упр В|pra|Упр В|p/Упр В] 2[Упр Г|pra|Упр Г|p/Упр Г]) "
           "4[Тест А|con|Тест А|p/Тест А](2[Тест А|con|Тест А|p/Тест А] 2[Тест Б|con|Тест Б|p/Тест Б])";
    // With the search only "Тест Б" is left, so the group takes its cells from that row, and the
    // "pra" group, now without rows, is gone.
    QTest::newRow("a group holds only the rows the search takes")
        << two << QStringLiteral("б")
        << "4[Тест Б|con|Тест Б|p/Тест Б](2[Тест Б|con|Тест Б|p/Тест Б])";

    // Of the four codes only "igr" has a group. An unknown code, an empty one and "gme" must not
    // bring up a group of their own.
    const QList<QVariantList> others{ material("Ребус", "gme"), material("Игра", "igr"), material("Без группы", ""),
                                      material("Странная", "xyz") };
    QTest::newRow("codes without a group are left out")
        << others << QString() << "4[Игра|igr|Игра|p/Игра](2[Игра|igr|Игра|p/Игра])";
    QTest::newRow("no rows") << QList<QVariantList>() << QString() << QString();
}

void TestMaterialModel::grouping()
{
    QFETCH(QList<QVariantList>, rows);
    QFETCH(QString, filter);
    QFETCH(QString, tree);

    // The search text is set while the model is still empty. It has to be kept and applied when
    // the rows arrive.
    model->update(filter);
    model->setMaterials(rows);
    QCOMPARE(describeChildren(model->rootItem), tree);
    QCOMPARE(model->rootItem->kind, qint32(RootKind));
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex group = model->index(row, 0);
        const QString code = group.data(ItemDataRole).toList().value(1).toString();
        // The number in the caption counts the rows shown, not all rows with that code: when "б"
        // is searched, the "con" group reads (1) although two rows have that code.
        QCOMPARE(group.data().toString(), QStringLiteral("Группа %1 (%2)").arg(code).arg(model->rowCount(group)));
    }
}

void TestMaterialModel::flatListHoldsEveryCode()
{
    QList<QVariantList> rows{ material("Ребус", "gme"), material("Игра", "igr"), material("Загадка", "igr"),
                              material("Без группы", "") };
    model->setMaterials(rows);
    // Adds up the rows below the groups. Two of the four have a code with a group, and the other
    // two do not appear in this layout.
    int grouped = 0;
    for (int row = 0; row < model->rowCount(); ++row)
        grouped += model->rowCount(model->index(row, 0));
    QCOMPARE(grouped, 2);

    model->groupByType(false);
    QCOMPARE(model->rootItem->kind, qint32(ChapterKind));
    // The flat list shows all four rows, including the two that grouping leaves out, and sorts
    // them by caption across all codes.
    QCOMPARE(describeChildren(model->rootItem),
             QStringLiteral("2[Без группы||Без группы|p/Без группы] 2[Загадка|igr|Загадка|p/Загадка] "
                            "2[Игра|igr|Игра|p/Игра] 2[Ребус|gme|Ребус|p/Ребус]"));
    // Row 3 has the code "gme" and row 0 an empty one. Neither has an entry in the icon table, so
    // both give a null icon.
    QVERIFY(model->index(3, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    QVERIFY(model->index(0, 0).data(Qt::DecorationRole).value<QIcon>().isNull());
    // QIcon has no equality operator, so cache keys are compared; a copy of an icon shares the key
    // of its source.
    QCOMPARE(model->index(1, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey(),
             groupSmallIcons.value(QStringLiteral("igr")).cacheKey());
}

void TestMaterialModel::search_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("found");

    // The capital П sorts before the small п, so "Проверочная" stands ahead of "проверка" although
    // the search itself ignores case.
    QTest::newRow("empty text lists every row") << QString() << QStringList{ "Мультфильм", "Проверочная", "проверка" };
    QTest::newRow("letter case ignored") << QStringLiteral("ПРОВ") << QStringList{ "Проверочная", "проверка" };
    QTest::newRow("inside a word") << QStringLiteral("фил") << QStringList{ "Мультфильм" };
    QTest::newRow("nothing matches") << QStringLiteral("ёж") << QStringList();
}

void TestMaterialModel::search()
{
    QFETCH(QString, filter);
    QFETCH(QStringList, found);

    QList<QVariantList> rows = materials({ "проверка", "Мультфильм", "Проверочная" });
    model->setMaterials(rows);
    model->groupByType(false);
    model->update(filter);
    QCOMPARE(captions(*model), found);

    // Grouped, the same rows under their group.
    model->groupByType(true);
    // All rows have the code "pra", so there is one group, or none when nothing matches: a group
    // without hits is not shown as empty.
    QCOMPARE(model->rowCount(), found.isEmpty() ? 0 : 1);
    if (!found.isEmpty())
        QCOMPARE(captions(*model, model->index(0, 0)), found);
}

void TestMaterialModel::data_data()
{
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QList<int>>("path");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    // A path gives one row number per level, from the top down: {0} is the first group, {0, 1} the
    // second row in it, and {1} the second row of the flat list.
    const QList<int> group{ 0 };
    const QList<int> leaf{ 0, 1 };
    const QList<int> flatLeaf{ 1 };
    const auto font = [](QFont::Weight weight) { return QVariant(QFont(QStringLiteral("Tahoma"), 14, weight)); };
    // After sorting, "Упражнение А" is row 0, so the paths ending in 1 lead to this row.
    const QVariantList cells{ "Упражнение Б", "pra", "b", "p/b" };

    QTest::newRow("group display") << true << group << int(Qt::DisplayRole) << QVariant("Группа pra (2)");
    QTest::newRow("group tooltip") << true << group << int(Qt::ToolTipRole) << QVariant("Группа pra (2)");
    QTest::newRow("group font") << true << group << int(Qt::FontRole) << font(QFont::Bold);
    QTest::newRow("group kind") << true << group << int(KindRole) << QVariant(int(ChapterKind));
    QTest::newRow("leaf display") << true << leaf << int(Qt::DisplayRole) << QVariant("Упражнение Б");
    QTest::newRow("leaf tooltip") << true << leaf << int(Qt::ToolTipRole) << QVariant("Упражнение Б");
    QTest::newRow("leaf font") << true << leaf << int(Qt::FontRole) << font(QFont::Normal);
    // Material rows report RootKind, in groups and in the flat list alike. Code that tells groups
    // from materials by KindRole relies on this.
    QTest::newRow("leaf kind") << true << leaf << int(KindRole) << QVariant(int(RootKind));
    QTest::newRow("leaf cells") << true << leaf << int(ItemDataRole) << QVariant(cells);
    // Inside a group the row has no icon of its own. The flat list does give one, as
    // flatListHoldsEveryCode() checks.
    QTest::newRow("grouped leaf has no icon") << true << leaf << int(Qt::DecorationRole) << QVariant();
    QTest::newRow("flat leaf font") << false << flatLeaf << int(Qt::FontRole) << font(QFont::Normal);
    QTest::newRow("flat leaf kind") << false << flatLeaf << int(KindRole) << QVariant(int(RootKind));
    QTest::newRow("flat leaf cells") << false << flatLeaf << int(ItemDataRole) << QVariant(cells);
}

void TestMaterialModel::data()
{
    QFETCH(bool, grouped);
    QFETCH(QList<int>, path);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    QList<QVariantList> rows{ { "Упражнение Б", "pra", "b", "p/b" }, { "Упражнение А", "pra", "a", "p/a" } };
    model->groupByType(grouped);
    model->setMaterials(rows);
    // Starts as the invalid index, the root, and goes one level down with each number in the path.
    QModelIndex index;
    for (int row : std::as_const(path))
        index = model->index(row, 0, index);
    QCOMPARE(index.data(role), expected);
    // The root has no data for any role in the table, so the answer is an invalid variant.
    QCOMPARE(model->data(QModelIndex(), role), QVariant());
}

void TestMaterialModel::rebuildAnnouncements()
{
    QSignalSpy removing(model.get(), &QAbstractItemModel::rowsAboutToBeRemoved);
    QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);

    QList<QVariantList> rows = materials({ "Б", "А" }, QStringLiteral("ani"));
    rows.append(material(QStringLiteral("В"), QStringLiteral("con")));
    model->setMaterials(rows);
    // The model was empty, so there were no rows to announce as removed. The reset comes all the
    // same.
    QCOMPARE(removing.count(), 0);
    QCOMPARE(resets.count(), 1);

    // Every rebuild takes away all top rows first, then resets.
    model->update(QString());
    QCOMPARE(removing.count(), 1);
    // The arguments are parent, first and last row. The invalid parent means top level, and rows 0
    // to 1 are the two groups, "ani" and "con".
    QCOMPARE(removing.at(0).at(0).value<QModelIndex>(), QModelIndex());
    QCOMPARE(removing.at(0).at(1).toInt(), 0);
    QCOMPARE(removing.at(0).at(2).toInt(), 1);
    QCOMPARE(resets.count(), 2);

    // The second call changes nothing, yet it rebuilds too. The first removes the two groups and
    // the second the three flat rows, so the last removal ends at row 2.
    model->groupByType(false);
    model->groupByType(false);
    QCOMPARE(removing.count(), 3);
    QCOMPARE(removing.at(2).at(2).toInt(), 2);
    QCOMPARE(resets.count(), 4);

    QList<QVariantList> none;
    model->setMaterials(none);
    // The first empty list removes the three flat rows and the second finds none: one more removal
    // but two more resets, 4 and 6 in all.
    model->setMaterials(none);
    QCOMPARE(removing.count(), 4);
    QCOMPARE(resets.count(), 6);
}

void TestMaterialModel::regroupingGivesTheSameTree()
{
    // One of the five rows has the code "gme", so the flat and the grouped tree differ in the rows
    // they show and not just in their shape.
    QList<QVariantList> rows{ material("Игра", "igr"), material("Мультфильм", "ani"), material("Ребус", "gme"),
                              material("Анимация", "ani"), material("Проверка", "con") };
    model->setMaterials(rows);
    const QString grouped = describeChildren(model->rootItem);
    model->groupByType(false);
    const QString flat = describeChildren(model->rootItem);
    QVERIFY(flat != grouped);
    // Searching and then clearing the text must bring back all rows, so the filter may hide rows
    // but not drop them from the model.
    model->update(QStringLiteral("и"));
    model->update(QString());
    QCOMPARE(describeChildren(model->rootItem), flat);
    model->groupByType(true);
    QCOMPARE(describeChildren(model->rootItem), grouped);
    // Three groups (ani, con, igr) and the four rows in them; the "gme" row is not counted.
    QCOMPARE(countBelow(model->rootItem), 7);
}

void TestMaterialModel::bothInstancesHoldTheSameRows()
{
    MaterialModel second(nullptr);
    Tester secondTester(&second, Tester::FailureReportingMode::Fatal);
    QList<QVariantList> rows = materials({ "Вода", "«Арбуз»", "Гора", "Борщ" });
    model->setMaterials(rows);
    QCOMPARE(cellCaptions(rows), (QStringList{ "«Арбуз»", "Борщ", "Вода", "Гора" }));
    // The second model receives the list as the first one has sorted it, so sorting a sorted list
    // must leave it unchanged.
    second.setMaterials(rows);

    // Each keeps its own copy: grouping and searching one leaves the other as it was.
    model->groupByType(false);
    second.groupByType(false);
    QCOMPARE(captions(*model), cellCaptions(rows));
    QCOMPARE(captions(second), cellCaptions(rows));
    // The letter occurs in three of the four captions but not in «Арбуз». The first model must
    // still list all four.
    second.update(QStringLiteral("о"));
    QCOMPARE(captions(second), (QStringList{ "Борщ", "Вода", "Гора" }));
    QCOMPARE(captions(*model), cellCaptions(rows));
    // The caller's rows are gone, and the rebuild that follows must work from the model's own
    // copy.
    rows.clear();
    model->update(QString());
    QCOMPARE(model->rowCount(), 4);
}

// The list and the search each have a model of their own. One shared object would let a search
// change what the list shows.
void TestMaterialModel::processWideInstances()
{
    QVERIFY(materialListModel);
    QVERIFY(materialSearchModel);
    QVERIFY(materialListModel != materialSearchModel);
    QCOMPARE(materialListModel->headerData(0, Qt::Horizontal), QVariant(QStringLiteral("Materials")));
}

READER_TEST_MAIN(TestMaterialModel)
#include "TestMaterialModel.moc"
