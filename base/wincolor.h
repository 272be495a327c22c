#pragma once

#include <QColor>

// Colours in the settings files are Windows integers $00BBGGRR.
QColor ColorFromWin(int value);
int ColorToWin(const QColor &color);
