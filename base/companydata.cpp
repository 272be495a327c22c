/*
 * Reads the company's single empresa row and derives the report dialogs' defaults, all through a
 * transaction the caller holds. LoadCompanyData maps the row by column position and may write a
 * newly found chart depth back in the same transaction. EntryDateRange and LoadAccountBounds query
 * pases, ejerc and cuentas. ClampAccountRange then fits the row's account range inside the bounds
 * read.
 */
#include "base/companydata.h"

#include "base/helpers.h"
#include "db/statement.h"
#include "db/transaction.h"

CompanyData LoadCompanyData(db::Transaction &tr)
{
    CompanyData d;
    db::Statement s = tr.query(QStringLiteral(
        "select nombre, domicilio, ciudad, codpostal, telefonos, cuit, ingbrut, ganancias, obs, logo, email, "
        "nctasmode, nasimode, nasiclase, sucursal, desdecuenta, hastacuenta, desdefecha, hastafecha, nivel, "
        "cConcepts, vConcepts, cCodList, vCodList, Actividades from empresa"));
    // Without a row, every field keeps its default, and nivel 0 leads to the lookup below.
    if (s.next()) {
        // The order must match the first eleven selected columns; the loop below depends on that
        // count.
        QString *texts[] = {&d.nombre,  &d.domicilio, &d.ciudad, &d.codpostal, &d.telefonos, &d.cuit,
                            &d.ingbrut, &d.ganancias, &d.obs,    &d.logo,      &d.email};
        for (int i = 0; i < 11; ++i)
            *texts[i] = s.text(i);
        d.nctasmode = int(s.integer(11));
        d.nasimode = int(s.integer(12));
        d.nasiclase = int(s.integer(13));
        d.sucursal = int(s.integer(14));
        d.desdecuenta = s.text(15);
        d.hastacuenta = s.text(16);
        d.desdefecha = s.date(17);
        d.hastafecha = s.date(18);
        d.nivel = int(s.integer(19));
        d.cConcepts = s.text(20);
        d.vConcepts = s.text(21);
        d.cCodList = s.text(22);
        d.vCodList = s.text(23);
        d.Actividades = s.text(24).trimmed();
    }
    // Only a depth of 3 to 5 is stored, so later loads skip this query. Any other answer leaves 0
    // and the lookup runs again next time.
    if (d.nivel == 0) {
        db::Statement level = tr.query(QStringLiteral("select nivel from pGetNivel"));
        const int found = level.next() ? int(level.integer(0)) : 0;
        if (found >= 3 && found <= 5) {
            tr.exec(QStringLiteral("update empresa set nivel = ?"), {found});
            d.nivel = found;
        }
    }
    return d;
}

std::pair<QDate, QDate> EntryDateRange(db::Transaction &tr, bool anyYearActive, const FiscalYear &current)
{
    db::Statement s = anyYearActive
        ? tr.query(QStringLiteral("select max(p.fecha), min(p.fecha) from pases p, ejerc e "
                                  "where p.idej = e.id and e.activ = '+'"))
        : tr.query(QStringLiteral("select max(fecha), min(fecha) from pases where idej = ?"), {current.id});
    // Column 0 is the latest date and column 1 the earliest; both must fall after DayZero, or the
    // year's own fech1..fech2 is used.
    if (s.next() && s.date(0) > DayZero() && s.date(1) > DayZero())
        return {s.date(1), s.date(0)};
    return {current.fech1, current.fech2};
}

AccountBounds LoadAccountBounds(db::Transaction &tr)
{
    AccountBounds b;
    db::Statement s = tr.query(
        QStringLiteral("select (select min(cod) from cuentas), (select max(cod) from cuentas) from rdb$database"));
    if (!s.next())
        return b;
    b.firstCode = s.text(0);
    b.lastCode = s.text(1);
    // One prepared statement is run twice, once for each end code.
    db::Statement name = tr.prepare(QStringLiteral("select cuenta from cuentas where cod = ?"));
    name.execute({b.firstCode});
    b.firstName = name.next() ? name.text(0) : QString();
    name.execute({b.lastCode});
    b.lastName = name.next() ? name.text(0) : QString();
    return b;
}

void ClampAccountRange(CompanyData &data, const AccountBounds &bounds)
{
    auto clamp = [&](QString &code) {
        // Codes compare as QString text, so "10" sorts before "9".
        if (code < bounds.firstCode)
            code = bounds.firstCode;
        if (code > bounds.lastCode)
            code = bounds.lastCode;
    };
    // A range never chosen covers the whole chart, not just its first account.
    if (data.hastacuenta.isEmpty())
        data.hastacuenta = bounds.lastCode;
    clamp(data.desdecuenta);
    clamp(data.hastacuenta);
}

void StoreAccountBrowserMode(db::Transaction &tr, int mode)
{
    tr.exec(QStringLiteral("update empresa set nctasmode = ?"), {mode});
}
