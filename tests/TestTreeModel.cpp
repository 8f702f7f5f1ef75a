/*
 * Checks how the tree models turn XML files into nodes, answer Qt's item model calls, and save
 * over files they could not read. QtTest runs init() and cleanup() around every test function and
 * data row, giving each a fresh temporary folder that is both the pupil folder and the current
 * directory. A typical test writes bytes there, builds a model, whose constructor reads the file,
 * and compares the resulting nodes or index answers. Many tests also attach a
 * QAbstractItemModelTester in fatal mode, which stops the run when the model breaks Qt's rules.
 */
#include "modeltestsupport.h"

#include "models/atomicwrite.h"
#include "models/contentmodel.h"
#include "models/favoritesmodel.h"
#include "models/markbookmodel.h"
#include "models/treemodel.h"
#include "shell/globals.h"

#include <QAbstractItemModelTester>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QStringDecoder>
#include <QStringEncoder>

#include <memory>
#include <type_traits>

using Tester = QAbstractItemModelTester;

// A node owns its children: a copy would delete them twice.
static_assert(!std::is_copy_constructible_v<TreeItem> && !std::is_copy_assignable_v<TreeItem>);

class TestTreeModel : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void modelWithoutFile();
    void indexesRowsAndColumns();
    void dataRoles_data();
    void dataRoles();
    void parentIsColumnZero();
    void headerData_data();
    void headerData();
    void favoritesReader();
    void markbookReader();
    void rootTagChoosesReader_data();
    void rootTagChoosesReader();
    void badInput_data();
    void badInput();
    void unreadableFileIsKept_data();
    void unreadableFileIsKept();
    void keptCopiesAreNeverOverwritten();
    void unkeptFileIsNotReplaced();

private:
    // Made in init() and released in cleanup(). Destroying it deletes the folder with all files
    // the test left there.
    std::unique_ptr<QTemporaryDir> dir;
    // The working directory to go back to before the temporary folder is removed.
    QString previousCurrent;
};

// Three top-level rows that several tests address by number: row 0 is a folder with two cells and
// two children, row 1 an object with five cells, and row 2 an unknown tag that gets a node without
// cells.
static const QByteArray favoritesFile =
    "<favorites>\n"
    "  <folder caption=\"F1\" id=\"7\">\n"
    "    <object caption=\"C1\" type=\"ani\" id=\"m1\" path=\"p1\" name=\"N1\"/>\n"
    "    <folder caption=\"F2\"/>\n"
    "  </folder>\n"
    "  <object caption=\"C2\" type=\"pra\" id=\"m2\" path=\"p2\" name=\"N2\"/>\n"
    "  <bogus caption=\"B\"/>\n"
    "</favorites>\n";

// The models find their files through pupilDir or the current directory, so both must point to the
// new folder before a test builds a model. The old directory is noted before it is changed.
void TestTreeModel::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    pupilDir = QDir(dir->path());
    previousCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir->path()));
}

void TestTreeModel::cleanup()
{
    // Leave the folder first: some systems refuse to delete a directory that is a process's
    // current one.
    QDir::setCurrent(previousCurrent);
    dir.reset();
}

void TestTreeModel::modelWithoutFile()
{
    TreeModel model(nullptr);
    Tester tester(&model, Tester::FailureReportingMode::Fatal);

    // Without a path the model falls back to this relative name. The fresh folder has no such
    // file, so what follows is the state of a model that read nothing: a root node exists, but it
    // has no cells and no children.
    QCOMPARE(model.xmlPath, QStringLiteral("default.xml"));
    QCOMPARE(model.rootItem->kind, qint32(RootKind));
    QVERIFY(model.rootItem->itemData.isEmpty());
    QVERIFY(model.rootItem->childItems.isEmpty());
    QVERIFY(model.rootItem->parentItem == nullptr);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.columnCount(), 0);
    QVERIFY(!model.index(0, 0).isValid());
    QVERIFY(!model.headerData(0, Qt::Horizontal).isValid());
    QVERIFY(model.pageIndex.isEmpty());
    QVERIFY(model.findById(QStringLiteral("m1"), model.rootItem) == nullptr);
}

