/*
 * Tests the favourites tree model and its search proxy through real XML files in a temporary
 * directory. Before a test runs, the shared pupilDir is pointed at a fresh directory; loadModel
 * writes favorites.xml there and then constructs a FavoritesModel, which finds the file through
 * pupilDir and not through an argument. Items are addressed by slash-separated row numbers, so
 * "0/1" is the second child of the first top-level item. Expected trees are written as text such
 * as "A(n1 B(n2) n3) C n4", where parentheses hold a folder's children. Renames and moves are also
 * checked by loading a second model from the same file while the first is still alive.
 */
#include "favoritesfixture.h"
#include "modeltestsupport.h"

#include "models/favoritesmodel.h"
#include "models/favoritesmodelproxy.h"
#include "shell/globals.h"

#include <QAbstractItemModelTester>
#include <QDataStream>
#include <QFont>
#include <QMimeData>
#include <QSignalSpy>

#include <memory>

using Tester = QAbstractItemModelTester;

namespace {

const QByteArray dropFile = favoritesFixture();

// Xylophone sits four folders deep, under Animals, Birds, Deep and Deeper, so a search has to look
// through several levels that do not match themselves. Fish lies outside any folder.
const QByteArray searchFile = "<favorites>"
                              "<folder caption=\"Animals\">"
                              + favoriteObject("Cat")
                              + "<folder caption=\"Birds\">" + favoriteObject("Owl")
                              + "<folder caption=\"Deep\"><folder caption=\"Deeper\">" + favoriteObject("Xylophone")
                              + "</folder></folder></folder></folder>"
                                "<folder caption=\"Plants\">"
                              + favoriteObject("Oak") + "</folder>" + favoriteObject("Fish") + "</favorites>";

// Reads only the first four bytes, as a big-endian integer, which is the QDataStream default. With
// several records joined together it therefore returns the handle of the first one.
qint32 handleIn(const QByteArray &payload)
{
    QDataStream stream(payload);
    qint32 handle = 0;
    stream >> handle;
    return handle;
}

} // namespace

class TestFavoritesModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these two around each test function, and around each row of a data-driven one,
    // so a row never sees a file changed by the row before it.
    void init();
    void cleanup();

    void headerAndEmptyFile();
    // Qt Test pairs a slot with its _data slot by name, so the two must be renamed together.
    void dataRoles_data();
    void dataRoles();
    void flags();
    void renaming_data();
    void renaming();
    void payload();
    void drops_data();
    void drops();
    void unknownItemsTakeNoDrop();
    void search_data();
    void search();
    void searchKeepsSelectedRows();

private:
    // Built anew on each call because pupilDir changes with every init.
    QString favoritesPath() const { return pupilDir.filePath(QStringLiteral("favorites.xml")); }
    std::unique_ptr<FavoritesModel> loadModel(const QByteArray &file);
    QByteArray record(FavoritesModel &model, const QString &path);

    // Owns the directory on disk; resetting the pointer deletes it with its contents.
    std::unique_ptr<QTemporaryDir> dir;
};

void TestFavoritesModel::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    pupilDir = QDir(dir->path());
}

// Runs after the test function has returned, when its local models are already destroyed, so no
// model outlives the directory it was loaded from.
void TestFavoritesModel::cleanup()
{
    dir.reset();
}

std::unique_ptr<FavoritesModel> TestFavoritesModel::loadModel(const QByteArray &file)
{
    // QVERIFY returns without a value when it fails, which would not compile in a function that
    // returns a pointer, hence the lambda. A failed write marks the test as failed but leaves only
    // the lambda, so the model is still constructed. The write must come first because the
    // constructor reads the file.
    [&] { QVERIFY(writeBytes(favoritesPath(), file)); }();
    return std::make_unique<FavoritesModel>(nullptr);
}

// The payload a view would drag for the item at the path.
QByteArray TestFavoritesModel::record(FavoritesModel &model, const QString &path)
{
    // mimeData hands ownership of a new object to the caller, so it is held here and freed once
    // the bytes have been copied out.
    std::unique_ptr<QMimeData> mime(model.mimeData({indexAt(model, path)}));
    return mime->data(QStringLiteral("application/favorites"));
}

