#pragma once

#include <QString>

// Tables of cases hold char16_t literals; Qt 6.4 cannot add them to a QString directly.
inline QString str(const char16_t *s)
{
    return QString::fromUtf16(s);
}