void TestTreeModel::indexesRowsAndColumns()
{
    QVERIFY(writeBytes(dir->filePath(QStringLiteral("f.xml")), favoritesFile));
    TreeModel model(dir->filePath(QStringLiteral("f.xml")), nullptr);
    // The root's cells are the column headers, and their number is the column count at the top
    // level. They are written directly, without model signals, so this has to happen before the
    // tester starts to watch.
    model.rootItem->itemData = {QStringLiteral("H0"), QStringLiteral("H1")};
    Tester tester(&model, Tester::FailureReportingMode::Fatal);

    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 2);
    const QModelIndex folder = model.index(0, 0);
    // An index carries its node as the internal pointer. All columns of a row share that node, so
    // the column has to come from the index itself.
    QCOMPARE(folder.internalPointer(), model.rootItem->childItems.at(0));
    QCOMPARE(model.index(0, 1).internalPointer(), folder.internalPointer());
    QCOMPARE(model.rowCount(folder), 2);
    // Only column 0 has children, as is usual in Qt models. Without this rule the folder's two
    // rows would also hang off its second cell.
    QCOMPARE(model.rowCount(model.index(0, 1)), 0);
    QVERIFY(!model.hasChildren(model.index(0, 1)));
    QCOMPARE(model.columnCount(folder), 2);

    // Each of these is just outside a limit: row 3 of 3, row 2 of the folder's 2, column 2 of 2,
    // then negative numbers, and last a parent in column 1.
    QVERIFY(!model.index(3, 0).isValid());
    QVERIFY(!model.index(2, 0, folder).isValid());
    QVERIFY(!model.index(0, 2).isValid());
    QVERIFY(!model.index(0, 2, folder).isValid());
    QVERIFY(!model.index(-1, 0).isValid());
    QVERIFY(!model.index(0, -1).isValid());
    QVERIFY(!model.index(0, 0, model.index(0, 1)).isValid());

    // The material below the folder has five cells: its own rows would have five columns.
    const QModelIndex material = model.index(0, 0, folder);
    QCOMPARE(model.columnCount(material), 5);
    QCOMPARE(model.rowCount(material), 0);
    // The node of an unknown tag has no cells, so nothing hangs off it.
    QCOMPARE(model.columnCount(model.index(2, 0)), 0);
}

void TestTreeModel::dataRoles_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("display column 0") << 0 << 0 << int(Qt::DisplayRole) << QVariant(QStringLiteral("F1"));
    QTest::newRow("display column 1") << 0 << 1 << int(Qt::DisplayRole) << QVariant(QStringLiteral("7"));
    QTest::newRow("tooltip equals display") << 1 << 1 << int(Qt::ToolTipRole) << QVariant(QStringLiteral("pra"));
    // Row 2 has no cells, but the root's two headers still make this index valid. The empty answer
    // therefore comes from data() finding no cell and not from a bad index.
    QTest::newRow("column beyond the cells") << 2 << 0 << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("tooltip beyond the cells") << 2 << 1 << int(Qt::ToolTipRole) << QVariant();
    QTest::newRow("edit role") << 0 << 0 << int(Qt::EditRole) << QVariant();
    QTest::newRow("decoration role") << 0 << 0 << int(Qt::DecorationRole) << QVariant();
    QTest::newRow("font role") << 1 << 0 << int(Qt::FontRole) << QVariant();
    QTest::newRow("kind of a folder") << 0 << 0 << KindRole << QVariant(int(FolderKind));
    // The kind belongs to the whole row, so column 1 answers the same as column 0.
    QTest::newRow("kind in column 1") << 1 << 1 << KindRole << QVariant(int(ObjectKind));
    QTest::newRow("all cells") << 1 << 0 << ItemDataRole
                               << QVariant(QVariantList{QStringLiteral("C2"), QStringLiteral("pra"), QStringLiteral("m2"),
                                                        QStringLiteral("p2"), QStringLiteral("N2")});
    // A valid variant holding an empty list, unlike the invalid variant a missing cell gives.
    QTest::newRow("no cells") << 2 << 0 << ItemDataRole << QVariant(QVariantList());
}

