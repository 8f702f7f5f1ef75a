#ifndef SWFSHAPE_H
#define SWFSHAPE_H

#include <QtGlobal>

class QPainterPath;
class SwfBuffer;

// Writes a path as SWF shape records: one style change that selects the
// fill (and line) style, straight and quadratic edges (cubic curves are
// split into quadratics), a move for every further subpath, and the end
// record. Coordinates are multiplied by scale and rounded, so a path in
// pixels with scale 20 gives twips.
class SwfShape
{
public:
    static void writeRecords(SwfBuffer &buffer, const QPainterPath &path, qreal scale,
                             int fillBits, int lineBits, int fillStyle, int lineStyle);
};

#endif // SWFSHAPE_H
