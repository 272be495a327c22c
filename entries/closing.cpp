#include "entries/closing.h"

#include "db/statement.h"
#include "db/transaction.h"
#include "entries/entrytotals.h"
#include "entries/fiscalyear.h"
#include "entries/journalentry.h"

using namespace Qt::StringLiterals;

namespace {

bool accountExists(db::Transaction &tr, const QString &code, bool postingOnly)
{
    db::Statement s = tr.query(postingOnly ? u"select count(*) from cuentas where cod = ? and imp = 1"_s
                                           : u"select count(*) from cuentas where cod = ?"_s,
                               {code});
    return s.next() && s.integer(0) > 0;
}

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
    db::Statement s = tr.query(sql, params);
    if (!s.next())
        return {0, u"El procedimiento no devolvió resultado"_s};
    const QString result = s.text(1).trimmed();
    return {int(s.integer(0)), result};
}

void removeEntry(db::Transaction &tr, int entryId)
{
    tr.exec(u"delete from pases where idasi = ?"_s, {entryId});
    tr.exec(u"delete from asientos where id = ?"_s, {entryId});
}

} // namespace

std::optional<QString> ClosingRefusal(db::Transaction &tr, const ClosingRequest &request)
{
    const FiscalYear year = LoadFiscalYear(tr, request.yearId);
    if (year.id == 0)
        return u"El ejercicio no existe"_s;
    if (request.makeResultClosing) {
        if (year.idrefun != 0)
            return u"El asiento de Refundición de Cuentas de Resultado ya fue creado"_s;
        if (year.idcierre != 0 && !request.deleteClosing)
            return u"El asiento de Cierre ya fue creado: bórrelo antes de crear el de Refundición"_s;
        if (auto refusal = codeRefusal(tr, request.groupCode, u"cuenta de grupo Resultados"_s, false))
            return refusal;
        if (auto refusal = codeRefusal(tr, request.resultCode, u"cuenta Resultado del Ejercicio"_s, true))
            return refusal;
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
    if (request.deleteResultClosing && year.idcierre != 0 && !request.deleteClosing)
        return u"El asiento de Refundición no puede borrarse mientras exista el asiento de Cierre"_s;
    return std::nullopt;
}

ClosingOutcome RunClosing(db::Transaction &tr, const ClosingRequest &request)
{
    if (auto refusal = ClosingRefusal(tr, request))
        return {refusal, {}};
    // Numbering and the year's ids change together; a second workstation waits here.
    LockEntryNumbering(tr, request.yearId);
    const FiscalYear year = LoadFiscalYear(tr, request.yearId);

    QString first, second;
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
        if (!result.isEmpty() || id == 0)
            return {u"(1)Error al intentar crear el asiento de refundición: "_s + result, {}};
        UpdateEntryTotals(tr, id);
        tr.exec(u"update ejerc set idrefun = ? where id = ?"_s, {id, year.id});
        first = u"(1)El asiento de refundición ha sido creado\r\n"_s;
    }
    if (request.makeClosing) {
        const auto [id, result] =
            callProcedure(tr, u"select idas, result from pAscierre(?, ?)"_s, {year.id, request.closingDate});
        if (!result.isEmpty() || id == 0)
            return {u"(2)Error al intentar crear el asiento de cierre: "_s + result, {}};
        UpdateEntryTotals(tr, id);
        tr.exec(u"update ejerc set idcierre = ? where id = ?"_s, {id, year.id});
        second = u"(2)El asiento de cierre ha sido creado\r\n"_s;
    }
    return {std::nullopt, first + second};
}
