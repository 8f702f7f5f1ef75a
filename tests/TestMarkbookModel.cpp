/*
 * Runs MarkbookModel against small markbook.xml files that each test writes into its own temporary
 * pupil directory. The model takes its path from the global pupilDir and its rows from the file
 * while it is constructed, so the order is fixed: set pupilDir, write the file, then build the
 * model. Tests read the result through model indexes or straight through the TreeItem nodes, whose
 * cells are caption, mark, a blank, id and history. Merging tests compare whole trees as text, in
 * which 4[A||](16[T1|0.5||t1|h1]) is a chapter A holding one result. updateFromContents() and
 * boundedHistory() are static and are called without a model.
 */
#include "modeltestsupport.h"

#include "models/contentmodel.h"
#include "models/markbookmodel.h"
#include "shell/globals.h"

#include <QAbstractItemModelTester>
#include <QDomDocument>
#include <QFont>
#include <QSignalSpy>

#include <memory>

using Tester = QAbstractItemModelTester;

// Qt Test calls init() and cleanup() around each data row as well as around each plain test, so no
// row sees the directory or the model of the row before it.
class TestMarkbookModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void header();
    void verdicts_data();
    void verdicts();
    void verdictOfOtherKinds();
    void chapterRow();
    void fontsAndAlignment();
    void newMarkShowsAtOnce();
    void findById_data();
    void findById();
    void addMissingTests_data();
    void addMissingTests();
    void updateFromContents_data();
    void updateFromContents();
    void boundedHistory_data();
    void boundedHistory();

private:
    void loadMarkbook(const QByteArray &xml);

    // Declared before model, so that the model is also destroyed first when the test object itself
    // goes away, the same order as in cleanup().
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MarkbookModel> model;
};

// Chapter "Звуки" (a result "t1", chapter "Гласные" with "t2" and a second "dup"),
// then a top-level result "dup" and one with an empty id.
static const QByteArray markbook =
    "<markbook>\n"
    "    <chapter caption=\"Звуки\">\n"
    "        <object caption=\"Тест 1\" mark=\"0.5\" id=\"t1\">история 1</object>\n"
    "        <chapter caption=\"Гласные\">\n"
    "            <object caption=\"Тест 2\" mark=\"-1.0\" id=\"t2\"></object>\n"
    "            <object caption=\"Глубже\" mark=\"1\" id=\"dup\"></object>\n"
    "        </chapter>\n"
    "    </chapter>\n"
    "    <object caption=\"Выше\" mark=\"0.9\" id=\"dup\"></object>\n"
    "    <object caption=\"Без номера\" mark=\"0.9\" id=\"\"></object>\n"
    "</markbook>\n";

// Must run before any MarkbookModel is built, because the model asks pupilDir for its path in the
// constructor. QTemporaryDir creates the directory at once, and isValid() tells whether that
// worked.
void TestMarkbookModel::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    pupilDir = QDir(dir->path());
}

void TestMarkbookModel::cleanup()
{
    // The model goes before the directory, since destroying the QTemporaryDir deletes the
    // directory with the markbook in it.
    model.reset();
    dir.reset();
}

// Writes the file first and builds the model second: nothing else here tells the model to load, so
// a file written later would not show up in its rows. The bytes go out as given, which lets
// header() pass broken XML.
void TestMarkbookModel::loadMarkbook(const QByteArray &xml)
{
    QVERIFY(writeBytes(pupilDir.filePath(QStringLiteral("markbook.xml")), xml));
    model = std::make_unique<MarkbookModel>(nullptr);
}

void TestMarkbookModel::header()
{
    // Cut-off XML cannot be parsed. The model must still come up with a root, three columns and
    // its headers, just without rows.
    loadMarkbook("<markbook");
    // The tester checks the rules of QAbstractItemModel when it is attached and again on the
    // model's signals. In Fatal mode a broken rule ends the run at once instead of being logged.
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);

    QCOMPARE(model->xmlPath, pupilDir.filePath(QStringLiteral("markbook.xml")));
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(0, Qt::Horizontal), QVariant(QString()));
    QCOMPARE(model->headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Результат")));
    QCOMPARE(model->headerData(2, Qt::Horizontal), QVariant(QString()));
    // A search that starts at a root without children ends in null, not in the root itself.
    QVERIFY(model->findById(QStringLiteral("t1"), model->rootItem) == nullptr);
}

