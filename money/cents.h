#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <compare>

// An amount of money in whole cents: exact, no double anywhere between file and screen.
class Cents
{
public:
    constexpr Cents() = default;
    constexpr explicit Cents(qint64 cents) : m_cents(cents) { }

    // A plain decimal as the database writes it ("-1234.5"), more than two decimals rounded half
    // away from zero. A text that is not one gives 0 and *ok false; typed texts are read by
    // ReadAmount (base/amountreading.h).
    static Cents fromDecimalText(QStringView text, bool *ok = nullptr);

    constexpr qint64 value() const { return m_cents; }
    constexpr bool isZero() const { return m_cents == 0; }
    constexpr bool isNegative() const { return m_cents < 0; }
    constexpr Cents abs() const { return Cents(m_cents < 0 ? -m_cents : m_cents); }

    // The amount × numerator / denominator, rounded half away from zero (rates, shares).
    Cents scaled(qint64 numerator, qint64 denominator) const;

    // "-1234.56": always two decimals, a point, no grouping.
    QString toDecimalText() const;
    // Formatted with a report mask (",0.00", ",0.00 D;,0.00 C;  ", "#####0.00", ...) and
    // Spanish separators: 1.234,50.
    QString format(QStringView mask) const;

    constexpr Cents operator-() const { return Cents(-m_cents); }
    constexpr Cents &operator+=(Cents other)
    {
        m_cents += other.m_cents;
        return *this;
    }
    constexpr Cents &operator-=(Cents other)
    {
        m_cents -= other.m_cents;
        return *this;
    }
    friend constexpr Cents operator+(Cents a, Cents b) { return a += b; }
    friend constexpr Cents operator-(Cents a, Cents b) { return a -= b; }
    friend constexpr Cents operator*(Cents a, qint64 factor) { return Cents(a.m_cents * factor); }
    friend constexpr Cents operator*(qint64 factor, Cents a) { return a * factor; }
    friend constexpr bool operator==(Cents, Cents) = default;
    friend constexpr std::strong_ordering operator<=>(Cents, Cents) = default;

private:
    qint64 m_cents = 0;
};
