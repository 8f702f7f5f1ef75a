#include "modeltestsupport.h"

#include "models/markbookmodel.h"
#include "shell/globals.h"

#include <QAbstractItemModelTester>
#include <QFont>

#include <memory>

using Tester = QAbstractItemModelTester;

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

private:
    void loadMarkbook(const QByteArray &xml);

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

void TestMarkbookModel::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    pupilDir = QDir(dir->path());
}

void TestMarkbookModel::cleanup()
{
    model.reset();
    dir.reset();
}

void TestMarkbookModel::loadMarkbook(const QByteArray &xml)
{
    QVERIFY(writeBytes(pupilDir.filePath(QStringLiteral("markbook.xml")), xml));
    model = std::make_unique<MarkbookModel>(nullptr);
}

void TestMarkbookModel::header()
{
    loadMarkbook("<markbook");
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);

    QCOMPARE(model->xmlPath, pupilDir.filePath(QStringLiteral("markbook.xml")));
    QCOMPARE(model->rowCount(), 0);
    QCOMPARE(model->columnCount(), 3);
    QCOMPARE(model->headerData(0, Qt::Horizontal), QVariant(QString()));
    QCOMPARE(model->headerData(1, Qt::Horizontal), QVariant(QStringLiteral("Результат")));
    QCOMPARE(model->headerData(2, Qt::Horizontal), QVariant(QString()));
    QVERIFY(model->findById(QStringLiteral("t1"), model->rootItem) == nullptr);
}

void TestMarkbookModel::verdicts_data()
{
    QTest::addColumn<QString>("mark");
    QTest::addColumn<QString>("tooltip");

    const QString notDone = QStringLiteral("Не пройдено");
    const QString work = QStringLiteral("Нужно поработать ещё!");
    const QString good = QStringLiteral("Хорошо!");
    const QString right = QStringLiteral("Молодец! Всё правильно!");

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
    for (const auto &row : rows)
        QTest::newRow(qPrintable(QStringLiteral("mark \"%1\"").arg(row.first))) << row.first << row.second;
}

void TestMarkbookModel::verdicts()
{
    QFETCH(QString, mark);
    QFETCH(QString, tooltip);

    QByteArray xml = "<markbook><chapter caption=\"Глава\"><object caption=\"Тест\" mark=\"" + mark.toUtf8()
        + "\" id=\"t\">h</object></chapter></markbook>";
    loadMarkbook(xml);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);

    const QModelIndex result = model->index(0, 1, model->index(0, 0));
    QCOMPARE(model->data(result, Qt::ToolTipRole), QVariant(tooltip));
    QCOMPARE(model->data(result, Qt::DisplayRole), QVariant(mark));
}

void TestMarkbookModel::verdictOfOtherKinds()
{
    loadMarkbook(markbook);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);
    const QModelIndex chapter = model->index(0, 1);
    TreeItem *item = static_cast<TreeItem *>(chapter.internalPointer());

    // Only "not done" is given whatever the kind; other marks of a chapter show as text.
    item->itemData[1] = QStringLiteral("-1.0");
    QCOMPARE(model->data(chapter, Qt::ToolTipRole), QVariant(QStringLiteral("Не пройдено")));
    item->itemData[1] = QStringLiteral("0.5");
    QCOMPARE(model->data(chapter, Qt::ToolTipRole), QVariant(QStringLiteral("0.5")));
    item->kind = UnknownKind;
    item->itemData[1] = QStringLiteral("1");
    QCOMPARE(model->data(chapter, Qt::ToolTipRole), QVariant(QStringLiteral("1")));
}

void TestMarkbookModel::chapterRow()
{
    loadMarkbook(markbook);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);

    QCOMPARE(model->rowCount(), 3);
    const QModelIndex chapter = model->index(0, 0);
    QCOMPARE(model->data(model->index(0, 1), Qt::ToolTipRole), QVariant(QString()));
    QCOMPARE(model->data(chapter, Qt::ToolTipRole), QVariant(QStringLiteral("Звуки")));
    QCOMPARE(model->data(chapter, KindRole), QVariant(int(ChapterKind)));

    const QModelIndex result = model->index(0, 0, chapter);
    QCOMPARE(model->data(result, Qt::ToolTipRole), QVariant(QStringLiteral("Тест 1")));
    QCOMPARE(model->data(result.siblingAtColumn(2), Qt::ToolTipRole), QVariant(QString()));
    QCOMPARE(model->data(result.siblingAtColumn(2), Qt::DisplayRole), QVariant(QString()));
    QCOMPARE(model->data(result, KindRole), QVariant(int(ObjectKind)));
    QCOMPARE(model->data(result, ItemDataRole),
             QVariant(QVariantList{QStringLiteral("Тест 1"), QStringLiteral("0.5"), QString(), QStringLiteral("t1"),
                                   QStringLiteral("история 1")}));
    QVERIFY(!model->data(result, Qt::EditRole).isValid());
    QCOMPARE(model->flags(result), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    QVERIFY(!model->setData(result, QStringLiteral("0.1"), Qt::EditRole));
}

void TestMarkbookModel::fontsAndAlignment()
{
    loadMarkbook(markbook);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);

    const QModelIndex chapter = model->index(0, 0);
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
            QCOMPARE(alignment, column == 2 ? QVariant(int(Qt::AlignRight)) : QVariant());
        }
    }
    QVERIFY(!model->data(QModelIndex(), Qt::FontRole).isValid());
    QVERIFY(!model->data(QModelIndex(), Qt::TextAlignmentRole).isValid());
}

void TestMarkbookModel::newMarkShowsAtOnce()
{
    loadMarkbook(markbook);
    TreeItem *item = model->findById(QStringLiteral("t2"), model->rootItem);
    QVERIFY(item);
    const QModelIndex index = model->index(0, 1, model->index(1, 0, model->index(0, 0)));
    QCOMPARE(index.internalPointer(), item);
    QCOMPARE(model->data(index, Qt::ToolTipRole), QVariant(QStringLiteral("Не пройдено")));

    // As the material container stores a result: in place, no signal.
    item->itemData[1] = QStringLiteral("0.97");
    item->itemData[4] = QStringLiteral("new history");
    QCOMPARE(model->data(index, Qt::ToolTipRole), QVariant(QStringLiteral("Молодец! Всё правильно!")));
    QCOMPARE(model->data(index, Qt::DisplayRole), QVariant(QStringLiteral("0.97")));
}

void TestMarkbookModel::findById_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("caption");

    QTest::newRow("a result") << QStringLiteral("t1") << QStringLiteral("Тест 1");
    QTest::newRow("first in pre-order beats the shallower one") << QStringLiteral("dup") << QStringLiteral("Глубже");
    QTest::newRow("case matters") << QStringLiteral("T1") << QString();
    QTest::newRow("a chapter's caption") << QStringLiteral("Звуки") << QString();
    QTest::newRow("a mark") << QStringLiteral("0.5") << QString();
    QTest::newRow("a history") << QStringLiteral("история 1") << QString();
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
    chapter->itemData << QStringLiteral("chapter-id");
    QCOMPARE(model->findById(QStringLiteral("chapter-id"), model->rootItem), chapter);
    QCOMPARE(model->findById(QStringLiteral("chapter-id"), chapter), chapter);
    QVERIFY(model->findById(QStringLiteral("chapter-id"), chapter->childItems.at(0)) == nullptr);
}

READER_TEST_MAIN(TestMarkbookModel)

#include "TestMarkbookModel.moc"