// Each row pairs the text of a mark attribute with the tooltip it must give in the mark column of
// a result.
void TestMarkbookModel::verdicts_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("tooltip");

    const QString notDone = QStringLiteral("Не пройдено");
    const QString work = QStringLiteral("Нужно поработать ещё!");
    const QString good = QStringLiteral("Хорошо!");
    const QString right = QStringLiteral("Молодец! Всё правильно!");

    // The samples sit close to the gaps between verdicts: 0.63 still asks for more work, 0.64,
    // 0.645 and 0.65 come back as plain text, and 0.66 is good. The same happens from 0.94 to
    // 0.95, before 0.96 earns full praise. An empty mark and a word get the verdict of 0, while
    // "nan", which Qt can read as a number, belongs to no band and shows as text, as does -0.5.
    const QList<QPair<QString, QString>> rows = {
        {QStringLiteral("-1.0"), notDone}, {QStringLiteral("-1"), notDone},
        {QStringLiteral("0"), work},       {QStringLiteral("0.0"), work},
        {QStringLiteral("0.5"), work},     {QStringLiteral("0.63"), work},
        {QStringLiteral("0.64"), QStringLiteral("0.64")}, {QStringLiteral("0.645"), QStringLiteral("0.645")},
        {QStringLiteral("0.65"), QStringLiteral("0.65")}, {QStringLiteral("0.66"), good},
        {QStringLiteral("0.9"), good},     {QStringLiteral("0.94"), QStringLiteral("0.94")},
        {QStringLiteral("0.945"), QStringLiteral("0.945")}, {QStringLiteral("0.95"), QStringLiteral("0.95")},
        {QStringLiteral("0.96"), right},   {QStringLiteral("1"), right},
        {QStringLiteral("-0.5"), QStringLiteral("-0.5")}, {QString(), work},
        {QStringLiteral("хорошо"), work},  {QStringLiteral("nan"), QStringLiteral("nan")},
    };
    // The mark is part of the row name, so a failure names the value, and the empty mark still
    // gets a readable name.
    for (const auto &row : rows)
        QTest::newRow(qPrintable(QStringLiteral("mark \"%1\"").arg(row.first))) << row.first << row.second;
}

void TestMarkbookModel::verdicts()
{
    QFETCH(QString, mark);
    QFETCH(QString, tooltip);

    // The mark is converted to UTF-8, the encoding an XML parser assumes when the file declares
    // none. Otherwise the Cyrillic sample would not reach the model unchanged.
    QByteArray xml = "<markbook><chapter caption=\"Глава\"><object caption=\"Тест\" mark=\"" + mark.toUtf8()
        + "\" id=\"t\">h</object></chapter></markbook>";
    loadMarkbook(xml);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);

    // The parent index is taken in column 0, where Qt models hang their children; the mark itself
    // is in column 1 of the result.
    const QModelIndex result = model->index(0, 1, model->index(0, 0));
    QCOMPARE(model->data(result, Qt::ToolTipRole), QVariant(tooltip));
    // The display text stays the raw mark whatever the tooltip says: "0.96" is displayed as "0.96"
    // although its tooltip is a verdict.
    QCOMPARE(model->data(result, Qt::DisplayRole), QVariant(mark));
}

void TestMarkbookModel::verdictOfOtherKinds()
{
    loadMarkbook(markbook);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);
    const QModelIndex chapter = model->index(0, 1);
    // The index carries the TreeItem itself, so the test can put marks into a chapter that the
    // file format of the other tests does not give it.
    TreeItem *item = static_cast<TreeItem *>(chapter.internalPointer());

    // Only "not done" is given whatever the kind; other marks of a chapter show as text.
    item->itemData[1] = QStringLiteral("-1.0");
    QCOMPARE(model->data(chapter, Qt::ToolTipRole), QVariant(QStringLiteral("Не пройдено")));
    // On a result 0.5 would ask for more work, but on a chapter the same mark must come back as
    // its own text.
    item->itemData[1] = QStringLiteral("0.5");
    QCOMPARE(model->data(chapter, Qt::ToolTipRole), QVariant(QStringLiteral("0.5")));
    // The kind is changed without telling the model, so data() has to look at it on each call.
    // With "1" a result would be praised; an item of unknown kind shows "1".
    item->kind = UnknownKind;
    item->itemData[1] = QStringLiteral("1");
    QCOMPARE(model->data(chapter, Qt::ToolTipRole), QVariant(QStringLiteral("1")));
}

