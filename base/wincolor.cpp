/*
 * Converts between QColor and $00BBGGRR integers: red in the low byte.
 */
#include "base/wincolor.h"

QColor ColorFromWin(int value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int ColorToWin(const QColor &color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}
