/*
 * Checks the program's start-up helpers: loading the application style sheet, filling the group
 * caption and icon tables, writing the "flash.cfg" bytes and reporting failed saves. The helpers
 * work on global state, so a test first sets the globals it depends on, calls the helper, then
 * compares the global or the file that results. Files are kept in a fixture or temporary folder.
 * Table-driven tests pair a "_data" method, which lists inputs with expected results, with the
 * method of the same name, which runs once for each row.
 */
#include "messageboxcatcher.h"
#include "shellfixture.h"

#include "models/atomicwrite.h"

#include "shell/globals.h"
#include "shell/startup.h"

#include <QTest>

// The group tables filled afresh from a fixture theme that is gone again when
// this returns.
static void fillGroupTablesFromFixture()
{
    // The tables are globals shared by the tests of this run, and a lookup with [] can leave empty
    // entries in them. Without clearing, the exact sizes checked in groupTables() could depend on
    // what ran before.
    groupCaptions.clear();
    groupBigIcons.clear();
    groupSmallIcons.clear();
    ShellFixture fixture;
    fixture.writeTheme();
    fillGroupTables();
}

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void styleSheet_data();
    void styleSheet();
    void groupTables();
    void groupLookupOfUnknownCode();
    void flashConfig_data();
    void flashConfig();
    void flashConfigWithoutFileName();
    void saveFailureShownOncePerFile_data();
    void saveFailureShownOncePerFile();
};

void TestStartup::styleSheet_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole file") << true << QByteArray("QWidget { color: red; }") << "QWidget { color: red; }";
    // The length is passed because a byte array built from a plain literal would end at the first
    // NUL. Here 23 bytes of style, a NUL, 12 bytes, a NUL and "y" make 38, and only the first 23
    // may reach the application.
    QTest::newRow("cut at the first NUL") << true << QByteArray("QLabel { color: blue; }\0QLabel { x }\0y", 38)
                                          << "QLabel { color: blue; }";
    QTest::newRow("NUL first") << true << QByteArray("\0QLabel {}", 10) << "";
    // The two bytes are no valid UTF-8, so a UTF-8 decoder would give replacement characters. As
    // Latin-1 each byte maps to the code point of the same value: 0xE9 to é and 0xFF to U+00FF.
    QTest::newRow("bytes as Latin-1") << true << QByteArray("/* \xe9\xff */") << QString::fromUtf8("/* é\u00ff */");
    QTest::newRow("missing file") << false << QByteArray() << "";
}

void TestStartup::styleSheet()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);

    ShellFixture fixture;
    if (exists)
        fixture.writeFile(QStringLiteral("theme/style.qss"), bytes);
    // An earlier style is set so that the rows expecting an empty result prove something: a
    // missing file must clear the style, not leave the green buttons.
    qApp->setStyleSheet(QStringLiteral("QPushButton { color: green; }"));
    applyStyleSheet(QStringLiteral("theme/style.qss"));
    QCOMPARE(qApp->styleSheet(), expected);
    // The style belongs to the whole application and would otherwise carry over into the next row
    // or test.
    qApp->setStyleSheet(QString());
}

void TestStartup::groupTables()
{
    fillGroupTablesFromFixture();

    const QStringList codes = { "ani", "pra", "wrk", "rzv", "con", "slv", "igr" };
    QCOMPARE(groupCaptions.size(), 7);
    QCOMPARE(groupSmallIcons.size(), 7);
    // Two more than the codes: the big icons also hold the expanded and the collapsed folder.
    QCOMPARE(groupBigIcons.size(), 9);
    QCOMPARE(groupCaptions.value("ani"), QStringLiteral("Анимации"));
    QCOMPARE(groupCaptions.value("pra"), QStringLiteral("Упражнения"));
    QCOMPARE(groupCaptions.value("wrk"), QStringLiteral("Упражнения из рабочей тетради"));
    QCOMPARE(groupCaptions.value("rzv"), QStringLiteral("Задания на развитие речи"));
    QCOMPARE(groupCaptions.value("con"), QStringLiteral("Проверочные работы"));
    QCOMPARE(groupCaptions.value("slv"), QStringLiteral("Словарная работа"));
    QCOMPARE(groupCaptions.value("igr"), QStringLiteral("Игра"));

    // Read from the folder that was current when the tables were filled.
    for (const QString &code : codes) {
        // A QIcon made from a file name may read the file only when a pixmap is asked for. The
        // theme folder is gone by now, so a pixmap here shows that the image was loaded during
        // filling.
        QVERIFY2(!groupSmallIcons.value(code).pixmap(QSize(35, 26)).isNull(), qPrintable(code));
        QVERIFY2(!groupBigIcons.value(code).pixmap(QSize(35, 26)).isNull(), qPrintable(code));
    }
    QVERIFY(!groupBigIcons.value("folder_expanded").pixmap(QSize(16, 16)).isNull());
    QVERIFY(!groupBigIcons.value("folder_collapsed").pixmap(QSize(16, 16)).isNull());
}

