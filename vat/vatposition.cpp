/*
 * Reads one side's month amounts per voucher type from the pposiva procedure, adds them into
 * column totals, and works the month's VAT position out of the sales and purchase totals and the
 * credits carried over. The summed arrays of both sides feed ComputeVatPosition, and the refusal
 * check decides beforehand whether the report may run at all.
 */
#include "vat/vatposition.h"

#include "db/statement.h"
#include "db/transaction.h"
#include "vat/ttipcompro.h"

using namespace Qt::StringLiterals;

VatPositionTypes LoadVatPositionTypes(db::Transaction &tr, bool sales, int yearId, int month, const TTipCompro &types)
{
    VatPositionTypes rows;
    // The first argument picks the side: 2 for sales, 1 for purchases. Columns 1 to 12 come in the
    // same order as VatPositionType::Column, so column c + 1 lands in amounts[c].
    db::Statement s = tr.query(u"select tipo, exen, neto, impin, retiv, periv, retib, perib, otros, total, iva21, "
                               "iva10, ivax from pposiva(?, ?, ?)"_s,
                               {sales ? 2 : 1, yearId, month});
    while (s.next()) {
        VatPositionType row;
        // The type arrives as text; trimmed and read as a number, it is turned into the type's
        // short code.
        row.type = types.ShortCode(s.text(0).trimmed().toInt());
        for (int c = 0; c < VatPositionType::Count; ++c)
            row.amounts[size_t(c)] = Cents(s.integer(c + 1));
        rows << row;
    }
    return rows;
}

std::array<Cents, VatPositionType::Count> SumVatPositionTypes(const VatPositionTypes &rows)
{
    std::array<Cents, VatPositionType::Count> sums{};
    for (const VatPositionType &row : rows)
        for (int c = 0; c < VatPositionType::Count; ++c)
            sums[size_t(c)] += row.amounts[size_t(c)];
    return sums;
}

QString VatPosition::d1Title() const
{
    return d1Owed ? u"Diferencia (D.F.). . . . . . . . . ."_s : u"Saldo a favor. . . . . . . . . . . ."_s;
}

QString VatPosition::resultTitle() const
{
    return resultOwed ? u"Diferencia a pagar . . . . . . . . ."_s : u"Saldo a favor. . . . . . . . . . . ."_s;
}

VatPosition ComputeVatPosition(const std::array<Cents, VatPositionType::Count> &sales,
                               const std::array<Cents, VatPositionType::Count> &purchases,
                               const VatCarriedCredits &credits)
{
    using T = VatPositionType;
    VatPosition p;
    p.debito = sales[T::Iva21] + sales[T::Iva10] + sales[T::IvaX];
    p.credito = purchases[T::Iva21] + purchases[T::Iva10] + purchases[T::IvaX];
    p.d1 = p.debito - p.credito - credits.art20First - credits.decree814;
    p.d1Owed = !p.d1.isNegative();
    // When d1 is a balance in favour, its amount is not carried on and d2 is only the
    // second-paragraph credit, negated. Example: debito 1000, credito 400, art20First 100 and
    // decree814 0 give d1 500, owed; art20Second 200 then gives d2 300. With d1 at -50 instead, d2
    // is -200.
    p.d2 = p.d1Owed ? p.d1 - credits.art20Second : -credits.art20Second;
    p.retCompras = purchases[T::RetIv];
    p.perCompras = purchases[T::PerIv];
    p.retVentas = sales[T::RetIv];
    p.result = p.d2 - p.perCompras - p.retVentas;
    p.resultOwed = !p.result.isNegative();
    return p;
}

std::optional<QString> VatPositionRefusal(const QString &activities, int month)
{
    int digits = 0;
    for (QChar c : activities)
        digits += c.isDigit() ? 1 : 0;
    // Five digits or fewer in the activity list count as no activities assigned; characters other
    // than digits are not counted.
    if (digits <= 5)
        return u"Debe tener asignadas las actividades economicas antes de solicitar este informe"_s;
    // A month index below 1200 is taken as no month entered.
    if (month < 1200)
        return u"Debe ingresar el mes del informe."_s;
    return std::nullopt;
}
