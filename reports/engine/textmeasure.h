#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace report {

// The width of a text in document units, as the renderer lays it out on any device.
qreal TextWidth(const QFont &font, const QString &text);
// Breaks a text into lines no wider than `width` units: at blanks where it can, inside a word
// only when the word alone is wider. An empty text is one empty line.
QStringList WrapText(const QFont &font, const QString &text, int width);

} // namespace report
