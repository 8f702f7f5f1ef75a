// A sign-in through the dialog's own slot, with a fuzzed name, password,
// confirmation and remember choice, over a pupil made beforehand with fuzzed
// "pupil.keys" and "flash.cfg". Whatever the input: nothing is made or
// changed outside the folder of the named pupil inside "pupils", and nothing
// at all for a refused name; a pupil signs in only with the password its keys
// were made from (or their token), into its own folder, with keys that still
// hold that password's digest, and the settings of its "flash.cfg".

#include "fuzzsupport.h"
#include "pupilattempt.h"

#include "shell/globals.h"
#include "shell/pupilfiles.h"
#include "shell/startup.h"
#include "shell/windowauth.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDirIterator>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>

namespace {

class AuthDialog : public WindowAuth
{
public:
    AuthDialog() : WindowAuth(nullptr) {}

    void attempt(const PupilAttempt &attempt)
    {
        pupilNameBox->setEditText(attempt.name);
        passwordEdit->setText(attempt.password);
        confirmationEdit->setText(attempt.confirmation);
        rememberBox->setChecked(attempt.flags & PupilAttempt::Remember);
        QMetaObject::invokeMethod(this, "selectPupil");
    }
};

// Answers each message box as soon as it shows, keeping its text.
class MessageAnswer : public QObject
{
public:
    QStringList texts;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(object)) {
                texts << box->text();
                QMetaObject::invokeMethod(box, "reject", Qt::QueuedConnection);
            }
        }
        return false;
    }
};

MessageAnswer *messages;

// Every folder and file below path, files with a digest of their bytes.
QMap<QString, QByteArray> entriesBelow(const QString &path)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        entries.insert(entry, it.fileInfo().isDir() ? QByteArray("folder")
                                                     : QCryptographicHash::hash(readWholeFile(entry), QCryptographicHash::Md5));
    }
    return entries;
}

// The entries that are not the folder at path nor inside it (all for an empty path).
QMap<QString, QByteArray> outside(QMap<QString, QByteArray> entries, const QString &path)
{
    if (path.isEmpty())
        return entries;
    entries.removeIf([&path](const auto &entry) {
        return entry.key() == path || entry.key().startsWith(path + QLatin1Char('/'));
    });
    return entries;
}

// The test's own idea of a name that is one folder inside "pupils".
bool isOneFolder(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar::Null) && name.toUtf8().size() <= 255;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startFuzzApplication();
    subjectTitle = QStringLiteral("Ведолика");
    messages = new MessageAnswer;
    qApp->installEventFilter(messages);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const PupilAttempt attempt = PupilAttempt::fromBytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const QDir dataDir = perUserDataDirectory();
    QDir(dataDir.filePath(QStringLiteral("pupils"))).removeRecursively();
    dataDir.mkpath(QStringLiteral("pupils"));

    const QString pupilPath = dataDir.filePath(QStringLiteral("pupils/") + attempt.name);
    const bool existing = (attempt.flags & PupilAttempt::ExistingPupil) && isOneFolder(attempt.name)
            && QDir().mkpath(pupilPath);
    if (existing) {
        writeWholeFile(pupilPath + QStringLiteral("/pupil.keys"), attempt.keys);
        writeWholeFile(pupilPath + QStringLiteral("/flash.cfg"), attempt.flashConfig);
    }
    const QMap<QString, QByteArray> before = entriesBelow(fuzzFolder().path());
    messages->texts.clear();

    {
        AuthDialog dialog;
        dialog.attempt(attempt);
    }

    // Only the named pupil's folder may have changed.
    const bool oneFolder = isOneFolder(attempt.name);
    const QMap<QString, QByteArray> after = entriesBelow(fuzzFolder().path());
    FUZZ_CHECK(outside(after, oneFolder ? pupilPath : QString()) == outside(before, oneFolder ? pupilPath : QString()),
               QStringList(after.keys()).join(QLatin1Char('\n')));

    const QString refused = WindowAuth::tr("Недопустимые символы в имени пользователя");
    if (messages->texts.contains(refused))
        FUZZ_CHECK(entriesBelow(fuzzFolder().path()) == before, QStringLiteral("a refused name changed files"));

    const bool signedIn = pupilDir != dataDir;
    if (!signedIn) {
        if (existing)
            FUZZ_CHECK(readWholeFile(pupilPath + QStringLiteral("/pupil.keys")) == attempt.keys,
                       QStringLiteral("a refused sign-in changed the keys"));
        return 0;
    }

    FUZZ_CHECK(oneFolder && pupilDir.absolutePath() == QDir(pupilPath).absolutePath(), pupilDir.absolutePath());
    const QByteArray keys = readWholeFile(pupilPath + QStringLiteral("/pupil.keys"));
    FUZZ_CHECK(keys.size() == 16 || keys.size() == 32, QStringLiteral("keys of %1 bytes").arg(keys.size()));
    const QByteArray digest = keys.right(16);
    FUZZ_CHECK((keys.size() == 32) == bool(attempt.flags & PupilAttempt::Remember),
               QStringLiteral("the remember choice is not kept"));
    const bool madeAnew = !existing || (attempt.keys.size() != 16 && attempt.keys.size() != 32);
    // A remembered token the reader writes is the one of the digest; one it was given it keeps.
    if (keys.size() == 32 && (madeAnew || keys != attempt.keys))
        FUZZ_CHECK(keys.left(16) == rememberedToken(digest), QStringLiteral("a token of another digest"));

    if (madeAnew) {
        FUZZ_CHECK(attempt.password == attempt.confirmation && digest == passwordDigest(attempt.password),
                   QStringLiteral("a new pupil without its password"));
    } else {
        FUZZ_CHECK(digest == attempt.keys.right(16), QStringLiteral("signing in changed the password"));
        FUZZ_CHECK(digest == passwordDigest(attempt.password)
                       || attempt.password == tokenText(rememberedToken(digest)),
                   QStringLiteral("signed in with another password"));
    }

    const QByteArray settings = readWholeFile(pupilPath + QStringLiteral("/flash.cfg"));
    const QByteArray expected = settings.size() < 2 ? QByteArray("\x00\x64", 2) : settings;
    FUZZ_CHECK(firstScreenVisible == (expected.at(0) != 0) && flashConfigSpare == qint8(expected.at(1)),
               QStringLiteral("settings read as %1 %2").arg(firstScreenVisible).arg(flashConfigSpare));
    return 0;
}