void TestMarkbookModel::chapterRow()
{
    loadMarkbook(markbook);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);

    // Three top rows: the chapter, the result "dup" and the result with the empty id. The nested
    // rows do not count.
    QCOMPARE(model->rowCount(), 3);
    const QModelIndex chapter = model->index(0, 0);
    // The chapter has no mark, and its tooltip is an empty string. An empty mark on a result would
    // instead give the verdict of 0, so the kind decides here.
    QCOMPARE(model->data(model->index(0, 1), Qt::ToolTipRole), QVariant(QString()));
    QCOMPARE(model->data(chapter, Qt::ToolTipRole), QVariant(QStringLiteral("Звуки")));
    QCOMPARE(model->data(chapter, KindRole), QVariant(int(ChapterKind)));

    const QModelIndex result = model->index(0, 0, chapter);
    QCOMPARE(model->data(result, Qt::ToolTipRole), QVariant(QStringLiteral("Тест 1")));
    // The last column has no text, yet it answers with an empty string and not with an invalid
    // variant. QCOMPARE tells the two apart.
    QCOMPARE(model->data(result.siblingAtColumn(2), Qt::ToolTipRole), QVariant(QString()));
    QCOMPARE(model->data(result.siblingAtColumn(2), Qt::DisplayRole), QVariant(QString()));
    QCOMPARE(model->data(result, KindRole), QVariant(int(ObjectKind)));
    // This fixes the cell layout that other tests index by number: 0 caption, 1 mark, 2 blank, 3
    // id, 4 history. In the file the history is the text of the element, not an attribute.
    QCOMPARE(model->data(result, ItemDataRole),
             QVariant(QVariantList{QStringLiteral("Тест 1"), QStringLiteral("0.5"), QString(), QStringLiteral("t1"),
                                   QStringLiteral("история 1")}));
    // Through the model interface a result is read-only: no edit value, no editable flag, and
    // setData() refuses. New marks are written into the cells of the item, as newMarkShowsAtOnce()
    // does.
    QVERIFY(!model->data(result, Qt::EditRole).isValid());
    QCOMPARE(model->flags(result), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QVERIFY(!model->setData(result, QStringLiteral("0.1"), Qt::EditRole));
}

void TestMarkbookModel::fontsAndAlignment()
{
    loadMarkbook(markbook);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);

    const QModelIndex chapter = model->index(0, 0);
    // One row of each sort: a chapter, a result inside it and a result at the top level. All must
    // look alike, whatever their kind or depth.
    const QList<QModelIndex> rows = {chapter, model->index(0, 0, chapter), model->index(1, 0)};
    for (const QModelIndex &row : rows) {
        for (int column = 0; column < 3; ++column) {
            const QModelIndex index = row.siblingAtColumn(column);
            const QFont font = model->data(index, Qt::FontRole).value<QFont>();
            QCOMPARE(font.family(), QStringLiteral("Tahoma"));
            QCOMPARE(font.pointSize(), 14);
            QCOMPARE(font.weight(), QFont::Normal);
            QVERIFY(!font.italic());
            const QVariant alignment = model->data(index, Qt::TextAlignmentRole);
            // The alignment is compared as an int inside the variant, because variants of
            // different types are not equal. Columns 0 and 1 give an invalid variant, which leaves
            // the choice to the view.
            QCOMPARE(alignment, column == 2 ? QVariant(int(Qt::AlignRight)) : QVariant());
        }
    }
    // An invalid index stands for the root, which has no cell to draw.
    QVERIFY(!model->data(QModelIndex(), Qt::FontRole).isValid());
    QVERIFY(!model->data(QModelIndex(), Qt::TextAlignmentRole).isValid());
}