void TestStartup::groupLookupOfUnknownCode()
{
    fillGroupTablesFromFixture();

    QVERIFY(groupCaptions["gme"].isEmpty());
    QVERIFY(groupSmallIcons["gme"].isNull());
    QVERIFY(groupBigIcons["gme"].isNull());
}

void TestStartup::flashConfig_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<int>("spare");
    QTest::addColumn<QByteArray>("expected");

    // The first byte is the visible flag, the second the spare value: 100 is 0x64. The length 2
    // keeps the leading zero byte from ending the array.
    QTest::newRow("new pupil's values") << false << 100 << QByteArray("\x00\x64", 2);
    QTest::newRow("first screen shown") << true << 100 << QByteArray("\x01\x64", 2);
    // Negative values are stored in two's complement: -100 becomes 256 - 100 = 156, which is 0x9c.
    QTest::newRow("negative spare byte") << true << -100 << QByteArray("\x01\x9c", 2);
    QTest::newRow("spare -1") << false << -1 << QByteArray("\x00\xff", 2);
    // 0x12C is 300; the high part is dropped and 0x2c, or 44, remains.
    QTest::newRow("low 8 bits only") << true << 0x12C << QByteArray("\x01\x2c", 2);
}

void TestStartup::flashConfig()
{
    QFETCH(bool, visible);
    QFETCH(int, spare);
    QFETCH(QByteArray, expected);

    QTemporaryDir pupil;
    const QString path = pupil.filePath("flash.cfg");
    // The 22 bytes already there are longer than the new content, so a write that failed to
    // truncate would leave a tail behind the two bytes.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("longer earlier content");
    old.close();

    flashConfigFile.setFileName(path);
    firstScreenVisible = visible;
    flashConfigSpare = spare;
    writeFlashConfig();

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), expected);
    // No other visible file, such as a temporary one, may remain beside the finished file.
    QCOMPARE(QDir(pupil.path()).entryList(QDir::Files), QStringList("flash.cfg"));
}

void TestStartup::flashConfigWithoutFileName()
{
    ShellFixture fixture;
    // With no name set nothing may be written. Hidden files are listed too, so that a stray dot
    // file would also fail the test.
    flashConfigFile.setFileName(QString());
    writeFlashConfig();
    QVERIFY(QDir(fixture.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

void TestStartup::saveFailureShownOncePerFile_data()
{
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<QStringList>("shown");

    const QString text = QStringLiteral("Не могу сохранить файл %1");
    QTest::newRow("saved") << QStringList{"saved.xml"} << QStringList();
    QTest::newRow("one failure") << QStringList{"markbook.xml"} << QStringList{text.arg("markbook.xml")};
    QTest::newRow("same file again") << QStringList{"favorites.xml", "favorites.xml", "favorites.xml"}
                                     << QStringList{text.arg("favorites.xml")};
    // Messages follow the order of first failures: "t1.cmt", then "flash.cfg". The successful save
    // between them adds none, and the second failure of "t1.cmt" stays silent.
    QTest::newRow("two files") << QStringList{"t1.cmt", "saved.xml", "flash.cfg", "t1.cmt"}
                               << QStringList{text.arg("t1.cmt"), text.arg("flash.cfg")};
}

// Every name but "saved.xml" is a folder, which no file can replace.
void TestStartup::saveFailureShownOncePerFile()
{
    QFETCH(QStringList, writes);
    QFETCH(QStringList, shown);

    QTemporaryDir pupil;
    installSaveFailureMessage();
    MessageBoxCatcher catcher;
    for (const QString &name : writes) {
        // Repeated names are harmless here, since mkpath() also succeeds for a folder that already
        // exists.
        if (name != QLatin1String("saved.xml"))
            QDir(pupil.path()).mkpath(name);
        QCOMPARE(writeFileAtomically(pupil.filePath(name), "bytes"), name == QLatin1String("saved.xml"));
    }
    // The handler is global and is removed before the checks, so later writes do not reach it.
    // Messages already queued must still appear.
    setWriteFailureHandler({});

    // The writer returns first; the boxes come from the event loop.
    QVERIFY(catcher.boxes.isEmpty());
    // Delivers the queued calls at once, without running an event loop.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(catcher.texts(), shown);
    for (const CaughtBox &box : catcher.boxes) {
        QCOMPARE(box.title, QStringLiteral("Ошибка"));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }
}

READER_TEST_MAIN(TestStartup)
#include "TestStartup.moc"
