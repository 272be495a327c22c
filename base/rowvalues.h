#pragma once

#include "db/statement.h"
#include "db/value.h"

// Values of a row read from one company and written into another, as the template keeps them.

// A text column, never null (empty fields are stored as empty texts).
inline QString RowText(const db::Statement &s, int column)
{
    const QString t = s.text(column);
    return t.isNull() ? QStringLiteral("") : t;
}

// A date column, null staying null.
inline db::Value RowDate(const db::Statement &s, int column)
{
    return s.isNull(column) ? db::Value() : db::Value(s.date(column));
}