void TestMarkbookModel::newMarkShowsAtOnce()
{
    loadMarkbook(markbook);
    TreeItem *item = model->findById(QStringLiteral("t2"), model->rootItem);
    QVERIFY(item);
    // Row 0 is the chapter, its row 1 is the inner chapter (row 0 is "t1"), and row 0 of that is
    // "t2". Column 1 holds the mark.
    const QModelIndex index = model->index(0, 1, model->index(1, 0, model->index(0, 0)));
    // findById() must return the very node that the index points to. Otherwise a mark written
    // through the one would not be seen through the other.
    QCOMPARE(index.internalPointer(), item);
    QCOMPARE(model->data(index, Qt::ToolTipRole), QVariant(QStringLiteral("Не пройдено")));

    // As the material container stores a result: in place, no signal.
    item->itemData[1] = QStringLiteral("0.97");
    item->itemData[4] = QStringLiteral("new history");
    // No dataChanged was sent, so this passes only if data() works out the verdict from the cells
    // on each call. A verdict kept from the first call, when the mark was -1.0, would fail here.
    QCOMPARE(model->data(index, Qt::ToolTipRole), QVariant(QStringLiteral("Молодец! Всё правильно!")));
    QCOMPARE(model->data(index, Qt::DisplayRole), QVariant(QStringLiteral("0.97")));
}

// Results are told apart by caption, since the id "dup" occurs twice. An empty caption means that
// nothing may be found.
void TestMarkbookModel::findById_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("caption");

    QTest::newRow("a result") << QStringLiteral("t1") << QStringLiteral("Тест 1");
    // The walk goes down into the first chapter before it reaches the next top row, so "Глубже",
    // two chapters deep, comes before "Выше" at the top level.
    QTest::newRow("first in pre-order beats the shallower one") << QStringLiteral("dup") << QStringLiteral("Глубже");
    QTest::newRow("case matters") << QStringLiteral("T1") << QString();
    // This row and the next two use text that does occur in the tree, but in the cells for
    // caption, mark and history. Only the id cell may match.
    QTest::newRow("a chapter's caption") << QStringLiteral("Звуки") << QString();
    QTest::newRow("a mark") << QStringLiteral("0.5") << QString();
    QTest::newRow("a history") << QStringLiteral("история 1") << QString();
    // The root and both chapters are visited earlier, but a chapter has just three cells and so no
    // id cell. A missing cell must not count as an empty id.
    QTest::newRow("empty id passes the chapters and the root") << QString() << QStringLiteral("Без номера");
}

void TestMarkbookModel::findById()
{
    QFETCH(QString, id);
    QFETCH(QString, caption);

    loadMarkbook(markbook);
    const TreeItem *found = model->findById(id, model->rootItem);
    QCOMPARE(found ? found->itemData.value(0).toString() : QString(), caption);

    // Any kind matches on cell 3, the start node included.
    TreeItem *chapter = model->rootItem->childItems.at(0);
    // The chapter has cells 0 to 2, so the appended text lands in cell 3, the id cell.
    chapter->itemData << QStringLiteral("chapter-id");
    QCOMPARE(model->findById(QStringLiteral("chapter-id"), model->rootItem), chapter);
    QCOMPARE(model->findById(QStringLiteral("chapter-id"), chapter), chapter);
    // The search covers the start node and what lies below it. It does not climb to the parent, so
    // the chapter is not found from its own child.
    QVERIFY(model->findById(QStringLiteral("chapter-id"), chapter->childItems.at(0)) == nullptr);
}

