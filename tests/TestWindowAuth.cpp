/*
 * Drives the sign-in dialog with simulated keys and clicks, then checks its widgets, the pupil's
 * files and the globals it sets, such as pupilDir and flashConfigSpare. Most cases lay out a
 * pupils folder first and open AuthDialog afterwards, because the dialog lists the pupils it finds
 * on opening. The size of the chosen pupil's "pupil.keys" steers the dialog: 16 bytes hold a
 * digest, 32 bytes a remembered token and the digest. Error boxes are collected by a
 * MessageBoxCatcher created before the dialog. init() empties the data folder and resets the
 * globals, so cases do not depend on each other's files.
 */
#include "messageboxcatcher.h"
#include "testsupport.h"

#include "shell/globals.h"
#include "shell/pupilfiles.h"
#include "shell/startup.h"
#include "shell/windowauth.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <unistd.h>

namespace {

// Opens the dialog's widgets to the test, which then drives them as a pupil would.
class AuthDialog : public WindowAuth
{
public:
    AuthDialog() : WindowAuth(nullptr) {}

    using WindowAuth::confirmationEdit;
    using WindowAuth::confirmationLabel;
    using WindowAuth::passwordEdit;
    using WindowAuth::passwordLabel;
    using WindowAuth::pupilNameBox;
    using WindowAuth::rememberBox;

