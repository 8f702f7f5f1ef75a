/*
 * Packs integers, colours, rectangles and matrices into the byte and bit layout of SWF. Bits
 * gather in pending until eight make a byte, while u8 and bytes align first, so bit fields and
 * whole bytes can be mixed in one buffer.
 */
#include "swfbuffer.h"

#include <QColor>
#include <QString>

#include <algorithm>
#include <cmath>

// Keeps only the low eight bits, which lets u16 and u32 pass wider values: u16(0x1234) appends 34,
// then 12.
void SwfBuffer::u8(int value)
{
    align();
    buffer.append(char(value & 0xff));
}

void SwfBuffer::u16(int value)
{
    u8(value);
    u8(value >> 8);
}

void SwfBuffer::u32(quint32 value)
{
    u16(int(value & 0xffff));
    u16(int(value >> 16));
}

void SwfBuffer::bytes(const QByteArray &data)
{
    align();
    buffer.append(data);
}

void SwfBuffer::string(const QString &text)
{
    bytes(text.toUtf8());
    u8(0);
}

void SwfBuffer::rgb(const QColor &color)
{
    u8(color.red());
    u8(color.green());
    u8(color.blue());
}

void SwfBuffer::rgba(const QColor &color)
{
    rgb(color);
    u8(color.alpha());
}

// Takes the far edges as left plus width, since QRect::right() is one less. A 200 by 100 rectangle
// at the origin needs 9 bits per value, so 5 + 36 bits pad to 6 bytes.
void SwfBuffer::rect(const QRect &twips)
{
    const qint32 values[4] = { twips.left(), twips.left() + twips.width(), twips.top(),
                               twips.top() + twips.height() };
    int n = 0;
    for (qint32 v : values)
        n = std::max(n, signedBitsNeeded(v));
    align();
    bits(n, 5);
    for (qint32 v : values)
        signedBits(v, n);
    align();
}

// Scale and rotation are 16.16 fixed point and left out when trivial, but the translation width is
// always written. The identity takes 7 zero bits, padded to one byte.
void SwfBuffer::matrix(const QTransform &transform)
{
    align();
    auto fixed = [](qreal v) { return qint32(std::lround(v * 65536.0)); };
    const bool hasScale = transform.m11() != 1.0 || transform.m22() != 1.0;
    bits(hasScale, 1);
    if (hasScale) {
        const qint32 sx = fixed(transform.m11()), sy = fixed(transform.m22());
        const int n = std::max(signedBitsNeeded(sx), signedBitsNeeded(sy));
        bits(n, 5);
        signedBits(sx, n);
        signedBits(sy, n);
    }
    const bool hasRotate = transform.m12() != 0.0 || transform.m21() != 0.0;
    bits(hasRotate, 1);
    if (hasRotate) {
        // RotateSkew0 multiplies x into y', RotateSkew1 multiplies y into x'.
        const qint32 r0 = fixed(transform.m12()), r1 = fixed(transform.m21());
        const int n = std::max(signedBitsNeeded(r0), signedBitsNeeded(r1));
        bits(n, 5);
        signedBits(r0, n);
        signedBits(r1, n);
    }
    const qint32 tx = qint32(std::lround(transform.dx())), ty = qint32(std::lround(transform.dy()));
    const int n = (tx == 0 && ty == 0) ? 0 : std::max(signedBitsNeeded(tx), signedBitsNeeded(ty));
    bits(n, 5);
    signedBits(tx, n);
    signedBits(ty, n);
    align();
}

// Bits above count are dropped, so signedBits can hand over a negative number as it is: -3 in 4
// bits becomes 1101.
void SwfBuffer::bits(quint32 value, int count)
{
    for (int i = count - 1; i >= 0; --i) {
        pending = (pending << 1) | ((value >> i) & 1);
        if (++pendingCount == 8) {
            buffer.append(char(pending));
            pending = 0;
            pendingCount = 0;
        }
    }
}

void SwfBuffer::align()
{
    if (pendingCount > 0)
        bits(0, 8 - pendingCount);
}

QByteArray SwfBuffer::data()
{
    align();
    return buffer;
}

// Inverting a negative value leaves the bits that differ from its sign, and one more holds the
// sign: 5 and -8 both need 4.
int SwfBuffer::signedBitsNeeded(qint32 value)
{
    if (value < 0)
        value = ~value;
    return unsignedBitsNeeded(quint32(value)) + 1;
}

int SwfBuffer::unsignedBitsNeeded(quint32 value)
{
    int n = 0;
    while (value) {
        ++n;
        value >>= 1;
    }
    return n;
}
