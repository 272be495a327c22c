#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <optional>

// Exact decimal arithmetic on text, so that amounts never pass through binary fractions.

// A plain decimal text ("-1234.5678") rounded to `decimals` places, half away from zero.
// Returns "[-]digits[.digits]" without leading zeros; an unreadable text counts as 0.
QString RoundDecimalText(QStringView decimalText, int decimals);

// The shortest decimal text that reads back as the same double ("0" for NaN and infinities).
QString DoubleToDecimalText(double value);

// Formats a plain decimal text with a report mask in the style of the original program:
// up to three sections "positive;negative;zero"; '0' a digit always shown, '#' a digit shown
// when significant, '.' the decimal point, ',' anywhere asks for thousands grouping; quoted
// text ("..." or '...') and other characters are printed as they stand. The negative section
// shows the value without its sign; with no negative section a '-' is put in front.
QString FormatNumberMask(QStringView decimalText, QStringView mask, QChar decimalSeparator = u',',
                         QChar groupSeparator = u'.');

// An amount in cents with one of the common report masks (sections of plain text or
// "<text>,0.00<text>") and Spanish separators, exactly as FormatNumberMask has it but without
// going through decimal text; nothing for any other mask.
std::optional<QString> FormatCentsMask(qint64 cents, QStringView mask);
