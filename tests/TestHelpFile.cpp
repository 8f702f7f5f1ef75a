// The sample's "help.chm", taken apart by libchm's extract_chmLib: its title and
// language, its table of contents in Russian, and pages and pictures that exist.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

const QString helpTitle = QStringLiteral("Как работать с электронным учебником");

QString fromWindows1251(const QByteArray &bytes)
{
    // A new decoder per call carries no state from one text to the next. This encoding isn't one
    // of QStringDecoder's built-in ones, so Qt needs its ICU support for it.
    QStringDecoder decoder("windows-1251");
    return decoder(bytes);
}

// The (name, local) pairs of a sitemap file, in order.
QList<QPair<QString, QString>> sitemapEntries(const QString &sitemap)
{
    QList<QPair<QString, QString>> entries;
    // Matches an object only in this exact shape: no whitespace between the tags, Name before
    // Local, and both present. An entry written otherwise is left out of the list rather than
    // reported, so the callers' comparisons have to notice it.
    const QRegularExpression entry(QStringLiteral(
            "<OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"([^\"]*)\">"
            "<param name=\"Local\" value=\"([^\"]*)\"></OBJECT>"));
    auto it = entry.globalMatch(sitemap);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        entries.append({ match.captured(1), match.captured(2) });
    }
    return entries;
}

} // namespace

class TestHelpFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void titleAndLanguage();
    void tableOfContents();
    void pages_data();
    void pages();
    void keywordIndex();

private:
    QString extracted(const QString &name) const;

    // Filled once by initTestCase() and read by the tests; QTemporaryDir removes it with the test
    // object.
    QTemporaryDir folder;
};

void TestHelpFile::initTestCase()
{
    QVERIFY2(QFile::exists(QStringLiteral("data/content.xml")), "run in the sample content folder");
    QVERIFY2(QFile::exists(QStringLiteral("help.chm")), "no help.chm beside the content: is chmcmd (fp-utils) installed?");
    const QString extract = QStandardPaths::findExecutable(QStringLiteral("extract_chmLib"));
    QVERIFY2(!extract.isEmpty(), "extract_chmLib is missing (Debian package libchm-bin)");
    QVERIFY(folder.isValid());
    QProcess process;
    process.start(extract, { QStringLiteral("help.chm"), folder.path() });
    // False also when the program couldn't be started, so the exit status below is read from a
    // process that ran.
    QVERIFY(process.waitForFinished(30000));
    // The exit code means something only after a normal exit, hence the status is compared first.
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());
}

QString TestHelpFile::extracted(const QString &name) const
{
    return folder.filePath(name);
}

// The viewer reads the file's texts in the code page of its language.
void TestHelpFile::titleAndLanguage()
{
    QFile file(extracted(QStringLiteral("#SYSTEM")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray system = file.readAll();
    QString title;
    quint32 language = 0;
    // A version, then records of a 16-bit code, a 16-bit length and the data.
    for (int at = 4; at + 4 <= system.size();) {
        // The loop condition leaves four bytes from here, so both header fields can be read. With
        // length 6 at offset 4, the data is bytes 8 to 13 and the next record starts at 14.
        const int code = qFromLittleEndian<quint16>(system.constData() + at);
        const int length = qFromLittleEndian<quint16>(system.constData() + at + 2);
        const QByteArray data = system.mid(at + 4, length);
        if (code == 3)
            title = fromWindows1251(data.left(data.indexOf('\0')));
        // mid() returns fewer bytes than asked for when the file ends early, so the size is
        // checked before four bytes are read as a number.
        if (code == 4 && data.size() >= 4)
            language = qFromLittleEndian<quint32>(data.constData());
        at += 4 + length;
    }
    QCOMPARE(title, helpTitle);
    // 0x419 is the Windows language identifier for Russian (Russia), whose ANSI code page is 1251.
    QCOMPARE(language, 0x419u);
}

void TestHelpFile::tableOfContents()
{
    QFile file(extracted(QStringLiteral("toc.hhc")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QPair<QString, QString>> entries = sitemapEntries(fromWindows1251(file.readAll()));
    const QList<QPair<QString, QString>> expected = {
        { helpTitle, QStringLiteral("index.html") },
        { QStringLiteral("Вход в программу"), QStringLiteral("signin.html") },
        { QStringLiteral("Главное окно"), QStringLiteral("window.html") },
        { QStringLiteral("Листаем учебник"), QStringLiteral("textbook.html") },
        { QStringLiteral("Материалы к уроку"), QStringLiteral("materials.html") },
        { QStringLiteral("Каталог"), QStringLiteral("catalogue.html") },
        { QStringLiteral("Избранное"), QStringLiteral("favorites.html") },
        { QStringLiteral("Журнал"), QStringLiteral("markbook.html") },
    };
    QCOMPARE(entries, expected);
}

// The rows come from the contents file itself, so a page added there is tested without a change
// here. The list as such is pinned by tableOfContents().
void TestHelpFile::pages_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("title");
    QFile file(extracted(QStringLiteral("toc.hhc")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    for (const auto &entry : sitemapEntries(fromWindows1251(file.readAll())))
        QTest::newRow(qPrintable(entry.second)) << entry.second << entry.first;
}

// Each page is titled as its contents entry, and every picture and link it names is in the file.
void TestHelpFile::pages()
{
    QFETCH(QString, page);
    QFETCH(QString, title);
    QFile file(extracted(page));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = fromWindows1251(file.readAll());
    // The bytes were decoded as windows-1251 above whatever the page says, so its own declaration
    // is checked separately.
    QVERIFY(html.contains(QStringLiteral("charset=windows-1251")));
    QVERIFY(html.contains(QStringLiteral("<title>%1</title>").arg(title)));
    QVERIFY(html.contains(QStringLiteral("<h1>%1</h1>").arg(title)));

    const QRegularExpression reference(QStringLiteral("(?:src|href)=\"([^\"]+)\""));
    auto it = reference.globalMatch(html);
    while (it.hasNext()) {
        const QString target = it.next().captured(1);
        // The whole value is taken as a file name in the folder: "page.html#part" or a web address
        // would fail here, as would a folder.
        QVERIFY2(QFileInfo(extracted(target)).isFile(), qPrintable(target));
    }
}

void TestHelpFile::keywordIndex()
{
    QFile file(extracted(QStringLiteral("index.hhk")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QPair<QString, QString>> entries = sitemapEntries(fromWindows1251(file.readAll()));
    QVERIFY(entries.contains({ QStringLiteral("Пароль"), QStringLiteral("signin.html") }));
    QVERIFY(entries.contains({ QStringLiteral("Экспорт материала"), QStringLiteral("favorites.html") }));
    QVERIFY(entries.contains({ QStringLiteral("Оглавление"), QStringLiteral("textbook.html") }));
    // The three entries above are samples; this makes sure no keyword leads to a missing page.
    for (const auto &entry : entries)
        QVERIFY2(QFileInfo(extracted(entry.second)).isFile(), qPrintable(entry.second));
}

QTEST_GUILESS_MAIN(TestHelpFile)
#include "TestHelpFile.moc"