void TestFavoritesModel::headerAndEmptyFile()
{
    // No favorites.xml has been written at this point, so the model has to start from a directory
    // without one and end up with no rows.
    FavoritesModel model(nullptr);
    Tester tester(&model, Tester::FailureReportingMode::Fatal);
    QCOMPARE(model.rowCount(), 0);
    QCOMPARE(model.headerData(0, Qt::Horizontal), QVariant(QStringLiteral("  Избранное")));
    QCOMPARE(model.filterText, QString());
    QCOMPARE(model.mimeTypes(), QStringList{QStringLiteral("application/favorites")});
    QCOMPARE(model.supportedDropActions(), Qt::MoveAction);
}

void TestFavoritesModel::dataRoles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    const QFont bold(QStringLiteral("Tahoma"), 14, QFont::Bold);
    const QFont normal(QStringLiteral("Tahoma"), 14, QFont::Normal);
    QTest::newRow("folder display") << "0" << 0 << int(Qt::DisplayRole) << QVariant(QStringLiteral("A"));
    QTest::newRow("folder edit") << "0" << 0 << int(Qt::EditRole) << QVariant(QStringLiteral("A"));
    QTest::newRow("folder tooltip") << "0" << 0 << int(Qt::ToolTipRole) << QVariant(QStringLiteral("A"));
    QTest::newRow("folder font") << "0" << 0 << int(Qt::FontRole) << QVariant(bold);
    QTest::newRow("folder kind") << "0" << 0 << KindRole << QVariant(int(FolderKind));
    // A folder has two cells, its caption and an empty string, while a material has five: caption,
    // three further fields and the name. That is why a material shows its last cell as text and
    // its first as the tooltip, whereas a folder shows its caption for both.
    QTest::newRow("folder cells") << "0" << 0 << ItemDataRole << QVariant(QVariantList{QStringLiteral("A"), QString()});
    QTest::newRow("material display is the name") << "0/0" << 0 << int(Qt::DisplayRole) << QVariant(QStringLiteral("n1"));
    QTest::newRow("material edit is the name") << "0/0" << 0 << int(Qt::EditRole) << QVariant(QStringLiteral("n1"));
    QTest::newRow("material tooltip is the caption")
        << "0/0" << 0 << int(Qt::ToolTipRole) << QVariant(QStringLiteral("C-n1"));
    QTest::newRow("material font") << "0/0" << 0 << int(Qt::FontRole) << QVariant(normal);
    QTest::newRow("material has no icon") << "0/0" << 0 << int(Qt::DecorationRole) << QVariant();
    QTest::newRow("material kind") << "0/0" << 0 << KindRole << QVariant(int(ObjectKind));
    QTest::newRow("material cells") << "2" << 0 << ItemDataRole
                                    << QVariant(QVariantList{QStringLiteral("C-n4"), QStringLiteral("ani"),
                                                             QStringLiteral("id-n4"), QStringLiteral("p"),
                                                             QStringLiteral("n4")});
    QTest::newRow("second column of a folder") << "0/1" << 1 << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("second column of a material") << "0/0" << 1 << int(Qt::DisplayRole) << QVariant();
    // Row 3 exists only because dataRoles adds a bogus element after the three top-level items of
    // the fixture.
    QTest::newRow("an unknown item has no cells") << "3" << 0 << int(Qt::DisplayRole) << QVariant();
    QTest::newRow("an unknown item's kind") << "3" << 0 << KindRole << QVariant(int(UnknownKind));
}

void TestFavoritesModel::dataRoles()
{
    QFETCH(QString, path);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);

    // The replacement works on a copy, since dropFile is shared by the other tests. Adding the
    // element at the end keeps the paths of the existing items unchanged.
    auto model = loadModel(QByteArray(dropFile).replace("</favorites>", "<bogus/></favorites>"));
    const QModelIndex index = indexAt(*model, path).siblingAtColumn(column);
    // Rows asking for column 1 need a valid index there; otherwise their empty result would prove
    // nothing about the model's data.
    QVERIFY(index.isValid());
    const QVariant value = model->data(index, role);
    // Validity is compared on its own so that a row expecting QVariant() demands no value at all,
    // not merely an empty one.
    QCOMPARE(value.isValid(), expected.isValid());
    QCOMPARE(value, expected);
}

