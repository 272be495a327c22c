/*
 * Turns the entry browser's filter into a stored-procedure select, a title and a row count, and
 * reads rows and entry lines. BuildEntryListQuery is the only source of the SQL: CountEntryList
 * wraps the same call in select count(*).
 */
#include "entries/entrylist.h"

#include "base/amountreading.h"
#include "base/storedform.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "money/cents.h"

using namespace Qt::StringLiterals;

EntryListQuery BuildEntryListQuery(const EntryFilter &f)
{
    if (f.type == EntryFilter::Unbalanced)
        return {u"select * from pselasimal(?)"_s, {f.yearId}};
    // Maps the combo index to the procedure's type code: All (0) becomes 3, Generic becomes 0,
    // Purchases 1, Sales 2.
    const int type = f.type - 1 < 0 ? 3 : f.type - 1;
    // An amount that cannot be read counts as zero, which means no amount filter.
    const Cents amount = ReadAmount(f.amount, AmountReading::Typed).value_or(Cents());
    const QString text = StoredForm(f.text.trimmed());
    // With no text, amount or dates, the shorter procedure is used.
    if (text.isEmpty() && amount.isZero() && !f.from && !f.to)
        return {u"select * from pselasientos(?, ?, ?)"_s, {f.yearId, type, f.month}};
    // Missing bounds are replaced by fixed early and late dates, so the procedure always receives
    // both.
    return {u"select * from pselasientos2(?, ?, ?, ?, ?, ?, ?)"_s,
            {f.yearId, type, f.month, amount.value(), text, f.from.value_or(QDate(1954, 10, 3)),
             f.to.value_or(QDate(2064, 8, 4))}};
}

QString EntryListTitle(const EntryFilter &f)
{
    if (f.type == EntryFilter::Unbalanced)
        return u"ASIENTOS DESBALANCEADOS"_s;
    static const char *const types[] = {"TODOS LOS ASIENTOS ", "ASIENTOS GENERICOS ", "ASIENTOS DE COMPRAS ",
                                        "ASIENTOS DE VENTAS "};
    static const char *const months[] = {"ENERO", "FEBRERO", "MARZO",      "ABRIL",   "MAYO",      "JUNIO",
                                         "JULIO", "AGOSTO",  "SEPTIEMBRE", "OCTUBRE", "NOVIEMBRE", "DICIEMBRE"};
    // qBound keeps an out-of-range type inside the table. Each type name ends in a space, which is
    // why the titles contain a double space.
    const QString title = QString::fromLatin1(types[qBound(0, f.type, 3)]);
    if (f.month >= 1 && f.month <= 12)
        return title + u" DE "_s + QString::fromLatin1(months[f.month - 1]);
    return title + u" DEL EJERCICIO"_s;
}

qint64 CountEntryList(db::Transaction &tr, const EntryFilter &filter)
{
    const EntryListQuery q = BuildEntryListQuery(filter);
    db::Statement s = tr.query(u"select count(*) from ("_s + q.sql + u')', q.params);
    return s.next() ? s.integer(0) : 0;
}

// Reads columns by position, so the procedures must return these thirteen columns in this order.
EntryRow ReadEntryRow(const db::Statement &s)
{
    EntryRow r;
    r.id = int(s.integer(0));
    r.num = int(s.integer(1));
    r.descrip = s.text(2);
    r.fecha = s.date(3);
    r.npas = int(s.integer(4));
    r.idej = int(s.integer(5));
    r.clase = s.text(6);
    r.clas = int(s.integer(7));
    r.nfact = s.text(8);
    r.idtip = int(s.integer(9));
    r.marc = int(s.integer(10));
    r.concepto = s.text(11);
    r.import = s.wholeCents(12);
    return r;
}

QList<EntryLineView> LoadEntryLines(db::Transaction &tr, int entryId)
{
    QList<EntryLineView> lines;
    // Debit and credit are read as whole cents, one EntryLineView per row, in the procedure's
    // order.
    db::Statement s = tr.query(u"select cod2, cuent, detalle, debe, haber from pselpases(?)"_s, {entryId});
    while (s.next())
        lines.append({s.text(0), s.text(1), s.text(2), s.wholeCents(3), s.wholeCents(4)});
    return lines;
}
