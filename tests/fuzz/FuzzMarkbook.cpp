// A pupil's "markbook.xml" through the markbook model: whatever the file
// holds, the tree is sound and no deeper than the bound, the model keeps Qt's
// rules, an unreadable file is kept aside before it is replaced, and the file
// written from the model reads back as the same results under the same
// chapters, less what the format does not keep (unknown tags, children of results).

#include "fuzzsupport.h"

#include "models/markbookmodel.h"
#include "shell/globals.h"

#include <QAbstractItemModelTester>

namespace {

QString cell(const TreeItem *item, int index)
{
    return withoutNonXml(item->itemData.value(index).toString());
}

// The tree a write and a read give back.
void keptTree(const TreeItem *item, int depth, QString &out)
{
    for (const TreeItem *child : item->childItems) {
        if (child->kind == ChapterKind) {
            out += QStringLiteral("%1 4 [%2] [] []\n").arg(depth).arg(cell(child, 0));
            keptTree(child, depth + 1, out);
        } else if (child->kind == ObjectKind) {
            out += QStringLiteral("%1 16 [%2] [%3] [] [%4] [%5]\n")
                       .arg(depth)
                       .arg(cell(child, 0), cell(child, 1), cell(child, 3), cell(child, 4));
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
    const QString path = pupilDir.filePath(QStringLiteral("markbook.xml"));
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    writeWholeFile(path, input);

    MarkbookModel model(nullptr);
    FUZZ_CHECK(isSoundTree(model.rootItem), QStringLiteral("a broken or too deep tree"));
    { QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal); }

    QString expected;
    keptTree(model.rootItem, 1, expected);
    const bool unreadable = model.hasUnreadableFile();
    FUZZ_CHECK(model.save(), QStringLiteral("the markbook was not saved"));
    checkKeptAside(pupilDir, QStringLiteral("markbook.xml"), unreadable, input);
    const QByteArray written = readWholeFile(path);

    MarkbookModel again(nullptr);
    const QString actual = readTree(again.rootItem);
    FUZZ_CHECK(actual == expected, QStringLiteral("written:\n%1\nexpected:\n%2\nread back:\n%3")
                                       .arg(QString::fromUtf8(written), expected, actual));
    FUZZ_CHECK(again.save() && readWholeFile(path) == written, QStringLiteral("a second write differs"));
    return 0;
}