    // Keys reach the name box itself, which hands them to its line edit.
    QWidget *nameInput() const { return pupilNameBox; }
    // Looks the button up by its object name and gives null when none matches, so renaming a
    // button in the dialog breaks the tests that click it.
    QPushButton *button(const char *name) const
    {
        return findChild<QPushButton *>(QString::fromLatin1(name));
    }
    QStringList names() const
    {
        QStringList list;
        for (int i = 0; i < pupilNameBox->count(); ++i)
            list << pupilNameBox->itemText(i);
        return list;
    }
    // Visibility counts only once the dialog is shown, as children of a hidden window are not
    // visible. False means that at least one of the two is hidden, not necessarily both.
    bool confirmationShown() const
    {
        return confirmationEdit->isVisible() && confirmationLabel->isVisible();
    }
};

// Types at the cursor, one key event per character, so the dialog reacts to each intermediate
// text. QTest::keyClick() takes a plain char; a character such as "П" is therefore sent as an
// unknown key that carries its text.
void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClick(widget, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Selects everything and deletes it before typing, so the field passes through the empty text. An
// empty replacement just leaves the field empty.
void replaceText(QWidget *edit, const QString &text)
{
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    typeText(edit, text);
}

// Worked out anew on each call from the per-user folder; it names the folder without creating it.
QDir pupilsDir()
{
    return QDir(perUserDataDirectory().filePath(QStringLiteral("pupils")));
}

// The expected content of "pupil.keys": the 16-byte digest alone, or the 16-byte token followed by
// the digest, 32 bytes in all. The token comes first.
QByteArray keysOf(const QString &password, bool remembered)
{
    const QByteArray digest = passwordDigest(password);
    return remembered ? rememberedToken(digest) + digest : digest;
}

// Everything below the data folder, as relative paths, so a test can tell what was made.
QStringList treeBelow(const QString &path)
{
    // Hidden entries are included, so a leftover temporary file with a leading dot would also show
    // up in a comparison.
    return pathsBelow(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

} // namespace

// Qt Test runs the slots in the order they are declared and calls init() again before every data
// row. Each row therefore starts without a data folder.
class TestWindowAuth : public QObject
{
    Q_OBJECT

public:
    // The data folder the test's main() gave the process.
    TestWindowAuth() : dataHome(QFile::decodeName(qgetenv("XDG_DATA_HOME"))) {}

private slots:
    void initTestCase();
    void init();

    void freshAccountCreatesTheFolders();
    void unreachablePupilsFolder_data();
    void unreachablePupilsFolder();
    void pupilList();
    void dialogAdaptsToName_data();
    void dialogAdaptsToName();
    void keystrokesClearPasswords();
    void passwordFieldsHideTheirText();
    void completionAtCloseReachesNoSlot();
    void newPupil_data();
    void newPupil();
    void refusedNewName_data();
    void refusedNewName();
    void mismatchedConfirmation();
    void newPupilCannotBeMade_data();
    void newPupilCannotBeMade();
    void damagedKeysMakeThePupilAnew_data();
    void damagedKeysMakeThePupilAnew();
    void existingPupil_data();
    void existingPupil();
    void otherKeysSizeDoesNothing_data();
    void otherKeysSizeDoesNothing();
    void existingNameMustStayInside();
    void flashConfigReadAtSignIn_data();
    void flashConfigReadAtSignIn();
    void escapeDoesNothing();
    // Last: QCoreApplication::exit() leaves later event loops of this process ended at once.
    void closeButtonEndsWithoutPupil();

private:
    // init() deletes this folder with everything in it, so it has to be one that belongs to the
    // test run alone.
    QString dataHome;
};

void TestWindowAuth::initTestCase()
{
    // The title becomes a level of the data path, as in "nivelta/Ведолика/02", so it is set before
    // any test asks for the per-user folder.
    subjectTitle = QStringLiteral("Ведолика");
    // Makes sure the program writes to the very folder that init() clears. When this fails, Qt
    // Test does not go on to the test functions.
    QCOMPARE(userDataBasePath(), dataHome);
}

// The globals outlive each dialog, so a pupil signed in by one test would still be set in the
// next.
void TestWindowAuth::init()
{
    // Also succeeds when the folder does not exist, as before the first test.
    QVERIFY(QDir(dataHome).removeRecursively());
    pupilDir = QDir();
    flashConfigFile.setFileName(QString());
    // A new pupil ends with false and 100, so these starting values show that the dialog really
    // set them.
    firstScreenVisible = true;
    flashConfigSpare = 0;
}

void TestWindowAuth::freshAccountCreatesTheFolders()
{
    QVERIFY(!QFileInfo::exists(dataHome));
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QVERIFY(pupilsDir().exists());
    // Before anyone signs in, pupilDir is the per-user folder itself. Later tests compare with it
    // to show that nobody was signed in.
    QCOMPARE(pupilDir, perUserDataDirectory());
    // The whole tree is compared, so an extra file or folder made on opening would fail the test.
    QCOMPARE(treeBelow(dataHome),
             QStringList({"nivelta", "nivelta/Ведолика", "nivelta/Ведолика/02",
                          "nivelta/Ведолика/02/pupils"}));
    QCOMPARE(dialog.pupilNameBox->count(), 0);
    QCOMPARE(dialog.pupilNameBox->objectName(), QStringLiteral("uname"));
    QVERIFY(dialog.pupilNameBox->isEditable());
    QVERIFY(dialog.confirmationShown());
    QVERIFY(!dialog.rememberBox->isChecked());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Введите имя пользователя"));
    QCOMPARE(dialog.passwordLabel->text(), QStringLiteral("Пароль:"));
    QCOMPARE(dialog.confirmationLabel->text(), QStringLiteral("Подтверждение:"));
    QCOMPARE(dialog.rememberBox->text(), QStringLiteral("Запомнить пароль"));
    QVERIFY(dialog.button("button_enter"));
    // Without focus the button is skipped by Tab, and clicking it does not take the focus from a
    // field.
    QCOMPARE(dialog.button("button_window_close")->focusPolicy(), Qt::NoFocus);
}

// The blocker is a path at which a plain file is put where the dialog needs a folder, once at the
// last level and once at the first.
void TestWindowAuth::unreachablePupilsFolder_data()
{
    QTest::addColumn<QString>("blocker");

    QTest::newRow("pupils is a file") << QStringLiteral("nivelta/Ведолика/02/pupils");
    QTest::newRow("a level is a file") << QStringLiteral("nivelta");
}

void TestWindowAuth::unreachablePupilsFolder()
{
    QFETCH(QString, blocker);
    QVERIFY(writeBytes(QDir(dataHome).filePath(blocker), "x"));

    // Has to exist before the dialog, because the first error box already comes up while the
    // dialog opens.
    MessageBoxCatcher catcher;
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(catcher.texts(), QStringList{"Не могу создать каталог pupils"});
    QCOMPARE(catcher.boxes.first().title, QStringLiteral("Ошибка"));
    QCOMPARE(catcher.boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(dialog.pupilNameBox->count(), 0);
    QCOMPARE(pupilDir, perUserDataDirectory());
    // Nothing is made in a folder above the one that could not be entered.
    QVERIFY(!QFileInfo::exists(QDir(dataHome).filePath(QStringLiteral("Ведолика"))));
    QVERIFY(!QFileInfo::exists(QDir(dataHome).filePath(QStringLiteral("pupils"))));

    // A new pupil cannot be made there: the pupil is told so and the dialog stays.
    const QStringList before = treeBelow(dataHome);
    replaceText(dialog.nameInput(), QStringLiteral("Pupil"));
    QTest::mouseClick(dialog.button("button_enter"), Qt::LeftButton);
    QCOMPARE(catcher.texts(), QStringList({"Не могу создать каталог pupils", "Не могу создать каталог pupils"}));
    QVERIFY(dialog.isVisible());
    QCOMPARE(pupilDir, perUserDataDirectory());
    QCOMPARE(treeBelow(dataHome), before);
}

// Only folders that are not hidden and hold a "pupil.keys" are listed: "anna" lacks that file,
// ".hidden" is hidden and "loose.keys" is not a folder.
void TestWindowAuth::pupilList()
{
    const QDir pupils = pupilsDir();
    QVERIFY(writeBytes(pupils.filePath("bob/pupil.keys"), keysOf("b", false)));
    QVERIFY(writeBytes(pupils.filePath("Alice/pupil.keys"), keysOf("a", false)));
    QVERIFY(writeBytes(pupils.filePath("Carl/pupil.keys"), keysOf("c", true)));
    QVERIFY(writeBytes(pupils.filePath("anna/flash.cfg"), QByteArray("\x00\x64", 2)));
    QVERIFY(writeBytes(pupils.filePath(".hidden/pupil.keys"), keysOf("h", false)));
    QVERIFY(writeBytes(pupils.filePath("loose.keys"), keysOf("l", false)));

    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Letter case does not count in the order; by character code "Carl" would come before "bob".
    QCOMPARE(dialog.names(), QStringList({"Alice", "bob", "Carl"}));
    // The first name is chosen on opening. Alice's file has 16 bytes, so there is no confirmation
    // field and no remembered password, although Carl has one.
    QCOMPARE(dialog.pupilNameBox->currentText(), QStringLiteral("Alice"));
    QVERIFY(!dialog.confirmationShown());
    QVERIFY(!dialog.rememberBox->isChecked());
    QVERIFY(dialog.passwordEdit->text().isEmpty());
}

// Key presses start from Anna, the first of three pupils: one press of Down reaches Boris with 32
// bytes, two reach Vera with 16.
void TestWindowAuth::dialogAdaptsToName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("downPresses");
    QTest::addColumn<bool>("confirmation");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<QString>("password");

    // A remembered pupil's password field is filled with the token as text, not with the password
    // itself, so that text is what the rows expect.
    const QString token = tokenText(rememberedToken(passwordDigest(QStringLiteral("pw147"))));
    QTest::newRow("chosen, 16 bytes") << QString() << 2 << false << false << QString();
    QTest::newRow("chosen, 32 bytes") << QString() << 1 << false << true << token;
    QTest::newRow("typed, 32 bytes") << QStringLiteral("Boris") << 0 << false << true << token;
    QTest::newRow("typed new name") << QStringLiteral("Zoe") << 0 << true << false << QString();
    QTest::newRow("letter case differs: new") << QStringLiteral("BORIS") << 0 << true << false << QString();
    // Completion turns "Ve" into Vera, whose 16-byte file hides the confirmation. Without
    // completion it would be a new name and show it.
    QTest::newRow("prefix of a pupil completes to it") << QStringLiteral("Ve") << 0 << false << false << QString();
    QTest::newRow("name climbing out: new") << QStringLiteral("../Anna") << 0 << true << false << QString();
}

void TestWindowAuth::dialogAdaptsToName()
{
    QFETCH(QString, typed);
    QFETCH(int, downPresses);
    QFETCH(bool, confirmation);
    QFETCH(bool, remember);
    QFETCH(QString, password);

    const QDir pupils = pupilsDir();
    QVERIFY(writeBytes(pupils.filePath("Anna/pupil.keys"), QByteArray(20, 'x')));
    QVERIFY(writeBytes(pupils.filePath("Boris/pupil.keys"), keysOf("pw147", true)));
    QVERIFY(writeBytes(pupils.filePath("Vera/pupil.keys"), keysOf("v", false)));

    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Anna's file has neither size, so the dialog opens as for a new pupil.
    QCOMPARE(dialog.pupilNameBox->currentText(), QStringLiteral("Anna"));
    QVERIFY(dialog.confirmationShown());

    // An empty name means that the row chooses from the list with the Down key instead of typing.
    if (!typed.isEmpty())
        replaceText(dialog.nameInput(), typed);
    for (int i = 0; i < downPresses; ++i)
        QTest::keyClick(dialog.nameInput(), Qt::Key_Down);

    QCOMPARE(dialog.confirmationShown(), confirmation);
    QCOMPARE(dialog.rememberBox->isChecked(), remember);
    QCOMPARE(dialog.passwordEdit->text(), password);
    // Holds in both modes: changing the name leaves nothing in the confirmation field.
    QVERIFY(dialog.confirmationEdit->text().isEmpty());
}

// A typed password belongs to the name it was typed for. Any change of the name, by choice or by a
// single key, must therefore empty the password fields.
void TestWindowAuth::keystrokesClearPasswords()
{
    QVERIFY(writeBytes(pupilsDir().filePath("Boris/pupil.keys"), keysOf("pw147", true)));
    // 7 bytes is neither of the two known sizes, so choosing Olga gives the dialog no mode to
    // switch to.
    QVERIFY(writeBytes(pupilsDir().filePath("Olga/pupil.keys"), QByteArray(7, 'x')));
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QVERIFY(!dialog.passwordEdit->text().isEmpty());

    // A listed pupil whose file has another size clears the fields and keeps the rest.
    QTest::keyClick(dialog.nameInput(), Qt::Key_Down);
    QCOMPARE(dialog.pupilNameBox->currentText(), QStringLiteral("Olga"));
    QVERIFY(dialog.passwordEdit->text().isEmpty());
    QVERIFY(!dialog.confirmationShown());
    // The tick is still the one Boris's 32-byte file set.
    QVERIFY(dialog.rememberBox->isChecked());

    replaceText(dialog.nameInput(), QStringLiteral("New"));
    typeText(dialog.passwordEdit, QStringLiteral("one"));
    typeText(dialog.confirmationEdit, QStringLiteral("two"));
    // Turns "New" into "Newx". Both are new names and the mode stays the same, yet the passwords
    // must go.
    typeText(dialog.nameInput(), QStringLiteral("x"));
    QVERIFY(dialog.passwordEdit->text().isEmpty());
    QVERIFY(dialog.confirmationEdit->text().isEmpty());
    QVERIFY(dialog.confirmationShown());
    QVERIFY(!dialog.rememberBox->isChecked());
}

void TestWindowAuth::passwordFieldsHideTheirText()
{
    QVERIFY(writeBytes(pupilsDir().filePath("Boris/pupil.keys"), keysOf("pw147", true)));
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    QCOMPARE(dialog.passwordEdit->echoMode(), QLineEdit::Password);
    QCOMPARE(dialog.confirmationEdit->echoMode(), QLineEdit::Password);
    // The offered token has to be there first, or the next check would say nothing about hiding
    // it.
    QVERIFY(!dialog.passwordEdit->text().isEmpty());
    QVERIFY(!dialog.passwordEdit->displayText().contains(dialog.passwordEdit->text()));
}

// Hiding the dialog ends the name box's editing, which may complete a typed
// prefix and change the name; by then the dialog's own part is destroyed.
void TestWindowAuth::completionAtCloseReachesNoSlot()
{
    QVERIFY(writeBytes(pupilsDir().filePath("Anna/pupil.keys"), keysOf("a", false)));
    QVERIFY(writeBytes(pupilsDir().filePath("Boris/pupil.keys"), keysOf("b", false)));
    // Made with new so that the test picks the moment of destruction while the two spies go on
    // living.
    auto *dialog = new AuthDialog;
    dialog->show();
    // Waits for an active window, not merely an exposed one, because the name box needs the
    // keyboard focus for its editing to end when the dialog is hidden.
    QVERIFY(QTest::qWaitForWindowActive(dialog));
    dialog->pupilNameBox->setFocus();
    QVERIFY(QTest::qWaitFor([&] { return dialog->pupilNameBox->lineEdit()->hasFocus(); }));
    // "bo" is the start of "Boris" in another letter case, so the name still has a completion
    // ahead of it when the dialog goes.
    replaceText(dialog->nameInput(), QStringLiteral("bo"));
    // The field must hold something: clearing an empty field emits no textChanged, and the second
    // spy would miss it.
    dialog->passwordEdit->setText(QStringLiteral("typed"));

    // Created after the typing, so both spies count just what happens during the delete.
    QSignalSpy names(dialog->pupilNameBox, &QComboBox::editTextChanged);
    QSignalSpy cleared(dialog->passwordEdit, &QLineEdit::textChanged);
    delete dialog;
    // One change of name proves that the completion did take place; without it the zero below
    // would prove nothing.
    QCOMPARE(names.size(), 1);
    QCOMPARE(cleared.size(), 0);
}

// The ways to submit the dialog; each one has to lead to the same sign-in.
enum Trigger { EnterButton, ReturnInPassword, ReturnInConfirmation, ReturnInName };
// Lets the enum travel through a test data column and QFETCH.
Q_DECLARE_METATYPE(Trigger)

void TestWindowAuth::newPupil_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("remember");
    QTest::addColumn<Trigger>("trigger");

    QTest::newRow("plain") << QStringLiteral("Pupil") << QStringLiteral("secret") << false << EnterButton;
    QTest::newRow("remembered") << QStringLiteral("Pupil") << QStringLiteral("secret") << true << EnterButton;
    QTest::newRow("empty password") << QStringLiteral("Pupil") << QString() << false << ReturnInPassword;
    QTest::newRow("cyrillic name and password")
            << QStringLiteral("Аня Б") << QStringLiteral("пароль") << true << ReturnInConfirmation;
    // Two blanks make an accepted name, whereas refusedNewName() expects a single blank to be
    // refused.
    QTest::newRow("two blanks") << QStringLiteral("  ") << QStringLiteral("x") << false << EnterButton;
    QTest::newRow("hyphen and apostrophe")
            << QStringLiteral("O'Neil-Smith") << QStringLiteral("x") << false << ReturnInName;
}

// Checks the whole path of a new pupil: the files written, the globals set, and a second dialog
// that signs the same pupil in from those files.
void TestWindowAuth::newPupil()
{
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(bool, remember);
    QFETCH(Trigger, trigger);

    // With Other listed, the dialog opens for an existing pupil and has to switch to new-pupil
    // mode as the name is typed.
    QVERIFY(writeBytes(pupilsDir().filePath("Other/pupil.keys"), keysOf("o", false)));
    MessageBoxCatcher catcher;
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    replaceText(dialog.nameInput(), name);
    QVERIFY(dialog.confirmationShown());
    typeText(dialog.passwordEdit, password);
    typeText(dialog.confirmationEdit, password);
    if (remember)
        QTest::mouseClick(dialog.rememberBox, Qt::LeftButton);
    QCOMPARE(dialog.rememberBox->isChecked(), remember);
    switch (trigger) {
    case EnterButton:
        QTest::mouseClick(dialog.button("button_enter"), Qt::LeftButton);
        break;
    case ReturnInPassword:
        QTest::keyClick(dialog.passwordEdit, Qt::Key_Return);
        break;
    case ReturnInConfirmation:
        QTest::keyClick(dialog.confirmationEdit, Qt::Key_Return);
        break;
    case ReturnInName:
        QTest::keyClick(dialog.nameInput(), Qt::Key_Return);
        break;
    }

    QVERIFY(catcher.boxes.isEmpty());
    QVERIFY(!dialog.isVisible());
    const QDir pupil(pupilsDir().filePath(name));
    QCOMPARE(pupilDir, pupil);
    QCOMPARE(readBytes(pupil.filePath("pupil.keys")), keysOf(password, remember));
    // The settings of a new pupil. The first byte, 0, gives firstScreenVisible = false; the
    // second, 0x64, gives flashConfigSpare = 100, as checked below.
    QCOMPARE(readBytes(pupil.filePath("flash.cfg")), QByteArray("\x00\x64", 2));
    QCOMPARE(flashConfigFile.fileName(), pupil.filePath("flash.cfg"));
    QVERIFY(QFileInfo(pupil.filePath("comments")).isDir());
    QCOMPARE(QDir(pupil.filePath("comments")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(firstScreenVisible, false);
    QCOMPARE(flashConfigSpare, 100);
    // Qt also reports the rights of the current user, which repeat those of the owner here. With
    // these masked out, exactly read and write for the owner must remain, and nothing for group or
    // others.
    const QFileDevice::Permissions mode = QFile::permissions(pupil.filePath("pupil.keys"))
            & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
    QCOMPARE(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The full listing also shows that saving left no temporary file behind.
    QCOMPARE(QDir(pupil).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"comments", "flash.cfg", "pupil.keys"}));

    // The next start lists the pupil; a remembered one signs in with the offered token.
    AuthDialog next;
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QVERIFY(next.names().contains(name));
    replaceText(next.nameInput(), name);
    QCOMPARE(next.rememberBox->isChecked(), remember);
    // A remembered pupil's field already holds the token; typing here would add to it and make it
    // wrong.
    if (!remember)
        typeText(next.passwordEdit, password);
    QTest::mouseClick(next.button("button_enter"), Qt::LeftButton);
    QVERIFY(catcher.boxes.isEmpty());
    QCOMPARE(pupilDir, pupil);
    // Signing in again with the same choice leaves the keys as they were.
    QCOMPARE(readBytes(pupil.filePath("pupil.keys")), keysOf(password, remember));
}

// Names that cannot become a folder directly inside "pupils", together with characters that are
// refused although Linux would allow them in a file name.
void TestWindowAuth::refusedNewName_data()
{
    QTest::addColumn<QString>("name");

    QTest::newRow("empty") << QString();
    QTest::newRow("one blank") << QStringLiteral(" ");
    QTest::newRow("slash") << QStringLiteral("a/b");
    QTest::newRow("backslash") << QStringLiteral("a\\b");
    QTest::newRow("colon") << QStringLiteral("a:b");
    QTest::newRow("question mark") << QStringLiteral("who?");
    QTest::newRow("star") << QStringLiteral("*");
    QTest::newRow("quotation mark") << QStringLiteral("\"q\"");
    QTest::newRow("angle brackets") << QStringLiteral("<b>");
    QTest::newRow("vertical line") << QStringLiteral("a|b");
    QTest::newRow("dot") << QStringLiteral(".");
    QTest::newRow("dot dot") << QStringLiteral("..");
    QTest::newRow("climbing out") << QStringLiteral("../../x");
    QTest::newRow("hidden") << QStringLiteral(".x");
    // The limit is in bytes, not characters: 130 letters of two UTF-8 bytes each make 260, which
    // is over 255.
    QTest::newRow("over 255 bytes") << QString(130, QChar(0x416));
    // Qt takes a path that begins with a colon for a resource, not for a file on disk.
    QTest::newRow("resource path") << QStringLiteral(":A");
}

void TestWindowAuth::refusedNewName()
{
    QFETCH(QString, name);

    MessageBoxCatcher catcher;
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Opening the dialog creates the pupils folder, so the tree is recorded after that and before
    // the refused attempt.
    const QStringList before = treeBelow(dataHome);

    replaceText(dialog.nameInput(), name);
    typeText(dialog.passwordEdit, QStringLiteral("pw"));
    typeText(dialog.confirmationEdit, QStringLiteral("pw"));
    QTest::mouseClick(dialog.button("button_enter"), Qt::LeftButton);

    QCOMPARE(catcher.texts(), QStringList{"Недопустимые символы в имени пользователя"});
    QCOMPARE(catcher.boxes.first().title, QStringLiteral("Ошибка"));
    QCOMPARE(catcher.boxes.first().icon, QMessageBox::Critical);
    QCOMPARE(catcher.boxes.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    QCOMPARE(treeBelow(dataHome), before);
    QCOMPARE(pupilDir, perUserDataDirectory());
    QVERIFY(dialog.isVisible());
    // The name and both passwords stay as typed, so the pupil can change the name and try again.
    QCOMPARE(dialog.pupilNameBox->currentText(), name);
    QCOMPARE(dialog.passwordEdit->text(), QStringLiteral("pw"));
    QCOMPARE(dialog.confirmationEdit->text(), QStringLiteral("pw"));
}

void TestWindowAuth::mismatchedConfirmation()
{
    MessageBoxCatcher catcher;
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    replaceText(dialog.nameInput(), QStringLiteral("Pupil"));
    typeText(dialog.passwordEdit, QStringLiteral("secret"));
    // Differs from the password just in the letter case of its last character.
    typeText(dialog.confirmationEdit, QStringLiteral("secreT"));
    QTest::keyClick(dialog.confirmationEdit, Qt::Key_Return);

    QCOMPARE(catcher.texts(), QStringList{"Пароли не совпадают"});
    QCOMPARE(catcher.boxes.first().title, QStringLiteral("Ошибка"));
    const QDir pupil(pupilsDir().filePath(QStringLiteral("Pupil")));
    // The pupil's folder and its "comments" are made before the passwords are compared, so a
    // failed attempt leaves them, but no keys.
    QCOMPARE(treeBelow(pupil.path()), QStringList{"comments"});
    QCOMPARE(pupilDir, perUserDataDirectory());
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.passwordEdit->text(), QStringLiteral("secret"));
    QCOMPARE(dialog.confirmationEdit->text(), QStringLiteral("secreT"));

    // The folder without "pupil.keys" is no pupil; a matching attempt completes it.
    QCOMPARE(AuthDialog().names(), QStringList());
    // Changes "secreT" into "secret" in the same dialog, which must be able to finish the folder
    // left by the first attempt.
    QTest::keyClick(dialog.confirmationEdit, Qt::Key_Backspace);
    typeText(dialog.confirmationEdit, QStringLiteral("t"));
    QTest::mouseClick(dialog.button("button_enter"), Qt::LeftButton);
    // Still the one box from the mismatch; the second attempt adds none.
    QCOMPARE(catcher.boxes.size(), 1);
    QCOMPARE(pupilDir, pupil);
    QCOMPARE(readBytes(pupil.filePath("pupil.keys")), keysOf("secret", false));
}

// The folder column tells whether the blocker is made as a folder or as a file; an empty blocker
// stands for the read-only case.
void TestWindowAuth::newPupilCannotBeMade_data()
{
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<bool>("folder");

    QTest::newRow("a file stands for the pupil's folder") << QStringLiteral("Pupil") << false;
    QTest::newRow("a folder stands for pupil.keys") << QStringLiteral("Pupil/pupil.keys") << true;
    QTest::newRow("read-only pupils folder") << QString() << false;
}

// The pupil is told, stays in the dialog, and is not signed in half made.
void TestWindowAuth::newPupilCannotBeMade()
{
    QFETCH(QString, blocker);
    QFETCH(bool, folder);

    const QDir pupils = pupilsDir();
    // The dialog has not opened yet, so the test makes the folder itself before blocking it.
    QVERIFY(pupils.mkpath(QStringLiteral(".")));
    if (blocker.isEmpty()) {
        if (geteuid() == 0)
            QSKIP("permissions do not bind the superuser");
        // Without the write right the folder can still be entered and listed, but nothing can be
        // created in it.
        QVERIFY(QFile::setPermissions(pupils.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else if (folder) {
        QVERIFY(pupils.mkpath(blocker));
    } else {
        QVERIFY(writeBytes(pupils.filePath(blocker), "x"));
    }

    MessageBoxCatcher catcher;
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    replaceText(dialog.nameInput(), QStringLiteral("Pupil"));
    QVERIFY(dialog.confirmationShown());
    typeText(dialog.passwordEdit, QStringLiteral("pw"));
    typeText(dialog.confirmationEdit, QStringLiteral("pw"));
    const QStringList before = treeBelow(pupils.path());
    QTest::mouseClick(dialog.button("button_enter"), Qt::LeftButton);
    // Given back before the comparisons, since a failed one returns at once and would leave the
    // folder read-only.
    QFile::setPermissions(pupils.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QCOMPARE(catcher.texts(), QStringList{"Не могу создать каталог pupils"});
    QCOMPARE(catcher.boxes.first().title, QStringLiteral("Ошибка"));
    QCOMPARE(catcher.boxes.first().icon, QMessageBox::Critical);
    QVERIFY(dialog.isVisible());
    QCOMPARE(pupilDir, perUserDataDirectory());
    QCOMPARE(dialog.passwordEdit->text(), QStringLiteral("pw"));
    QCOMPARE(dialog.confirmationEdit->text(), QStringLiteral("pw"));
    // Made only when it could be: the comments folder beside a folder standing for the keys.
    QStringList after = treeBelow(pupils.path());
    // Does nothing when the entry is absent, so rows in which the comments folder could not be
    // made pass by the same comparison.
    after.removeOne(QStringLiteral("Pupil/comments"));
    QCOMPARE(after, before);
}

void TestWindowAuth::damagedKeysMakeThePupilAnew_data()
{
    QTest::addColumn<QByteArray>("flash");
    QTest::addColumn<QByteArray>("flashAfter");
    QTest::addColumn<bool>("firstScreen");
    QTest::addColumn<int>("spare");

    // The first byte is not zero, so the first screen is shown; 0x2a is 42, the spare value.
    // Neither may be replaced by a new pupil's 0 and 100.
    QTest::newRow("settings kept") << QByteArray("\x01\x2a", 2) << QByteArray("\x01\x2a", 2) << true << 42;
    QTest::newRow("no settings: a new pupil's") << QByteArray() << QByteArray("\x00\x64", 2) << false << 100;
}

// A listed pupil whose "pupil.keys" is damaged is in new-pupil mode; making it
// again writes the keys and keeps the settings it had.
void TestWindowAuth::damagedKeysMakeThePupilAnew()
{
    QFETCH(QByteArray, flash);
    QFETCH(QByteArray, flashAfter);
    QFETCH(bool, firstScreen);
    QFETCH(int, spare);

    const QDir pupil(pupilsDir().filePath(QStringLiteral("Boris")));
    // Three bytes match neither known size, but the file exists, so Boris is still listed.
    QVERIFY(writeBytes(pupil.filePath("pupil.keys"), "cut"));
    // An empty column means that there is no settings file at all, not an empty one.
    if (!flash.isEmpty())
        QVERIFY(writeBytes(pupil.filePath("flash.cfg"), flash));

    MessageBoxCatcher catcher;
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.pupilNameBox->currentText(), QStringLiteral("Boris"));
    QVERIFY(dialog.confirmationShown());
    typeText(dialog.passwordEdit, QStringLiteral("pw"));
    typeText(dialog.confirmationEdit, QStringLiteral("pw"));
    QTest::mouseClick(dialog.button("button_enter"), Qt::LeftButton);

    QVERIFY(catcher.boxes.isEmpty());
    QCOMPARE(pupilDir, pupil);
    QCOMPARE(readBytes(pupil.filePath("pupil.keys")), keysOf("pw", false));
    QCOMPARE(readBytes(pupil.filePath("flash.cfg")), flashAfter);
    QCOMPARE(firstScreenVisible, firstScreen);
    QCOMPARE(flashConfigSpare, spare);
}

// toggleRemember is a click, not a state. The box starts clear for 16 bytes, where a click means
// remember, and ticked for 32 bytes, where a click means forget.
void TestWindowAuth::existingPupil_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("toggleRemember");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("keysAfter");

    const QByteArray plain = keysOf("secret", false);
    const QByteArray remembered = keysOf("secret", true);
    QTest::newRow("16 bytes, right password") << plain << QStringLiteral("secret") << false << true << plain;
    QTest::newRow("16 bytes, remember turns it into 32") << plain << QStringLiteral("secret") << true << true << remembered;
    // The click on remember must not reach the file when the password is wrong.
    QTest::newRow("16 bytes, wrong password") << plain << QStringLiteral("Secret") << true << false << plain;
    QTest::newRow("16 bytes, empty password is wrong") << plain << QStringLiteral("") << false << false << plain;
    // Nothing is typed, so the token already in the field is submitted.
    QTest::newRow("32 bytes, offered token") << remembered << QStringLiteral("") << false << true << remembered;
    QTest::newRow("32 bytes, token, forget turns it into 16") << remembered << QStringLiteral("") << true << true << plain;
    QTest::newRow("32 bytes, real password typed")
            << remembered << QStringLiteral("\x01secret") << false << true << remembered;
    QTest::newRow("32 bytes, real password, forget")
            << remembered << QStringLiteral("\x01secret") << true << true << plain;
    QTest::newRow("32 bytes, wrong password") << remembered << QStringLiteral("\x01secreT") << true << false << remembered;
    // The token is shown as text in the field and read back from it, and must match the stored one
    // after that round trip.
    QTest::newRow("32 bytes, token with zero and control bytes")
            << keysOf("pw147", true) << QStringLiteral("") << false << true << keysOf("pw147", true);
    QTest::newRow("cyrillic password from utf-8")
            << keysOf("пароль", false) << QStringLiteral("пароль") << false << true << keysOf("пароль", false);
    QTest::newRow("empty password signs in") << keysOf("", false) << QStringLiteral("") << false << true << keysOf("", false);
}

void TestWindowAuth::existingPupil()
{
    QFETCH(QByteArray, keys);
    QFETCH(QString, typed);
    QFETCH(bool, toggleRemember);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, keysAfter);

    const QDir pupil(pupilsDir().filePath(QStringLiteral("Маша")));
    QVERIFY(writeBytes(pupil.filePath("pupil.keys"), keys));
    QVERIFY(writeBytes(pupil.filePath("flash.cfg"), QByteArray("\x01\x2a", 2)));

    MessageBoxCatcher catcher;
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QCOMPARE(dialog.pupilNameBox->currentText(), QStringLiteral("Маша"));
    QVERIFY(!dialog.confirmationShown());

    // "\x01" starts typing over the offered token instead of after it.
    if (typed.startsWith(QChar(1)))
        replaceText(dialog.passwordEdit, typed.mid(1));
    else
        typeText(dialog.passwordEdit, typed);
    if (toggleRemember)
        QTest::mouseClick(dialog.rememberBox, Qt::LeftButton);
    // Recorded just before submitting, because a rejected attempt has to leave the field and the
    // tick exactly like this.
    const QString passwordShown = dialog.passwordEdit->text();
    const bool rememberShown = dialog.rememberBox->isChecked();
    QTest::keyClick(dialog.passwordEdit, Qt::Key_Return);

    QCOMPARE(readBytes(pupil.filePath("pupil.keys")), keysAfter);
    if (accepted) {
        QVERIFY(catcher.boxes.isEmpty());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(pupilDir, pupil);
        QCOMPARE(firstScreenVisible, true);
        // From the second byte of the settings file above, 0x2a.
        QCOMPARE(flashConfigSpare, 42);
        // The rights are checked only when the sign-in rewrote the keys; an untouched file keeps
        // those the test created it with.
        if (keysAfter != keys) {
            const QFileDevice::Permissions mode = QFile::permissions(pupil.filePath("pupil.keys"))
                    & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
            QCOMPARE(mode, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    } else {
        QCOMPARE(catcher.texts(), QStringList{"Неверный пароль"});
        QCOMPARE(catcher.boxes.first().title, QStringLiteral("Ошибка"));
        QCOMPARE(catcher.boxes.first().icon, QMessageBox::Critical);
        QVERIFY(dialog.isVisible());
        QCOMPARE(pupilDir, perUserDataDirectory());
        QCOMPARE(dialog.passwordEdit->text(), passwordShown);
        QCOMPARE(dialog.rememberBox->isChecked(), rememberShown);
        QVERIFY(!dialog.confirmationShown());
    }
    // Signing in an existing pupil adds no comments folder and leaves no temporary file.
    QCOMPARE(QDir(pupil).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList({"flash.cfg", "pupil.keys"}));
}

// Sizes next to 16 and 32 on either side, to show that the size must match exactly.
void TestWindowAuth::otherKeysSizeDoesNothing_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<bool>("present");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("15 bytes") << QByteArray(15, 'k') << true;
    QTest::newRow("17 bytes") << QByteArray(17, 'k') << true;
    QTest::newRow("33 bytes") << QByteArray(33, 'k') << true;
    QTest::newRow("removed while the dialog is open") << QByteArray() << false;
}

// Differs from damagedKeysMakeThePupilAnew() in how the pupil is reached: there the damaged one is
// first in the list and opens in new-pupil mode, here the dialog is already in existing-pupil mode
// when Boris is chosen.
void TestWindowAuth::otherKeysSizeDoesNothing()
{
    QFETCH(QByteArray, keys);
    QFETCH(bool, present);

    const QDir pupils = pupilsDir();
    // Anna comes first with 16 bytes and puts the dialog in existing-pupil mode, which choosing
    // Boris then leaves in place.
    QVERIFY(writeBytes(pupils.filePath("Anna/pupil.keys"), keysOf("a", false)));
    QVERIFY(writeBytes(pupils.filePath("Boris/pupil.keys"), keys));

    MessageBoxCatcher catcher;
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Removed after opening, so Boris is in the list although his file is gone.
    if (!present)
        QVERIFY(QFile::remove(pupils.filePath("Boris/pupil.keys")));
    QTest::keyClick(dialog.nameInput(), Qt::Key_Down);
    QCOMPARE(dialog.pupilNameBox->currentText(), QStringLiteral("Boris"));
    QVERIFY(!dialog.confirmationShown());
    // This is Anna's password, so a digest still held from her would let Boris in and change
    // pupilDir below.
    typeText(dialog.passwordEdit, QStringLiteral("a"));
    const QStringList before = treeBelow(dataHome);
    QTest::mouseClick(dialog.button("button_enter"), Qt::LeftButton);

    QVERIFY(catcher.boxes.isEmpty());
    QVERIFY(dialog.isVisible());
    QCOMPARE(pupilDir, perUserDataDirectory());
    QCOMPARE(treeBelow(dataHome), before);
    if (present)
        QCOMPARE(readBytes(pupils.filePath("Boris/pupil.keys")), keys);
    QCOMPARE(dialog.passwordEdit->text(), QStringLiteral("a"));
}

void TestWindowAuth::existingNameMustStayInside()
{
    // A pupil beside "pupils" that a typed "../" name would otherwise reach.
    const QDir perUser = perUserDataDirectory();
    // Its password is empty, like the field in this test, so accepting the path would be enough to
    // sign in.
    QVERIFY(writeBytes(perUser.filePath("Outside/pupil.keys"), keysOf("", false)));
    QVERIFY(writeBytes(pupilsDir().filePath("Anna/pupil.keys"), keysOf("a", false)));

    MessageBoxCatcher catcher;
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Return adds the typed name to the box's list; typing it again then finds it there.
    replaceText(dialog.nameInput(), QStringLiteral("../Outside"));
    QTest::keyClick(dialog.nameInput(), Qt::Key_Return);
    QCOMPARE(catcher.texts(), QStringList{"Недопустимые символы в имени пользователя"});
    QVERIFY(dialog.names().contains(QStringLiteral("../Outside")));
    // Goes to a real pupil in between, which hides the confirmation; seeing it again below shows
    // that the outside name was judged anew, as a new one.
    replaceText(dialog.nameInput(), QStringLiteral("Anna"));
    replaceText(dialog.nameInput(), QStringLiteral("../Outside"));
    QVERIFY(dialog.confirmationShown());
    QTest::mouseClick(dialog.button("button_enter"), Qt::LeftButton);

    // One box from Return and one from the button: being in the list does not make the name
    // acceptable.
    QCOMPARE(catcher.boxes.size(), 2);
    QCOMPARE(catcher.boxes.last().text, QStringLiteral("Недопустимые символы в имени пользователя"));
    QCOMPARE(pupilDir, perUserDataDirectory());
    QVERIFY(dialog.isVisible());
}

void TestWindowAuth::flashConfigReadAtSignIn_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("present");
    QTest::addColumn<bool>("firstScreen");
    QTest::addColumn<int>("spare");

    QTest::newRow("flag clear") << QByteArray("\x00\x64", 2) << true << false << 100;
    // The second byte is signed: 0xfe is 254, and 254 - 256 = -2.
    QTest::newRow("flag set, negative spare") << QByteArray("\x01\xfe", 2) << true << true << -2;
    QTest::newRow("non-zero flag") << QByteArray("\x80\x00", 2) << true << true << 0;
    // One byte is too short to be used at all: its flag of 1 is ignored, and the result is the
    // same as for a missing file.
    QTest::newRow("short") << QByteArray("\x01", 1) << true << false << 100;
    QTest::newRow("missing") << QByteArray() << false << false << 100;
}

void TestWindowAuth::flashConfigReadAtSignIn()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, present);
    QFETCH(bool, firstScreen);
    QFETCH(int, spare);

    const QDir pupil(pupilsDir().filePath(QStringLiteral("Pupil")));
    // The password is empty, so a click on the button signs in without typing.
    QVERIFY(writeBytes(pupil.filePath("pupil.keys"), keysOf("", false)));
    if (present)
        QVERIFY(writeBytes(pupil.filePath("flash.cfg"), content));
    // Start from values that differ from the expected ones, for example 101 when 100 is expected,
    // so a sign-in that sets nothing is noticed.
    firstScreenVisible = !firstScreen;
    flashConfigSpare = spare + 1;

    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::mouseClick(dialog.button("button_enter"), Qt::LeftButton);

    QCOMPARE(pupilDir, pupil);
    QCOMPARE(flashConfigFile.fileName(), pupil.filePath("flash.cfg"));
    // Signing in leaves the file's name set but the file closed.
    QVERIFY(!flashConfigFile.isOpen());
    QCOMPARE(firstScreenVisible, firstScreen);
    QCOMPARE(flashConfigSpare, spare);
    // A missing settings file is not created by signing in, and a short one is not repaired.
    QCOMPARE(QFileInfo::exists(pupil.filePath("flash.cfg")), present);
    if (present)
        QCOMPARE(readBytes(pupil.filePath("flash.cfg")), content);
}

void TestWindowAuth::escapeDoesNothing()
{
    QVERIFY(writeBytes(pupilsDir().filePath("Boris/pupil.keys"), keysOf("pw147", true)));
    AuthDialog dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString token = dialog.passwordEdit->text();

    QTest::keyClick(dialog.passwordEdit, Qt::Key_Escape);
    QTest::keyClick(dialog.nameInput(), Qt::Key_Escape);
    // Sent to the dialog as well as to the fields, because QDialog by default closes on Escape
    // when the key reaches it.
    QTest::keyClick(&dialog, Qt::Key_Escape);

    QVERIFY(dialog.isVisible());
    // A dialog that has not been closed also has this result, so it is the visibility check above
    // that shows it stayed open.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(pupilDir, perUserDataDirectory());
    QCOMPARE(dialog.pupilNameBox->currentText(), QStringLiteral("Boris"));
    QCOMPARE(dialog.passwordEdit->text(), token);
    QVERIFY(dialog.rememberBox->isChecked());
}

void TestWindowAuth::closeButtonEndsWithoutPupil()
{
    QVERIFY(writeBytes(pupilsDir().filePath("Boris/pupil.keys"), keysOf("pw147", true)));
    AuthDialog dialog;
    const QStringList before = treeBelow(dataHome);
    bool clicked = false;
    // exec() blocks until the dialog ends, so the click is queued beforehand and runs once its
    // event loop starts.
    QTimer::singleShot(0, &dialog, [&] {
        clicked = true;
        QTest::mouseClick(dialog.button("button_window_close"), Qt::LeftButton);
    });
    // Ends the test instead of hanging when the button fails to end the dialog.
    QTimer::singleShot(5000, &dialog, &QDialog::reject);
    QElapsedTimer elapsed;
    elapsed.start();
    dialog.exec();

    QVERIFY(clicked);
    // Tells the button from the fallback timer: had that one ended the dialog, at least 5 seconds
    // would have passed.
    QVERIFY(elapsed.elapsed() < 5000);
    QCOMPARE(pupilDir, perUserDataDirectory());
    QCOMPARE(treeBelow(dataHome), before);
}

READER_TEST_MAIN(TestWindowAuth)

#include "TestWindowAuth.moc"
