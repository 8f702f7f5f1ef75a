#ifndef SWFWRITER_H
#define SWFWRITER_H

#include "swfactions.h"
#include "swfvalue.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QSize>
#include <QString>

class QFont;

// Builds an uncompressed SWF movie (version 8, AVM1) tag by tag.
//
// Usage: sizes and positions are in pixels (the writer converts to twips);
// define characters first (each call returns the character id), place them
// on depths, give a frame its actions, end the frame, then finish() or save():
//
//   SwfWriter swf(QSize(640, 480), 12, Qt::white);
//   const int font = swf.defineFont(QFont("DejaVu Sans"), SwfWriter::defaultCharacters());
//   SwfWriter::TextOptions big;
//   big.fontId = font;
//   big.size = 24;
//   swf.place(swf.defineTextField(QRectF(20, 20, 600, 40), "caption", QString(), big), 1);
//   const int ok = swf.defineButton(QRectF(20, 100, 200, 60),
//           SwfActions().callExternal("flashCall", { "<shell action=\"jump\">ex_vowels</shell>" }),
//           QColor(255, 255, 0, 80));
//   swf.place(ok, 2);
//   SwfActions frame;
//   frame.callExternal("flashCall", { "started", 1, true, SwfValue::variable("_root.caption") });
//   frame.addCallback("send2flash", { "text" }, SwfActions()
//           .setVariable("_root.status", SwfValue::variable("text"))
//           .callExternal("echo", { SwfValue::variable("text") }));
//   frame.stop();
//   swf.doAction(frame);
//   swf.showFrame();
//   swf.save("movie.swf");
//
// Start-up variables (FlashVars) are variables of _root before frame 1 runs;
// a text field bound to a variable name shows that variable of _root and
// follows its changes. SwfValue builds expressions (constants convert
// implicitly; variable(), member(), method(), function(), +, ==, <, !);
// SwfActions builds statements (setVariable, callExternal, addCallback,
// ifThen, stop, gotoFrame, ...). Text needs an embedded font: defineFont()
// embeds the outlines of the characters given (Cyrillic works that way).
// Characters carry their own positions (rectangles and paths in stage
// pixels), so they are usually placed at (0, 0). Shapes and bitmaps cannot be
// scripted: wrap one in defineSprite() to name, move or hide it. Ruffle's
// canvas renderer darkens half-transparent bitmap pixels: paint panels onto
// an opaque picture rather than laying translucent bitmaps over others.
class SwfWriter
{
public:
    struct TextOptions
    {
        int fontId = 0;          // from defineFont(); required to show text
        qreal size = 20;         // font height in pixels
        QColor color = Qt::black;
        Qt::Alignment alignment = Qt::AlignLeft;
        bool multiline = false;  // also wraps words
        bool html = false;
        bool border = false;
    };

    SwfWriter(const QSize &stageSize, qreal frameRate = 12,
              const QColor &background = Qt::white);

    // DefineBitsLossless2 (32-bit premultiplied ARGB, zlib).
    int defineBitmap(const QImage &image);
    // A bitmap and a rectangle shape of its size, at origin, filled with it.
    int defineImage(const QImage &image, const QPointF &origin = QPointF());
    // DefineShape3 filled with a colour, optionally outlined.
    int defineShape(const QPainterPath &path, const QColor &fill,
                    const QColor &line = QColor(), qreal lineWidth = 1);
    // DefineButton2: hit area is the rectangle (invisible); onRelease runs on
    // a click; a valid highlight colour fills the area while the mouse is
    // over it; upCharacter (0: none) is shown in every state.
    int defineButton(const QRectF &hitArea, const SwfActions &onRelease,
                     const QColor &highlight = QColor(), int upCharacter = 0);
    // DefineSprite: a one-frame movie clip showing the character. Only clips,
    // buttons and text fields can be scripted (named, moved, hidden).
    int defineSprite(int characterId);
    // DefineFont3 with layout, the outlines of the given characters.
    int defineFont(const QFont &font, const QString &characters);
    // DefineEditText, read-only and not selectable, bound to variable (may be
    // empty), showing text until the variable is set.
    int defineTextField(const QRectF &rect, const QString &variable, const QString &text,
                        const TextOptions &options);

    // PlaceObject2 of a new character on a free depth (depths from 1).
    void place(int characterId, int depth, const QPointF &position = QPointF(),
               const QString &name = QString());
    // PlaceObject2 moving what a depth shows to a new position (animation).
    void move(int depth, const QPointF &position);
    // RemoveObject2.
    void remove(int depth);
    void doAction(const SwfActions &actions);
    void showFrame();
    // Any tag: code and payload.
    void addTag(int code, const QByteArray &payload);

    int frameCount() const { return frames; }

    // The whole file; ends the last frame when it holds tags, then the End tag.
    QByteArray finish();
    bool save(const QString &path);

    // Printable ASCII, the Russian alphabet and common typographic marks.
    static QString defaultCharacters();

private:
    int nextId() { return ++lastId; }
    static QByteArray encodeTag(int code, const QByteArray &payload);

    QSize stage;
    qreal rate;
    QByteArray tags;
    int frames = 0;
    bool frameHasTags = false;
    int lastId = 0;
};

#endif // SWFWRITER_H
