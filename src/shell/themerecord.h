#ifndef THEMERECORD_H
#define THEMERECORD_H

#include <QString>

// The fixed look of one kind of themed window.
struct ThemeRecord
{
    QString frameImage;
    int frameLeft;
    int frameTop;
    int frameRight;
    int frameBottom;
    int captionLeft;
    int captionTop;
    int captionRight;
    int captionBottom;
    QString captionFontFamily;
    // bit 0 italic, bit 1 bold, bits 2-7 point size, then blue, green, red bytes
    quint32 captionFont;
    QString headImage;
    QString bodyImage;
    int gripSize;
    int captionTextX;
};

extern const ThemeRecord windowAuthTheme;
extern const ThemeRecord windowHardTheme;
extern const ThemeRecord windowMainTheme;

#endif // THEMERECORD_H
