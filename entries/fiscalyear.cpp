/*
 * Reads, lists, validates, stores and deletes fiscal years in ejerc, and builds opening entries
 * from a closing entry. readYear serves both the list and single-year loads through SelectYears'
 * column order. SaveFiscalYear validates a form, then either changes the year or adds it and
 * optionally creates its opening entry in the same transaction. CreateOpeningEntry and
 * RebuildOpeningEntry both fill lines through writeOpeningLines, which mirrors the closing entry's
 * lines and recomputes totals.
 */
#include "entries/fiscalyear.h"

#include "base/helpers.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/entrytotals.h"

namespace {

const QString SelectYears = QStringLiteral(
    "select id, fech1, fech2, descrip, activ, suc, ultfac, idrefun, idcierre from ejerc");

FiscalYear readYear(const db::Statement &s)
{
    FiscalYear y;
    y.id = int(s.integer(0));
    y.fech1 = s.date(1);
    y.fech2 = s.date(2);
    y.descrip = s.text(3);
    // activ is stored as "+" or "-" (see SetFiscalYearActive); any other value reads as inactive.
    y.activ = s.text(4).trimmed() == u"+";
    y.suc = int(s.integer(5));
    y.ultfac = int(s.integer(6));
    y.idrefun = int(s.integer(7));
    y.idcierre = int(s.integer(8));
    return y;
}

} // namespace

// The marks show "!" when a result-closing entry exists and "#" when a closing entry exists, with
// spaces keeping the width. The text starts with "id." so FiscalYearIdFromItemText can read the id
// back.
QString FiscalYearItemText(const FiscalYear &year)
{
    return QStringLiteral("%1. %2 - %3 %4%5 %6")
        .arg(year.id)
        .arg(MonthAbbrevYear(year.fech1), MonthAbbrevYear(year.fech2),
             year.idrefun >= 1 ? QStringLiteral("!") : QStringLiteral(" "),
             year.idcierre >= 1 ? QStringLiteral("#") : QStringLiteral(" "), year.descrip);
}

// "12. ..." gives 12; text with no dot, or a prefix that is not a number, gives 0.
int FiscalYearIdFromItemText(const QString &text)
{
    const qsizetype dot = text.indexOf(u'.');
    return dot < 0 ? 0 : text.left(dot).trimmed().toInt();
}

QList<FiscalYearItem> LoadFiscalYearList(db::Transaction &tr)
{
    QList<FiscalYearItem> items;
    db::Statement s = tr.query(SelectYears + QStringLiteral(" order by id"));
    while (s.next()) {
        FiscalYear y = readYear(s);
        items.append({y, FiscalYearItemText(y), y.activ});
    }
    return items;
}

// A negative or unknown id gives an empty year with id 0, which callers test for.
FiscalYear LoadFiscalYear(db::Transaction &tr, int id)
{
    if (id < 0)
        return {};
    db::Statement s = tr.query(SelectYears + QStringLiteral(" where id = ?"), {id});
    return s.next() ? readYear(s) : FiscalYear{};
}

QList<TEjData> LoadFiscalYearTable(db::Transaction &tr)
{
    QList<TEjData> years;
    db::Statement s = tr.query(
        QStringLiteral("select id, idrefun, idcierre, fech1, fech2, descrip from ejerc order by id"));
    while (s.next())
        years.append({int(s.integer(0)), int(s.integer(1)), int(s.integer(2)), s.text(5), s.date(3), s.date(4)});
    return years;
}

QStringList FiscalYearDateWarnings(const FiscalYear &year, const QDate &today)
{
    QStringList warnings;
    // The start must fall from 7200 days before today to 400 days after. The end is allowed up to
    // 3600 days ahead.
    if (year.fech1 < today.addDays(-7200) || year.fech1 > today.addDays(400))
        warnings << QStringLiteral("Por favor verifique la fecha de Inicio de Ejercicio.");
    if (year.fech2 < today.addDays(-7200) || year.fech2 > today.addDays(3600))
        warnings << QStringLiteral("Por favor verifique la fecha de Fin de Ejercicio");
    if (year.fech2 < year.fech1)
        warnings << QStringLiteral("Por favor Verifique Las fechas del Ejercicio. La fecha de Inicio debe ser "
                                   "menor que la fecha de Fin de Ejercicio.");
    return warnings;
}

std::pair<QDate, QDate> ProposeNewYearDates(const FiscalYear &current, const QDate &today)
{
    if (current.id == 0) {
        // With no current year, the calendar year is proposed; from August onward it is the
        // following calendar year.
        const int year = today.year() + (today.month() > 7 ? 1 : 0);
        return {QDate(year, 1, 1), QDate(year, 12, 31)};
    }
    // A current year ending on the 30th of June proposes the 1st of July to the 30th of June of
    // the next year. An invalid end date yields today for both dates.
    const QDate start = current.fech2.addDays(1);
    if (!start.isValid())
        return {today, today};
    // A year starting on 29 February ends on the last day of the next February.
    QDate sameDayNextYear(start.year() + 1, start.month(), start.day());
    if (!sameDayNextYear.isValid())
        sameDayNextYear = QDate(start.year() + 1, 3, 1);
    return {start, sameDayNextYear.addDays(-1)};
}

void SetFiscalYearActive(db::Transaction &tr, int id, bool active)
{
    tr.exec(QStringLiteral("update ejerc set activ = ? where id = ?"),
            {active ? QStringLiteral("+") : QStringLiteral("-"), id});
}

