/*
 * Turns accounting query results into worksheet cells through SheetWriter. Each writer opens its
 * statement, looks up column indexes by name, writes the heading block (report line on row 1,
 * company rows from row 2, headings on row 8), then streams data rows from row 9. A RowTicker runs
 * before each row is written, so progress and sheet errors are checked while reading. The journal,
 * ledger and sums writers group consecutive rows by comparing a key with the previous row's, and
 * the first two write a totals row when the group changes.
 */
#include "reports/reportsheets.h"

#include "base/datemask.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "reports/sumasstream.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

// freezeRows(HeadingRow) keeps rows 1 to 8 in view, so the headings are the last frozen row and
// data starts right under them.
constexpr int HeadingRow = 8, FirstDataRow = 9;
constexpr int Shaded = SheetWriter::Shaded, ShadedCentred = SheetWriter::Shaded | SheetWriter::Centred,
              ShadedRight = SheetWriter::Shaded | SheetWriter::Right;

// Counts the rows read, asks the progress at the first row and every 256, and stops a sheet that failed.
class RowTicker
{
public:
    RowTicker(SheetWriter &sheet, const SheetProgress &progress) : m_sheet(sheet), m_progress(progress) { }

    // With m_rows counted from 1, checks happen at rows 1, 257, 513 and so on. An empty progress
    // function never cancels, and a sheet error found at a check stops reading before more cells
    // are written.
    bool next()
    {
        ++m_rows;
        if (m_rows % 256 != 1)
            return true;
        if (!m_sheet.error().isEmpty())
            return false;
        return !m_progress || m_progress(m_rows);
    }
    // The end of the sheet: false when it failed.
    bool done() const { return m_sheet.error().isEmpty(); }

private:
    SheetWriter &m_sheet;
    // Held by reference, so the progress function must outlive the ticker; each writer's parameter
    // does.
    const SheetProgress &m_progress;
    qint64 m_rows = 0;
};

// Writes the report line on row 1, the company block from row 2, then the headings left to right
// on row 8 from column 1, in list order, each with its style flags.
void begin(SheetWriter &sheet, const QString &reportLine, const CompanyData &company,
           const std::optional<ReportPeriod> &period, std::initializer_list<std::pair<QString, int>> headings)
{
    sheet.freezeRows(HeadingRow);
    sheet.text(1, 1, reportLine);
    WriteCompanyRows(sheet, company, 2, period);
    int column = 0;
    for (const auto &[heading, flags] : headings)
        sheet.text(++column, HeadingRow, heading, flags);
}

QString shortDate(const QDate &date)
{
    return FormatDateMask(date, u"dd/mm/yyyy");
}

} // namespace

// Four labelled lines go in column 1, from firstRow to firstRow+3.
void WriteCompanyRows(SheetWriter &sheet, const CompanyData &company, int firstRow,
                      const std::optional<ReportPeriod> &period)
{
    sheet.text(1, firstRow, u"Empresa   : "_s + company.nombre);
    sheet.text(1, firstRow + 1,
               u"Domicilio : "_s + company.domicilio + u' ' + company.codpostal + u' ' + company.ciudad);
    sheet.text(1, firstRow + 2, u"CUIT      : "_s + company.cuit);
    sheet.text(1, firstRow + 3, u"Ing.Brutos: "_s + company.ingbrut);
    // The period row is fixed at 6 whatever firstRow is.
    if (period)
        sheet.text(1, 6, u"Periodo   : "_s + shortDate(period->start) + u" - "_s + shortDate(period->end));
}

// One row per account: code in column 1, name in column 2. A false from the ticker returns at once
// and leaves the sheet partly written.
bool WritePlanSheet(db::Transaction &tr, const PlanQuery &query, const CompanyData &company, SheetWriter &sheet,
                    const SheetProgress &progress)
{
    db::Statement rows = QueryPlan(tr, query);
    const int cod2 = rows.column(u"COD2"_s), cuenta = rows.column(u"CUENTA"_s);
    begin(sheet, u"Informe: PLAN DE CUENTAS"_s, company, std::nullopt, {{u"CODIGO"_s, Shaded}, {u"CUENTA"_s, Shaded}});
    RowTicker ticker(sheet, progress);
    int row = FirstDataRow;
    while (rows.next()) {
        if (!ticker.next())
            return false;
        sheet.text(1, row, rows.text(cod2));
        sheet.text(2, row, rows.text(cuenta));
        ++row;
    }
    return ticker.done();
}

