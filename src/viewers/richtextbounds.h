#ifndef RICHTEXTBOUNDS_H
#define RICHTEXTBOUNDS_H

#include <QString>

// Whether Qt's rich-text engine lays the HTML out in reasonable time. Its
// parser slows with the square of the nesting depth, its layout doubles with
// every level of nested tables, and breaking lines slows with the square of
// a word's length: a 1.5 KB text of 100 nested tables never finishes.
bool richTextWithinBounds(const QString &html);

#endif // RICHTEXTBOUNDS_H
