#pragma once

#include "money/cents.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace db {
class Transaction;
}
class TTipCompro;

// The VAT position of a month: the sales and purchases per voucher type, and the position
// worked from them and from the credits carried over.

// The amounts of one voucher type of the month (pposiva), in its column order.
struct VatPositionType
{
    enum Column { Exen, Neto, ImpIn, RetIv, PerIv, RetIb, PerIb, Otros, Total, Iva21, Iva10, IvaX, Count };
    QString type; // short code
    std::array<Cents, Count> amounts{};

    Cents vat() const { return amounts[Iva21] + amounts[Iva10] + amounts[IvaX]; }
};
using VatPositionTypes = QList<VatPositionType>;
VatPositionTypes LoadVatPositionTypes(db::Transaction &tr, bool sales, int yearId, int month, const TTipCompro &types);
std::array<Cents, VatPositionType::Count> SumVatPositionTypes(const VatPositionTypes &rows);

// "Crédito fiscal mes anterior".
struct VatCarriedCredits
{
    Cents art20First;  // Ed1
    Cents art20Second; // Ed2
    Cents decree814;   // Ed3
};

struct VatPosition
{
    Cents debito, credito; // output and input VAT
    Cents d1;              // debito - credito - art20First - decree814
    bool d1Owed = false;   // d1 >= 0: "Diferencia (D.F.)", else "Saldo a favor"
    Cents d2;              // what is left after the second paragraph
    Cents retCompras, perCompras, retVentas;
    // The result deducts only what the company suffered: the VAT perceived by its providers
    // and withheld by its customers. What it withheld from providers it owes to the tax office:
    // shown, not deducted.
    Cents result;
    bool resultOwed = false; // "Diferencia a pagar" when >= 0, else "Saldo a favor"

    QString d1Title() const;
    QString resultTitle() const;
};
VatPosition ComputeVatPosition(const std::array<Cents, VatPositionType::Count> &sales,
                               const std::array<Cents, VatPositionType::Count> &purchases,
                               const VatCarriedCredits &credits);

// Why the report cannot run for the company's activity list and the month index, or nothing.
std::optional<QString> VatPositionRefusal(const QString &activities, int month);
