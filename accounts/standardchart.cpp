/*
 * Builds the standard chart from one fixed table written in its 4-level form; for 5 levels the
 * deeper codes are derived from that table as the list is built. InsertStandardChart walks that
 * list in order and converts each dotted code to its stored form. It inserts only codes that no
 * row has yet, so running it again on a chart that already has them adds nothing. Afterwards it
 * fills in the company's level count, but only where that count is null or zero.
 */
#include "accounts/standardchart.h"

#include "accounts/accountcodes.h"
#include "db/statement.h"
#include "db/transaction.h"

using namespace Qt::StringLiterals;

namespace {

// clase follows the rows below: 0 for general accounts, 1 for the provider account and 2 for the
// customer accounts.
struct Row
{
    const char16_t *code;
    const char16_t *name;
    int clase;
    bool posting;
};

// P and G mark a row as posting or as a group account, which keeps the table short.
constexpr bool P = true;
constexpr bool G = false;

// The 4-level form.
const Row kChart[] = {
    {u"1", u"ACTIVO", 0, G},
    {u"1.1", u"ACTIVO CORRIENTE", 0, G},
    {u"1.1.1", u"DISPONIBILIDADES", 0, G},
    {u"1.1.1.1", u"Caja", 0, P},
    {u"1.1.1.2", u"Banco", 0, P},
    {u"1.1.6", u"BIENES DE CAMBIO", 0, G},
    {u"1.1.6.1", u"Mercaderías", 0, P},
    {u"1.1.4", u"CREDITOS FISCALES", 0, G},
    {u"1.1.4.3", u"IVA Crédito Fiscal", 0, P},
    {u"1.1.4.12", u"IVA C.F. Retenciones", 0, P},
    {u"1.1.4.14", u"IVA C.F. Percepciones", 0, P},
    {u"1.1.4.15", u"Ing.Brutos Retenciones", 0, P},
    {u"1.1.4.17", u"Ing.Brutos Percepciones", 0, P},
    {u"1.1.8", u"CLIENTES", 0, G},
    {u"1.1.8.1", u"Clientes Varios", 2, P},
    {u"1.1.8.2", u"Consumidor Final", 2, P},
    {u"2", u"PASIVO", 0, G},
    {u"2.1", u"PASIVO CORRIENTE", 0, G},
    {u"2.1.3", u"CARGAS FISCALES", 0, G},
    {u"2.1.3.1", u"IVA Débito Fiscal", 0, P},
    {u"2.1.8", u"PROVEEDORES", 0, G},
    {u"2.1.8.1", u"Proveedores Varios", 1, P},
    {u"3", u"PATRIMONIO NETO", 0, G},
    {u"3.1", u"PATRIMONIO NETO", 0, G},
    {u"3.1.1", u"PATRIMONIO NETO", 0, G},
    {u"3.1.1.1", u"Capital Social", 0, P},
    {u"3.1.1.2", u"Ajustes al Capital", 0, P},
    {u"3.1.1.3", u"Ganancias Reservadas", 0, P},
    {u"3.1.1.4", u"Resultados no asignados", 0, P},
    {u"4", u"RESULTADOS", 0, G},
    {u"4.1", u"INGRESOS", 0, G},
    {u"4.1.1", u"INGRESOS CORRIENTES", 0, G},
    {u"4.1.1.1", u"Ventas de Mercaderías", 0, P},
    {u"4.1.1.2", u"Intereses Percibidos", 0, P},
    {u"4.1.1.3", u"Descuentos Obtenidos", 0, P},
    {u"4.1.1.8", u"Ingresos Varios", 0, P},
    {u"4.2", u"EGRESOS", 0, G},
    {u"4.2.1", u"AMORTIZACIONES", 0, G},
    {u"4.2.1.1", u"Amortizaciones del Ejercicio", 0, P},
    {u"4.2.2", u"GASTOS", 0, G},
    {u"4.2.2.1", u"Gastos Varios", 0, P},
};

} // namespace

QList<ChartAccount> StandardChart(int levels)
{
    QList<ChartAccount> chart;
    for (const Row &row : kChart) {
        ChartAccount account{QString::fromUtf16(row.code), QString::fromUtf16(row.name), row.clase, row.posting};
        if (levels == 5) {
            // Level-1 account n gets the child n.n of its own name; below it, n becomes n.n.
            const QString first = account.code.section(u'.', 0, 0);
            if (account.code == first) {
                chart << account;
                account.code = first + u'.' + first;
            } else {
                account.code = first + u'.' + account.code;
            }
        }
        chart << account;
    }
    return chart;
}

bool NeedsDefaultChart(db::Transaction &tr, bool force)
{
    if (force)
        return true;
    db::Statement s = tr.query(u"select count(id) from cuentas"_s);
    // No row at all, or fewer than 2 accounts, counts as needing the chart.
    return !s.next() || s.integer(0) < 2;
}

int InsertStandardChart(db::Transaction &tr, int levels)
{
    db::Statement exists = tr.prepare(u"select count(id) from cuentas where cod = ?"_s);
    db::Statement insert = tr.prepare(u"insert into cuentas (cod, cuenta, ajus, clase, imp) values (?, ?, 0, ?, ?)"_s);
    int inserted = 0;
    for (const ChartAccount &account : StandardChart(levels)) {
        const QString code = DottedToCode(account.code);
        exists.execute({code});
        // An existing code is skipped, not updated, so its name, class and kind stay as they were.
        if (exists.next() && exists.integer(0) > 0)
            continue;
        insert.execute({code, account.name, account.clase, int(account.posting)});
        ++inserted;
    }
    // This runs after the inserts, in the same transaction. A level count that is already set is
    // left alone, even when it differs from `levels`.
    tr.exec(u"update empresa set nivel = ? where coalesce(nivel, 0) = 0"_s, {levels});
    return inserted;
}
