/*
 * Saves one provider through SaveParty, reads it back through ChooseParty for the name and CUIT as
 * stored, and stores one purchase invoice on it through the voucher core. The invoice carries one
 * taxed group and one VAT perception with its regime; any refusal throws through Require.
 */
#include "demo/taxfiles.h"

#include "demo/demofill.h"

#include "accounts/accountsave.h"
#include "base/helpers.h"
#include "db/transaction.h"
#include "vat/voucher.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

void demo::AddTaxFileVouchers(db::Transaction &tr)
{
    PartyForm provider;
    provider.code = u"2.1.8.10"_s;
    provider.name = u"Compañía Ñandubay S.A."_s;
    provider.clase = 1;
    provider.respiva = u"RI"_s;
    provider.tipodoc = u"80"_s;
    provider.doc = u"30712345671"_s;
    provider.dom = u"Av. Corrientes 1234"_s;
    provider.loc = u"Ciudad Autónoma de Buenos Aires"_s;
    provider.provincia = u"Buenos Aires"_s;
    demo::Require(SaveParty(tr, provider));

    const std::optional<PartyChoice> party = ChooseParty(tr, false, provider.code);
    // The voucher takes the party's stored name and CUIT, so the provider must have been saved
    // just above.
    if (!party)
        throw std::runtime_error("no existe el proveedor " + provider.code.toStdString());

    Voucher v;
    v.yearId = demo::YearStarting(tr, QDate(2026, 1, 1));
    v.type = 1;
    v.party = provider.code;
    v.partyName = party->name;
    v.cuit = party->cuit;
    // An invoice of December that arrived late: booked in March's VAT month.
    v.date = QDate(2025, 12, 22);
    v.due = v.date.addDays(30);
    // The VAT month comes from a March date, not from v.date, which is what files a December
    // invoice in March.
    v.month = MonthIndexOfDate(QDate(2026, 3, 1));
    v.branch = 5;
    v.number = 2231;
    v.descrip = u"FAC-A000500002231 "_s + party->name;
    // The total goes to the provider's own account on the credit side, against net and VAT on the
    // debit side.
    v.total.account = v.party;
    v.total.side = u'C';
    TaxGroup &g = v.groups[0];
    g.on = true;
    g.net.account = u"1.1.6.1"_s;
    g.vat.account = u"1.1.4.3"_s;
    g.net.side = g.vat.side = u'D';
    g.net.amount = Cents(1250000);
    // A VAT perception of 3 % under regime 493.
    ConceptRow &c = v.concepts[0];
    c.conceptIndex = 3;
    c.account = u"1.1.4.14"_s;
    // Hundredths of a percent: 300 is the 3 %.
    c.percent = 300;
    c.side = u'D';
    v.regime = u"493"_s;
    CalculateForward(v);
    demo::Require(SaveNewVoucher(tr, v));
}
