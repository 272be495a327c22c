#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <cstddef>

namespace db {

// A value bound to a statement parameter. The server converts it to the parameter's own type,
// so a text bound to an integer column is parsed there and an integer bound to a text is printed.
class Value
{
public:
    enum class Kind { Null, Integer, Decimal, Text, Date, Boolean };

    Value() = default;
    Value(std::nullptr_t) { }
    Value(int v) : m_kind(Kind::Integer), m_integer(v) { }
    Value(long v) : m_kind(Kind::Integer), m_integer(v) { }
    Value(long long v) : m_kind(Kind::Integer), m_integer(v) { }
    Value(unsigned v) : m_kind(Kind::Integer), m_integer(v) { }
    Value(double) = delete; // money is bound exactly, as Value::decimal
    Value(bool v) : m_kind(Kind::Boolean), m_integer(v) { }
    Value(const QString &v) : m_kind(v.isNull() ? Kind::Null : Kind::Text), m_text(v) { }
    Value(const char16_t *v) : Value(QString::fromUtf16(v)) { }
    Value(const char *) = delete; // would silently bind as bool
    Value(const QDate &v) : m_kind(v.isValid() ? Kind::Date : Kind::Null), m_date(v) { }

    // An exact decimal: units × 10^-scale (decimal(12345, 2) is 123.45).
    static Value decimal(qint64 units, int scale)
    {
        Value v;
        v.m_kind = Kind::Decimal;
        v.m_integer = units;
        v.m_scale = scale;
        return v;
    }

    Kind kind() const { return m_kind; }
    qint64 integer() const { return m_integer; }
    int scale() const { return m_scale; }
    const QString &text() const { return m_text; }
    QDate date() const { return m_date; }

private:
    Kind m_kind = Kind::Null;
    qint64 m_integer = 0;
    int m_scale = 0;
    QString m_text;
    QDate m_date;
};

using Params = QList<Value>;

} // namespace db
