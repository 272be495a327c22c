/*
 * Validates, runs and describes a fiscal year's result-closing and closing entries, all inside the
 * caller's transaction. ClosingRefusal checks the request against the year's stored entry ids, the
 * account codes and the dates before anything is written. RunClosing then locks numbering, removes
 * entries, calls the pAsRefun and pAscierre procedures, recomputes totals and records the new ids
 * in ejerc. Last, applyNextOpening keeps, removes or rebuilds the next year's class -1 opening
 * entries. ClosingConfirmation and AskAboutNextOpening build the dialog texts shown beforehand,
 * and the answer comes back as request.nextOpening.
 */
#include "entries/closing.h"

#include "db/statement.h"
#include "db/transaction.h"
#include "entries/entrytotals.h"
#include "entries/fiscalyear.h"
#include "entries/journalentry.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

// With postingOnly the account must also be marked imp = 1; a statement with no row or a zero
// count gives false.
bool accountExists(db::Transaction &tr, const QString &code, bool postingOnly)
{
    db::Statement s = tr.query(postingOnly ? u"select count(*) from cuentas where cod = ? and imp = 1"_s
                                           : u"select count(*) from cuentas where cod = ?"_s,
                               {code});
    return s.next() && s.integer(0) > 0;
}

// Gives the refusal for an empty code or one not found (or not imputable when postingOnly); the
// code is trimmed before the lookup, so surrounding spaces alone never cause a refusal.
std::optional<QString> codeRefusal(db::Transaction &tr, const QString &code, const QString &caption, bool postingOnly)
{
    if (code.trimmed().isEmpty())
        return u"Debe indicar la "_s + caption;
    if (!accountExists(tr, code.trimmed(), postingOnly))
        return u"La "_s + caption + (postingOnly ? u" no existe o no es imputable"_s : u" no existe"_s);
    return std::nullopt;
}

// Calls a closing procedure; gives the new entry's id, or the procedure's reason.
std::pair<int, QString> callProcedure(db::Transaction &tr, const QString &sql, const db::Params &params)
{
    // The procedure must return the new entry id in column 0 and a reason text in column 1; no row
    // at all is reported as its own failure.
    db::Statement s = tr.query(sql, params);
    if (!s.next())
        return {0, u"El procedimiento no devolvió resultado"_s};
    // Trimmed so that blank padding counts as no reason: callers treat any non-empty text, or an
    // id of 0, as failure.
    const QString result = s.text(1).trimmed();
    return {int(s.integer(0)), result};
}

// Lines in pases are deleted before the asientos row, so no line is left naming a removed entry.
void removeEntry(db::Transaction &tr, int entryId)
{
    tr.exec(u"delete from pases where idasi = ?"_s, {entryId});
    tr.exec(u"delete from asientos where id = ?"_s, {entryId});
}

// Gives the quoted description followed by the year's first and last dates in dd/MM/yyyy inside
// parentheses.
QString yearName(const FiscalYear &year)
{
    const QString f = u"dd/MM/yyyy"_s;
    return u"\""_s + year.descrip.trimmed() + u"\" ("_s + year.fech1.toString(f) + u" - "_s + year.fech2.toString(f)
        + u')';
}

// {3, 7} gives "3, 7"; an empty list gives an empty string.
QString numbersText(const QList<int> &numbers)
{
    QStringList out;
    for (int n : numbers)
        out << QString::number(n);
    return out.join(u", "_s);
}

// Exactly one entry uses the singular wording; two entries numbered 1 and 5 give "2 asientos de
// apertura (Nº 1, 5)".
QString openingText(const NextYearOpening &next)
{
    return next.entryIds.size() == 1
        ? u"un asiento de apertura (Nº "_s + numbersText(next.numbers) + u')'
        : QString::number(next.entryIds.size()) + u" asientos de apertura (Nº "_s + numbersText(next.numbers) + u')';
}

