/*
 * Checks the helpers that turn a password into stored key bytes, decide which pupil names may
 * become folders, and read and write a pupil's keys file and two-byte flash settings. Each test
 * but the keys one is a pair: the _data slot fills a table, and the slot of the same name runs
 * once per row and fetches its columns. The settings test works through the globals
 * firstScreenVisible and flashConfigSpare, which the reader fills and the writer is then given.
 * The two tests that touch the disk each work in a temporary folder of their own.
 */
#include "shell/globals.h"
#include "shell/pupilfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestPupilFiles : public QObject
{
    Q_OBJECT

private slots:
    void digest_data();
    void digest();
    void tokenAsText_data();
    void tokenAsText();
    void newPupilNames_data();
    void newPupilNames();
    void singleFolderNames_data();
    void singleFolderNames();
    void keysFileIsPrivateAndWhole();
    void flashConfigRoundTrip_data();
    void flashConfigRoundTrip();
};

void TestPupilFiles::digest_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QByteArray>("digest");
    QTest::addColumn<QByteArray>("token");

    QTest::newRow("empty password") << QString()
                                    << QByteArray::fromHex("d41d8cd98f00b204e9800998ecf8427e")
                                    << QByteArray::fromHex("251bfedaceeec17373c3034b2bf1ffe4");
    QTest::newRow("latin") << QStringLiteral("secret")
                           << QByteArray::fromHex("5ebe2294ecd0e0f08eab7690d2a6ee69")
                           << QByteArray::fromHex("81ce0d42043bd562f78abb1e16981767");
    QTest::newRow("cyrillic from utf-8") << QStringLiteral("пароль")
                                         << QByteArray::fromHex("e242f36f4f95f12966da8fa2efd59992")
                                         << QByteArray::fromHex("b57a8b43e85420c6126c2282efc3067a");
}

void TestPupilFiles::digest()
{
    QFETCH(QString, password);
    QFETCH(QByteArray, digest);
    QFETCH(QByteArray, token);

    QCOMPARE(passwordDigest(password), digest);
    // The token is derived from the digest alone, so it can be worked out again from a stored
    // digest without the password. The expected digest is passed in, not the computed one.
    QCOMPARE(rememberedToken(digest), token);
}

void TestPupilFiles::tokenAsText_data()
{
    QTest::addColumn<QByteArray>("token");
    QTest::addColumn<QString>("text");

    const QByteArray full = QByteArray::fromHex("81ce0d42043bd562f78abb1e16981767");
    QTest::newRow("no zero byte: all sixteen") << full << QString::fromLatin1(full);
    // The ninth byte is zero, so the text is the eight bytes before it and the seven after it are
    // dropped.
    QTest::newRow("stops at the first zero")
            << QByteArray::fromHex("f74ce86117a48af500e42ef5b9e650c5")
            << QString::fromLatin1(QByteArray::fromHex("f74ce86117a48af5"));
    QTest::newRow("leading zero: empty")
            << QByteArray::fromHex("00e61ab4c2e2ec8cfa9f646815ce6b73") << QString();
}

void TestPupilFiles::tokenAsText()
{
    QFETCH(QByteArray, token);
    QFETCH(QString, text);

    QCOMPARE(tokenText(token), text);
    // Each byte becomes one Latin-1 character, so none may reach 256; decoding as UTF-8 or a local
    // code page could break this or merge bytes.
    for (const QChar c : tokenText(token))
        QVERIFY(c.unicode() < 256);
}

void TestPupilFiles::newPupilNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("plain") << QStringLiteral("Pupil") << true;
    QTest::newRow("cyrillic with blank") << QStringLiteral("Аня Б") << true;
    QTest::newRow("two blanks") << QStringLiteral("  ") << true;
    QTest::newRow("hyphen and apostrophe") << QStringLiteral("O'Neil-Smith") << true;
    QTest::newRow("dot inside") << QStringLiteral("a.b") << true;
    QTest::newRow("empty") << QString() << false;
    // A single blank is refused although two blanks pass, so the rule is not simply that a name
    // must hold something other than blanks.
    QTest::newRow("one blank") << QStringLiteral(" ") << false;
    const QString nine = QStringLiteral("\\/:*?\"><|");
    // One row per forbidden character, each placed between two letters so that only the character
    // itself can cause the refusal.
    for (const QChar c : nine)
        QTest::addRow("holds %c", c.toLatin1()) << (QStringLiteral("a") + c + QStringLiteral("b")) << false;
    QTest::newRow("dot") << QStringLiteral(".") << false;
    QTest::newRow("dot dot") << QStringLiteral("..") << false;
    QTest::newRow("hidden") << QStringLiteral(".hidden") << false;
    QTest::newRow("dot dot prefix") << QStringLiteral("..x") << false;
    QTest::newRow("nul character") << QStringLiteral("a") + QChar::Null + QStringLiteral("b") << false;
    // The limit counts UTF-8 bytes, not characters. U+0416 takes two bytes, so 127 of them and one
    // ASCII letter make 127 * 2 + 1 = 255, the longest accepted name; 128 of them make 256 and
    // fail.
    QTest::newRow("255 bytes of utf-8") << QString(127, QChar(0x416)) + QStringLiteral("a") << true;
    QTest::newRow("256 bytes of utf-8") << QString(128, QChar(0x416)) << false;
    QTest::newRow("130 cyrillic letters") << QString(130, QChar(0x416)) << false;
    QTest::newRow("256 ascii letters") << QString(256, QLatin1Char('a')) << false;
}