// Each account's balance goes in the column of its level (level 1 in column 3, up to level 5 in
// column 7) and is added to that level's sum. After the data, one sum row per level follows, each
// amount in its level's column.
bool WriteBalanceSheet(db::Transaction &tr, const BalanceQuery &query, const CompanyData &company, SheetWriter &sheet,
                       const SheetProgress &progress)
{
    db::Statement rows = QueryBalance(tr, query);
    const int cod2 = rows.column(u"COD2"_s), cuenta = rows.column(u"CUENTA"_s), niv = rows.column(u"NIV"_s),
              debe = rows.column(u"DEBE"_s), haber = rows.column(u"HABER"_s);
    begin(sheet, u"Informe: BALANCE"_s, company, query.period,
          {{u"CODIGO"_s, Shaded},
           {u"CUENTA"_s, Shaded},
           {u"Nivel 1"_s, ShadedRight},
           {u"Nivel 2"_s, ShadedRight},
           {u"Nivel 3"_s, ShadedRight},
           {u"Nivel 4"_s, ShadedRight},
           {u"Nivel 5"_s, ShadedRight}});
    RowTicker ticker(sheet, progress);
    std::array<Cents, 5> sums{};
    int row = FirstDataRow;
    while (rows.next()) {
        if (!ticker.next())
            return false;
        const int level = int(rows.integer(niv));
        // Rows with a level outside 1..5, or a level not selected in query.levels, are skipped and
        // enter no sum, although the ticker has already counted them.
        if (level < 1 || level > 5 || !query.levels[size_t(level - 1)])
            continue;
        // Debit minus credit: debe 150.00 and haber 40.00 give 110.00.
        const Cents balance(rows.cents(debe) - rows.cents(haber));
        sheet.text(1, row, rows.text(cod2));
        sheet.text(2, row, rows.text(cuenta));
        sheet.amount(level + 2, row, balance);
        sums[size_t(level - 1)] += balance;
        ++row;
    }
    // All five sum rows are written, even for unselected levels; those stay at zero from the
    // zero-initialised array.
    for (int level = 1; level <= 5; ++level) {
        // Below a cent is nothing: never a "-0" left by rounding.
        Cents sum = sums[size_t(level - 1)];
        if (sum.abs().value() < 1)
            sum = Cents(0);
        sheet.text(2, row, u"Suma nivel "_s + QString::number(level) + u" . . . ."_s, Shaded);
        sheet.amount(level + 2, row, sum, Shaded);
        ++row;
    }
    return ticker.done();
}

// Consecutive rows with the same entryKey form one entry. Each entry gets a heading row (date,
// centred number, description in column 4), one row per line, then an "Sumas iguales" row with its
// debit and credit totals.
bool WriteJournalSheet(db::Transaction &tr, const JournalQuery &query, const CompanyData &company, SheetWriter &sheet,
                       const SheetProgress &progress)
{
    // Only selects the report line; the columns are the same for both titles.
    const bool journal = query.form == JournalQuery::Form::Journal || query.form == JournalQuery::Form::Entry;
    const bool journalColumns = HasJournalColumns(query.form);
    db::Statement rows = QueryJournal(tr, query);
    const int fecha = rows.column(u"FECHA"_s), nro = rows.column(u"NRO"_s), descrip = rows.column(u"DESCRIP"_s),
              cod2 = rows.column(u"COD2"_s), cuent = rows.column(u"CUENT"_s), detalle = rows.column(u"DETALLE"_s),
              debe = rows.column(u"DEBE"_s), haber = rows.column(u"HABER"_s);
    // Without the journal columns there is no IDAS column. -1 marks that, so entryKey falls back
    // to the number alone.
    const int idas = journalColumns ? rows.column(u"IDAS"_s) : -1;
    // The journal's columns hold cents; the summarised entries' are decimals already.
    auto amount = [&rows, journalColumns](int column) {
        return journalColumns ? rows.wholeCents(column) : rows.cents(column);
    };
    // Entries are told apart as the printed journal tells them: two may share a number.
    auto entryKey = [&] {
        // Two entries numbered 12 with different IDAS give keys (a,12) and (b,12) and stay apart.
        // Without IDAS both become (0,12), and they join if they are adjacent.
        return idas >= 0 ? std::pair(rows.integer(idas), rows.integer(nro)) : std::pair(qint64(0), rows.integer(nro));
    };

    begin(sheet, journal ? u"Informe: LIBRO DIARIO"_s : u"Informe: ASIENTO RESUMEN"_s, company, query.period,
          {{u"FECHA"_s, Shaded},
           {u"ASIEN.Nº"_s, ShadedCentred},
           {u"CODIGO"_s, Shaded},
           {u"CUENTA"_s, Shaded},
           {u"DETALLE"_s, Shaded},
           {u"DEBITO"_s, ShadedRight},
           {u"CREDITO"_s, ShadedRight}});
    RowTicker ticker(sheet, progress);
    int row = FirstDataRow;
    bool open = false;
    std::pair<qint64, qint64> current;
    Cents debit, credit;
    // The totals go on the row after the entry's last line, and row += 2 leaves one empty row
    // before the next entry.
    auto closeEntry = [&] {
        sheet.text(4, row, u"Sumas iguales. . . ."_s, Shaded);
        sheet.amount(6, row, debit, Shaded);
        sheet.amount(7, row, credit, Shaded);
        row += 2;
    };
    while (rows.next()) {
        if (!ticker.next())
            return false;
        const auto key = entryKey();
        // A group starts on the first row or when the key differs from the previous row's. Only
        // adjacent rows are grouped, so the query's ordering decides the entries.
        if (!open || key != current) {
            if (open)
                closeEntry();
            open = true;
            current = key;
            // Totals restart for each entry.
            debit = credit = Cents(0);
            sheet.date(1, row, rows.date(fecha));
            sheet.number(2, row, double(rows.integer(nro)), SheetWriter::Centred);
            sheet.text(4, row, rows.text(descrip));
            ++row;
        }
        const Cents d = amount(debe), h = amount(haber);
        sheet.text(3, row, rows.text(cod2));
        sheet.text(4, row, rows.text(cuent));
        if (const QString detail = rows.text(detalle); !detail.isEmpty())
            sheet.text(5, row, detail);
        sheet.amount(6, row, d);
        sheet.amount(7, row, h);
        debit += d;
        credit += h;
        ++row;
    }
    // The last entry has no following key change, so it is closed here. An empty result writes
    // only the heading block.
    if (open)
        closeEntry();
    return ticker.done();
}

