#ifndef PAINTKIT_H
#define PAINTKIT_H

#include <QColor>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

// Writes files below the content folder and remembers whether every write worked.
class OutputFolder
{
public:
    explicit OutputFolder(const QDir &root);

    void writeBytes(const QString &relativePath, const QByteArray &bytes);
    void writeText(const QString &relativePath, const QString &text);
    // The format follows the suffix: "png" keeps alpha, "jpg" is flattened.
    void writeImage(const QString &relativePath, const QImage &image);
    bool ok() const { return allWritten; }

private:
    QDir root;
    bool allWritten = true;
};

// The calm school palette every picture and the style sheet share.
namespace Palette {
inline const QColor paper(0xFD, 0xFA, 0xF2);
inline const QColor cream(0xFF, 0xF4, 0xDC);
inline const QColor sand(0xF3, 0xE4, 0xC2);
inline const QColor line(0xDC, 0xC7, 0x9E);
inline const QColor brown(95, 67, 43);
inline const QColor ink(0x4A, 0x3B, 0x2C);
inline const QColor teal(0x2B, 0x7F, 0x86);
inline const QColor tealLight(0x45, 0x9E, 0xA4);
inline const QColor tealDark(0x1E, 0x5C, 0x62);
inline const QColor tealPale(0xE3, 0xF1, 0xF0);
inline const QColor orange(0xF0, 0x95, 0x3A);
inline const QColor green(0x5F, 0xA2, 0x3C);
inline const QColor red(0xD9, 0x53, 0x4F);
inline const QColor blue(0x3F, 0x86, 0xD1);
inline const QColor purple(0x8E, 0x6B, 0xC1);
inline const QColor pink(0xE0, 0x6C, 0x9F);
inline const QColor amber(0xE8, 0xB0, 0x20);
inline const QColor highlight(252, 202, 107);
}

// Simple line pictures drawn on a 24 x 24 grid and fitted into any box.
enum class Glyph {
    Play, Pencil, Notebook, Speech, Clipboard, OpenBook, Dice,
    Minimize, Maximize, Close, Question, Printer, Star, Expand, Plus, Minus,
    FolderPlus, Trash, Export, ArrowLeft, ArrowRight, Contents, Magnifier,
    Bold, Italic, Underline, Superscript, Subscript, Check
};

QImage transparentCanvas(int width, int height);
void prepare(QPainter &painter);
QFont drawingFont(int pixelSize, bool bold = false, bool italic = false);
QColor mixed(const QColor &a, const QColor &b, qreal t);
void drawGlyph(QPainter &painter, Glyph glyph, const QRectF &box, const QColor &color);
// A rounded badge with a soft gradient, a thin white rim and a glyph in white.
void drawBadge(QPainter &painter, const QRectF &box, const QColor &color, Glyph glyph);
// Text centred in a box, with a faint shadow below it.
void drawCaptionText(QPainter &painter, const QRectF &box, const QString &text, const QFont &font,
                     const QColor &color, int flags = Qt::AlignCenter);

#endif // PAINTKIT_H