void TestTreeModel::dataRoles()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    QVERIFY(writeBytes(dir->filePath(QStringLiteral("f.xml")), favoritesFile));
    TreeModel model(dir->filePath(QStringLiteral("f.xml")), nullptr);
    model.rootItem->itemData = {QStringLiteral("H0"), QStringLiteral("H1")};
    Tester tester(&model, Tester::FailureReportingMode::Fatal);

    const QVariant value = model.data(model.index(row, column), role);
    // Validity is compared on its own, so that a failure tells a missing answer from a wrong one.
    QCOMPARE(value.isValid(), expected.isValid());
    QCOMPARE(value, expected);
    // An invalid index stands for the root, yet data() gives nothing for it, not even the root's
    // kind.
    QVERIFY(!model.data(QModelIndex(), Qt::DisplayRole).isValid());
    QVERIFY(!model.data(QModelIndex(), KindRole).isValid());
}

void TestTreeModel::parentIsColumnZero()
{
    QVERIFY(writeBytes(dir->filePath(QStringLiteral("f.xml")), favoritesFile));
    TreeModel model(dir->filePath(QStringLiteral("f.xml")), nullptr);
    model.rootItem->itemData = {QStringLiteral("H0"), QStringLiteral("H1")};
    Tester tester(&model, Tester::FailureReportingMode::Fatal);

    QVERIFY(!model.parent(model.index(0, 0)).isValid());
    QVERIFY(!model.parent(model.index(1, 1)).isValid());
    QVERIFY(!model.parent(QModelIndex()).isValid());
    const QModelIndex folder = model.index(0, 0);
    const QModelIndex child = model.index(1, 1, folder);
    QVERIFY(child.isValid());
    // The child is the second cell of F2, yet its parent is F1 in column 0. A parent in column 1
    // would have no rows, and the child could not be reached from it again.
    QCOMPARE(model.parent(child), folder);
    QCOMPARE(model.parent(child).column(), 0);
}

void TestTreeModel::headerData_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("section 0") << 0 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant(QStringLiteral("H0"));
    QTest::newRow("section 1") << 1 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant(QStringLiteral("H1"));
    // Sections 0 and 1 are the root's two cells, so section 2 is the first one past the end.
    QTest::newRow("beyond the root cells") << 2 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("negative section") << -1 << int(Qt::Horizontal) << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("vertical") << 0 << int(Qt::Vertical) << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("tooltip role") << 0 << int(Qt::Horizontal) << int(Qt::ToolTipRole) << QVariant();
}

void TestTreeModel::headerData()
{
    QFETCH(int, section);
    QFETCH(int, orientation);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    // No file is needed, because the headers come from the root's cells alone.
    TreeModel model(nullptr);
    model.rootItem->itemData = {QStringLiteral("H0"), QStringLiteral("H1")};
    const QVariant value = model.headerData(section, Qt::Orientation(orientation), role);
    QCOMPARE(value.isValid(), expected.isValid());
    QCOMPARE(value, expected);
}

