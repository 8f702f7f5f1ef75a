// A pupil's "favorites.xml" through the favourites model: whatever the file
// holds, the tree is sound and no deeper than the bound, the model keeps Qt's
// rules, and the file written from it reads back as the same tree, less what
// the format does not keep (folder ids, children of materials, unknown tags).

#include "fuzzsupport.h"

#include "models/favoritesmodel.h"
#include "shell/globals.h"

#include <QAbstractItemModelTester>

namespace {

// The tree a write and a read give back.
void keptTree(const TreeItem *item, int depth, QString &out)
{
    for (const TreeItem *child : item->childItems) {
        if (child->kind == FolderKind) {
            out += QStringLiteral("%1 8 [%2] []\n").arg(depth).arg(withoutNonXml(child->itemData.value(0).toString()));
            keptTree(child, depth + 1, out);
        } else if (child->kind == ObjectKind) {
            out += QStringLiteral("%1 16").arg(depth);
            for (int cell = 0; cell < 5; ++cell)
                out += QStringLiteral(" [%1]").arg(withoutNonXml(child->itemData.value(cell).toString()));
            out += QLatin1Char('\n');
        }
    }
}

QString readTree(const TreeItem *root)
{
    QString out;
    for (const TreeItem *child : root->childItems)
        describeTree(child, 1, out);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startFuzzApplication();
    pupilDir = QDir(fuzzFolder().path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = pupilDir.filePath(QStringLiteral("favorites.xml"));
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    writeWholeFile(path, input);

    FavoritesModel model(nullptr);
    FUZZ_CHECK(isSoundTree(model.rootItem), QStringLiteral("a broken or too deep tree"));
    { QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal); }

    QString expected;
    keptTree(model.rootItem, 1, expected);
    const bool unreadable = model.hasUnreadableFile();
    FUZZ_CHECK(model.save(), QStringLiteral("the favourites were not saved"));
    checkKeptAside(pupilDir, QStringLiteral("favorites.xml"), unreadable, input);
    const QByteArray written = readWholeFile(path);

    FavoritesModel again(nullptr);
    const QString actual = readTree(again.rootItem);
    FUZZ_CHECK(actual == expected, QStringLiteral("written:\n%1\nexpected:\n%2\nread back:\n%3")
                                       .arg(QString::fromUtf8(written), expected, actual));
    FUZZ_CHECK(again.save() && readWholeFile(path) == written, QStringLiteral("a second write differs"));
    return 0;
}
