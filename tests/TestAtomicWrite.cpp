/*
 * Checks that a write which fails leaves the earlier file whole, with no stray file beside it, and
 * that a failure is reported once with its path. Each data row works in a temporary folder of its
 * own. A lowered file size limit makes writes fail on demand; it applies to the whole process, so
 * it is held in a narrow scope around the write and is gone before the results are compared.
 */
#include "testsupport.h"

#include "models/atomicwrite.h"
#include "models/xmlfile.h"
#include "models/markbookmodel.h"
#include "shell/globals.h"
#include "shell/pupilfiles.h"

#include <QDomDocument>

#include <csignal>
#include <sys/resource.h>

class TestAtomicWrite : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cutShortWriteKeepsEarlierFile_data();
    void cutShortWriteKeepsEarlierFile();
    void everyFailureIsReported_data();
    void everyFailureIsReported();

private:
    // Replaced before each data row, so files and folders left by one row cannot affect the next.
    std::unique_ptr<QTemporaryDir> dir;
};

namespace {

// A file size limit, as a full disk would cut a write short; SIGXFSZ is ignored
// so that the write fails instead of ending the process.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &previous);
        previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous;
        // The hard limit stays as it was: a process without privileges may raise its soft limit
        // again, but only up to the hard one, and the destructor relies on that.
        limit.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the old handler returns, so there is no moment when the low
        // limit could raise a signal that ends the process.
        setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previousHandler);
    }
    bool active = false;

private:
    rlimit previous;
    void (*previousHandler)(int);
};

// One element whose text makes the whole file `size` bytes long.
QDomDocument documentOfSize(int size)
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("markbook"));
    // The markup takes 22 bytes with its line end, so a size of 300 gives 278 letters. Rows for
    // other writers may pass less than 22; the count is then negative, QString makes an empty
    // text, and the document goes unused.
    const int markup = int(QByteArray("<markbook></markbook>\n").size());
    root.appendChild(document.createTextNode(QString(size - markup, QLatin1Char('x'))));
    document.appendChild(root);
    return document;
}

} // namespace

void TestAtomicWrite::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
}

void TestAtomicWrite::cleanup()
{
    dir.reset();
}

void TestAtomicWrite::cutShortWriteKeepsEarlierFile_data()
{
    QTest::addColumn<QString>("writer");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("limit");

    // Up to 16 KiB the bytes wait in the file's buffer, and only the flush fails.
    QTest::newRow("xml 300 bytes, nothing fits") << QStringLiteral("xml") << 300 << 0;
    QTest::newRow("xml 300 bytes, 100 fit") << QStringLiteral("xml") << 300 << 100;
    QTest::newRow("xml 4 KiB, one byte short") << QStringLiteral("xml") << 4096 << 4095;
    QTest::newRow("xml 5000 bytes, 4 KiB fit") << QStringLiteral("xml") << 5000 << 4096;
    QTest::newRow("xml 16 KiB, 8 KiB fit") << QStringLiteral("xml") << 16384 << 8192;
    QTest::newRow("xml 16 KiB, one byte short") << QStringLiteral("xml") << 16384 << 16383;
    QTest::newRow("xml 20000 bytes, past the buffer") << QStringLiteral("xml") << 20000 << 100;
    QTest::newRow("bytes 1000, nothing fits") << QStringLiteral("bytes") << 1000 << 0;
    QTest::newRow("pupil.keys 32 bytes, 16 fit") << QStringLiteral("keys") << 32 << 16;
    QTest::newRow("pupil.keys 16 bytes, nothing fits") << QStringLiteral("keys") << 16 << 0;
    // This writer takes no size: 2 is the length the final check expects from its fixed arguments.
    QTest::newRow("flash.cfg, one byte fits") << QStringLiteral("flash") << 2 << 1;
}