// Each row gives a markbook, a skeleton of the tests that should exist, the expected tree after
// the merge and whether anything was added.
void TestMarkbookModel::addMissingTests_data()
{
    QTest::addColumn<QByteArray>("markbook");
    QTest::addColumn<QByteArray>("skeleton");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<bool>("added");

    const QByteArray abc = "<chapter caption=\"A\"><object caption=\"T1\" id=\"t1\"/></chapter>"
                           "<chapter caption=\"B\"><object caption=\"T2\" id=\"t2\"/></chapter>"
                           "<chapter caption=\"C\"><object caption=\"T3\" id=\"t3\"/></chapter>";
    // Rows already in the markbook keep mark and history, as in 16[T1|0.5||t1|h1]. Rows made from
    // the skeleton, which has no marks here, start with -1.0 and an empty history.
    const QString t1 = QStringLiteral("16[T1|0.5||t1|h1]");
    const QString t2 = QStringLiteral("16[T2|1||t2|h2]");
    const QString t3 = QStringLiteral("16[T3|0.75||t3|h3]");
    const QString newT1 = QStringLiteral("16[T1|-1.0||t1|]");
    const QString newT2 = QStringLiteral("16[T2|-1.0||t2|]");
    const QString newT3 = QStringLiteral("16[T3|-1.0||t3|]");
    const QByteArray oldT1 = "<object caption=\"T1\" mark=\"0.5\" id=\"t1\">h1</object>";
    const QByteArray oldT2 = "<object caption=\"T2\" mark=\"1\" id=\"t2\">h2</object>";
    const QByteArray oldT3 = "<object caption=\"T3\" mark=\"0.75\" id=\"t3\">h3</object>";

    QTest::newRow("an empty markbook gets the skeleton")
        << QByteArray()
        << QByteArray("<chapter caption=\"A\"><object caption=\"T1\" id=\"t1\"/><chapter caption=\"A1\">"
                      "<object caption=\"T2\" id=\"t2\"/></chapter></chapter>"
                      "<chapter caption=\"B\"><object caption=\"T3\" id=\"t3\"/></chapter>")
        << QStringLiteral("4[A||](%1 4[A1||](%2)) 4[B||](%3)").arg(newT1, newT2, newT3) << true;
    // Tests are looked up by id in the whole tree, not by place. T1 sits in "Old" and T2 at the
    // top level, so neither is added again or moved to the chapter the skeleton names.
    QTest::newRow("nothing missing, wherever the rows are")
        << "<chapter caption=\"Old\">" + oldT1 + "</chapter>" + oldT2 + "<chapter caption=\"C\">" + oldT3
               + "</chapter>"
        << abc << QStringLiteral("4[Old||](%1) %2 4[C||](%3)").arg(t1, t2, t3) << false;
    QTest::newRow("a test added to an old chapter goes after the test before it")
        << "<chapter caption=\"A\">" + oldT1 + oldT3 + "</chapter>"
        << QByteArray("<chapter caption=\"A\"><object caption=\"T1\" id=\"t1\"/><object caption=\"T2\" id=\"t2\"/>"
                      "<object caption=\"T3\" id=\"t3\"/></chapter>")
        << QStringLiteral("4[A||](%1 %2 %3)").arg(t1, newT2, t3) << true;
    QTest::newRow("a test before every other one goes first")
        << "<chapter caption=\"A\">" + oldT2 + "</chapter>"
        << QByteArray("<chapter caption=\"A\"><object caption=\"T1\" id=\"t1\"/><object caption=\"T2\" id=\"t2\"/></chapter>")
        << QStringLiteral("4[A||](%1 %2)").arg(newT1, t2) << true;
    // Chapter B does not exist yet, so it is made as a whole and put right after chapter A, which
    // holds T1, the test before T2 in the skeleton.
    QTest::newRow("a test in a new chapter: the chapter after the one before")
        << "<chapter caption=\"A\">" + oldT1 + "</chapter><chapter caption=\"C\">" + oldT3 + "</chapter>" << abc
        << QStringLiteral("4[A||](%1) 4[B||](%2) 4[C||](%3)").arg(t1, newT2, t3) << true;
    QTest::newRow("a new chapter before every other one goes first")
        << "<chapter caption=\"B\">" + oldT2 + "</chapter>"
        << QByteArray("<chapter caption=\"A\"><object caption=\"T1\" id=\"t1\"/></chapter>"
                      "<chapter caption=\"B\"><object caption=\"T2\" id=\"t2\"/></chapter>")
        << QStringLiteral("4[A||](%1) 4[B||](%2)").arg(newT1, t2) << true;
    // The place of a new chapter is found like that of a new test: A1 goes after T1 and so lands
    // between T1 and T3.
    QTest::newRow("a new sub-chapter between two tests")
        << "<chapter caption=\"A\">" + oldT1 + oldT3 + "</chapter>"
        << QByteArray("<chapter caption=\"A\"><object caption=\"T1\" id=\"t1\"/><chapter caption=\"A1\">"
                      "<object caption=\"T2\" id=\"t2\"/></chapter><object caption=\"T3\" id=\"t3\"/></chapter>")
        << QStringLiteral("4[A||](%1 4[A1||](%2) %3)").arg(t1, newT2, t3) << true;
    // T1 comes before T2 in the skeleton but lives in "Old", so it gives no position inside A. T2
    // then goes first in A, ahead of T3.
    QTest::newRow("the test before held in another chapter")
        << "<chapter caption=\"Old\">" + oldT1 + "</chapter><chapter caption=\"A\">" + oldT3 + "</chapter>"
        << QByteArray("<chapter caption=\"A\"><object caption=\"T1\" id=\"t1\"/><object caption=\"T2\" id=\"t2\"/>"
                      "<object caption=\"T3\" id=\"t3\"/></chapter>")
        << QStringLiteral("4[Old||](%1) 4[A||](%2 %3)").arg(t1, newT2, t3) << true;
    // "Gone" is not in the skeleton, but the pupil's result stays. T2 is placed after T1, at row
    // 2, and not by its row number in the skeleton.
    QTest::newRow("rows the contents no longer hold are kept")
        << "<chapter caption=\"A\"><object caption=\"Gone\" mark=\"0.3\" id=\"gone\">g</object>" + oldT1
               + "</chapter>"
        << QByteArray("<chapter caption=\"A\"><object caption=\"T1\" id=\"t1\"/><object caption=\"T2\" id=\"t2\"/></chapter>")
        << QStringLiteral("4[A||](16[Gone|0.3||gone|g] %1 %2)").arg(t1, newT2) << true;
    // Neither the chapter A inside B nor the top-level result with the caption "A" may serve as
    // the top-level chapter A, so a new one is made.
    QTest::newRow("captions are followed from the top")
        << QByteArray("<chapter caption=\"B\"><chapter caption=\"A\"><object caption=\"X\" mark=\"1\" id=\"x\"/>"
                      "</chapter></chapter><object caption=\"A\" mark=\"1\" id=\"y\"/>")
        << QByteArray("<chapter caption=\"A\"><object caption=\"T1\" id=\"t1\"/></chapter>")
        << QStringLiteral("4[A||](%1) 4[B||](4[A||](16[X|1||x|])) 16[A|1||y|]").arg(newT1) << true;
    QTest::newRow("nested chapters of the same captions are used")
        << "<chapter caption=\"A\"><chapter caption=\"A1\">" + oldT1 + "</chapter></chapter>"
        << QByteArray("<chapter caption=\"A\"><chapter caption=\"A1\"><object caption=\"T1\" id=\"t1\"/>"
                      "<object caption=\"T2\" id=\"t2\"/></chapter></chapter>")
        << QStringLiteral("4[A||](4[A1||](%1 %2))").arg(t1, newT2) << true;
    // By the time chapter B is reached, T1 has its row in A and is found by id. B is then not
    // created at all, so no empty chapter is left behind.
    QTest::newRow("a test listed twice gets one row")
        << QByteArray()
        << QByteArray("<chapter caption=\"A\"><object caption=\"T1\" id=\"t1\"/></chapter>"
                      "<chapter caption=\"B\"><object caption=\"T1\" id=\"t1\"/></chapter>")
        << QStringLiteral("4[A||](%1)").arg(newT1) << true;
}

