// The contents "data/content.xml" through the contents model: whatever the
// file holds, the tree is sound and no deeper than the bound, the model keeps
// Qt's rules, the page index points only into the tree, and a new pupil's
// markbook written from the contents reads back with every test of the
// contents, in order, under its chapters, not yet done; a second sign-in
// leaves that file as it is.

#include "fuzzsupport.h"

#include "models/contentmodel.h"
#include "models/markbookmodel.h"
#include "shell/globals.h"

#include <QAbstractItemModelTester>

namespace {

// Each test of the contents as "chapter/chapter/caption id", in contents order.
void contentsTests(const TreeItem *item, const QString &chapters, QStringList &out)
{
    for (const TreeItem *child : item->childItems) {
        const QString caption = withoutNonXml(child->itemData.value(0).toString());
        if (child->kind == ObjectKind) {
            if (child->itemData.value(1).toString() == QLatin1String("con"))
                out << chapters + caption + QLatin1Char(' ') + withoutNonXml(child->itemData.value(2).toString());
        } else {
            contentsTests(child, chapters + caption + QLatin1Char('/'), out);
        }
    }
}

// The same from the markbook, each result also with its mark and history.
void markbookTests(const TreeItem *item, const QString &chapters, QStringList &out)
{
    for (const TreeItem *child : item->childItems) {
        const QString caption = child->itemData.value(0).toString();
        if (child->kind == ObjectKind) {
            out << chapters + caption + QLatin1Char(' ') + child->itemData.value(3).toString();
            FUZZ_CHECK(child->itemData.value(1) == QVariant(QStringLiteral("-1.0"))
                           && child->itemData.value(4) == QVariant(QString()),
                       QStringLiteral("a new result is not \"not yet done\": ") + out.last());
        } else {
            FUZZ_CHECK(child->kind == ChapterKind, QStringLiteral("a markbook node of kind %1").arg(child->kind));
            markbookTests(child, chapters + caption + QLatin1Char('/'), out);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startFuzzApplication();
    QDir folder(fuzzFolder().path());
    folder.mkpath(QStringLiteral("content/data"));
    folder.mkpath(QStringLiteral("pupil"));
    pupilDir = QDir(folder.filePath(QStringLiteral("pupil")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The contents are read from the current folder; libFuzzer's paths are relative to the starting one.
    const QString start = QDir::currentPath();
    QDir::setCurrent(fuzzFolder().filePath(QStringLiteral("content")));
    writeWholeFile(QStringLiteral("data/content.xml"), QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    ContentModel contents(nullptr);
    QDir::setCurrent(start);

    FUZZ_CHECK(isSoundTree(contents.rootItem), QStringLiteral("a broken or too deep tree"));
    { QAbstractItemModelTester tester(&contents, QAbstractItemModelTester::FailureReportingMode::Fatal); }
    for (const TreeItem *chapter : std::as_const(contents.pageIndex))
        FUZZ_CHECK(chapter != contents.rootItem && holdsNode(contents.rootItem, chapter),
                   QStringLiteral("the page index points outside the tree"));

    const QString markbookPath = pupilDir.filePath(QStringLiteral("markbook.xml"));
    QFile::remove(markbookPath);
    FUZZ_CHECK(MarkbookModel::updateFromContents(&contents), QStringLiteral("the skeleton was not saved"));
    const QByteArray skeleton = readWholeFile(markbookPath);

    QStringList expected;
    contentsTests(contents.rootItem, QString(), expected);
    MarkbookModel markbook(nullptr);
    QStringList actual;
    markbookTests(markbook.rootItem, QString(), actual);
    FUZZ_CHECK(actual == expected, QStringLiteral("written:\n%1\nexpected:\n%2\nread back:\n%3")
                                       .arg(QString::fromUtf8(skeleton), expected.join(QLatin1Char('\n')),
                                            actual.join(QLatin1Char('\n'))));

    FUZZ_CHECK(MarkbookModel::updateFromContents(&contents) && readWholeFile(markbookPath) == skeleton,
               QStringLiteral("a second sign-in changed the markbook"));
    return 0;
}
