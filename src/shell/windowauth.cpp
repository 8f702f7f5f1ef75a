/*
 * Builds the sign-in dialog and leads from a typed name to an open pupil folder. Editing the name
 * runs changePupil, which shows the confirmation field for an unlisted name and hides it for a
 * listed one with a usable key file. Then selectPupil reads that visibility to choose between
 * creating a pupil and checking a password. On success signIn moves the shared pupilDir into the
 * pupil's folder, loads the flash settings and closes the dialog; a refused name or password
 * leaves it open.
 */
#include "shell/windowauth.h"

#include "shell/globals.h"
#include "shell/pupilfiles.h"
#include "shell/startup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString pupilsFolder = QStringLiteral("pupils");
const QString keysFile = QStringLiteral("pupil.keys");
const QString flashFile = QStringLiteral("flash.cfg");

} // namespace

WindowAuth::WindowAuth(QWidget *parent)
    : ShellWindow(&windowAuthTheme, parent)
{
    qDebug() << QDir(QDir::homePath());

    auto *outerGrid = new QGridLayout;
    outerGrid->setContentsMargins(3, 3, 3, 3);
    // The dialog's size follows the layout's size hint, so it shrinks and grows as the
    // confirmation row is hidden and shown.
    outerGrid->setSizeConstraint(QLayout::SetFixedSize);

    auto *closeButton = new QPushButton;
    closeButton->setObjectName(QStringLiteral("button_window_close"));
    closeButton->setFixedSize(29, 29);
    closeButton->setFocusPolicy(Qt::NoFocus);
    // quit() is ignored until the main loop runs; exit() also ends this dialog's exec().
    connect(closeButton, &QPushButton::clicked, qApp, [] { QCoreApplication::exit(0); });

    auto *closeRow = new QHBoxLayout;
    closeRow->setContentsMargins(0, 0, 0, 0);
    closeRow->setSpacing(2);
    closeRow->addWidget(closeButton);

    auto *innerGrid = new QGridLayout;
    innerGrid->setSizeConstraint(QLayout::SetFixedSize);
    innerGrid->setContentsMargins(20, 20, 20, 20);
    innerGrid->setSpacing(6);

    passwordLabel = new QLabel(tr("Пароль:"));
    confirmationLabel = new QLabel(tr("Подтверждение:"));

    passwordEdit = new QLineEdit;
    passwordEdit->setEchoMode(QLineEdit::Password);
    connect(passwordEdit, &QLineEdit::returnPressed, this, &WindowAuth::selectPupil);
    confirmationEdit = new QLineEdit;
    confirmationEdit->setEchoMode(QLineEdit::Password);
    connect(confirmationEdit, &QLineEdit::returnPressed, this, &WindowAuth::selectPupil);

    rememberBox = new QCheckBox(tr("Запомнить пароль"));
    rememberBox->setChecked(false);

    pupilNameBox = new QComboBox;
    pupilNameBox->setObjectName(QStringLiteral("uname"));
    pupilNameBox->setMinimumWidth(215);
    pupilNameBox->setEditable(true);
    connect(pupilNameBox, &QComboBox::editTextChanged, this, &WindowAuth::changePupil);
    connect(pupilNameBox->lineEdit(), &QLineEdit::returnPressed, this, &WindowAuth::selectPupil);

    auto *enterButton = new QPushButton;
    enterButton->setObjectName(QStringLiteral("button_enter"));
    enterButton->setFixedSize(152, 48);
    connect(enterButton, &QPushButton::clicked, this, &WindowAuth::selectPupil);

    auto *nameLabel = new QLabel(tr("Имя пользователя:"));

    innerGrid->addWidget(nameLabel, 0, 0);
    innerGrid->addWidget(pupilNameBox, 0, 1);
    innerGrid->addWidget(passwordLabel, 1, 0, Qt::AlignRight);
    innerGrid->addWidget(passwordEdit, 1, 1);
    innerGrid->addWidget(confirmationLabel, 2, 0, Qt::AlignRight);
    innerGrid->addWidget(confirmationEdit, 2, 1, Qt::AlignTop);
    innerGrid->addWidget(rememberBox, 4, 1, Qt::AlignRight | Qt::AlignBottom);
    innerGrid->addWidget(enterButton, 7, 0, 1, 2, Qt::AlignHCenter | Qt::AlignBottom);
    innerGrid->setRowStretch(2, 1);
    innerGrid->setRowMinimumHeight(6, 10);

    // This must come before the list is filled: the first name added to the empty box becomes
    // current and triggers changePupil, which looks for the key file below pupilDir.
    pupilDir = perUserDataDirectory();
    fillPupilList();

    outerGrid->setRowMinimumHeight(0, 26);
    outerGrid->addLayout(closeRow, 0, 0, Qt::AlignRight | Qt::AlignHCenter);
    outerGrid->addLayout(innerGrid, 1, 0);
    setLayout(outerGrid);

    setWindowTitle(tr("Введите имя пользователя"));
}