void TestMarkbookModel::addMissingTests()
{
    // This local markbook hides the constant of the same name at the top of the file.
    QFETCH(QByteArray, markbook);
    QFETCH(QByteArray, skeleton);
    QFETCH(QString, tree);
    QFETCH(bool, added);

    loadMarkbook("<markbook>" + markbook + "</markbook>");
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);
    // Attached after loading, so that it counts the insertions of the merge alone.
    QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
    QDomDocument document;
    QVERIFY(document.setContent("<markbook>" + skeleton + "</markbook>"));

    QCOMPARE(model->addMissingTests(document.documentElement()), added);
    QCOMPARE(describeChildren(model->rootItem), tree);
    // The signal and the return value must agree: rowsInserted comes when something was added and
    // stays away when nothing was. Views depend on the first half, and the second keeps a complete
    // markbook quiet.
    QCOMPARE(inserted.isEmpty(), !added);
}

void TestMarkbookModel::updateFromContents_data()
{
    QTest::addColumn<QByteArray>("before"); // null: no file
    QTest::addColumn<QString>("after");     // null: the file is left as it was
    QTest::addColumn<bool>("keptAside");

    // The attributes stand in alphabetical order, because the test passes the written file through
    // sortedAttributes() before comparing. The "ani" object of the contents is absent: here only
    // objects of type "con" become tests.
    const QString skeleton = QStringLiteral(
        "<markbook>\n"
        "    <chapter caption=\"Звуки\">\n"
        "        <object caption=\"Гласные\" id=\"test_vowels\" mark=\"-1.0\"></object>\n"
        "        <object caption=\"Звуки речи\" id=\"test_sounds\" mark=\"-1.0\"></object>\n"
        "    </chapter>\n"
        "    <chapter caption=\"Слово\">\n"
        "        <chapter caption=\"Действия\">\n"
        "            <object caption=\"Глаголы\" id=\"test_verbs\" mark=\"-1.0\"></object>\n"
        "        </chapter>\n"
        "    </chapter>\n"
        "</markbook>\n");
    // Its attribute order and layout differ from what the model writes, so any rewriting of the
    // file would show in the byte comparison.
    const QByteArray complete = "<markbook><chapter caption=\"Звуки\"><object caption=\"Гласные\" mark=\"0.5\" "
                                "id=\"test_vowels\">h</object><object caption=\"Звуки речи\" mark=\"0\" "
                                "id=\"test_sounds\"/></chapter><chapter caption=\"Слово\"><chapter "
                                "caption=\"Действия\"><object caption=\"Глаголы\" mark=\"1\" id=\"test_verbs\"/>"
                                "</chapter></chapter></markbook>";

    QTest::newRow("missing: the skeleton") << QByteArray() << skeleton << false;
    QTest::newRow("unreadable: kept aside, the skeleton") << QByteArray("<markbook><chapter") << skeleton << true;
    // This file is well-formed XML, but with a different root it is treated like an unreadable one
    // and is not overwritten without a copy.
    QTest::newRow("another root: kept aside, the skeleton") << QByteArray("<journal/>") << skeleton << true;
    // QByteArray("") is empty but not null, so a file of zero bytes does get written. It holds
    // nothing to keep, hence no copy is put aside.
    QTest::newRow("empty file: the skeleton") << QByteArray("") << skeleton << false;
    QTest::newRow("readable and complete: untouched") << complete << QString() << false;
    // The old mark 0.25 and its history must survive the save, while the second test joins the old
    // chapter and the chapters around the third are created.
    QTest::newRow("a test in an old chapter and one in a new chapter")
        << QByteArray("<markbook><chapter caption=\"Звуки\"><object caption=\"Гласные\" mark=\"0.25\" "
                      "id=\"test_vowels\">было</object></chapter></markbook>")
        << QStringLiteral("<markbook>\n"
                          "    <chapter caption=\"Звуки\">\n"
                          "        <object caption=\"Гласные\" id=\"test_vowels\" mark=\"0.25\">было</object>\n"
                          "        <object caption=\"Звуки речи\" id=\"test_sounds\" mark=\"-1.0\"></object>\n"
                          "    </chapter>\n"
                          "    <chapter caption=\"Слово\">\n"
                          "        <chapter caption=\"Действия\">\n"
                          "            <object caption=\"Глаголы\" id=\"test_verbs\" mark=\"-1.0\"></object>\n"
                          "        </chapter>\n"
                          "    </chapter>\n"
                          "</markbook>\n")
        << false;
}