// Rows are grouped by account code. The account's heading row shows code and name, and with
// carryBalances it also shows a "Anterior" line with the accumulated debit, credit and balance
// read from the procedure.
bool WriteLedgerSheet(db::Transaction &tr, const LedgerQuery &query, bool carryBalances, const CompanyData &company,
                      SheetWriter &sheet, const SheetProgress &progress)
{
    db::Statement rows = QueryLedger(tr, query);
    const int cod2 = rows.column(u"COD2"_s), cuenta = rows.column(u"CUENTA"_s), fech = rows.column(u"FECH"_s),
              nro = rows.column(u"NRO"_s), descripasi = rows.column(u"DESCRIPASI"_s), detall = rows.column(u"DETALL"_s),
              acudebe = rows.column(u"ACUDEBE"_s), acuhaber = rows.column(u"ACUHABER"_s),
              acusaldo = rows.column(u"ACUSALDO"_s), debe = rows.column(u"DEBE"_s), haber = rows.column(u"HABER"_s);
    begin(sheet, u"Informe: LIBRO MAYOR"_s, company, query.period,
          {{u"CODIGO"_s, Shaded},
           {u"CUENTA"_s, Shaded},
           {u"FECHA"_s, Shaded},
           {u"ASIEN.Nº"_s, ShadedCentred},
           {u"ASIENTO"_s, Shaded},
           {u"DETALLE"_s, Shaded},
           {u"DEBITO"_s, ShadedRight},
           {u"CREDITO"_s, ShadedRight},
           {u"SALDO"_s, ShadedRight}});
    RowTicker ticker(sheet, progress);
    int row = FirstDataRow;
    bool open = false;
    QString current;
    Cents d, h;
    auto closeAccount = [&] {
        sheet.text(5, row, u"Totales. . . ."_s, Shaded);
        sheet.amount(7, row, d, Shaded);
        sheet.amount(8, row, h, Shaded);
        // The closing balance is d - h, which includes any carried amounts.
        sheet.amount(9, row, d - h, Shaded);
        row += 2;
    };
    while (rows.next()) {
        if (!ticker.next())
            return false;
        const QString code = rows.text(cod2);
        if (!open || code != current) {
            if (open)
                closeAccount();
            open = true;
            current = code;
            d = h = Cents(0);
            sheet.text(1, row, code);
            sheet.text(2, row, rows.text(cuenta));
            if (carryBalances) {
                // The running totals start at the carried amounts, so later running balances and
                // the "Totales" row include them.
                d = rows.cents(acudebe);
                h = rows.cents(acuhaber);
                sheet.text(5, row, u"Anterior. . . ."_s, Shaded);
                sheet.amount(7, row, d, Shaded);
                sheet.amount(8, row, h, Shaded);
                sheet.amount(9, row, rows.cents(acusaldo), Shaded);
            }
            ++row;
        }
        const Cents debit(rows.cents(debe)), credit(rows.cents(haber));
        sheet.amount(7, row, debit);
        sheet.amount(8, row, credit);
        sheet.text(5, row, rows.text(descripasi));
        // The procedure's month totals have no entry number (their description begins with
        // "TOTALES"); an entry described so by the user is still a movement.
        if (rows.integer(nro) < 1) {
            // A month-total row shows only its own debit minus credit and leaves d and h
            // untouched.
            sheet.amount(9, row, debit - credit);
        } else {
            // Movements accumulate, and column 9 shows the running balance. With 100.00 debit and
            // 30.00 credit carried, a movement of 20.00 debit shows 90.00.
            d += debit;
            h += credit;
            sheet.date(3, row, rows.date(fech));
            sheet.number(4, row, double(rows.integer(nro)), SheetWriter::Centred);
            if (const QString detail = rows.text(detall); !detail.isEmpty())
                sheet.text(6, row, detail);
            sheet.amount(9, row, d - h);
        }
        ++row;
    }
    if (open)
        closeAccount();
    return ticker.done();
}

