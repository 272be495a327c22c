#pragma once

#include <QString>

// Account codes in their two written forms: stored, 4 digits per level without separators
// ("000100030012"), and dotted, as shown and typed ("1.3.12"). No database access.
// A trailing "." stands for a sub-account being typed: "1.3." is level 3 below 1.3.

inline constexpr int kMaxCodeLevels = 5;
inline constexpr int kCodeGroupWidth = 4;

bool IsDottedForm(const QString &text);
QString PadGroup(const QString &text);
QString DottedToCode(const QString &text);
QString CodeToDotted(const QString &text);
int CodeLevel(const QString &text);
QString ParentCode(const QString &text);
QString NextSiblingCode(const QString &text);
bool IsDottedCodeText(const QString &text);
QString CodePrefixUpToLevel(const QString &dotted, int level);
QString RemoveCodeLevel(const QString &dotted, int level);

// A code an account may have: 1 to 5 groups, each a number from 1 to 9999, nothing else.
// Either written form is accepted.
bool IsValidAccountCode(const QString &code);