void TestMarkbookModel::updateFromContents()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, after);
    QFETCH(bool, keptAside);

    const QString previous = QDir::currentPath();
    // ContentModel is given no path and finds data/content.xml from the working directory. The
    // directory is therefore switched before the model is built and put back right after.
    QVERIFY(QDir::setCurrent(dir->path()));
    QVERIFY(writeBytes(dir->filePath(QStringLiteral("data/content.xml")),
                       "<content><chapter caption=\"Звуки\"><object caption=\"Гласные\" type=\"con\" id=\"test_vowels\"/>"
                       "<object caption=\"Буквы\" type=\"ani\" id=\"ani_letters\"/>"
                       "<object caption=\"Звуки речи\" type=\"con\" id=\"test_sounds\"/></chapter>"
                       "<chapter caption=\"Слово\"><chapter caption=\"Действия\"><object caption=\"Глаголы\" "
                       "type=\"con\" id=\"test_verbs\"/></chapter></chapter></content>"));
    ContentModel contents(nullptr);
    QDir::setCurrent(previous);
    QVERIFY(QDir(dir->path()).mkpath(QStringLiteral("pupil")));
    // Replaces the directory set by init(), so that markbook.xml and its copies are kept apart
    // from the contents. The next init() sets pupilDir anew.
    pupilDir = QDir(dir->filePath(QStringLiteral("pupil")));
    const QString path = pupilDir.filePath(QStringLiteral("markbook.xml"));
    if (!before.isNull())
        QVERIFY(writeBytes(path, before));

    // Success is expected in each row, also where the file was unreadable and where there was
    // nothing to change.
    QVERIFY(MarkbookModel::updateFromContents(&contents));

    if (after.isNull())
        QCOMPARE(readBytes(path), before);
    else
        QCOMPARE(sortedAttributes(QString::fromUtf8(readBytes(path))), after);
    // The end of the copy's name varies, so it is matched by pattern. Exactly one copy is expected
    // for a file that could not be used, and none otherwise.
    const QStringList aside = pupilDir.entryList({QStringLiteral("markbook.xml.broken-*")}, QDir::Files);
    QCOMPARE(aside.size(), keptAside ? 1 : 0);
    // The copy must hold the old bytes unchanged, so nothing the pupil's file contained is lost
    // when the skeleton takes its place.
    if (keptAside)
        QCOMPARE(readBytes(pupilDir.filePath(aside.first())), before);
}

