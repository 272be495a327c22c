/*
 * Reads the detail panes' data from database procedures: ledger lines, per-year balances, a
 * movement check and a party's fields. Codes are turned into stored form before each query, and
 * the selector goes to the procedures unchanged. The four-argument LoadYearBalances mixes amounts
 * the caller already holds with rows from the three-argument one for the years it lacks.
 */
#include "accounts/accountdetails.h"

#include "accounts/accountcodes.h"
#include "db/statement.h"
#include "db/transaction.h"

using namespace Qt::StringLiterals;

namespace {

QString storedCode(const QString &code)
{
    return IsDottedForm(code) ? DottedToCode(code) : code.trimmed();
}

} // namespace

QList<LedgerRow> LoadLedger(db::Transaction &tr, const QString &code, int selector)
{
    db::Statement s = tr.query(u"select * from pmayor(?, ?)"_s, {storedCode(code), selector});
    // Column positions are looked up once by name before the loop, so each row is then read by
    // index.
    const int fech = s.column(u"FECH"_s), idej = s.column(u"IDEJ"_s), nro = s.column(u"NRO"_s),
              descripasi = s.column(u"DESCRIPASI"_s), detall = s.column(u"DETALL"_s), idasi = s.column(u"IDASI"_s),
              idtip = s.column(u"IDTIP"_s), clase = s.column(u"CLASE"_s), debe = s.column(u"DEBE"_s),
              haber = s.column(u"HABER"_s), saldo = s.column(u"SALDO"_s);
    QList<LedgerRow> rows;
    while (s.next()) {
        // The braced values follow the field order of LedgerRow; adding or moving a field there
        // needs the same change here.
        rows.append({s.date(fech), int(s.integer(idej)), int(s.integer(nro)), s.text(descripasi), s.text(detall),
                     s.integer(idasi), s.integer(idtip), int(s.integer(clase)), s.wholeCents(debe), s.wholeCents(haber),
                     s.wholeCents(saldo)});
    }
    return rows;
}

QList<YearBalance> LoadYearBalances(db::Transaction &tr, const QString &code, int selector)
{
    db::Statement s = tr.query(u"select * from psaldos3(?, ?)"_s, {storedCode(code), selector});
    QList<YearBalance> rows;
    while (s.next()) {
        YearBalance b;
        b.ej = int(s.integer(u"EJ"_s));
        b.descrip = s.text(u"DESCRIP"_s);
        b.fulldescrip = s.text(u"FULLDESCRIP"_s);
        b.fech1 = s.date(u"FECH1"_s);
        b.fech2 = s.date(u"FECH2"_s);
        b.deb1 = s.cents(u"DEB1"_s);
        b.hab1 = s.cents(u"HAB1"_s);
        b.sal0 = s.cents(u"SAL0"_s);
        b.sal1 = s.cents(u"SAL1"_s);
        b.sal2 = s.cents(u"SAL2"_s);
        rows.append(b);
    }
    return rows;
}

QList<YearBalance> LoadYearBalances(db::Transaction &tr, const QString &code, int selector, const KeptAmounts &kept)
{
    // Only the year list is read here; the amounts come from `kept`, or, for a year it lacks, from
    // psaldos3 called with that year's id as selector, whose rows are appended in place.
    db::Statement s = tr.query(u"select ej, descrip, fulldescrip, fech1, fech2 from pejercicios(?)"_s, {selector});
    QList<YearBalance> rows;
    while (s.next()) {
        YearBalance b;
        b.ej = int(s.integer(0));
        const std::optional<AccountAmounts> a = kept(b.ej);
        if (!a) {
            rows.append(LoadYearBalances(tr, code, b.ej));
            continue;
        }
        b.descrip = s.text(1);
        b.fulldescrip = s.text(2);
        b.fech1 = s.date(3);
        b.fech2 = s.date(4);
        b.deb1 = a->debe;
        b.hab1 = a->haber;
        b.sal0 = a->inicio;
        // sal1 is the year's movement and sal2 the closing balance: inicio 1000, debe 300 and
        // haber 100 give sal1 200 and sal2 1200.
        b.sal1 = a->debe - a->haber;
        b.sal2 = a->inicio + b.sal1;
        rows.append(b);
    }
    return rows;
}

bool AccountHasMovements(db::Transaction &tr, const QString &code, int selector)
{
    db::Statement s = tr.query(u"select sum(sal0) from psaldos(?, ?)"_s, {storedCode(code), selector});
    // False when no row comes back or when the sal0 amounts sum to zero.
    return s.next() && !s.cents(0).isZero();
}

PartyData LoadPartyData(db::Transaction &tr, qint64 accountId)
{
    db::Statement s = tr.query(u"select respiva, loc, provincia, doc, dom, tel, cp, ib, gan, contacto, email, web, "
                               u"porib, idtipoper, tipodoc from cuentas where id = ?"_s,
                               {accountId});
    PartyData d;
    // An unknown id gives empty texts and zero numbers.
    if (!s.next())
        return d;
    d.respiva = s.text(0).trimmed();
    d.loc = s.text(1);
    d.provincia = s.text(2);
    d.doc = s.text(3).trimmed();
    d.dom = s.text(4);
    d.tel = s.text(5);
    d.cp = s.text(6);
    d.ib = s.text(7);
    d.gan = s.text(8);
    d.contacto = s.text(9);
    d.email = s.text(10);
    d.web = s.text(11);
    // This division pairs with SaveParty, which writes the rate as db::Value::decimal(rate * 100,
    // 2).
    d.porib = s.scaled(12, 2) / 100; // stored as the rate × 100 with two decimals
    d.idtipoper = int(s.integer(13));
    d.tipodoc = s.text(14).trimmed();
    return d;
}
