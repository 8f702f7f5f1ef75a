/*
 * Turns a painter path into SWF edge records. writeRecords walks the path elements and hands them
 * to EdgeWriter, which rounds points to integer units and writes each edge as a delta from the
 * last point written. That point is kept in rounded units, so rounding errors don't add up along
 * the path. Cubic curves go through cubicTo to quadTo, and edges too long for a record are split.
 */
#include "swfshape.h"

#include "swfbuffer.h"

#include <QPainterPath>
#include <QPoint>

#include <algorithm>
#include <cmath>

namespace {

// Edge deltas are at most 17 bits wide (a 4-bit count of bits minus 2).
const int maxDelta = 65535;

// The edge methods start at current, so moveTo has to come first to set the position and select
// the styles.
class EdgeWriter
{
public:
    EdgeWriter(SwfBuffer &buffer, qreal scale) : out(buffer), scale(scale) {}

    QPoint toUnits(const QPointF &p) const
    {
        return QPoint(int(std::lround(p.x() * scale)), int(std::lround(p.y() * scale)));
    }

    // The target is absolute, unlike the deltas of the edges. Styles go out with the first move
    // only and stay selected for later subpaths. fillBits and lineBits must equal the widths the
    // caller wrote in front of the records.
    void moveTo(const QPointF &p, bool firstRecord, int fillBits, int lineBits, int fill, int line)
    {
        const QPoint target = toUnits(p);
        out.bits(0, 1); // style change record
        out.bits(0, 1); // no new styles
        out.bits(firstRecord && lineBits > 0, 1);
        out.bits(0, 1); // fill style 1 unchanged
        out.bits(firstRecord, 1);
        out.bits(1, 1); // move to
        const int n = std::max({ 1, SwfBuffer::signedBitsNeeded(target.x()),
                                 SwfBuffer::signedBitsNeeded(target.y()) });
        out.bits(n, 5);
        out.signedBits(target.x(), n);
        out.signedBits(target.y(), n);
        if (firstRecord) {
            out.bits(fill, fillBits);
            if (lineBits > 0)
                out.bits(line, lineBits);
        }
        current = target;
    }

    void lineTo(const QPointF &p)
    {
        lineToUnits(toUnits(p));
    }

    void quadTo(const QPointF &c, const QPointF &p)
    {
        const QPoint control = toUnits(c);
        const QPoint anchor = toUnits(p);
        const QPoint d1 = control - current;
        const QPoint d2 = anchor - control;
        if (std::max({ std::abs(d1.x()), std::abs(d1.y()), std::abs(d2.x()), std::abs(d2.y()) })
            > maxDelta) {
            // Split at t = 0.5 until the deltas fit.
            const QPointF p0 = QPointF(current) / scale;
            // All points are worked out before the recursion, because the first half moves current
            // to mid.
            const QPointF m1 = (p0 + c) / 2, m2 = (c + p) / 2, mid = (m1 + m2) / 2;
            quadTo(m1, mid);
            quadTo(m2, p);
            return;
        }
        // With the control point on either end the curve is a straight line.
        if (d1.isNull() || d2.isNull()) {
            lineToUnits(anchor);
            return;
        }
        // The 4-bit field holds the width minus 2, so n must be at least 2; maxDelta keeps it at
        // 17 or less.
        const int n = std::max({ 2, SwfBuffer::signedBitsNeeded(d1.x()),
                                 SwfBuffer::signedBitsNeeded(d1.y()),
                                 SwfBuffer::signedBitsNeeded(d2.x()),
                                 SwfBuffer::signedBitsNeeded(d2.y()) });
        out.bits(1, 1); // edge
        out.bits(0, 1); // curved
        out.bits(n - 2, 4);
        out.signedBits(d1.x(), n);
        out.signedBits(d1.y(), n);
        out.signedBits(d2.x(), n);
        out.signedBits(d2.y(), n);
        current = anchor;
    }

