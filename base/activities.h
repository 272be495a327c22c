#pragma once

#include <QString>
#include <QStringList>

// The company's economic activity codes: one text, the codes in order of priority separated by
// blanks. Vouchers keep a one-digit position into it, so the editor offers the first eight.

inline constexpr int EditableActivities = 8;

// The codes the activity editor shows, one per line.
QStringList ActivityLines(const QString &text);
// The stored text: each code followed by one blank. Blank lines are dropped, so a position
// never points at an empty code.
QString ActivitiesFromLines(const QStringList &lines);