void TestTreeModel::favoritesReader()
{
    // The model is given no path: it finds this file by its fixed name in pupilDir, which init()
    // has pointed here.
    const QString path = dir->filePath(QStringLiteral("favorites.xml"));
    QVERIFY(writeBytes(path,
                       "<favorites>"
                       "<folder caption=\"Мои\" id=\"7\" extra=\"x\">text"
                       "<object caption=\"Гласные\" type=\"pra\" id=\"ex1\" path=\"p\" name=\"Моё\"/>"
                       "<note><folder caption=\"Внутри\"/></note>"
                       "<folder/>"
                       "</folder>"
                       "<!-- comment --><object id=\"ex2\"/><?pi data?>"
                       "</favorites>"));
    // In the description below, each node is its kind number, its cells in brackets and its
    // children in parentheses: 8 is a folder, 16 an object, 0 an unknown tag. Missing attributes
    // become empty cells, so a bare folder is "8[|]". The extra attribute, text, comment and
    // processing instruction leave no trace, but the folder inside the unknown tag is still read.
    FavoritesModel model(nullptr);
    Tester tester(&model, Tester::FailureReportingMode::Fatal);

    QCOMPARE(model.xmlPath, path);
    QCOMPARE(describeChildren(model.rootItem),
             QStringLiteral("8[Мои|7](16[Гласные|pra|ex1|p|Моё] 0[](8[Внутри|]) 8[|]) 16[||ex2||]"));
    QCOMPARE(model.rootItem->itemData, QVariantList{QStringLiteral("  Избранное")});
    // The nodes have up to five cells, but the top level shows one column, because the root has a
    // single header cell.
    QCOMPARE(model.columnCount(), 1);
    QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("  Избранное")));
    const TreeItem *folder = model.rootItem->childItems.at(0);
    QCOMPARE(folder->parentItem, model.rootItem);
    QCOMPARE(folder->childItems.at(0)->parentItem, folder);
    QCOMPARE(folder->checkState, 0);
    QVERIFY(folder->visible);
    QVERIFY(model.pageIndex.isEmpty());
}

void TestTreeModel::markbookReader()
{
    // A result's cells are caption, mark, an empty one, id and the text. A missing mark becomes
    // "0.0", while a given one is kept as written. The text joins nested elements and CDATA, so
    // the third result holds "ab<c>". The chapter's id is not read: its second and third cells
    // stay empty.
    QVERIFY(writeBytes(pupilDir.filePath(QStringLiteral("markbook.xml")),
                       "<markbook>\n"
                       "    <chapter caption=\"Звуки\" id=\"1\">\n"
                       "        <object caption=\"Тест\" mark=\"0.75\" id=\"t1\">история</object>\n"
                       "        <object caption=\"Без оценки\" id=\"t2\"/>\n"
                       "        <object caption=\"Вложенный\" mark=\"-1.0\" id=\"t3\">a<b>b</b><![CDATA[<c>]]></object>\n"
                       "    </chapter>\n"
                       "    <result caption=\"?\"><chapter caption=\"Ниже\"/></result>\n"
                       "</markbook>\n"));
    MarkbookModel model(nullptr);
    Tester tester(&model, Tester::FailureReportingMode::Fatal);

    // The nested element of the third result becomes a node without cells.
    QCOMPARE(describeChildren(model.rootItem),
             QStringLiteral("4[Звуки||](16[Тест|0.75||t1|история] 16[Без оценки|0.0||t2|] "
                            "16[Вложенный|-1.0||t3|ab<c>](0[])) 0[](4[Ниже||])"));
}

// The model class only decides which file is opened. The reader follows the file's root tag, so a
// favourites file in the markbook model still gives folders of kind 8 and objects with five
// favourites cells.
void TestTreeModel::rootTagChoosesReader_data()
{
    QTest::addColumn<QString>("modelClass");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("tree");

    const QByteArray favorites = "<favorites><folder caption=\"F\" id=\"1\"><object caption=\"C\" type=\"con\" "
                                 "id=\"m\" path=\"p\" name=\"N\"/></folder></favorites>";
    const QByteArray markbook = "<markbook><chapter caption=\"K\"><object caption=\"T\" mark=\"1\" id=\"m\">h</object>"
                                "</chapter></markbook>";
    const QByteArray content = "<content><chapter caption=\"K\" id=\"1\" startpage=\"3\"><object caption=\"T\" "
                               "type=\"con\" id=\"m\" path=\"p\"/></chapter></content>";

    QTest::newRow("favorites file in the markbook model")
        << QStringLiteral("markbook") << favorites << QStringLiteral("8[F|1](16[C|con|m|p|N])");
    QTest::newRow("favorites file in the contents model") << QStringLiteral("content") << favorites << QStringLiteral("8[F|1](16[C|con|m|p|N])");
    QTest::newRow("favorites file in the base model") << QStringLiteral("base") << favorites << QStringLiteral("8[F|1](16[C|con|m|p|N])");
    QTest::newRow("markbook file in the favourites model") << QStringLiteral("favorites") << markbook << QStringLiteral("4[K||](16[T|1||m|h])");
    QTest::newRow("contents file in the markbook model") << QStringLiteral("markbook") << content << QStringLiteral("20[K|1|3](16[T|con|m|p])");
    QTest::newRow("contents file in the base model") << QStringLiteral("base") << content << QStringLiteral("20[K|1|3](16[T|con|m|p])");
    // "Favorites" with a capital letter matches no reader, so the tree stays empty although the
    // XML is well formed.
    QTest::newRow("tag compared exactly") << QStringLiteral("favorites") << QByteArray("<Favorites><folder caption=\"F\"/></Favorites>")
                                          << QString();
    QTest::newRow("other tag reads nothing") << QStringLiteral("markbook") << QByteArray("<marks><chapter caption=\"K\"/></marks>")
                                             << QString();
}

