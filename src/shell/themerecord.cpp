/*
 * Fills three records by position, so the values must keep the field order of ThemeRecord. The
 * first two differ only in caption colour, white against black; an empty head image makes
 * paintEvent skip that layer.
 */
#include "shell/themerecord.h"

const ThemeRecord windowAuthTheme = {
    QStringLiteral("theme/windows/auth/frame.png"), 2, 35, 2, 2, 4, 5, 4, 17,
    QStringLiteral("Tahoma"), 0xFFFFFF2E, QString(),
    QStringLiteral("theme/windows/auth/bg_body.jpg"), 8, 8
};

const ThemeRecord windowHardTheme = {
    QStringLiteral("theme/windows/auth/frame.png"), 2, 35, 2, 2, 4, 5, 4, 17,
    QStringLiteral("Tahoma"), 0x0000002E, QString(),
    QStringLiteral("theme/windows/auth/bg_body.jpg"), 8, 8
};

const ThemeRecord windowMainTheme = {
    QStringLiteral("theme/windows/main/frame.png"), 32, 32, 32, 32, 4, 5, 9, 17,
    QStringLiteral("Tahoma"), 0x5F432B2E, QStringLiteral("theme/windows/main/bg_head.jpg"),
    QStringLiteral("theme/windows/main/bg_body1.jpg"), 15, 20
};
