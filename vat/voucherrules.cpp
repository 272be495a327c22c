/*
 * Sets up, checks and questions a voucher before it is built and stored. A new or duplicated
 * voucher gets its starting state here, sections that are off lose their amounts, and the stored
 * type letter is chosen. Each check reads only the Voucher or BuiltLines it is handed and returns
 * a message or nothing, so the callers decide the order. EmptyVoucherQuestion and BalanceRefusal
 * expect the lines BuildVoucherLines produced.
 */
#include "vat/voucherrules.h"

#include "base/helpers.h"
#include "vat/ttipcompro.h"

#include <algorithm>

using namespace Qt::StringLiterals;

Voucher NewVoucher(bool sales, bool special, int yearId, const QDate &date)
{
    Voucher v;
    v.sales = sales;
    v.special = special;
    v.yearId = yearId;
    v.date = date;
    // Month and due date start from the voucher's date; the due date can be changed later.
    v.month = MonthIndexOfDate(date);
    v.due = date;
    v.total.side = VoucherTotalSide(sales, false);
    if (!special) {
        // Every group's net and VAT start opposite the total: a sale's total on D puts all six
        // rows on C.
        for (TaxGroup &g : v.groups)
            g.net.side = g.vat.side = v.total.side == u'D' ? u'C' : u'D';
        // Only the first group starts on; the other two stay off until a window turns them on.
        v.groups[0].on = true;
    }
    return v;
}

void MakeDuplicate(Voucher &v, int yearId)
{
    // An id of 0 marks the voucher as not yet stored. Clearing the line ids leaves nothing that
    // points at the source entry's pases rows.
    v.id = 0;
    v.num = 0;
    v.yearId = yearId;
    v.storedLineIds.clear();
}

void ClearSectionsOff(Voucher &v)
{
    // Only amounts are cleared; accounts and details stay for when the section is turned back on.
    if (!v.exemptOn)
        v.exempt.amount = Cents(0);
    for (TaxGroup &g : v.groups)
        if (!g.on)
            g.net.amount = g.vat.amount = Cents(0);
    for (ConceptRow &c : v.concepts)
        if (c.conceptIndex == 0)
            c.amount = Cents(0);
}

QString VoucherTypeLetter(int type, const QString &shortCode, const QString &originLetter)
{
    if (IsOrdinaryType(type))
        return TypeLetter(shortCode);
    // Any origin letter other than two characters, including an empty one, falls back to "FA".
    return originLetter.size() == 2 ? originLetter : u"FA"_s;
}

QString SpecialTypeLetter(const QString &shortCode)
{
    // For example "CRE-B" gives TypeLetter "CB", and its second character makes "FB".
    return u"F"_s + TypeLetter(shortCode).mid(1, 1);
}

std::optional<QString> VoucherNumberRefusal(const Voucher &v)
{
    const QString noNumber = u"Debe ingresar el numero de Comprobante"_s;
    // A special voucher of a non-ordinary type needs no number at all.
    if (v.special)
        return IsOrdinaryType(v.type) && v.number <= 0 ? std::optional(noNumber) : std::nullopt;
    if (HasOwnNumber(v.type))
        return v.number <= 0 ? std::optional(noNumber) : std::nullopt;
    // The remaining types need a certificate number before anything else is checked.
    if (v.certNumber <= 0)
        return u"Debe ingresar el numero de Certificado"_s;
    // A VAT withholding needs exactly three digits of regime and nothing further.
    if (v.type == TTipCompro::VatWithholding) {
        if (v.regime.size() != 3 || !IsAllDigits(v.regime))
            return u"Debe ingresar el numero de régimen de la retención con 3 digitos."_s;
        return std::nullopt;
    }
    // Any other certificate type needs a three-character jurisdiction and the origin voucher's
    // number.
    if (v.jurisdiction.size() != 3)
        return u"Debe ingresar la jurisdicción"_s;
    if (v.number <= 0)
        return u"Debe ingresar el Comprobante Origen"_s;
    return std::nullopt;
}

std::optional<QString> EmptyVoucherQuestion(const Voucher &v, const BuiltLines &built)
{
    if (v.special) {
        const bool anyConcept = std::any_of(v.specialRows.cbegin(), v.specialRows.cend(),
                                            [](const SpecialRow &r) { return r.choice != 0; });
        if (anyConcept)
            return std::nullopt;
        return u"No se han seleccionado conceptos. Esto solo sería correcto al tratarse de una factura anulada o "
               "algún otro caso especial. Igualmente Confirma Guardar?"_s;
    }
    // Both sides must be non-zero and within one cent: debit 121.00 against credit 121.01 passes,
    // while 0 against 0 asks.
    if (!built.debit.isZero() && !built.credit.isZero() && (built.debit - built.credit).abs().value() <= 1)
        return std::nullopt;
    return u"No se han ingresado importes. Esto solo sería correcto al tratarse de una factura anulada o algún otro "
           "caso especial. Igualmente Confirma Guardar?"_s;
}

std::optional<QString> BalanceRefusal(const BuiltLines &built)
{
    // Exact equality here, unlike the one-cent tolerance of EmptyVoucherQuestion.
    if (built.debit == built.credit)
        return std::nullopt;
    return u"El asiento no cuadra. deb="_s + built.debit.format(u"0.00") + u"  cred="_s + built.credit.format(u"0.00");
}

OptionalVoucherData NeededOptionalData(const Voucher &v)
{
    // By line kind: 5 and 6 VAT withholding and perception, 7 and 8 gross income ones.
    OptionalVoucherData needs;
    // Flags only ever turn on, so one row that needs something is enough.
    auto need = [&needs](int kind) {
        needs.regime = needs.regime || kind == 5 || kind == 6;
        needs.jurisdiction = needs.jurisdiction || kind == 7 || kind == 8;
        needs.certificate = needs.certificate || kind == 7;
    };
    if (v.special) {
        for (const SpecialRow &r : v.specialRows)
            need(SpecialChoiceKind(r.choice));
        return needs;
    }
    for (int k = 0; k < ConceptRows && IsOrdinaryType(v.type); ++k) {
        const int index = v.concepts[k].conceptIndex;
        if (index == 0)
            break;
        // Concept index plus 3 is the line kind: index 2 gives kind 5 and index 4 gives kind 7.
        // The loop condition ends at once for non-ordinary types.
        need(index + 3);
    }
    return needs;
}

std::optional<QString> ActivityRefusal(const QString &activityLine)
{
    // Separators are dropped before counting, so "12.34.56" passes. The message shows only the
    // digits.
    const QString activity = DigitsOnly(activityLine);
    if (activity.size() == 6)
        return std::nullopt;
    return u"La Actividad "_s + activity + u" no es correcta"_s;
}