void TestTreeModel::rootTagChoosesReader()
{
    QFETCH(QString, modelClass);
    QFETCH(QByteArray, file);
    QFETCH(QString, tree);

    // Each model class opens a path of its own, so the same bytes go to all three places and the
    // row's class picks one. The last path needs a data folder, which init() does not make.
    QVERIFY(writeBytes(pupilDir.filePath(QStringLiteral("favorites.xml")), file));
    QVERIFY(writeBytes(pupilDir.filePath(QStringLiteral("markbook.xml")), file));
    QVERIFY(writeBytes(QDir::current().filePath(QStringLiteral("data/content.xml")), file));

    std::unique_ptr<TreeModel> model;
    if (modelClass == QLatin1String("markbook"))
        model = std::make_unique<MarkbookModel>(nullptr);
    else if (modelClass == QLatin1String("favorites"))
        model = std::make_unique<FavoritesModel>(nullptr);
    else if (modelClass == QLatin1String("content"))
        model = std::make_unique<ContentModel>(nullptr);
    else
        model = std::make_unique<TreeModel>(pupilDir.filePath(QStringLiteral("markbook.xml")), nullptr);
    // The tester is attached after the constructor has read the file, so it examines the finished
    // tree.
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);

    QCOMPARE(describeChildren(model->rootItem), tree);
    // Only the contents reader fills the page index, whichever model holds it.
    QCOMPARE(model->pageIndex.isEmpty(), !file.startsWith("<content>"));
}

// Builds elements nested to the given depth, counting the root as level 1. The loops therefore run
// levels - 1 times: 256 levels are the root and 255 chapters.
static QByteArray nested(const QByteArray &root, int levels, const QByteArray &startTag = "<chapter>",
                         const QByteArray &endTag = "</chapter>")
{
    QByteArray data = "<" + root + ">";
    // Reserving once avoids repeated growth for the rows with 200000 levels. The extra 32 bytes
    // cover the root's tags, which take 21 for "markbook".
    data.reserve(levels * (startTag.size() + endTag.size()) + 32);
    for (int i = 1; i < levels; ++i)
        data += startTag;
    for (int i = 1; i < levels; ++i)
        data += endTag;
    return data + "</" + root + ">";
}

static QByteArray utf16(const QByteArray &utf8)
{
    // encode() returns a proxy that still refers to the encoder. It becomes a QByteArray within
    // this return statement, while the temporary encoder is still alive.
    return QStringEncoder(QStringEncoder::Utf16LE, QStringConverter::Flag::WriteBom).encode(QString::fromUtf8(utf8));
}