void TestAtomicWrite::cutShortWriteKeepsEarlierFile()
{
    QFETCH(QString, writer);
    QFETCH(int, size);
    QFETCH(int, limit);

    const QString path = dir->filePath(QStringLiteral("pupil.file"));
    const QByteArray earlier = "earlier content that must survive whole";
    QVERIFY(writeBytes(path, earlier));

    const QDomDocument document = documentOfSize(size);
    const QByteArray bytes(size, 'b');
    // One lambda serves both attempts, under the limit and without it, so the two differ in
    // nothing but the limit.
    auto write = [&] {
        if (writer == QLatin1String("xml"))
            return writeXmlFile(document, path);
        if (writer == QLatin1String("keys"))
            return writePupilKeys(path, bytes);
        if (writer == QLatin1String("flash"))
            return writeFlashConfigFile(path, true, 100);
        return writeFileAtomically(path, bytes);
    };

    // Starts as true so that the check below can pass only if the writer itself returned false.
    bool written = true;
    {
        FileSizeLimit fileSizeLimit(limit);
        QVERIFY(fileSizeLimit.active);
        written = write();
    }
    QVERIFY(!written);
    QCOMPARE(readBytes(path), earlier);
    // Hidden entries are listed too, so a temporary file left behind by the failed write would
    // show up here.
    QCOMPARE(QDir(dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{QStringLiteral("pupil.file")});

    // Without the limit the same write goes through whole.
    QVERIFY(write());
    QCOMPARE(readBytes(path).size(), qsizetype(size));
}

void TestAtomicWrite::everyFailureIsReported_data()
{
    QTest::addColumn<QString>("situation");
    QTest::addColumn<bool>("fails");

    QTest::newRow("written") << QStringLiteral("written") << false;
    QTest::newRow("parent is a file") << QStringLiteral("parent is a file") << true;
    QTest::newRow("target is a folder") << QStringLiteral("target is a folder") << true;
    QTest::newRow("disk full") << QStringLiteral("disk full") << true;
    QTest::newRow("model file written") << QStringLiteral("model written") << false;
    QTest::newRow("model file is a folder") << QStringLiteral("model target is a folder") << true;
}

void TestAtomicWrite::everyFailureIsReported()
{
    QFETCH(QString, situation);
    QFETCH(bool, fails);

    QStringList reported;
    setWriteFailureHandler([&reported](const QString &path) { reported << path; });

    const QDir folder(dir->path());
    QString path = folder.filePath(QStringLiteral("markbook.xml"));
    QDomDocument document;
    document.appendChild(document.createElement(QStringLiteral("markbook")));
    bool written = false;
    // The prefix "model" selects saving through the model, and there the ending "folder" puts a
    // folder in the target's place. The other situations are compared as whole strings.
    if (situation.startsWith(QLatin1String("model"))) {
        // The global folder is set before the model is built, so that its file is expected at the
        // same place as `path` and one comparison serves both branches.
        pupilDir = folder;
        if (situation.endsWith(QLatin1String("folder")))
            QVERIFY(folder.mkdir(QStringLiteral("markbook.xml")));
        MarkbookModel model(nullptr);
        written = model.saveDocument(document);
    } else {
        if (situation == QLatin1String("parent is a file")) {
            QVERIFY(writeBytes(path, "x"));
            // The path now runs through an existing file, markbook.xml/markbook.xml, so its parent
            // cannot serve as a folder.
            path += QStringLiteral("/markbook.xml");
        } else if (situation == QLatin1String("target is a folder")) {
            QVERIFY(folder.mkdir(QStringLiteral("markbook.xml")));
        }
        if (situation == QLatin1String("disk full")) {
            FileSizeLimit limit(0);
            written = writeXmlFile(document, path);
        } else {
            written = writeXmlFile(document, path);
        }
    }
    // The handler refers to the local list, so it is taken out before the comparisons, which can
    // leave the function.
    setWriteFailureHandler({});

    QCOMPARE(written, !fails);
    // A second report or a different path fails this just as a missing report does.
    QCOMPARE(reported, fails ? QStringList{path} : QStringList());
}

READER_TEST_MAIN(TestAtomicWrite)

#include "TestAtomicWrite.moc"
