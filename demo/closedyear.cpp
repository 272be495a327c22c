/*
 * Builds the demo's fiscal year 2025 through the core's entry functions: an opening entry, twelve
 * months of entries typed directly or on the two templates, then the core's result-closing and
 * closing, and lastly 2026's opening entry made from the closing entry. addEntry turns signed
 * amounts into debit and credit lines; addOnTemplate fills a template's slots by position. Every
 * refusal from the core becomes an exception, so the fill's one transaction is never committed
 * half done. The templates and both years must already exist, or the lookups throw.
 */
#include "demo/demosteps.h"

#include "demo/demofill.h"

#include "db/statement.h"
#include "db/transaction.h"
#include "entries/closing.h"
#include "entries/fiscalyear.h"
#include "entries/journalentry.h"
#include "entries/templateentry.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace demo {

namespace {

const QString Caja = u"0001000100010001"_s;
const QString Banco = u"0001000100010002"_s;
const QString Mercaderias = u"0001000100060001"_s;
const QString Capital = u"0003000100010001"_s;
const QString ResultadosNoAsignados = u"0003000100010004"_s;
const QString Ventas = u"0004000100010001"_s;
const QString GastosVarios = u"0004000200020001"_s;

// Linear search by description; the first template with the name wins.
int templateNamed(db::Transaction &tr, const QString &name)
{
    for (const EntryTemplate &t : LoadTemplateList(tr, false))
        if (t.descrip == name)
            return t.id;
    throw std::runtime_error("falta el asiento tipo " + name.toStdString());
}

void addEntry(db::Transaction &tr, int yearId, const QDate &date, const QString &descrip,
              std::initializer_list<std::tuple<QString, Cents, QString>> lines, int clas = GenericEntry)
{
    JournalEntry e;
    e.yearId = yearId;
    e.fecha = date;
    e.descrip = descrip;
    e.clas = clas;
    // Lines are numbered from 1 in the order they are given.
    int row = 0;
    // A positive amount is a debit, a negative one a credit.
    for (const auto &[code, amount, detalle] : lines)
        e.lines << EntryLine{++row, code, detalle, amount > Cents() ? amount : Cents(),
                             amount < Cents() ? -amount : Cents()};
    // AddEntry yields a refusal text when the core will not store the entry, and nothing when it
    // is stored.
    if (const auto refusal = AddEntry(tr, e))
        throw std::runtime_error(refusal->toStdString());
}

// An entry typed on a template: the amounts of its slots in order, 0 leaving a slot out.
void addOnTemplate(db::Transaction &tr, int yearId, int templateId, const QDate &date, const QString &descrip,
                   std::initializer_list<Cents> amounts)
{
    TemplateEntry e;
    e.yearId = yearId;
    e.idtip = templateId;
    e.fecha = date;
    e.descrip = descrip;
    EntryTemplate t = LoadTemplate(tr, templateId);
    // The slots come in the template's own order, so the amounts match them by position: for the
    // salaries template, Sueldos, Cargas sociales, then Pago en efectivo.
    e.slots = TemplateSlots(t);
    int i = 0;
    for (Cents amount : amounts)
        e.slots[i++].amount = amount;
    Require(StoreTemplateEntry(tr, e));
}

} // namespace

// The year's books end with Caja 1.500.000, Banco 8.500.000 and Mercaderías 3.000.000 against
// Capital 10.000.000 and a profit of 3.000.000, closed into Resultados no asignados: the balances
// 2026 opens with.
void CloseYear2025(db::Transaction &tr)
{
    const int y2025 = YearStarting(tr, QDate(2025, 1, 1));
    const int y2026 = YearStarting(tr, QDate(2026, 1, 1));
    const int salaries = templateNamed(tr, SalariesTemplate);
    const int bank = templateNamed(tr, BankChargesTemplate);

    // Cents(100000000) is 1.000.000,00; cash 1.000.000 plus bank 9.000.000 balance the capital of
    // 10.000.000.
    addEntry(tr, y2025, QDate(2025, 1, 2), u"Asiento de Apertura"_s,
             {{Caja, Cents(100000000), u"Aporte en efectivo"_s},
              {Banco, Cents(900000000), u"Aporte en cuenta"_s},
              {Capital, Cents(-1000000000), u"Capital suscripto"_s}},
             OpeningEntry);
    static const char *const months[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                         "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    for (int m = 1; m <= 12; ++m) {
        const QString month = QString::fromLatin1(months[m - 1]);
        // February, May, August and November: four purchases of 750.000 make the 3.000.000 of
        // goods and take 3.000.000 from the bank.
        if (m % 3 == 2)
            addEntry(tr, y2025, QDate(2025, m, 3), u"Compra de mercaderías"_s,
                     {{Mercaderias, Cents(75000000), u"Reposición de stock"_s},
                      {Banco, Cents(-75000000), u"Transferencia bancaria"_s}});
        // Caja over the year: 1.000.000 + 12 × 500.000 − 12 × 65.000 − 12 × 180.000 of salaries −
        // 4 × 640.000 of deposits = 1.500.000.
        addEntry(tr, y2025, QDate(2025, m, 5), u"Ventas de contado del mes"_s,
                 {{Caja, Cents(50000000), u"Cobranzas en efectivo"_s}, {Ventas, Cents(-50000000), {}}});
        addEntry(tr, y2025, QDate(2025, m, 20), u"Gastos varios del mes"_s,
                 {{GastosVarios, Cents(6500000), u"Librería y limpieza"_s}, {Caja, Cents(-6500000), {}}});
        addOnTemplate(tr, y2025, salaries, QDate(2025, m, 28), u"Sueldos de "_s + month,
                      {Cents(15000000), Cents(3000000), Cents(18000000)});
        // The VAT slot gets 0 and is left out, so the whole 5.000 is an expense; profit is
        // 6.000.000 − 780.000 − 2.160.000 − 60.000 = 3.000.000.
        addOnTemplate(tr, y2025, bank, QDate(2025, m, 28), u"Gastos bancarios de "_s + month,
                      {Cents(500000), Cents(0), Cents(500000)});
        // March, June, September and December: Banco ends at 9.000.000 − 3.000.000 − 60.000 +
        // 2.560.000 = 8.500.000.
        if (m % 3 == 0)
            addEntry(tr, y2025, QDate(2025, m, 29), u"Depósito de efectivo"_s,
                     {{Banco, Cents(64000000), u"Depósito"_s}, {Caja, Cents(-64000000), {}}});
    }

    ClosingRequest request;
    request.yearId = y2025;
    request.makeResultClosing = true;
    request.resultClosingDate = QDate(2025, 12, 31);
    // The group 0004 holds Ventas and GastosVarios, whose balances the result-closing moves into
    // ResultadosNoAsignados.
    request.groupCode = u"0004"_s;
    request.resultCode = ResultadosNoAsignados;
    request.makeClosing = true;
    request.closingDate = QDate(2025, 12, 31);
    Require(RunClosing(tr, request).refusal);
    // The 2026 opening is made from the closing entry's id kept on the 2025 year, so it must come
    // after RunClosing.
    CreateOpeningEntry(tr, y2026, QDate(2026, 1, 1), LoadFiscalYear(tr, y2025).idcierre);
}

} // namespace demo