// Hiding the dialog, after this, ends the name box's editing, which can change the name.
WindowAuth::~WindowAuth()
{
    disconnect(pupilNameBox, nullptr, this, nullptr);
}

bool WindowAuth::fillPupilList()
{
    QDir dir(userDataBasePath());
#ifndef Q_OS_WIN
    // The platform's data folder may not exist yet on a fresh account.
    dir.mkpath(QStringLiteral("."));
#endif
    // Stop at a level that cannot be entered, so that nothing is made in the wrong place.
    bool reached = true;
    for (const QString &level : {QStringLiteral("nivelta"), subjectTitle, grade}) {
        if (!dir.exists(level))
            dir.mkdir(level);
        // The result of mkdir is not needed, because entering the folder is the real test, whoever
        // made it.
        if (!dir.cd(level)) {
            reached = false;
            break;
        }
    }
    if (reached && !dir.exists(pupilsFolder))
        dir.mkdir(pupilsFolder);
    if (!reached || !dir.cd(pupilsFolder)) {
        QMessageBox::critical(parentWidget(), tr("Ошибка"), tr("Не могу создать каталог pupils"),
                              QMessageBox::Ok, QMessageBox::NoButton);
        return false;
    }

    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        // A folder without a key file stays off the list, so typing its name counts as creating a
        // new pupil.
        if (dir.exists(name + QLatin1Char('/') + keysFile))
            pupilNameBox->addItem(name);
    }
    return true;
}

void WindowAuth::changePupil(QString name)
{
    passwordEdit->clear();
    confirmationEdit->clear();

    // A name that would leave "pupils" is never a pupil; as a new one it is refused on entry.
    if (!isSingleFolderName(name)
        || pupilNameBox->findData(name, Qt::DisplayRole, Qt::MatchCaseSensitive) < 0) {
        // The whole name must match, case included: with "abc" listed, "ab" and "Abc" both ask for
        // a confirmation.
        showConfirmation(true);
        rememberBox->setChecked(false);
        return;
    }

    QFile keys(pupilDir.filePath(pupilsFolder + QLatin1Char('/') + name + QLatin1Char('/') + keysFile));
    // The size tells the format: 16 bytes are the digest alone, 32 are the token followed by the
    // digest.
    switch (keys.size()) {
    case 16:
        showConfirmation(false);
        rememberBox->setChecked(false);
        break;
    case 32:
        if (keys.open(QIODevice::ReadOnly)) {
            // The field receives the token's text, since the password itself is not stored;
            // selectPupil accepts this text in its place.
            passwordEdit->setText(tokenText(keys.read(16)));
            keys.close();
        }
        showConfirmation(false);
        rememberBox->setChecked(true);
        break;
    default:
        break;
    }
}

