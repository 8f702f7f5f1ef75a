#include "swfwriter.h"

QByteArray SwfWriter::finish() const
{
    return QByteArray();
}