    // A quadratic with control point q becomes a cubic with c1 = p0 + 2/3 (q - p0), so each end
    // gives its own estimate of q. For (0,0), (20,40), (40,40), (60,0) both give (30,60) and one
    // quadratic is enough. Estimates less than one output unit apart count as equal.
    void cubicTo(const QPointF &p0, const QPointF &c1, const QPointF &c2, const QPointF &p3)
    {
        // A cubic raised from a quadratic (as font outlines are) converts exactly.
        const QPointF q1 = (3 * c1 - p0) / 2, q2 = (3 * c2 - p3) / 2;
        if (std::hypot(q1.x() - q2.x(), q1.y() - q2.y()) * scale < 1.0) {
            quadTo((q1 + q2) / 2, p3);
            return;
        }
        const int pieces = 4;
        QPointF start = p0;
        for (int i = 1; i <= pieces; ++i) {
            const qreal t0 = qreal(i - 1) / pieces, t1 = qreal(i) / pieces;
            const QPointF end = point(p0, c1, c2, p3, t1);
            // Control point where the tangents at both ends meet, approximately.
            const QPointF d0 = derivative(p0, c1, c2, p3, t0) * (t1 - t0) / 3;
            const QPointF d1 = derivative(p0, c1, c2, p3, t1) * (t1 - t0) / 3;
            // d0 and d1 are the handles of this piece seen as a cubic. Going 1.5 times as far
            // gives the quadratic control point as estimated from that end, and the two estimates
            // are averaged.
            const QPointF control = ((start + d0 * 1.5) + (end - d1 * 1.5)) / 2;
            quadTo(control, end);
            start = end;
        }
    }

private:
    static QPointF point(const QPointF &p0, const QPointF &c1, const QPointF &c2,
                         const QPointF &p3, qreal t)
    {
        const qreal u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
    }

    static QPointF derivative(const QPointF &p0, const QPointF &c1, const QPointF &c2,
                              const QPointF &p3, qreal t)
    {
        const qreal u = 1 - t;
        return 3 * u * u * (c1 - p0) + 6 * u * t * (c2 - c1) + 3 * t * t * (p3 - c2);
    }

    void lineToUnits(const QPoint &target)
    {
        const QPoint d = target - current;
        if (d.isNull())
            return;
        // The first call moves current to the middle, so the second covers what is left and may
        // split again: a delta of 100000 becomes two of 50000.
        if (std::abs(d.x()) > maxDelta || std::abs(d.y()) > maxDelta) {
            lineToUnits(current + d / 2);
            lineToUnits(target);
            return;
        }
        out.bits(1, 1); // edge
        out.bits(1, 1); // straight
        if (d.x() != 0 && d.y() != 0) {
            const int n = std::max({ 2, SwfBuffer::signedBitsNeeded(d.x()),
                                     SwfBuffer::signedBitsNeeded(d.y()) });
            out.bits(n - 2, 4);
            out.bits(1, 1); // general line
            out.signedBits(d.x(), n);
            out.signedBits(d.y(), n);
        } else {
            const bool vertical = d.x() == 0;
            const int value = vertical ? d.y() : d.x();
            const int n = std::max(2, SwfBuffer::signedBitsNeeded(value));
            out.bits(n - 2, 4);
            out.bits(0, 1);
            out.bits(vertical, 1);
            out.signedBits(value, n);
        }
        current = target;
    }

    SwfBuffer &out;
    qreal scale;
    QPoint current;
};

} // namespace

void SwfShape::writeRecords(SwfBuffer &buffer, const QPainterPath &path, qreal scale,
                            int fillBits, int lineBits, int fillStyle, int lineStyle)
{
    EdgeWriter edges(buffer, scale);
    bool first = true;
    QPointF start, last;
    // Draws an open subpath back to its start, so that fills get a closed outline. Comparing in
    // rounded units ignores gaps too small to write.
    auto close = [&] {
        if (!first && edges.toUnits(last) != edges.toUnits(start))
            edges.lineTo(start);
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            close();
            edges.moveTo(e, first, fillBits, lineBits, fillStyle, lineStyle);
            first = false;
            start = last = e;
            break;
        case QPainterPath::LineToElement:
            edges.lineTo(e);
            last = e;
            break;
        case QPainterPath::CurveToElement: {
            // A cubic spans three elements: e is the first control point, and the two after it are
            // consumed here, hence the extra step of i below.
            const QPointF c2 = path.elementAt(i + 1), end = path.elementAt(i + 2);
            edges.cubicTo(last, e, c2, end);
            last = end;
            i += 2;
            break;
        }
        case QPainterPath::CurveToDataElement:
            break;
        }
    }
    close();
    // A record whose type bit and five flags are all zero ends the shape; an empty path yields
    // just this.
    buffer.bits(0, 6); // end of shape
    buffer.align();
}