void WindowAuth::selectPupil()
{
    const QString name = pupilNameBox->currentText();
    // isVisibleTo() asks whether the field itself was hidden, whatever the state of the dialog.
    // With no pupils listed nothing has hidden it, so the first name entered is a new pupil.
    const bool newPupil = confirmationEdit->isVisibleTo(this);
    // A listed pupil gets the looser test, so an existing folder whose name would be refused to a
    // new pupil can still be used.
    if (newPupil ? !isAcceptableNewPupilName(name) : !isSingleFolderName(name)) {
        showError(tr("Недопустимые символы в имени пользователя"));
        return;
    }

    const QDir pupils(pupilDir.filePath(pupilsFolder));
    const QString keysPath = pupils.filePath(name + QLatin1Char('/') + keysFile);
    // Set ahead of both branches: the new pupil's defaults, signIn and later writeFlashConfig find
    // the file through this name.
    flashConfigFile.setFileName(pupils.filePath(name + QLatin1Char('/') + flashFile));
    const QByteArray digest = passwordDigest(passwordEdit->text());
    const bool remember = rememberBox->isChecked();

    if (newPupil) {
        // mkdir() makes one level only, so the pupil's folder comes before "comments". Both calls
        // just fail if the folders exist, which lets the pupil try again after the two passwords
        // differed.
        pupils.mkdir(name);
        pupils.mkdir(name + QStringLiteral("/comments"));
        // Without its folder the pupil could not be signed in, nor listed at the next start.
        if (!QFileInfo(pupils.filePath(name)).isDir()) {
            showFolderError();
            return;
        }
        if (confirmationEdit->text() != passwordEdit->text()) {
            showError(tr("Пароли не совпадают"));
            return;
        }
        // The digest goes last, because the check below takes it from offset 16 of a 32-byte file.
        if (!writePupilKeys(keysPath, remember ? rememberedToken(digest) + digest : digest)) {
            showFolderError();
            return;
        }
        // A listed pupil whose "pupil.keys" was damaged is made anew: its settings stay.
        if (!QFileInfo::exists(flashConfigFile.fileName()))
            writeFlashConfigFile(flashConfigFile.fileName(), false, 100);
        signIn(name);
        return;
    }

    QFile keys(keysPath);
    const qint64 size = keys.size();
    if (size != 16 && size != 32)
        return;
    // If the file cannot be opened this stays empty and both branches refuse it: it differs from a
    // 16-byte digest, and its mid(16) fails the length test.
    QByteArray stored;
    if (keys.open(QIODevice::ReadOnly)) {
        stored = keys.read(size);
        keys.close();
    }

    if (size == 16) {
        if (stored != digest) {
            showError(tr("Неверный пароль"));
            return;
        }
        // Ticking the box grows the file from 16 to 32 bytes. A failed write does not stop the
        // sign-in.
        if (remember)
            writePupilKeys(keysPath, rememberedToken(digest) + digest);
    } else {
        const QByteArray storedDigest = stored.mid(16);
        // Either the token's text or the password is accepted. The token is computed afresh from
        // the stored digest, so the file's first 16 bytes serve only to fill the field.
        const bool accepted = storedDigest.size() == 16
                && (passwordEdit->text() == tokenText(rememberedToken(storedDigest))
                    || digest == storedDigest);
        if (!accepted) {
            showError(tr("Неверный пароль"));
            return;
        }
        // The stored digest must be written, not the computed one: when the field holds the
        // token's text, the latter is the MD5 of that text and would replace the pupil's password.
        if (!remember)
            writePupilKeys(keysPath, storedDigest);
    }
    signIn(name);
}

void WindowAuth::showConfirmation(bool shown)
{
    confirmationLabel->setVisible(shown);
    confirmationEdit->setVisible(shown);
}

void WindowAuth::showError(const QString &text)
{
    QMessageBox::critical(this, tr("Ошибка"), text, QMessageBox::Ok, QMessageBox::NoButton);
}

void WindowAuth::showFolderError()
{
    showError(tr("Не могу создать каталог pupils"));
}

void WindowAuth::signIn(const QString &name)
{
    // cd() leaves pupilDir unchanged on failure, so another attempt still starts from the per-user
    // directory. After success, paths through "pupils" no longer resolve from it.
    if (!pupilDir.cd(pupilsFolder + QLatin1Char('/') + name)) {
        showFolderError();
        return;
    }
    // The settings are loaded before the dialog closes, so they are ready when its exec() returns.
    readFlashConfigFile(flashConfigFile);
    close();
}