void TestFavoritesModel::flags()
{
    auto model = loadModel(dropFile);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);
    const Qt::ItemFlags item = Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled
        | Qt::ItemIsDropEnabled | Qt::ItemIsEnabled;
    QCOMPARE(model->flags(indexAt(*model, "0")), item);
    QCOMPARE(model->flags(indexAt(*model, "0/0")), item);
    QVERIFY(!(model->flags(QModelIndex()) & Qt::ItemIsDropEnabled));

    // QIcon has no equality operator; equal cache keys show that both icons share the same
    // contents.
    QCOMPARE(model->data(indexAt(*model, "0"), Qt::DecorationRole).value<QIcon>().cacheKey(),
             model->folderIcon.cacheKey());
}

void TestFavoritesModel::renaming_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("tooltip");

    QTest::newRow("folder") << "0" << int(Qt::EditRole) << "Звуки" << true << "Звуки(n1 B(n2) n3) C n4" << "Звуки";
    QTest::newRow("material keeps its caption")
        << "0/0" << int(Qt::EditRole) << "Моё" << true << "A(Моё B(n2) n3) C n4" << "C-n1";
    // An empty name is accepted, so the expected tree ends in a space followed by nothing: the
    // separator after C is still there, but the name after it is empty.
    QTest::newRow("empty name") << "2" << int(Qt::EditRole) << "" << true << "A(n1 B(n2) n3) C " << "C-n4";
    QTest::newRow("display role") << "0" << int(Qt::DisplayRole) << "X" << false << "A(n1 B(n2) n3) C n4" << "A";
    // The empty path stands for the invalid root index, which has no item to rename.
    QTest::newRow("top level") << "" << int(Qt::EditRole) << "X" << false << "A(n1 B(n2) n3) C n4" << "";
}

void TestFavoritesModel::renaming()
{
    QFETCH(QString, path);
    QFETCH(int, role);
    QFETCH(QString, name);
    QFETCH(bool, taken);
    QFETCH(QString, tree);
    QFETCH(QString, tooltip);

    auto model = loadModel(dropFile);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    const QModelIndex index = indexAt(*model, path);

    QCOMPARE(model->setData(index, name, role), taken);
    QCOMPARE(favoriteNames(model->rootItem), tree);
    QCOMPARE(model->data(index, Qt::ToolTipRole).toString(), tooltip);
    // A refused rename must stay silent. An accepted one sends exactly one signal whose two
    // corners are the renamed index, so views repaint just that cell.
    QCOMPARE(changed.size(), taken ? 1 : 0);
    if (taken) {
        QCOMPARE(changed.at(0).at(0).toModelIndex(), index);
        QCOMPARE(changed.at(0).at(1).toModelIndex(), index);
        QCOMPARE(model->data(index, Qt::DisplayRole).toString(), name);
    }

    // A rename is on the disk at once, not only when a favourites widget goes.
    QCOMPARE(favoriteNames(FavoritesModel(nullptr).rootItem), tree);
}

void TestFavoritesModel::payload()
{
    auto model = loadModel(dropFile);
    const QModelIndex index = indexAt(*model, "0/2");
    // Two indexes are passed but only the first is recorded, as the 12-byte size below shows.
    std::unique_ptr<QMimeData> mime(model->mimeData({index, indexAt(*model, "1")}));
    QCOMPARE(mime->formats(), QStringList{QStringLiteral("application/favorites")});
    const QByteArray bytes = mime->data(QStringLiteral("application/favorites"));

    // One record of three big-endian 32-bit fields: handle, row, column.
    QCOMPARE(bytes.size(), 12);
    // Item "0/2" gives row 2 and column 0. The length 8 is passed explicitly because the literal
    // contains zero bytes, at the first of which the QByteArray constructor would otherwise stop.
    QCOMPARE(bytes.mid(4), QByteArray("\0\0\0\2\0\0\0\0", 8));
    const qint32 handle = handleIn(bytes);
    QVERIFY(handle != 0);

    // The handle is the item's, not its address; the same item keeps it, another gets its own.
    QCOMPARE(handleIn(record(*model, "0/2")), handle);
    QVERIFY(handleIn(record(*model, "1")) != handle);
    const auto address = quintptr(index.internalPointer());
    QVERIFY(quint32(handle) != quint32(address) && quint32(handle) != quint32(address >> 32));
}

