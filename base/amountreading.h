#pragma once

#include "money/cents.h"

#include <QStringView>
#include <optional>

// How a text is read as an amount. Every field and file keeps the reading it always had, so one
// text may mean different amounts under different readings ("1.234.567" is 1.234.567,00 typed
// and 1.234,56 in the entry grid).
enum class AmountReading {
    // Amount fields, filters and voucher windows: "1.234,56", "1234.56", "1234,5", "-3", "(12,00)"
    // (parentheses mean negative). With both separators the last one is the decimal point; a
    // single separator is the decimal point unless it appears more than once; a thousands
    // separator stands between groups of three digits. More than two decimals round half away
    // from zero. A blank text is no amount.
    Typed,
    // The journal entry grid: the last run of digits after any other character gives the
    // decimals (its first two), the digits before it the units; signs and other characters are
    // skipped. A blank text is 0; a separator with no digits after it, or more than 16 digits of
    // units, is no amount.
    EntryGrid,
    // Text import cells with the decimal comma: digits with one or two decimals after a "," or
    // "." (which cannot be a thousands separator there), or digits grouped by "." in threes
    // ("1.234.567,89") with one or two decimals after the ","; at most 13 digits of units. A blank
    // cell is 0; a sign, a misplaced separator, a third decimal or any other character is no
    // amount, so that no figure is guessed.
    ImportComma,
    // The same with the decimal point: "1,234.56".
    ImportPoint,
    // Amount fields of fixed-width records: digits in cents, leading zeros allowed, at most 17
    // significant digits. A blank field is 0; anything but digits is no amount.
    RecordDigits,
};

// The amount the text means under the reading; nothing when it is no amount.
std::optional<Cents> ReadAmount(QStringView text, AmountReading reading);
