#ifndef SWFWRITER_H
#define SWFWRITER_H

#include <QByteArray>

// Builds an uncompressed SWF file tag by tag.
class SwfWriter
{
public:
    QByteArray finish() const;
};

#endif // SWFWRITER_H