// The taken column is the return value of dropMimeData, not whether anything moved: a folder
// dropped into itself returns true and leaves the tree alone. Row and column of -1 are Qt's way of
// saying that the drop landed on the target itself. Each record that moves an item accounts for
// two scroll updates, so two moved records give 4.
void TestFavoritesModel::drops_data()
{
    QTest::addColumn<QStringList>("dragged");
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("payload");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("tree");
    QTest::addColumn<int>("scrollUpdates");

    const QString none = QStringLiteral("A(n1 B(n2) n3) C n4");
    const QStringList n4{"2"};
    QTest::newRow("onto a folder") << n4 << "1" << -1 << -1 << "" << true << "A(n1 B(n2) n3) C(n4)" << 2;
    // The requested row 1 is not honoured: n4 lands after n3, at the end of the folder.
    QTest::newRow("between children goes to the end")
        << n4 << "0" << 1 << 0 << "" << true << "A(n1 B(n2) n3 n4) C" << 2;
    QTest::newRow("onto its own parent") << QStringList{"0/0"} << "0" << -1 << -1 << "" << true
                                         << "A(B(n2) n3 n1) C n4" << 2;
    QTest::newRow("a folder with its content") << QStringList{"0/1"} << "1" << -1 << -1 << "" << true
                                               << "A(n1 n3) C(B(n2)) n4" << 2;
    QTest::newRow("a folder into another") << QStringList{"0"} << "1" << -1 << -1 << "" << true
                                           << "C(A(n1 B(n2) n3)) n4" << 2;
    QTest::newRow("onto a material") << n4 << "0/0" << -1 << -1 << "" << false << none << 0;
    QTest::newRow("onto the top level") << QStringList{"0/0"} << "" << 2 << 0 << "" << false << none << 0;
    QTest::newRow("a folder into itself") << QStringList{"0"} << "0" << -1 << -1 << "" << true << none << 0;
    QTest::newRow("a folder into its own descendant")
        << QStringList{"0"} << "0/1" << -1 << -1 << "" << true << none << 0;
    QTest::newRow("second column") << n4 << "1" << -1 << 1 << "" << false << none << 0;
    QTest::newRow("ignore action") << n4 << "1" << -1 << -1 << "ignore" << true << none << 0;
    QTest::newRow("another format") << n4 << "1" << -1 << -1 << "text" << false << none << 0;
    QTest::newRow("a foreign handle") << n4 << "1" << -1 << -1 << "foreign" << true << none << 0;
    QTest::newRow("a removed item's handle")
        << QStringList{"0/1/0"} << "1" << -1 << -1 << "removed" << true << "A(n1 B n3) C n4" << 0;
    QTest::newRow("a truncated record") << n4 << "1" << -1 << -1 << "truncated" << true << none << 0;
    // The payload is 12 + 7 = 19 bytes. The first record moves n4 into C and the 7 bytes left over
    // are ignored without undoing that move.
    QTest::newRow("a whole record and a cut one")
        << n4 << "1" << -1 << -1 << "trailing" << true << "A(n1 B(n2) n3) C(n4)" << 2;
    QTest::newRow("two records") << QStringList{"2", "0/0"} << "1" << -1 << -1 << "" << true
                                 << "A(B(n2) n3) C(n4 n1)" << 4;
    // B moves into C and takes n2 along. The second record then has to be skipped, or n2 would be
    // pulled out of B to sit beside it; hence 2 updates instead of 4.
    QTest::newRow("two records, the second inside the first")
        << QStringList{"0/1", "0/1/0"} << "1" << -1 << -1 << "" << true << "A(n1 n3) C(B(n2)) n4" << 2;
    // Taking n1 out of A shifts the target B from row 1 to row 0. The second record must still
    // reach B, so the target has to be followed as an item and not by its old position.
    QTest::newRow("two records, the target moved by the first")
        << QStringList{"0/0", "2"} << "0/1" << -1 << -1 << "" << true << "A(B(n2 n1 n4) n3) C" << 4;
}