// The nodes column counts every node below the root, not just the top level. A file that is
// refused must give 0, never the part read before the error.
void TestTreeModel::badInput_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("nodes");
    QTest::addColumn<QString>("firstCaption");

    const QByteArray one = "<markbook><chapter caption=\"Звуки\"/></markbook>";
    QTest::newRow("missing file") << false << QByteArray() << 0 << QString();
    QTest::newRow("empty file") << true << QByteArray() << 0 << QString();
    QTest::newRow("blanks only") << true << QByteArray("  \n\n ") << 0 << QString();
    QTest::newRow("well formed") << true << one << 1 << QStringLiteral("Звуки");
    QTest::newRow("wrong root tag") << true << QByteArray("<notebook><chapter caption=\"a\"/></notebook>") << 0
                                    << QString();
    QTest::newRow("unclosed element") << true << QByteArray("<markbook><chapter caption=\"a\"></markbook>") << 0
                                      << QString();
    // The first 28 bytes reach the opening quote of the caption and the next two are its first
    // Cyrillic letter, so the file ends inside an attribute value.
    QTest::newRow("cut short") << true << one.left(30) << 0 << QString();
    QTest::newRow("text after the root") << true << one + "<markbook/>" << 0 << QString();
    // The length is given because the data starts with a zero byte: without it the array would be
    // empty and the row would repeat the empty file.
    QTest::newRow("binary garbage") << true << QByteArray("\x00\x01\xff\xfe<\x00>", 7) << 0 << QString();
    QTest::newRow("unknown declared encoding")
        << true << "<?xml version=\"1.0\" encoding=\"x-no-such\"?>" + one << 0 << QString();
    // Here 0xc3 starts a two-byte character but 0x28 cannot continue it, and 0xff never occurs in
    // UTF-8. The whole file is refused and not read with replacement characters.
    QTest::newRow("bytes invalid in utf-8")
        << true << QByteArray("<markbook><chapter caption=\"\xc3\x28\xff\"/></markbook>") << 0 << QString();
    QTest::newRow("bytes invalid in declared utf-8")
        << true << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><markbook><chapter caption=\"\xe0\x80\"/></markbook>")
        << 0 << QString();
    // These bytes are not valid UTF-8, so the caption can only come out right if the declared
    // encoding is used.
    QTest::newRow("windows-1251 as declared")
        << true
        << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
               + QStringEncoder("windows-1251").encode(QString::fromUtf8(one))
        << 1 << QStringLiteral("Звуки");
    QTest::newRow("utf-16 with byte order mark") << true << utf16(one) << 1 << QStringLiteral("Звуки");
    // The bound is 256 levels with the root included, hence 255 nodes. The chapters have no
    // caption, so the first one is empty.
    QTest::newRow("depth at the bound") << true << nested("markbook", 256) << 255 << QString();
    // One level more refuses the whole file: the upper 256 levels are not kept either.
    QTest::newRow("one level too deep") << true << nested("markbook", 257) << 0 << QString();
    QTest::newRow("very deep") << true << nested("markbook", 200000) << 0 << QString();
    // The cut leaves 1800000 bytes. The start tags take 10 + 199999 * 9 = 1800001, so no end tag
    // remains and the last start tag loses its closing bracket.
    QTest::newRow("very deep, never closed") << true << nested("markbook", 200000).left(200000 * 9) << 0 << QString();
    QTest::newRow("very deep in utf-16") << true << utf16(nested("markbook", 100000)) << 0 << QString();
    QTest::newRow("very deep in koi8-r")
        << true << "<?xml version=\"1.0\" encoding=\"KOI8-R\"?>" + nested("markbook", 100000) << 0 << QString();
    // The "/>" here is part of an attribute value and does not close the element. A depth count
    // that took it for the end of an empty element would see only two levels and let 300 through.
    QTest::newRow("too deep behind attributes ending in />")
        << true << nested("markbook", 300, "<chapter caption=\"/>\">") << 0 << QString();
    // The comment holds 1000 levels, far past the bound, but the elements that really exist are
    // only two deep.
    QTest::newRow("deep markup inside a comment does not count")
        << true << "<markbook><!--" + nested("x", 1000) + "--><chapter caption=\"a\"/></markbook>" << 1
        << QStringLiteral("a");
    QTest::newRow("deep markup inside CDATA does not count")
        << true << "<markbook><object caption=\"a\"><![CDATA[" + nested("x", 1000) + "]]></object></markbook>" << 1
        << QStringLiteral("a");
    // The comment and the processing instruction inside the subset contain quotes, "]" and ">",
    // none of which may be taken for its end. The entity must still be expanded: the caption "&e;"
    // reads as "x".
    QTest::newRow("document type with an internal subset")
        << true
        << QByteArray("<!DOCTYPE markbook [<!ENTITY e \"x\"><!-- ' \" ] > --><?p ]>?>]>"
           "<markbook><chapter caption=\"&e;\"/></markbook>")
        << 1 << QStringLiteral("x");
    // Each of b, c and d repeats the one before it 16 times, so one "&d;" stands for 16 * 16 * 16
    // = 4096 copies of a, and the ten in the caption for 40960. The file is refused as a whole.
    QTest::newRow("entity expansion bomb")
        << true
        << QByteArray("<!DOCTYPE markbook [<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">"
           "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
           "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">"
           "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
           "<markbook><chapter caption=\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"/></markbook>")
        << 0 << QString();
    // Size alone is no reason to refuse a file: a caption of 16 MiB is read in full.
    QTest::newRow("huge attribute value")
        << true << "<markbook><chapter caption=\"" + QByteArray(16 * 1024 * 1024, 'x') + "\"/></markbook>" << 1
        << QString(16 * 1024 * 1024, QLatin1Char('x'));
    // The bound is on depth, not on the number of nodes. With 100000 siblings, work that grows
    // with the square of their number would show in the time check.
    QTest::newRow("many siblings")
        << true << "<markbook>" + QByteArray("<chapter caption=\"a\"/>").repeated(100000) + "</markbook>" << 100000
        << QStringLiteral("a");
}