// Carries out what was chosen for the next year's opening entry, after the closing steps.
std::optional<QString> applyNextOpening(db::Transaction &tr, const ClosingRequest &request, QString &report)
{
    if (request.nextOpening == NextOpeningAction::Keep)
        return std::nullopt;
    // Looked up again here, after the closing steps, so it works from the year's current state.
    const NextYearOpening next = FindNextYearOpening(tr, request.yearId);
    if (next.entryIds.isEmpty())
        return std::nullopt;
    // A closed next year makes RunClosing return a refusal, so the caller rolls back the closing
    // steps as well.
    if (next.year.isClosed())
        return u"El ejercicio siguiente "_s + yearName(next.year)
            + u" está cerrado: su asiento de apertura no puede cambiarse"_s;
    if (request.nextOpening == NextOpeningAction::Remove) {
        for (int id : next.entryIds)
            removeEntry(tr, id);
        report += u"(3)El asiento de Apertura del ejercicio siguiente ha sido borrado\r\n"_s;
        return std::nullopt;
    }
    // Reloaded because RunClosing has just stored a new idcierre; its own copy of the year is
    // stale.
    const FiscalYear year = LoadFiscalYear(tr, request.yearId);
    // Remake after only deleting the closing entry leaves idcierre at 0 and is refused here.
    if (year.idcierre == 0)
        return u"No hay asiento de Cierre con el que rehacer el asiento de Apertura del ejercicio siguiente"_s;
    // The next year opens once: the first opening entry is rebuilt, any other one goes.
    RebuildOpeningEntry(tr, next.entryIds.first(), year.idcierre);
    for (int id : next.entryIds.mid(1))
        removeEntry(tr, id);
    report += u"(3)El asiento de Apertura del ejercicio siguiente ha sido rehecho con los nuevos saldos\r\n"_s;
    return std::nullopt;
}

} // namespace

// The next year is the one with the earliest fech1 after this year's fech2, ties broken by id. An
// unknown yearId or no later year gives an empty result whose year has id 0.
NextYearOpening FindNextYearOpening(db::Transaction &tr, int yearId)
{
    NextYearOpening out;
    const FiscalYear year = LoadFiscalYear(tr, yearId);
    if (year.id == 0)
        return out;
    // The strict comparison and "id <> ?" keep this year itself out of the candidates.
    db::Statement next = tr.query(u"select first 1 id from ejerc where fech1 > ? and id <> ? order by fech1, id"_s,
                                  {year.fech2, year.id});
    if (!next.next())
        return out;
    out.year = LoadFiscalYear(tr, int(next.integer(0)));
    db::Statement s = tr.query(u"select id, num from asientos where idej = ? and clas = -1 order by num, id"_s,
                               {out.year.id});
    while (s.next()) {
        out.entryIds << int(s.integer(0));
        out.numbers << int(s.integer(1));
    }
    return out;
}

// Items are listed in the order RunClosing performs them; the last is joined with " y ", so three
// items read "a, b y c" and one item stands alone.
QString ClosingConfirmation(const ClosingRequest &request)
{
    QStringList what;
    if (request.deleteClosing)
        what << u"el borrado del asiento de Cierre"_s;
    if (request.deleteResultClosing)
        what << u"el borrado del asiento de Refundición de Cuentas de Resultado"_s;
    if (request.makeResultClosing)
        what << u"la creación del asiento de Refundición de Cuentas de Resultado"_s;
    if (request.makeClosing)
        what << u"la creación del asiento de Cierre"_s;
    QString text = what.isEmpty() ? QString() : what.takeLast();
    if (!what.isEmpty())
        text = what.join(u", "_s) + u" y "_s + text;
    return u"¿Confirma "_s + text + u" del ejercicio?"_s;
}

// Asks only when the closing entry changes and the next year has opening entries. A closed next
// year yields just a notice, and onYes stays Keep. When both making and deleting are requested,
// making wins and Remake is offered.
NextOpeningQuestion AskAboutNextOpening(db::Transaction &tr, const ClosingRequest &request)
{
    NextOpeningQuestion out;
    if (!request.changesClosing())
        return out;
    const NextYearOpening next = FindNextYearOpening(tr, request.yearId);
    if (next.entryIds.isEmpty())
        return out;
    const QString has = u"El ejercicio siguiente "_s + yearName(next.year) + u" tiene "_s + openingText(next);
    if (next.year.isClosed()) {
        out.notice = has
            + u", hecho con el asiento de Cierre de este ejercicio. Ese ejercicio está cerrado: "
              "su apertura queda como está."_s;
        return out;
    }
    if (request.makeClosing) {
        out.question = has + u", que no refleja el nuevo asiento de Cierre. ¿Desea rehacerlo con los nuevos saldos?"_s;
        out.onYes = NextOpeningAction::Remake;
    } else {
        out.question = has + u", hecho con el asiento de Cierre que se borra. ¿Desea borrarlo también?"_s;
        out.onYes = NextOpeningAction::Remove;
    }
    return out;
}

