#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

// Formats a date with a report mask in the style of the original program: d dd ddd dddd
// (day, with Spanish day names), m mm mmm mmmm (month, Spanish names), yy yyyy, h hh, n nn
// (minutes; m right after an hour also means minutes), s ss; quoted text ("..." or '...')
// and any other character stand as written. "dd/mm/yyyy" gives 05/03/2024.
QString FormatDateMask(const QDateTime &dateTime, QStringView mask);
QString FormatDateMask(const QDate &date, QStringView mask);
