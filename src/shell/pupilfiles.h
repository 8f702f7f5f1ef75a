#ifndef PUPILFILES_H
#define PUPILFILES_H

#include <QByteArray>
#include <QString>

class QFile;

// The password digest kept in "pupil.keys": MD5 of the password's UTF-8 bytes.
QByteArray passwordDigest(const QString &password);

// The token that stands in for a remembered password: MD5 of "rk_hold_" and the digest.
QByteArray rememberedToken(const QByteArray &digest);

// A token as the password field holds it: its bytes up to the first zero, one Latin-1 char each.
QString tokenText(const QByteArray &token);

// True when the name is exactly one folder directly inside its parent: not empty, not "." or
// "..", and with nothing that the file system reads as a separator or a drive.
bool isSingleFolderName(const QString &name);

// True when a new pupil may take the name as its folder name.
bool isAcceptableNewPupilName(const QString &name);

// Writes "pupil.keys" whole and atomically, readable and writable by its owner only.
bool writePupilKeys(const QString &path, const QByteArray &keys);

// Writes the two bytes of "flash.cfg" whole and atomically.
bool writeFlashConfigFile(const QString &path, bool firstScreen, qint32 spare);

// Reads "flash.cfg" into firstScreenVisible and flashConfigSpare; a missing or short file
// gives what a new pupil gets.
void readFlashConfigFile(QFile &file);

#endif // PUPILFILES_H