// The year is read once, and only the steps whose flags are set are checked.
std::optional<QString> ClosingRefusal(db::Transaction &tr, const ClosingRequest &request)
{
    const FiscalYear year = LoadFiscalYear(tr, request.yearId);
    if (year.id == 0)
        return u"El ejercicio no existe"_s;
    if (request.makeResultClosing) {
        if (year.idrefun != 0)
            return u"El asiento de Refundición de Cuentas de Resultado ya fue creado"_s;
        // A closing entry that stays would not include the new result-closing entry, so it must be
        // deleted in the same request.
        if (year.idcierre != 0 && !request.deleteClosing)
            return u"El asiento de Cierre ya fue creado: bórrelo antes de crear el de Refundición"_s;
        if (auto refusal = codeRefusal(tr, request.groupCode, u"cuenta de grupo Resultados"_s, false))
            return refusal;
        if (auto refusal = codeRefusal(tr, request.resultCode, u"cuenta Resultado del Ejercicio"_s, true))
            return refusal;
        // Compared as prefixes of the trimmed codes: a group code "5" with a result code "59" is
        // refused.
        if (request.resultCode.trimmed().startsWith(request.groupCode.trimmed()))
            return u"La cuenta Resultado del Ejercicio no puede pertenecer al grupo Resultados"_s;
        if (auto refusal = DateRefusal(year, request.resultClosingDate))
            return refusal;
    }
    if (request.makeClosing) {
        if (year.idcierre != 0)
            return u"El asiento de Cierre ya fue creado"_s;
        if (auto refusal = DateRefusal(year, request.closingDate))
            return refusal;
    }
    // Removing the result-closing entry is allowed while a closing entry exists only if that
    // closing entry is deleted too.
    if (request.deleteResultClosing && year.idcierre != 0 && !request.deleteClosing)
        return u"El asiento de Refundición no puede borrarse mientras exista el asiento de Cierre"_s;
    return std::nullopt;
}

ClosingOutcome RunClosing(db::Transaction &tr, const ClosingRequest &request)
{
    // Every refusal is found before the lock or any write.
    if (auto refusal = ClosingRefusal(tr, request))
        return {refusal, {}};
    // Numbering and the year's ids change together; a second workstation waits here.
    LockEntryNumbering(tr, request.yearId);
    // Loaded after the lock, so the ids seen are the ones committed by any other workstation.
    const FiscalYear year = LoadFiscalYear(tr, request.yearId);

    // first holds the (1) line and second holds the (2) line. A creation message overwrites a
    // deletion message, and the report always lists (1) before (2).
    QString first, second;
    // Steps guarded by a zero id are skipped with no message, so asking to delete an absent entry
    // does nothing.
    if (request.deleteClosing && year.idcierre != 0) {
        removeEntry(tr, year.idcierre);
        tr.exec(u"update ejerc set idcierre = 0 where id = ?"_s, {year.id});
        second = u"(2)El asiento de Cierre ha sido borrado\r\n"_s;
    }
    if (request.deleteResultClosing && year.idrefun != 0) {
        removeEntry(tr, year.idrefun);
        tr.exec(u"update ejerc set idrefun = 0 where id = ?"_s, {year.id});
        first = u"(1)El asiento de Refundición ha sido borrado\r\n"_s;
    }
    if (request.makeResultClosing) {
        const auto [id, result] = callProcedure(
            tr, u"select idas, result from pAsRefun(?, ?, ?, ?)"_s,
            {year.id, request.resultClosingDate, request.groupCode.trimmed(), request.resultCode.trimmed()});
        // Returning here does not undo the earlier deletions; the caller's rollback does.
        if (!result.isEmpty() || id == 0)
            return {u"(1)Error al intentar crear el asiento de refundición: "_s + result, {}};
        // The procedure writes the lines; npas, checksum and imp are recomputed from them before
        // the id is recorded.
        UpdateEntryTotals(tr, id);
        tr.exec(u"update ejerc set idrefun = ? where id = ?"_s, {id, year.id});
        first = u"(1)El asiento de refundición ha sido creado\r\n"_s;
    }
    if (request.makeClosing) {
        const auto [id, result] = callProcedure(tr, u"select idas, result from pAscierre(?, ?)"_s,
                                                {year.id, request.closingDate});
        if (!result.isEmpty() || id == 0)
            return {u"(2)Error al intentar crear el asiento de cierre: "_s + result, {}};
        UpdateEntryTotals(tr, id);
        tr.exec(u"update ejerc set idcierre = ? where id = ?"_s, {id, year.id});
        second = u"(2)El asiento de cierre ha sido creado\r\n"_s;
    }
    // An empty report means no step wrote anything.
    QString report = first + second;
    if (auto refusal = applyNextOpening(tr, request, report))
        return {refusal, {}};
    return {std::nullopt, report};
}
