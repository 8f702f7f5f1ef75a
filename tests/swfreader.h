#ifndef SWFREADER_H
#define SWFREADER_H

// Reads back what the SWF writer wrote: the header's fields and the tags.

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QtEndian>

struct Tag
{
    int code;
    QByteArray payload;
    bool longHeader;
};

// Reads bit fields from the most significant bit, as the player does.
class BitReader
{
public:
    explicit BitReader(const QByteArray &data, int offset = 0) : data(data), bit(offset * 8) {}
    quint32 bits(int n)
    {
        quint32 v = 0;
        for (int i = 0; i < n; ++i, ++bit)
            v = (v << 1) | ((quint8(data.at(bit / 8)) >> (7 - bit % 8)) & 1);
        return v;
    }
    qint32 signedBits(int n)
    {
        if (n == 0)
            return 0;
        const quint32 v = bits(n);
        return (v & (1u << (n - 1))) ? qint32(v | ~((1u << n) - 1)) : qint32(v);
    }
    int bytePosition() const { return (bit + 7) / 8; }

private:
    QByteArray data;
    int bit;
};

inline QRect readRect(BitReader &reader)
{
    const int n = int(reader.bits(5));
    const int xMin = reader.signedBits(n), xMax = reader.signedBits(n);
    const int yMin = reader.signedBits(n), yMax = reader.signedBits(n);
    return QRect(xMin, yMin, xMax - xMin, yMax - yMin);
}

inline int u16(const QByteArray &data, int offset)
{
    return qFromLittleEndian<quint16>(data.constData() + offset);
}

// Splits the tags after the header; empty when a tag runs past the end or bytes follow the End tag.
inline QList<Tag> parseTags(const QByteArray &file, int offset)
{
    QList<Tag> tags;
    while (offset + 2 <= file.size()) {
        const int codeAndLength = u16(file, offset);
        offset += 2;
        int length = codeAndLength & 0x3f;
        const bool longHeader = length == 0x3f;
        if (longHeader) {
            length = int(qFromLittleEndian<quint32>(file.constData() + offset));
            offset += 4;
        }
        if (offset + length > file.size())
            return {};
        tags.append({ codeAndLength >> 6, file.mid(offset, length), longHeader });
        offset += length;
        if ((codeAndLength >> 6) == 0)
            break;
    }
    if (offset != file.size())
        return {};
    return tags;
}

inline QList<Tag> parseMovie(const QByteArray &file)
{
    BitReader reader(file, 8);
    readRect(reader);
    return parseTags(file, reader.bytePosition() + 4);
}

inline QList<int> codes(const QList<Tag> &tags)
{
    QList<int> result;
    for (const Tag &tag : tags)
        result.append(tag.code);
    return result;
}

#endif // SWFREADER_H