void TestMarkbookModel::boundedHistory_data()
{
    QTest::addColumn<QString>("history");
    QTest::addColumn<int>("length");

    const QString a(MaxHistoryLength, QLatin1Char('a'));
    // One character outside the basic plane, which QString stores as two code units, a surrogate
    // pair.
    const QString pair = QStringLiteral("\U0001F600");
    QTest::newRow("short") << QStringLiteral("верно 3 из 4") << 12;
    QTest::newRow("at the bound") << a << MaxHistoryLength;
    QTest::newRow("one over") << a + QLatin1Char('b') << MaxHistoryLength;
    QTest::newRow("twice the bound") << a + a << MaxHistoryLength;
    // The text is two units over the bound, and the pair starts on the last unit allowed. Cutting
    // exactly at the bound would leave half a pair, so the result is one unit shorter than
    // MaxHistoryLength.
    QTest::newRow("a pair across the bound stays whole")
        << a.left(MaxHistoryLength - 1) + pair + QLatin1Char('c') << MaxHistoryLength - 1;
}

void TestMarkbookModel::boundedHistory()
{
    QFETCH(QString, history);
    QFETCH(int, length);

    // The warning is expected only when something is cut: "short" has 12 units and keeps 12.
    // ignoreMessage() has to come before the call, and Qt Test fails the row if the announced
    // warning never appears.
    if (length < history.size()) {
        QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("markbook: the history of \"test_a\" is cut "
                                                                     "from %1 to %2 characters")
                                                          .arg(history.size())
                                                          .arg(length)));
    }
    const QString bounded = MarkbookModel::boundedHistory(history, QStringLiteral("test_a"));
    QCOMPARE(bounded.size(), qsizetype(length));
    // The beginning is kept and the end is dropped.
    QVERIFY(history.startsWith(bounded));
}

READER_TEST_MAIN(TestMarkbookModel)

#include "TestMarkbookModel.moc"