// Reads through SumasStream rather than a statement. r is bound once to the stream's row and read
// after each next().
bool WriteSumasSheet(db::Transaction &tr, const SumasQuery &query, const CompanyData &company, SheetWriter &sheet,
                     const SheetProgress &progress)
{
    SumasStream rows(tr, query);
    const SumasStream::Row &r = rows.row();
    begin(sheet, u"Informe: SUMAS Y SALDOS"_s, company, query.period,
          {{u"MES"_s, Shaded},
           {u"DEBIT-MES"_s, ShadedRight},
           {u"CRED-MES"_s, ShadedRight},
           {u"SALDO-MES"_s, ShadedRight},
           {u"DEBIT-ACUM"_s, ShadedRight},
           {u"CRED-ACUM"_s, ShadedRight},
           {u"SALDO-ACUM"_s, ShadedRight}});
    RowTicker ticker(sheet, progress);
    int row = FirstDataRow;
    bool open = false;
    QString current;
    while (rows.next()) {
        if (!ticker.next())
            return false;
        // A new account writes its code and name in column 2 on its own row. No totals row closes
        // an account.
        if (!open || r.cod2 != current) {
            open = true;
            current = r.cod2;
            sheet.text(2, row, r.cod2 + u' ' + r.cuen);
            ++row;
        }
        // Month and year joined by '/' with no zero padding.
        sheet.text(1, row, QString::number(r.mes) + u'/' + QString::number(r.an));
        // Month columns 2 to 4 and accumulated columns 5 to 7, each balance being debit minus
        // credit. deb1 500.00 and hab1 200.00 give 300.00 in column 4.
        const Cents amounts[] = {r.deb1, r.hab1, r.deb1 - r.hab1, r.deb2, r.hab2, r.deb2 - r.hab2};
        for (int i = 0; i < 6; ++i)
            sheet.amount(i + 2, row, amounts[i]);
        ++row;
    }
    return ticker.done();
}

// Uses its own heading layout: the title on row 1 depends on byDay, account and year go on row 2,
// and company rows start on row 3 with no period. The four amounts, including the balance, are
// written as the procedure returns them.
bool WriteAnalysisSheet(db::Transaction &tr, const AnalysisQuery &query, const QString &account, const QString &year,
                        const CompanyData &company, SheetWriter &sheet, const SheetProgress &progress)
{
    db::Statement rows = QueryAnalysis(tr, query);
    const int idstr = rows.column(u"IDSTR"_s), debe = rows.column(u"DEBE"_s), haber = rows.column(u"HABER"_s),
              saldo = rows.column(u"SALDO"_s);
    sheet.freezeRows(HeadingRow);
    sheet.text(1, 1,
               query.byDay
                   ? u"ANALISIS DE CUENTA - OPERACIONES DIARIAS DEL MES: "_s + query.month.toString(u"MM/yyyy"_s)
                   : u"ANALISIS DE CUENTA - INFORME MENSUAL"_s);
    sheet.text(1, 2, u"Cuenta: "_s + account + u"   |   Ejercicio: "_s + year);
    WriteCompanyRows(sheet, company, 3, std::nullopt);
    const QString headings[] = {u"PERIODO"_s, u"DEBITO"_s, u"CREDITO"_s, u"SALDO"_s};
    for (int i = 0; i < 4; ++i)
        sheet.text(i + 1, HeadingRow, headings[i], i == 0 ? Shaded : ShadedRight);
    RowTicker ticker(sheet, progress);
    int row = FirstDataRow;
    while (rows.next()) {
        if (!ticker.next())
            return false;
        sheet.text(1, row, rows.text(idstr));
        sheet.amount(2, row, rows.cents(debe));
        sheet.amount(3, row, rows.cents(haber));
        sheet.amount(4, row, rows.cents(saldo));
        ++row;
    }
    return ticker.done();
}

// Rows start at 1, with no frozen rows. An empty line still writes one empty cell in column 1, and
// "a|b|" gives three cells, the last one empty.
void WriteLinesSheet(const QStringList &lines, SheetWriter &sheet)
{
    int row = 0;
    for (const QString &line : lines) {
        ++row;
        int column = 0;
        for (const QString &part : line.split(u'|'))
            sheet.text(++column, row, part);
    }
}
