/*
 * Copies chosen parts of one company database into another, inside one transaction on each: the
 * company's settings, report definitions, operation types, accounts, and the vouchers of one
 * fiscal year with their lines. CopyBetweenCompanies runs these steps in a fixed order. The
 * vouchers come last and are checked against the destination's year and accounts before any is
 * written, so accounts copied in the same run already count. Account codes are passed through
 * NormalisedAccountCode wherever they are stored, and operation type ids are translated through
 * one shared OperationTypes map. RunCompanyCopy commits only when no step refused.
 */
#include "company/companycopy.h"

#include "base/rowvalues.h"
#include "company/companyconvert.h"
#include "db/connection.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/entrytotals.h"
#include "entries/fiscalyear.h"
#include "entries/journalentry.h"

#include <QHash>
#include <QLocale>
#include <QMap>

using namespace Qt::StringLiterals;

namespace {

QString dateText(const QDate &d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

// Looks the table up in the Firebird catalogue, where unquoted table names are kept in upper case,
// so the name is upper-cased before comparing.
bool tableExists(db::Transaction &tr, const QString &table)
{
    db::Statement s = tr.query(u"select count(*) from rdb$relations where rdb$relation_name = ?"_s, {table.toUpper()});
    return s.next() && s.integer(0) > 0;
}

// The progress callback is optional; an empty one is skipped rather than called.
void report(const CopyProgress &progress, int percent, const QString &status)
{
    if (progress)
        progress(percent, status);
}

// A concept list's codes as the destination stores them ("C0002000100080001|D...|").
QString normalisedCodeList(const QString &list)
{
    // Each entry is a side letter followed by a code, so only the part after the first character
    // is normalised. Entries of one character or less, such as the empty one after a trailing '|',
    // are kept as they are, so the trailing bar survives the join.
    QStringList entries = list.split(u'|');
    for (QString &entry : entries)
        if (entry.size() > 1)
            entry = entry.left(1) + NormalisedAccountCode(entry.mid(1));
    return entries.join(u'|');
}

// The company's data and the settings its vouchers are read with: their concept names and lists,
// the company's own voucher types (numbered by their place in these lists), the activities their
// activity positions point into, and the branch.
void copyCompanyData(db::Transaction &origin, db::Transaction &destination)
{
    // Only the first row of the origin's empresa is read. The update below has no where clause, so
    // it writes every row of the destination's empresa.
    db::Statement s = origin.query(u"select nombre, domicilio, ciudad, codpostal, telefonos, email, cuit, ingbrut, "
                                   "ganancias, obs, logo, actividades, cconcepts, vconcepts, ctipcompronormal, "
                                   "ctipcomprosimple, vtipcompronormal, vtipcomprosimple, ccodlist, vcodlist, "
                                   "sucursal from empresa"_s);
    // An origin without an empresa row leaves the destination's data untouched.
    if (!s.next())
        return;
    db::Params values;
    // Columns 0 to 17 go across as text in select order, which matches the update's placeholders.
    // The two code lists are normalised, and sucursal goes across as an integer.
    for (int c = 0; c < 18; ++c)
        values << RowText(s, c);
    values << normalisedCodeList(RowText(s, 18)) << normalisedCodeList(RowText(s, 19)) << s.integer(20);
    destination.exec(u"update empresa set nombre = ?, domicilio = ?, ciudad = ?, codpostal = ?, telefonos = ?, "
                     "email = ?, cuit = ?, ingbrut = ?, ganancias = ?, obs = ?, logo = ?, actividades = ?, "
                     "cconcepts = ?, vconcepts = ?, ctipcompronormal = ?, ctipcomprosimple = ?, "
                     "vtipcompronormal = ?, vtipcomprosimple = ?, ccodlist = ?, vcodlist = ?, sucursal = ?"_s,
                     values);
}

// The destination's definitions are replaced; its id generator goes on from where it was, so it
// never falls below the ids already given.
void copyReportDefinitions(db::Transaction &origin, db::Transaction &destination)
{
    // The step is skipped silently unless both companies have a defquery table.
    if (!tableExists(origin, u"defquery"_s) || !tableExists(destination, u"defquery"_s))
        return;
    // All the destination's definitions are deleted first; the origin's rows are then inserted in
    // id order without their ids.
    destination.exec(u"delete from defquery"_s);
    db::Statement insert = destination.prepare(
        u"insert into defquery (typ, qry, section, ky, valor) values (?, ?, ?, ?, ?)"_s);
    for (db::Statement s = origin.query(u"select typ, qry, section, ky, valor from defquery order by id"_s); s.next();)
        insert.execute({RowText(s, 0), RowText(s, 1), RowText(s, 2), RowText(s, 3), RowText(s, 4)});
}

// The destination's operation type of the same kind and name, added when it has none.
class OperationTypes
{
public:
    // All origin types are read once here, so map() never queries the origin again.
    OperationTypes(db::Transaction &origin, db::Transaction &destination) : m_destination(destination)
    {
        for (db::Statement s = origin.query(u"select id, tip, descrip from tipoper"_s); s.next();)
            m_origin.insert(s.integer(0), {RowText(s, 1), RowText(s, 2)});
    }
    // Every operation type of the origin, used or not.
    void copyAll()
    {
        for (auto it = m_origin.cbegin(); it != m_origin.cend(); ++it)
            map(it.key());
    }
    // Gives the destination id for an origin type. It returns 0 for a non-positive or unknown id.
    // Otherwise it takes the lowest destination id with the same tip and descrip, or inserts a new
    // row. For example, if origin id 5 is ("V", "Ventas") and the destination already has it as id
    // 2, the result is 2, and it is cached so later calls skip the query.
    qint64 map(qint64 originId)
    {
        if (originId <= 0 || !m_origin.contains(originId))
            return 0;
        if (m_mapped.contains(originId))
            return m_mapped.value(originId);
        const auto &[tip, descrip] = m_origin.value(originId);
        db::Statement s = m_destination.query(u"select min(id) from tipoper where tip = ? and descrip = ?"_s,
                                              {tip, descrip});
        qint64 id = s.next() ? s.integer(0) : 0;
        if (id <= 0)
            id = db::LastInsertedId(m_destination, u"insert into tipoper (tip, descrip) values (?, ?)"_s,
                                    {tip, descrip});
        m_mapped.insert(originId, id);
        return id;
    }

private:
    db::Transaction &m_destination;
    QMap<qint64, std::pair<QString, QString>> m_origin; // in the origin's order, so ids follow it
    // Origin id to destination id, filled by map() as types are met.
    QHash<qint64, qint64> m_mapped;
};

void copyAccounts(db::Transaction &origin, db::Transaction &destination, OperationTypes &types,
                  const CopyProgress &progress)
{
    db::Statement count = origin.query(u"select count(id) from cuentas"_s);
    const qint64 total = count.next() ? count.integer(0) : 0;
    // An account whose normalised code already exists in the destination is skipped, not updated.
    // When two origin codes normalise to the same code, the first in code order wins.
    db::Statement exists = destination.prepare(u"select count(id) from cuentas where cod = ?"_s);
    db::Statement insert = destination.prepare(
        u"insert into cuentas (cod, nro, clase, cuenta, moneda, ajus, imp, respiva, loc, provincia, tipodoc, doc, "
        "dom, tel, cp, ib, gan, contacto, email, web, porib, idtipoper) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    qint64 n = 0;
    for (db::Statement s = origin.query(u"select cod, nro, clase, cuenta, moneda, ajus, imp, respiva, loc, provincia, "
                                        "tipodoc, doc, dom, tel, cp, ib, gan, contacto, email, web, porib, "
                                        "idtipoper from cuentas order by cod"_s);
         s.next();) {
        const QString code = NormalisedAccountCode(s.text(0));
        exists.execute({code});
        if (exists.next() && exists.integer(0) > 0)
            continue;
        // Values follow the insert's column order: code, three integers, two texts, then ajus and
        // imp as integers. Columns 7 to 19 go as text, porib as a two-decimal value, and the
        // operation type translated into the destination's id.
        db::Params values{code, s.integer(1), s.integer(2), RowText(s, 3), RowText(s, 4), s.integer(5), s.integer(6)};
        for (int c = 7; c < 20; ++c)
            values << RowText(s, c);
        values << db::Value::decimal(s.scaled(20, 2), 2) << types.map(s.integer(21));
        insert.execute(values);
        ++n;
        // The count includes only inserted accounts, while the total includes skipped ones, so the
        // percent can end below 100. An origin with no accounts reports 100.
        report(progress, total > 0 ? int(n * 100 / total) : 100, u"importando cuentas %1/%2"_s.arg(n).arg(total));
    }
}

// The number of vouchers in a fiscal year and the highest voucher number among them.
struct YearEntries
{
    qint64 count = 0;
    qint64 last = 0; // the highest number
};

YearEntries entriesOfYear(db::Transaction &tr, int yearId)
{
    // coalesce makes an empty year give last = 0 instead of null.
    db::Statement s = tr.query(u"select count(id), coalesce(max(num), 0) from asientos where idej = ?"_s, {yearId});
    return s.next() ? YearEntries{s.integer(0), s.integer(1)} : YearEntries{};
}

// Fills `year` with the year to copy into and returns a refusal text when there is none to use. A
// new year is created in the destination transaction before the vouchers are checked, so it is
// kept only if the whole copy commits.
std::optional<QString> destinationYear(db::Transaction &destination, const CompanyCopyRequest &r, FiscalYear &year)
{
    if (r.newYear) {
        if (!r.newYearStart.isValid() || !r.newYearEnd.isValid() || r.newYearStart > r.newYearEnd)
            return u"Las fechas del nuevo ejercicio no son válidas."_s;
        // The description is cut to 40 characters before the year is added.
        const int id = AddFiscalYear(destination, r.newYearDescrip.left(40), r.newYearStart, r.newYearEnd);
        year = LoadFiscalYear(destination, id);
        return std::nullopt;
    }
    year = r.destinationYear > 0 ? LoadFiscalYear(destination, r.destinationYear) : FiscalYear{};
    // A year of id 0 or less counts as not chosen.
    if (year.id <= 0)
        return u"Elija el ejercicio destino."_s;
    if (year.isClosed())
        return u"El ejercicio destino está cerrado: no se le pueden agregar asientos."_s;
    return std::nullopt;
}

// Returns the shared "from asientos where ..." fragment, so callers put their own select list in
// front. It appends its parameters to `params` in placeholder order: the origin year, then the
// date range when one is set. Generic vouchers are those with a null or non-positive clas, which
// includes the opening voucher (clas = -1).
QString entrySelection(const CompanyCopyRequest &r, db::Params &params)
{
    QStringList classes;
    if (r.genericEntries)
        classes << u"coalesce(clas, 0) <= 0"_s;
    if (r.purchaseEntries)
        classes << u"clas = 1"_s;
    if (r.saleEntries)
        classes << u"clas = 2"_s;
    QString where = u" from asientos where idej = ? and ("_s + classes.join(u" or "_s) + u')';
    params << r.originYear;
    if (!r.allDates) {
        where += u" and fecha >= ? and fecha <= ?"_s;
        params << r.from << r.to;
    }
    return where;
}

// Runs every check before anything is inserted, so a refusal leaves no voucher half copied.
// Returns the first problem found.
std::optional<QString> checkEntries(db::Transaction &origin, db::Transaction &destination, const CompanyCopyRequest &r,
                                    const FiscalYear &year)
{
    db::Params params;
    const QString where = entrySelection(r, params);
    // The books' dates: a voucher dated in the days before its year has its lines on the year's first day.
    db::Statement dates = origin.query(
        u"select min(fecha), max(fecha) from pases where idasi in (select id"_s + where + u')', params);
    if (dates.next() && !dates.isNull(0) && (dates.date(0) < year.fech1 || dates.date(1) > year.fech2))
        return u"Hay asientos a copiar fuera del ejercicio destino (%1 a %2): el primero es del %3 y "
               "el último del %4."_s.arg(dateText(year.fech1), dateText(year.fech2), dateText(dates.date(0)),
                                         dateText(dates.date(1)));
    // A year has at most one opening entry.
    db::Statement opening = origin.query(u"select count(id), min(fecha)"_s + where + u" and clas = -1"_s, params);
    if (opening.next() && opening.integer(0) > 0 && HasOpeningEntry(destination, year.id))
        return u"El ejercicio destino ya tiene un asiento de apertura y no puede tener otro: deje fuera "
               "el asiento de apertura del origen (del %1) con el rango de fechas."_s.arg(dateText(opening.date(1)));
    // Each account that the selected lines use must exist in the destination with imp = 1.
    // Accounts copied earlier in this run count, because they were inserted in the same
    // destination transaction.
    db::Statement posting = destination.prepare(u"select count(id) from cuentas where cod = ? and imp = 1"_s);
    for (db::Statement s =
             origin.query(u"select distinct cod from pases where idasi in (select id"_s + where + u')', params);
         s.next();) {
        const QString code = NormalisedAccountCode(s.text(0));
        posting.execute({code});
        if (!posting.next() || posting.integer(0) == 0)
            return u"La cuenta %1 de los asientos a copiar no existe como cuenta imputable en la "
                   "empresa destino."_s.arg(code);
    }
    return std::nullopt;
}

void copyEntries(db::Transaction &origin, db::Transaction &destination, const CompanyCopyRequest &r,
                 const FiscalYear &year, OperationTypes &types, const CopyProgress &progress)
{
    // Into an empty year the entries keep their numbers; after entries of its own they go on from
    // its last number, so no two share one.
    const bool keepNumbers = entriesOfYear(destination, year.id).count == 0;
    int next = NextEntryNumber(destination, year.id);
    db::Params params;
    const QString where = entrySelection(r, params);
    db::Statement count = origin.query(u"select count(id)"_s + where, params);
    const qint64 total = count.next() ? count.integer(0) : 0;
    db::Statement lines = origin.prepare(u"select cod, nro, detalle, dh, nconcep, fecha, fechav, resta, imp, clas, "
                                         "conc, ivadata from pases where idasi = ? order by nro, id"_s);
    db::Statement insertLine = destination.prepare(
        u"insert into pases (cod, idasi, idej, nro, nlote, detalle, dh, nconcep, fecha, fechav, resta, imp, clas, "
        "conc, ivadata) values (?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    qint64 n = 0;
    for (db::Statement s = origin.query(u"select id, num, descrip, fecha, fechav, clas, concepto, codprov, mes, tipo, "
                                        "tip2, letra, porib, nro, nro2, idtipop, actividad, ref, idtip"_s
                                            + where + u" order by num, id"_s,
                                        params);
         s.next();) {
        // A special voucher keeps its mark; template ids belong to the origin's templates.
        const qint64 idtip = s.integer(18) < 0 ? -1 : 0;
        // A null supplier code stays empty rather than being normalised.
        const QString codprov = s.isNull(7) ? QString() : NormalisedAccountCode(s.text(7));
        // Vouchers are inserted with nlote 0, and the new id links the lines below to this
        // voucher.
        const qint64 entryId = db::LastInsertedId(
            destination,
            u"insert into asientos (idej, num, descrip, fecha, fechav, clas, concepto, codprov, mes, tipo, tip2, "
            "letra, porib, nro, nro2, idtipop, actividad, ref, idtip, nlote) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"_s,
            {year.id, keepNumbers ? s.integer(1) : next++, s.text(2), RowDate(s, 3), RowDate(s, 4), s.integer(5),
             s.text(6), codprov, s.integer(8), s.text(9), s.text(10), s.text(11),
             db::Value::decimal(s.scaled(12, 2), 2), s.text(13), s.text(14), types.map(s.integer(15)), s.text(16),
             s.text(17), idtip});
        lines.execute({s.integer(0)});
        while (lines.next()) {
            // The side is the first character of the trimmed value, except that any value starting
            // with H or h is stored as "C". For example, "h " gives "C" and "D" gives "D".
            const QString side = lines.text(3).trimmed().toUpper().startsWith(u'H') ? u"C"_s
                                                                                    : lines.text(3).trimmed().left(1);
            insertLine.execute({NormalisedAccountCode(lines.text(0)), entryId, year.id, lines.integer(1), lines.text(2),
                                side, lines.integer(4), RowDate(lines, 5), RowDate(lines, 6), lines.text(7),
                                lines.integer(8), lines.integer(9), lines.text(10), lines.text(11)});
        }
        // Totals are recomputed from the lines just inserted, so the voucher totals are not copied
        // from the origin.
        UpdateEntryTotals(destination, int(entryId));
        ++n;
        report(progress, total > 0 ? int(n * 100 / total) : 100, u"importando asientos %1/%2"_s.arg(n).arg(total));
    }
}

} // namespace

// Returns a question only when vouchers are to be copied into an existing year that already has
// some. For example, 12 vouchers with last number 40 give "ya tiene 12 asientos ... desde el Nº
// 41".
std::optional<QString> CopyIntoYearQuestion(db::Transaction &destination, const CompanyCopyRequest &r)
{
    if (!r.anyEntries() || r.newYear || r.destinationYear <= 0)
        return std::nullopt;
    const YearEntries entries = entriesOfYear(destination, r.destinationYear);
    if (entries.count == 0)
        return std::nullopt;
    return u"El ejercicio destino ya tiene %1 %2. Los asientos copiados se numerarán a continuación del último, "
           "desde el Nº %3.\n¿Desea copiarlos?"_s.arg(entries.count)
               .arg(entries.count == 1 ? u"asiento"_s : u"asientos"_s)
               .arg(entries.last + 1);
}

// Returns a refusal text at the first failure. Steps before it have already written to the
// destination transaction, so the caller must not commit on a refusal.
std::optional<QString> CopyBetweenCompanies(db::Transaction &origin, db::Transaction &destination,
                                            const CompanyCopyRequest &r, const CopyProgress &progress)
{
    if (r.companyData) {
        report(progress, 0, u"importando datos de la empresa"_s);
        copyCompanyData(origin, destination);
    }
    if (r.reportDefinitions) {
        report(progress, 0, u"importando definición de informes"_s);
        copyReportDefinitions(origin, destination);
    }
    // Operation types are copied wholesale only together with the company data. Otherwise only
    // those that copied accounts or vouchers refer to are added, through map().
    OperationTypes types(origin, destination);
    if (r.companyData)
        types.copyAll();
    if (r.accounts)
        copyAccounts(origin, destination, types, progress);
    // The voucher request is validated only here, after the settings and accounts have been
    // copied.
    if (r.anyEntries()) {
        if (r.originYear <= 0)
            return u"Elija el ejercicio origen."_s;
        if (!r.allDates && (!r.from.isValid() || !r.to.isValid() || r.from > r.to))
            return u"El rango de fechas no es válido."_s;
        FiscalYear year;
        if (auto refusal = destinationYear(destination, r, year))
            return refusal;
        if (auto refusal = checkEntries(origin, destination, r, year))
            return refusal;
        copyEntries(origin, destination, r, year, types, progress);
    }
    return std::nullopt;
}

// The destination is committed before the origin. The origin transaction is only read from, so its
// commit ends the read.
std::optional<QString> RunCompanyCopy(const db::Connection &origin, const db::Connection &destination,
                                      const CompanyCopyRequest &request, const CopyProgress &progress)
{
    db::Transaction from = origin.begin();
    db::Transaction to = destination.begin();
    if (auto refusal = CopyBetweenCompanies(from, to, request, progress))
        return refusal;
    to.commit();
    from.commit();
    return std::nullopt;
}