void TestFavoritesModel::drops()
{
    QFETCH(QStringList, dragged);
    QFETCH(QString, target);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, payload);
    QFETCH(bool, taken);
    QFETCH(QString, tree);
    QFETCH(int, scrollUpdates);

    auto model = loadModel(dropFile);
    Tester tester(model.get(), Tester::FailureReportingMode::Fatal);
    // The search list follows every drop through its proxy.
    FavoritesModelProxy proxy(nullptr);
    // The proxy is declared after the model and is therefore destroyed before it, so it never
    // refers to a source that is gone. Keep this order.
    proxy.setSourceModel(model.get());
    proxy.setDynamicSortFilter(true);
    Tester proxyTester(&proxy, Tester::FailureReportingMode::Fatal);
    QCOMPARE(shownNames(proxy), shownNames(*model));

    QByteArray bytes;
    // The records are taken before any item is removed below, so the "removed" case carries a
    // handle that was valid when the drag began.
    for (const QString &path : std::as_const(dragged))
        bytes += record(*model, path);
    if (payload == QLatin1String("foreign")) {
        // The handle of another program's tree: one this model never gave out.
        QSet<qint32> ours;
        // These seven paths cover the whole fixture tree, so the loop below finds the smallest
        // positive number that belongs to none of its items. If the handles were 1 to 7, it would
        // pick 8.
        for (const QString &path : {"0", "0/0", "0/1", "0/1/0", "0/2", "1", "2"})
            ours.insert(handleIn(record(*model, path)));
        qint32 foreign = 1;
        while (ours.contains(foreign))
            ++foreign;
        bytes.clear();
        // The record is well formed, and its row 2 and column 0 are those of n4. An unchanged tree
        // therefore shows that the item is looked up by handle and not by position.
        QDataStream(&bytes, QIODevice::WriteOnly) << foreign << qint32(2) << qint32(0);
    } else if (payload == QLatin1String("removed")) {
        // Removed as a favourites widget removes it, with the row notifications.
        const QModelIndex index = indexAt(*model, dragged.first());
        TreeItem *item = itemFromIndex(index);
        // The row leaves childItems between the begin and end calls so that the proxy and both
        // testers see a consistent tree. The item is deleted last, once nothing in the tree refers
        // to it.
        model->beginRemoveRows(index.parent(), index.row(), index.row());
        item->parentItem->childItems.removeAt(index.row());
        model->endRemoveRows();
        delete item;
    } else if (payload == QLatin1String("truncated")) {
        bytes.chop(1);
    } else if (payload == QLatin1String("trailing")) {
        bytes += bytes.left(7);
    }
    // Read after the payload has been prepared and just before the drop, so any later difference
    // in the file comes from the drop itself.
    const QByteArray before = readBytes(favoritesPath());

    QMimeData mime;
    mime.setData(payload == QLatin1String("text") ? QStringLiteral("text/plain") : QStringLiteral("application/favorites"),
                 bytes);
    QSignalSpy scrolled(model.get(), &FavoritesModel::scrollUpdate);
    const Qt::DropAction action = payload == QLatin1String("ignore") ? Qt::IgnoreAction : Qt::MoveAction;
    QCOMPARE(model->dropMimeData(&mime, action, row, column, indexAt(*model, target)), taken);

    QCOMPARE(favoriteNames(model->rootItem), tree);
    QCOMPARE(shownNames(proxy), shownNames(*model));
    QCOMPARE(scrolled.size(), scrollUpdates);
    // Splitting the expected text at spaces and parentheses leaves one name per item, for example
    // 7 for "A(n1 B(n2) n3) C n4". This catches an item lost or duplicated by a move, and it
    // relies on names that are neither empty nor contain spaces.
    QCOMPARE(countBelow(model->rootItem), int(tree.split(QRegularExpression("[ ()]+"), Qt::SkipEmptyParts).size()));
    // A drop that moved something is on the disk at once; one that moved nothing writes nothing.
    if (scrollUpdates > 0)
        QCOMPARE(favoriteNames(FavoritesModel(nullptr).rootItem), tree);
    else
        QCOMPARE(readBytes(favoritesPath()), before);
}

