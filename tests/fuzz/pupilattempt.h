#ifndef PUPILATTEMPT_H
#define PUPILATTEMPT_H

#include <QByteArray>
#include <QString>

// One sign-in attempt as the pupil files' fuzz target reads it, and as the
// seed generator writes it: a flags byte, then the name, the password, the
// confirmation, and the bytes of "pupil.keys" and "flash.cfg" of a pupil made
// beforehand under that name, each as a 16-bit little-endian length and its
// bytes (the texts in UTF-8). A short input reads as empty fields.
struct PupilAttempt
{
    enum Flag : quint8 { Remember = 1, ExistingPupil = 2 };

    quint8 flags = 0;
    QString name;
    QString password;
    QString confirmation;
    QByteArray keys;
    QByteArray flashConfig;

    QByteArray toBytes() const
    {
        QByteArray bytes(1, char(flags));
        for (const QByteArray &field : {name.toUtf8(), password.toUtf8(), confirmation.toUtf8(), keys, flashConfig}) {
            const int size = qMin(int(field.size()), 0xffff);
            bytes += char(size & 0xff);
            bytes += char(size >> 8);
            bytes += field.left(size);
        }
        return bytes;
    }

    static PupilAttempt fromBytes(const QByteArray &bytes)
    {
        PupilAttempt attempt;
        qsizetype at = 0;
        const auto field = [&]() {
            if (at + 2 > bytes.size())
                return QByteArray();
            const int size = quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8;
            const QByteArray value = bytes.mid(at + 2, size);
            at += 2 + size;
            return value;
        };
        if (bytes.isEmpty())
            return attempt;
        attempt.flags = quint8(bytes.at(0));
        at = 1;
        attempt.name = QString::fromUtf8(field());
        attempt.password = QString::fromUtf8(field());
        attempt.confirmation = QString::fromUtf8(field());
        attempt.keys = field();
        attempt.flashConfig = field();
        return attempt;
    }
};

#endif // PUPILATTEMPT_H