int AddFiscalYear(db::Transaction &tr, const QString &descrip, const QDate &fech1, const QDate &fech2)
{
    // New years are stored inactive ('-').
    return int(
        db::LastInsertedId(tr, QStringLiteral("insert into ejerc (activ, descrip, fech1, fech2) values ('-', ?, ?, ?)"),
                           {descrip, fech1, fech2}));
}

void ChangeFiscalYear(db::Transaction &tr, int id, const QString &descrip, const QDate &fech1, const QDate &fech2)
{
    tr.exec(QStringLiteral("update ejerc set descrip = ?, fech1 = ?, fech2 = ? where id = ?"),
            {descrip, fech1, fech2, id});
}

qint64 CountEntriesOfYear(db::Transaction &tr, int id)
{
    db::Statement s = tr.query(QStringLiteral("select count(id) from asientos where idej = ?"), {id});
    // count() always returns one row, so the result of next() is not needed.
    s.next();
    return s.integer(0);
}

std::optional<QString> FiscalYearDeletionRefusal(db::Transaction &tr, int id)
{
    if (CountEntriesOfYear(tr, id) != 0)
        return QStringLiteral("El ejercicio tiene movimientos, no puede ser borrado");
    return std::nullopt;
}

std::optional<QString> DeleteFiscalYear(db::Transaction &tr, int id)
{
    if (std::optional<QString> refusal = FiscalYearDeletionRefusal(tr, id))
        return refusal;
    tr.exec(QStringLiteral("delete from ejerc where id = ?"), {id});
    // Removed after the year row, only once there are no entries left.
    tr.exec(QStringLiteral("delete from sumasmes where idej = ?"), {id}); // what entries deleted before left
    return std::nullopt;
}

std::optional<QString> PeriodRefusal(const QDate &from, const QDate &to)
{
    if (!from.isValid() || !to.isValid())
        return QStringLiteral("Las fechas del período no son válidas.");
    if (from > to)
        return QStringLiteral("La fecha inicial (%1) es posterior a la fecha final (%2).")
            .arg(from.toString(QStringLiteral("dd/MM/yyyy")), to.toString(QStringLiteral("dd/MM/yyyy")));
    return std::nullopt;
}

std::optional<QString> SaveFiscalYear(db::Transaction &tr, FiscalYearForm &form)
{
    if (form.descrip.isEmpty())
        return QStringLiteral("Debe asignar un nombre al ejercicio");
    if (std::optional<QString> refusal = PeriodRefusal(form.fech1, form.fech2))
        return refusal;
    // A positive id means an existing year; otherwise the new id is written back into the form.
    if (form.id > 0) {
        ChangeFiscalYear(tr, form.id, form.descrip, form.fech1, form.fech2);
        return std::nullopt;
    }
    form.id = AddFiscalYear(tr, form.descrip, form.fech1, form.fech2);
    // The new year and its opening entry are stored together or not at all.
    if (form.openingEntryFrom > 0)
        CreateOpeningEntry(tr, form.id, form.fech1, form.openingEntryFrom);
    return std::nullopt;
}

namespace {

// Copies the closing lines in their nro order, renumbered from 1. D becomes C and any other side
// becomes D, while amounts are unchanged. Every line gets nconcep and clas -1 and an empty detail.
void writeOpeningLines(db::Transaction &tr, int entryId, int yearId, const QDate &date, int closingEntryId)
{
    db::Statement closing = tr.query(QStringLiteral("select cod, dh, imp from pases where idasi = ? order by nro, id"),
                                     {closingEntryId});
    db::Statement insert = tr.prepare(
        QStringLiteral("insert into pases (cod, idasi, idej, nro, nconcep, fecha, detalle, dh, imp, clas) "
                       "values (?, ?, ?, ?, -1, ?, '', ?, ?, -1)"));
    int line = 0;
    while (closing.next()) {
        const QString dh = closing.text(1).trimmed() == u"D" ? QStringLiteral("C") : QStringLiteral("D");
        insert.execute({closing.text(0), entryId, yearId, ++line, date, dh, closing.integer(2)});
    }
    UpdateEntryTotals(tr, entryId);
}

} // namespace

int CreateOpeningEntry(db::Transaction &tr, int newYearId, const QDate &date, int closingEntryId)
{
    // The opening entry is number 1 of the new year, class -1, type 0.
    const int entryId = int(
        db::LastInsertedId(tr,
                           QStringLiteral("insert into asientos (clas, idej, idtip, num, fecha, descrip) "
                                          "values (-1, ?, 0, 1, ?, 'Asiento de Apertura')"),
                           {newYearId, date}));
    writeOpeningLines(tr, entryId, newYearId, date, closingEntryId);
    return entryId;
}

// Keeps the entry row with its year and date and replaces only its lines; an unknown entry id does
// nothing.
void RebuildOpeningEntry(db::Transaction &tr, int openingEntryId, int closingEntryId)
{
    db::Statement entry = tr.query(QStringLiteral("select idej, fecha from asientos where id = ?"), {openingEntryId});
    if (!entry.next())
        return;
    const int yearId = int(entry.integer(0));
    const QDate date = entry.date(1);
    tr.exec(QStringLiteral("delete from pases where idasi = ?"), {openingEntryId});
    writeOpeningLines(tr, openingEntryId, yearId, date, closingEntryId);
}