void TestFavoritesModel::unknownItemsTakeNoDrop()
{
    // An element of another tag reads as an item that is never written back,
    // with anything inside it.
    auto model = loadModel("<favorites>" + favoriteObject("n1") + "<note/></favorites>");
    QMimeData mime;
    mime.setData(QStringLiteral("application/favorites"), record(*model, "0"));
    // Path "1" is the note element, which comes after n1. Its refusal matters because an item
    // moved inside it would be missing from the file after the next save.
    QVERIFY(!model->dropMimeData(&mime, Qt::MoveAction, -1, -1, indexAt(*model, "1")));
    QCOMPARE(favoriteNames(model->rootItem), QStringLiteral("n1 ?"));
}

// An item is listed if its own text matches, if something below it matches, or if a folder above
// it matches. Matching ignores case.
void TestFavoritesModel::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("listed");

    const QString all = QStringLiteral("Animals(Cat Birds(Owl Deep(Deeper(Xylophone)))) Plants(Oak) Fish");
    QTest::newRow("empty text lists everything") << "" << all;
    QTest::newRow("a hit deep inside keeps its folders")
        << "xylo" << "Animals(Birds(Deep(Deeper(Xylophone))))";
    QTest::newRow("a folder's caption lists all inside it")
        << "BIRDS" << "Animals(Birds(Owl Deep(Deeper(Xylophone))))";
    QTest::newRow("a sub-folder's caption") << "deep" << "Animals(Birds(Deep(Deeper(Xylophone))))";
    QTest::newRow("a top-level material") << "fish" << "Fish";
    // Owl, Xylophone and Oak contain the letter, while Cat and Fish do not. Animals, Birds and
    // Plants stay only as the folders leading to a hit.
    QTest::newRow("names and captions alike") << "o" << "Animals(Birds(Owl Deep(Deeper(Xylophone)))) Plants(Oak)";
    // Material captions begin with "C-", yet nothing is listed, because the search looks at the
    // displayed name.
    QTest::newRow("a material's caption is not its name") << "C-" << "";
    QTest::newRow("nothing matches") << "zzz" << "";
}

void TestFavoritesModel::search()
{
    QFETCH(QString, text);
    QFETCH(QString, listed);

    auto model = loadModel(searchFile);
    FavoritesModelProxy proxy(nullptr);
    proxy.setSourceModel(model.get());
    proxy.setDynamicSortFilter(true);
    Tester tester(&proxy, Tester::FailureReportingMode::Fatal);
    QSignalSpy layout(model.get(), &QAbstractItemModel::layoutChanged);

    // A different search comes first so that each text has to replace an earlier filter. For the
    // empty text this means that hidden rows must come back.
    model->update(QStringLiteral("something else first"));
    model->update(text);
    QCOMPARE(model->filterText, text);
    // Each update announces itself with one layoutChanged, and two updates were made.
    QCOMPARE(layout.size(), 2);
    QCOMPARE(shownNames(proxy), listed);
    // The tree itself keeps every item.
    QCOMPARE(shownNames(*model), QStringLiteral("Animals(Cat Birds(Owl Deep(Deeper(Xylophone)))) Plants(Oak) Fish"));
}

void TestFavoritesModel::searchKeepsSelectedRows()
{
    auto model = loadModel(searchFile);
    FavoritesModelProxy proxy(nullptr);
    proxy.setSourceModel(model.get());
    proxy.setDynamicSortFilter(true);

    // What a search list holds on to: its current row, here "Fish", the third at the top.
    const QPersistentModelIndex fish = proxy.index(2, 0);
    QCOMPARE(proxy.data(fish).toString(), QStringLiteral("Fish"));
    model->update(QStringLiteral("fish"));
    // Animals and Plants are filtered out, so Fish moves from row 2 to row 0 and the index has to
    // move with it.
    QCOMPARE(fish.row(), 0);
    QCOMPARE(proxy.data(fish).toString(), QStringLiteral("Fish"));
    model->update(QStringLiteral("oak"));
    // Fish does not match "oak", so its row leaves the proxy, and the index must become invalid
    // instead of pointing at the row that took its place.
    QVERIFY(!fish.isValid());
}

READER_TEST_MAIN(TestFavoritesModel)

#include "TestFavoritesModel.moc"