void TestTreeModel::badInput()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, file);
    QFETCH(int, nodes);
    QFETCH(QString, firstCaption);

    const QString path = pupilDir.filePath(QStringLiteral("markbook.xml"));
    if (exists)
        QVERIFY(writeBytes(path, file));

    QElapsedTimer timer;
    timer.start();
    MarkbookModel model(nullptr);
    // Taken before the checks, so that only building the model and reading the file are timed.
    const qint64 elapsed = timer.elapsed();

    QCOMPARE(countBelow(model.rootItem), nodes);
    // value(0) gives a null pointer when nothing was read, and the next line turns that into an
    // empty caption.
    const TreeItem *first = model.rootItem->childItems.value(0);
    QCOMPARE(first ? first->itemData.value(0).toString() : QString(), firstCaption);
    // The three columns belong to the markbook model itself and are there even when the file is
    // missing or refused.
    QCOMPARE(model.columnCount(), 3);
    QVERIFY2(elapsed < timeBound(2000), qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
}

// A file counts as kept when the first save moves it to a ".broken-" name and does not overwrite
// it.
void TestTreeModel::unreadableFileIsKept_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("kept");

    QTest::newRow("does not parse") << QByteArray("<markbook><chapter caption=\"Мой\"></markbook>") << true;
    QTest::newRow("beyond the depth bound") << nested("markbook", 300) << true;
    // This file is well formed, but no reader takes its root tag. Its content never reached the
    // model, so a plain save would lose it.
    QTest::newRow("unknown root tag") << QByteArray("<marks><chapter caption=\"a\"/></marks>") << true;
    QTest::newRow("unknown encoding")
        << QByteArray("<?xml version=\"1.0\" encoding=\"x-no-such\"?><markbook/>") << true;
    QTest::newRow("readable file is replaced in place")
        << QByteArray("<markbook><chapter caption=\"a\"/></markbook>") << false;
    QTest::newRow("empty file holds nothing to keep") << QByteArray() << false;
}