void TestPupilFiles::newPupilNames()
{
    QFETCH(QString, name);
    QFETCH(bool, accepted);

    QCOMPARE(isAcceptableNewPupilName(name), accepted);
}

void TestPupilFiles::singleFolderNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("single");

    QTest::newRow("plain") << QStringLiteral("Pupil") << true;
    // This check is looser than the one for new names: ".hidden" and "a*b" are refused there but
    // pass here, because they still name one folder directly inside the parent.
    QTest::newRow("hidden stays inside") << QStringLiteral(".hidden") << true;
    QTest::newRow("star stays inside") << QStringLiteral("a*b") << true;
    QTest::newRow("empty is the parent") << QString() << false;
    QTest::newRow("dot") << QStringLiteral(".") << false;
    QTest::newRow("dot dot") << QStringLiteral("..") << false;
    QTest::newRow("slash") << QStringLiteral("a/b") << false;
    QTest::newRow("climbs out") << QStringLiteral("../other") << false;
    QTest::newRow("absolute") << QStringLiteral("/etc") << false;
    // The row stands outside the platform condition, so a backslash must be refused even where it
    // is an ordinary file name character.
    QTest::newRow("backslash") << QStringLiteral("..\\other") << false;
    // Qt takes a path that starts with a colon as a resource path, so such a name would not lead
    // to a folder on disk.
    QTest::newRow("resource path") << QStringLiteral(":A") << false;
    QTest::newRow("colon alone") << QStringLiteral(":") << false;
#ifndef Q_OS_WIN
    QTest::newRow("colon inside stays inside") << QStringLiteral("a:b") << true;
#endif
}

void TestPupilFiles::singleFolderNames()
{
    QFETCH(QString, name);
    QFETCH(bool, single);

    QCOMPARE(isSingleFolderName(name), single);
}

void TestPupilFiles::keysFileIsPrivateAndWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("pupil.keys"));
    const QByteArray digest = passwordDigest(QStringLiteral("secret"));

    QVERIFY(writePupilKeys(path, rememberedToken(digest) + digest));
    // Opens the file to others between the two writes, so the second write has to restore the
    // private permissions and not just keep what it finds.
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther));
    // The second content is shorter, 16 bytes after 32, so bytes left over from the first write
    // would show up in readAll().
    QVERIFY(writePupilKeys(path, digest));

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), digest);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup
            | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::WriteOther
            | QFileDevice::ExeOther | QFileDevice::ExeOwner;
    // Both sides are limited to the owner, group and other bits, because permissions() may also
    // report the separate user bits.
    QCOMPARE(file.permissions() & (others | QFileDevice::ReadOwner | QFileDevice::WriteOwner),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // No second file, hidden or not, may remain beside the keys file after the writes.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"pupil.keys"});
}

void TestPupilFiles::flashConfigRoundTrip_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("firstScreen");
    QTest::addColumn<int>("spare");
    QTest::addColumn<QByteArray>("rewritten");

    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    const QByteArray fresh("\x00\x64", 2);
    QTest::newRow("new pupil") << fresh << true << false << 100 << fresh;
    // The second byte is signed: 0xff reads as -1, and 0x80 in the next row as -128.
    QTest::newRow("flag set, negative spare")
            << QByteArray("\x01\xff", 2) << true << true << -1 << QByteArray("\x01\xff", 2);
    QTest::newRow("most negative spare")
            << QByteArray("\x00\x80", 2) << true << false << -128 << QByteArray("\x00\x80", 2);
    QTest::newRow("any non-zero flag is true")
            << QByteArray("\x07\x7f", 2) << true << true << 127 << QByteArray("\x01\x7f", 2);
    QTest::newRow("longer file: first two bytes")
            << QByteArray("\x01\x05\x09", 3) << true << true << 5 << QByteArray("\x01\x05", 2);
    // A lone flag byte is not used even though it is set: the result is false and 100, as for a
    // missing file.
    QTest::newRow("one byte reads as a new pupil")
            << QByteArray("\x01", 1) << true << false << 100 << fresh;
    QTest::newRow("empty reads as a new pupil") << QByteArray() << true << false << 100 << fresh;
    QTest::newRow("missing reads as a new pupil") << QByteArray() << false << false << 100 << fresh;
}

void TestPupilFiles::flashConfigRoundTrip()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QFETCH(bool, firstScreen);
    QFETCH(int, spare);
    QFETCH(QByteArray, rewritten);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("flash.cfg")));
    if (present) {
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        file.close();
    }
    // Both globals start with values the row does not expect, so a reader that leaves them
    // untouched fails.
    firstScreenVisible = !firstScreen;
    flashConfigSpare = 42;

    readFlashConfigFile(file);
    QCOMPARE(firstScreenVisible, firstScreen);
    QCOMPARE(flashConfigSpare, spare);
    // The reader must close the file, since the same QFile is opened again below and open() fails
    // on an open file.
    QVERIFY(!file.isOpen());

    QVERIFY(writeFlashConfigFile(file.fileName(), firstScreenVisible, flashConfigSpare));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), rewritten);
}

QTEST_GUILESS_MAIN(TestPupilFiles)
#include "TestPupilFiles.moc"
