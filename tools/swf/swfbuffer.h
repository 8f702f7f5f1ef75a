#ifndef SWFBUFFER_H
#define SWFBUFFER_H

#include <QByteArray>
#include <QRect>
#include <QTransform>

class QColor;
class QString;

// Byte and bit writer for SWF structures: little-endian integers, and bit
// fields packed from the most significant bit. Any byte write first pads the
// pending bits to a whole byte, as every SWF structure starts byte-aligned.
class SwfBuffer
{
public:
    void u8(int value);
    void u16(int value);
    void u32(quint32 value);
    void s16(int value) { u16(value & 0xffff); }
    void bytes(const QByteArray &data);
    // Null-terminated UTF-8.
    void string(const QString &text);
    void rgb(const QColor &color);
    void rgba(const QColor &color);
    // Rectangle in twips.
    void rect(const QRect &twips);
    // Matrix whose translation is in twips.
    void matrix(const QTransform &transform);

    void bits(quint32 value, int count);
    void signedBits(qint32 value, int count) { bits(quint32(value), count); }
    void align();

    // Whole buffer, pending bits padded with zeros.
    QByteArray data();
    int size() const { return buffer.size(); }

    // Bits needed for a signed or unsigned bit field holding the value.
    static int signedBitsNeeded(qint32 value);
    static int unsignedBitsNeeded(quint32 value);

private:
    QByteArray buffer;
    quint32 pending = 0;
    int pendingCount = 0;
};

#endif // SWFBUFFER_H