void TestTreeModel::unreadableFileIsKept()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, kept);

    const QString path = pupilDir.filePath(QStringLiteral("markbook.xml"));
    QVERIFY(writeBytes(path, file));
    MarkbookModel model(nullptr);

    // Nothing moves before the save.
    QCOMPARE(readBytes(path), file);
    QCOMPARE(pupilDir.entryList(QDir::Files), QStringList{QStringLiteral("markbook.xml")});

    // A document with just a root is enough: its saved form, "<markbook/>" and a line end, cannot
    // be confused with any of the old contents.
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("markbook"));
    document.appendChild(root);
    QVERIFY(model.saveDocument(document));
    QCOMPARE(readBytes(path), QByteArray("<markbook/>\n"));

    const QStringList copies = pupilDir.entryList({QStringLiteral("markbook.xml.broken-*")}, QDir::Files);
    QCOMPARE(copies.size(), kept ? 1 : 0);
    if (kept) {
        // The stamp is eight digits, a hyphen and six digits, with nothing after it when the name
        // is still free.
        QVERIFY2(QRegularExpression(QStringLiteral("^markbook\\.xml\\.broken-\\d{8}-\\d{6}$")).match(copies.at(0)).hasMatch(),
                 qPrintable(copies.at(0)));
        QCOMPARE(readBytes(pupilDir.filePath(copies.at(0))), file);
    }

    // Once kept, later saves replace the new file in place.
    QVERIFY(model.saveDocument(document));
    QCOMPARE(pupilDir.entryList({QStringLiteral("markbook.xml.broken-*")}, QDir::Files).size(), kept ? 1 : 0);
}

// Three unreadable files are saved over in quick succession, most likely within one second and so
// with the same stamp. Each must still get a name of its own, or an earlier copy would be lost.
void TestTreeModel::keptCopiesAreNeverOverwritten()
{
    const QString path = pupilDir.filePath(QStringLiteral("favorites.xml"));
    QDomDocument document;
    document.appendChild(document.createElement(QStringLiteral("favorites")));

    const QList<QByteArray> broken = {"<favorites><folder", "<favorites><object", "<favorites><chapter"};
    for (const QByteArray &file : broken) {
        QVERIFY(writeBytes(path, file));
        // A new model is needed in each round, because the file is found unreadable when the
        // constructor reads it.
        FavoritesModel model(nullptr);
        QVERIFY(model.saveDocument(document));
    }

    QList<QByteArray> copies;
    for (const QString &name : pupilDir.entryList({QStringLiteral("favorites.xml.broken-*")}, QDir::Files))
        copies << readBytes(pupilDir.filePath(name));
    // The folder lists the copies by name, which need not be the order they were made in, so both
    // lists are sorted before they are compared.
    std::sort(copies.begin(), copies.end());
    QList<QByteArray> expected = broken;
    std::sort(expected.begin(), expected.end());
    QCOMPARE(copies, expected);
    QCOMPARE(readBytes(path), QByteArray("<favorites/>\n"));
}

// The kept name cannot be made (the stamp takes it past 255 bytes): the
// unreadable file stays as it was, nothing is written, and the failure is told.
void TestTreeModel::unkeptFileIsNotReplaced()
{
    // The name has 244 characters, which still fits. ".broken-" and the stamp would add 8 + 15 and
    // make it 267.
    const QString name = QString(240, QLatin1Char('m')) + QStringLiteral(".xml");
    const QString path = dir->filePath(name);
    const QByteArray broken = "<markbook><object";
    QVERIFY(writeBytes(path, broken));
    TreeModel model(path, nullptr);

    QStringList reported;
    setWriteFailureHandler([&reported](const QString &failed) { reported << failed; });
    QDomDocument document;
    document.appendChild(document.createElement(QStringLiteral("markbook")));
    const bool saved = model.saveDocument(document);
    // The handler outlives this function but refers to a local list, so it is removed here. It has
    // to go before the checks, since a failing QVERIFY returns at once.
    setWriteFailureHandler({});

    QVERIFY(!saved);
    QCOMPARE(reported, QStringList{path});
    QCOMPARE(readBytes(path), broken);
    // Hidden entries and folders are listed too, so a temporary file left behind by the failed
    // save would also be noticed.
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{name});
}

READER_TEST_MAIN(TestTreeModel)

#include "TestTreeModel.moc"
