/*
 * Turns names, passwords and settings into the bytes kept in a pupil's folder, and reads the
 * settings back. Digests and tokens are raw 16-byte MD5 values, not hex text. The name checks
 * belong before a name becomes part of a path. Both writers pass the complete contents to
 * writeFileAtomically and return its result.
 */
#include "shell/pupilfiles.h"

#include "models/atomicwrite.h"
#include "shell/globals.h"

#include <QCryptographicHash>
#include <QFile>

namespace {

const char rememberPrefix[] = "rk_hold_";

} // namespace

QByteArray passwordDigest(const QString &password)
{
    return QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5);
}

QByteArray rememberedToken(const QByteArray &digest)
{
    return QCryptographicHash::hash(QByteArray(rememberPrefix) + digest, QCryptographicHash::Md5);
}

// A token with a zero at index 5 gives five characters, so a comparison with the password field
// must pass the token through here too.
QString tokenText(const QByteArray &token)
{
    const qsizetype zero = token.indexOf('\0');
    return QString::fromLatin1(zero < 0 ? token : token.left(zero));
}

bool isSingleFolderName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar::Null))
        return false;
    // Qt reads a path that starts with ":" as a resource, outside "pupils".
    if (name.startsWith(QLatin1Char(':')))
        return false;
#ifdef Q_OS_WIN
    // "C:" would be a drive, and Windows drops trailing blanks and dots ("a." is the folder "a").
    if (name.contains(QLatin1Char(':')) || name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        return false;
#endif
    return true;
}

bool isAcceptableNewPupilName(const QString &name)
{
    // File systems take at most 255 bytes (UTF-8) for one name.
    if (name == QLatin1String(" ") || name.startsWith(QLatin1Char('.')) || name.toUtf8().size() > 255)
        return false;
    for (const QChar c : QStringLiteral("\\/:*?\"><|")) {
        if (name.contains(c))
            return false;
    }
    return isSingleFolderName(name);
}

bool writePupilKeys(const QString &path, const QByteArray &keys)
{
    return writeFileAtomically(path, keys, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool writeFlashConfigFile(const QString &path, bool firstScreen, qint32 spare)
{
    QByteArray bytes(2, '\0');
    bytes[0] = firstScreen ? 1 : 0;
    // Only the low byte is kept: -1 is stored as 0xFF, and readFlashConfigFile gets -1 back
    // through qint8.
    bytes[1] = static_cast<char>(spare & 0xff);
    return writeFileAtomically(path, bytes);
}

void readFlashConfigFile(QFile &file)
{
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.read(2);
        file.close();
    }
    // The fallback pair is false and 0x64, which is 100, as selectPupil writes for a new pupil.
    // The explicit length keeps the leading zero byte.
    if (bytes.size() < 2)
        bytes = QByteArray("\x00\x64", 2);
    firstScreenVisible = bytes.at(0) != 0;
    flashConfigSpare = static_cast<qint8>(bytes.at(1));
}
