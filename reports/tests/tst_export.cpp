/*
 * Checks spreadsheet export in both forms. It covers the legacy binary writer TXLSfile byte by
 * byte and at its size limits, SaveLinesAsSpreadsheet, and the xlsx sheet writer that carries rows
 * on to further sheets. It also runs ExportReportToSpreadsheet for each report form. The
 * SheetExport fixture exports a report to both forms, reads both back through the sheetreader
 * functions and demands the same cells, so each report test then checks the legacy cells only.
 * Files go to a temporary work folder, and a failed or cancelled export must leave that folder as
 * it was.
 */
#include "reports/reportexport.h"
#include "reports/tests/journalfixture.h"
#include "reports/tests/sheetreader.h"
#include "reports/tfinfsumas.h"
#include "reports/tinfbalform.h"
#include "reports/tinfctasform.h"
#include "reports/tinfdiarioform.h"
#include "reports/tinfomayform.h"
#include "reports/tinfresctafrm.h"
#include "reports/tinfresumform.h"
#include "reports/txlsfile.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray fromHex(const char *hex)
{
    // Spaces only group the bytes by record; they are removed before decoding.
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}

QByteArray contents(const QString &fileName)
{
    // A missing or unreadable file reads as empty.
    QFile f(fileName);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &fileName, const QByteArray &data)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

TEST(TXLSfile, SmallSheetIsWrittenRecordByRecord)
{
    TXLSfile xls;
    // Clear starts a new sheet and comes before the first write.
    xls.Clear();
    // Arguments are column then row, both from 1. The file stores them from 0, so the number
    // written at (2, 3) goes to row index 2, column index 1.
    xls.WriteText(1, 1, u"Ñ"_s);
    xls.WriteNumber(2, 3, 123.45, TXLSfile::Shaded);
    const QByteArray expected = fromHex("0908 0600 0000 1000 0000"         // beginning of file, worksheet
                                        "4200 0200 E404"                   // code page 1252, so readers decode accents
                                        "0000 0800 0000 0300 0000 0200"    // rows 0..2, columns 0..1
                                        "0400 0900 0000 0000 000000 01 D1" // "Ñ" in Windows-1252
                                        "0300 0F00 0200 0100 000080 CDCCCCCCCCDC5E40" // 123.45
                                        "0A00 0000");
    EXPECT_EQ(xls.bytes().toHex(' '), expected.toHex(' '));

    // Clear drops the cells and resets the dimensions to zero; the surrounding records stay.
    xls.Clear();
    EXPECT_EQ(xls.bytes().toHex(' '),
              fromHex("0908 0600 0000 1000 0000 4200 0200 E404 0000 0800 0000 0000 0000 0000 0A00 0000").toHex(' '));
}

TEST(TXLSfile, FlagsBecomeTheAttributeBytes)
{
    // Each flag sets bits in the three attribute bytes, and a combination gives the bytes of its
    // parts together. 260 = 256 + 4 gives 000002 with 000080, that is 000082.
    const struct
    {
        int flags;
        const char *bytes;
    } cases[] = {
        {0, "000000"},    {4, "000080"},    {256, "000002"},   {260, "000082"},   {516, "000083"},
        {1, "800000"},    {2, "400000"},    {8, "000040"},     {0x10, "000020"},  {0x20, "000010"},
        {0x40, "000008"}, {0x80, "000001"}, {0x180, "000001"}, {0x480, "000005"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TXLSfile::attributes(c.flags).toHex(), QByteArray(c.bytes)) << c.flags;
}

TEST(TXLSfile, LongTextIsCutAndCellsBeyondTheFormAreRefused)
{
    testsupport::TempWorkFolder work;
    const QString file = work.file(u"hoja.xls"_s);
    TXLSfile xls;
    xls.fileName = file;
    xls.Clear();
    // 300 characters are cut to the first 255.
    xls.WriteText(1, 1, QString(300, u'á'));
    // Column 256, row 16384: the last cell the legacy form holds, still written.
    xls.WriteText(256, 16384, u"última"_s);
    ASSERT_EQ(xls.Save(), QString());
    int extent[4] = {};
    const SheetCells cells = ReadXls(file, extent);
    EXPECT_EQ(TextAt(cells, 1, 1), QString(255, u'á'));
    EXPECT_EQ(TextAt(cells, 16384, 256), u"última");
    // The dimensions record reads first row 0 and one past the last row 16384 (row 16384 from 1 is
    // 16383 from 0), then first column 0 and one past the last column 256.
    EXPECT_EQ(QList<int>(extent, extent + 4), (QList<int>{0, 16384, 0, 256}));

    // One row or one column too many: refused, and the file of the same name stays as it was.
    for (const auto &[column, row] : {std::pair(257, 1), std::pair(1, 16385)}) {
        writeFile(file, "old");
        xls.Clear();
        xls.WriteText(1, 1, u"a"_s);
        // Column 257 or row 16385 is beyond the legacy form. Save must refuse with a message
        // pointing to .xlsx and leave the file with its old contents.
        xls.WriteText(column, row, u"b"_s);
        EXPECT_TRUE(xls.Save().contains(u".xlsx"_s)) << column << " " << row;
        EXPECT_EQ(contents(file), "old");
    }
}

TEST(SaveLinesAsSpreadsheet, SplitsAtBarsAndSuggestsXlsxForLongBooks)
{
    testsupport::TempWorkFolder work;
    // Each line is split at its bars into the cells of one row, and a line without bars gives one
    // cell, so 3 + 3 + 1 = 7 cells.
    const QStringList lines = {u"Fecha|Razón Social|Importe"_s, u"01/02/2024|Ñandú S.A.|1.234,50"_s, u"solo"_s};
    for (const QString &name : {u"iva.xls"_s, u"iva.xlsx"_s}) {
        const QString file = work.file(name);
        ASSERT_EQ(SaveLinesAsSpreadsheet(lines, file), QString());
        // Both forms must read back the same cells.
        const SheetCells cells = name.endsWith(u".xls"_s) ? ReadXls(file) : ReadXlsx(file);
        EXPECT_EQ(cells.size(), 7u) << name.toStdString();
        EXPECT_EQ(TextAt(cells, 2, 2), u"Ñandú S.A.") << name.toStdString();
        EXPECT_EQ(TextAt(cells, 2, 3), u"1.234,50") << name.toStdString();
        EXPECT_EQ(TextAt(cells, 3, 1), u"solo") << name.toStdString();
    }

    QStringList many;
    // 16385 lines, one past the legacy form's 16384 rows. The error gives the limit as 16.384 and
    // suggests .xlsx, and no file is created; the xlsx form takes all the lines.
    for (int i = 1; i <= 16385; ++i)
        many << QString::number(i);
    const QString xls = work.file(u"largo.xls"_s);
    const QString error = SaveLinesAsSpreadsheet(many, xls);
    EXPECT_TRUE(error.contains(u"16.384"_s) && error.contains(u".xlsx"_s)) << error.toStdString();
    EXPECT_FALSE(QFile::exists(xls));
    const QString xlsx = work.file(u"largo.xlsx"_s);
    ASSERT_EQ(SaveLinesAsSpreadsheet(many, xlsx), QString());
    EXPECT_EQ(TextAt(ReadXlsx(xlsx), 16385, 1), u"16385");
}

TEST(XlsxSheet, RowsBeyondASheetGoOnInTheNext)
{
    testsupport::TempWorkFolder work;
    const QString file = work.file(u"largo.xlsx"_s);
    // Sheets hold at most 10 rows, so rows 1–10, 11–20 and 21–25 go into sheets 1 to 3, each
    // restarting at row 1. Row 25 therefore lands in A5 of sheet 3.
    const auto sheet = OpenXlsxSheetWriter(file, 10);
    sheet->freezeRows(8);
    for (int row = 1; row <= 25; ++row)
        sheet->text(1, row, QString::number(row));
    ASSERT_EQ(sheet->finish(), QString());
    EXPECT_TRUE(XlsxSheetXml(file, 1).contains(R"(<c r="A10" t="inlineStr"><is><t>10</t>)"));
    EXPECT_TRUE(XlsxSheetXml(file, 2).contains(R"(<c r="A1" t="inlineStr"><is><t>11</t>)"));
    EXPECT_TRUE(XlsxSheetXml(file, 3).contains(R"(<c r="A5" t="inlineStr"><is><t>25</t>)"));
    // An empty result means there is no sheet 4.
    EXPECT_TRUE(XlsxSheetXml(file, 4).isEmpty());
}

namespace {

// Adds to JournalFixture a company name with accented letters, which both forms must keep, and the
// full account range of the fixture's accounts.
class SheetExport : public JournalFixture
{
protected:
    void SetUp() override
    {
        JournalFixture::SetUp();
        m_company = m_state.companyData;
        m_company.nombre = u"Ñandú S.R.L."_s;
        auto tr = begin();
        m_range = FullAccountRange(tr);
    }

    // The report in both forms; the cells of the legacy one, after checking that the current
    // one holds the same values (its dates as dates).
    SheetCells exportBoth(ReportForm &form, const QString &name)
    {
        // cancelled starts true so each call must be seen to clear it. Each file is written within
        // its own fresh transaction.
        const QString xls = m_work.file(name + u".xls"_s), xlsx = m_work.file(name + u".xlsx"_s);
        for (const QString &file : {xls, xlsx}) {
            auto tr = begin();
            bool cancelled = true;
            EXPECT_EQ(ExportReportToSpreadsheet(form, tr, file, {}, &cancelled), QString()) << file.toStdString();
            EXPECT_FALSE(cancelled);
        }
        const SheetCells cells = ReadXls(xls), current = ReadXlsx(xlsx);
        EXPECT_EQ(cells.size(), current.size()) << name.toStdString();
        for (const auto &[place, cell] : cells) {
            const auto found = current.find(place);
            if (found == current.end()) {
                ADD_FAILURE() << name.toStdString() << ": no cell at " << place.first << "," << place.second;
                continue;
            }
            const SheetCell &other = found->second;
            // A number must match exactly. A legacy text cell holding a number in the current form
            // is a date, counted in days from 30 December 1899, and must read the same as
            // dd/MM/yyyy.
            if (cell.isNumber)
                EXPECT_TRUE(other.isNumber && other.number == cell.number) << place.first << "," << place.second;
            else if (other.isNumber) // a date
                EXPECT_EQ(QDate(1899, 12, 30).addDays(qint64(other.number)).toString(u"dd/MM/yyyy"_s), cell.text);
            else
                EXPECT_EQ(other.text, cell.text) << place.first << "," << place.second;
        }
        return cells;
    }

    static double numberAt(const SheetCells &cells, int row, int column)
    {
        // A missing cell fails the check and gives NaN, which makes any comparison that follows
        // fail as well.
        const auto found = cells.find({row, column});
        EXPECT_TRUE(found != cells.end() && found->second.isNumber) << "no number at " << row << "," << column;
        return found != cells.end() ? found->second.number : NAN;
    }
    // Cells are ordered by (row, column), so the last key holds the highest row.
    static int lastRow(const SheetCells &cells) { return cells.empty() ? 0 : cells.rbegin()->first.first; }

    tReportConf m_conf;
    CompanyData m_company;
    AccountRange m_range;
};

} // namespace

TEST_F(SheetExport, JournalClosesEveryEntryWithItsSums)
{
    JournalQuery q;
    q.fiscalYear = m_year;
    q.period = {QDate(2024, 1, 1), QDate(2024, 1, 31)};
    // January's journal: six heading rows, the column titles on row 8, and entries from row 9.
    TInfDiarioForm form(m_conf, m_company, q, true);
    const SheetCells cells = exportBoth(form, u"diario"_s);

    const struct
    {
        int row;
        const char16_t *text;
    } texts[] = {
        {1, u"Informe: LIBRO DIARIO"},
        {2, u"Empresa   : Ñandú S.R.L."},
        {3, u"Domicilio : Calle 2 2000 Rosario"},
        {4, u"CUIT      : 30-87654321-0"},
        {5, u"Ing.Brutos: 921-654321-0"},
        {6, u"Periodo   : 01/01/2024 - 31/01/2024"},
        {8, u"FECHA"},
        {9, u"01/01/2024"},
        {15, u"31/01/2024"},
    };
    for (const auto &t : texts)
        EXPECT_EQ(TextAt(cells, t.row, 1), QString::fromUtf16(t.text)) << t.row;
    EXPECT_EQ(cells.at({8, 2}).text, u"ASIEN.Nº");
    EXPECT_EQ(cells.at({8, 2}).attributes.toHex(), "000082");
    EXPECT_EQ(cells.at({8, 7}).attributes.toHex(), "000083");
    EXPECT_EQ(cells.at({8, 3}).attributes.toHex(), "000080");

    EXPECT_EQ(numberAt(cells, 9, 2), 1);
    EXPECT_EQ(cells.at({9, 2}).attributes.toHex(), "000002");
    EXPECT_EQ(TextAt(cells, 9, 4), u"Asiento de Apertura");
    EXPECT_EQ(TextAt(cells, 10, 4), u"Caja");
    EXPECT_EQ(TextAt(cells, 10, 5), u"Línea 1");
    EXPECT_EQ(numberAt(cells, 10, 6), 1000);
    EXPECT_EQ(numberAt(cells, 10, 7), 0);
    // Each entry closes with a "Sumas iguales" row in column 4 giving its debit and credit totals.
    // The January entries end on rows 13 and 18.
    EXPECT_EQ(RowsWith(cells, 4, u"Sumas iguales. . . ."_s), (std::vector<int>{13, 18}));
    EXPECT_EQ(numberAt(cells, 13, 6), 1500);
    // The last entry of 100,00 ends the sheet with its sums.
    EXPECT_EQ(lastRow(cells), 18);
    EXPECT_EQ(numberAt(cells, 18, 6), 100);
    EXPECT_EQ(numberAt(cells, 18, 7), 100);
    EXPECT_EQ(cells.at({18, 6}).attributes.toHex(), "000080");

    // The current form keeps the headings in view and fits the columns to the data.
    const QByteArray xml = XlsxSheetXml(m_work.file(u"diario.xlsx"_s));
    // ySplit 8 freezes the eight heading rows, and scrolling starts at A9. Column 4 gets an
    // explicit width.
    EXPECT_TRUE(xml.contains(R"(<pane ySplit="8" topLeftCell="A9")")) << xml.left(1500).toStdString();
    EXPECT_TRUE(xml.contains(R"(<col min="4" max="4" width=")")) << xml.left(1500).toStdString();
}

TEST_F(SheetExport, AmountsAreNumbersInPesosWhateverTheColumnsHold)
{
    // The journal's columns hold cents; the summarised journal's are decimals already.
    JournalQuery december;
    december.fiscalYear = m_year;
    december.period = {QDate(2024, 12, 1), QDate(2024, 12, 1)};
    TInfDiarioForm journal(m_conf, m_company, december, true);
    SheetCells cells = exportBoth(journal, u"diciembre"_s);
    EXPECT_EQ(TextAt(cells, 9, 4), u"Venta de diciembre");
    // The journal column holds 12345 cents, exported as 123.45.
    EXPECT_EQ(numberAt(cells, 10, 6), 123.45);
    EXPECT_EQ(numberAt(cells, 11, 7), 123.45);

    JournalQuery summary = december;
    summary.form = JournalQuery::Form::ByMonth;
    summary.period = {QDate(2024, 1, 1), QDate(2024, 1, 31)};
    // Without opening and closing entries, a single "Sumas iguales" row remains, at 100 on each
    // side.
    summary.opening = summary.resultClosing = summary.closing = false;
    TInfResumForm resum(m_conf, m_company, summary, true);
    cells = exportBoth(resum, u"resumen"_s);
    EXPECT_EQ(TextAt(cells, 1, 1), u"Informe: ASIENTO RESUMEN");
    const std::vector<int> sums = RowsWith(cells, 4, u"Sumas iguales. . . ."_s);
    ASSERT_EQ(sums.size(), 1u);
    EXPECT_EQ(numberAt(cells, sums[0], 6), 100);
    EXPECT_EQ(numberAt(cells, sums[0], 7), 100);
}

TEST_F(SheetExport, LedgerRunsItsBalancesPastTheMonthTotals)
{
    // An entry the user described like a month total is still a movement.
    {
        auto tr = begin();
        // Entry 8 on 15 March debits 00010001 and credits 00010002 with 1000 each. Its description
        // starts like a month-total label.
        const int id = int(db::LastInsertedId(
            tr, u"insert into asientos (idej, num, clas, fecha, descrip) values (?, 8, 0, ?, 'TOTALES del arqueo')"_s,
            {m_year, QDate(2024, 3, 15)}));
        int nro = 0;
        for (const char *dh : {"D", "C"})
            tr.exec(u"insert into pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep) "
                    "values (?, ?, ?, ?, ?, 1000, '', ?, 0, 0)"_s,
                    {id, m_year, ++nro, QString::fromLatin1(*dh == 'D' ? "00010001" : "00010002"),
                     QString::fromLatin1(dh), QDate(2024, 3, 15)});
        tr.commit();
    }
    for (const bool carry : {false, true}) {
        LedgerQuery q;
        q.fiscalYear = m_year;
        q.range = m_range;
        // Without carry the period starts in January. With carry it starts in February, and the
        // earlier months come in as an "Anterior" row.
        q.period = {QDate(2024, carry ? 2 : 1, 1), QDate(2024, 12, 31)};
        q.monthlyTotals = true;
        TInfoMayForm form(m_conf, m_company, q, {false, carry});
        const SheetCells cells = exportBoth(form, carry ? u"mayor_arrastre"_s : u"mayor"_s);
        EXPECT_EQ(TextAt(cells, 1, 1), u"Informe: LIBRO MAYOR");
        EXPECT_EQ(RowsWith(cells, 5, u"Anterior. . . ."_s).empty(), !carry);

        double balance = 0;
        int accounts = 0, monthTotals = 0, movements = 0;
        // Walks the rows, recomputing column 9's running balance. An account row resets it to its
        // carried debits minus credits (or to 0), and each movement row, known by its entry number
        // in column 4, adds debit minus credit.
        for (int row = 9; row <= lastRow(cells); ++row) {
            const QString label = TextAt(cells, row, 5);
            if (!TextAt(cells, row, 1).isEmpty()) { // the account's row
                ++accounts;
                balance = carry ? numberAt(cells, row, 7) - numberAt(cells, row, 8) : 0;
                if (TextAt(cells, row, 2) == u"Caja" && carry) {
                    EXPECT_EQ(numberAt(cells, row, 7), 1100);
                }
            } else if (label == u"Totales. . . .") {
                EXPECT_NEAR(numberAt(cells, row, 9), balance, 0.001) << row;
            } else if (cells.count({row, 4})) {
                ++movements;
                balance += numberAt(cells, row, 7) - numberAt(cells, row, 8);
                EXPECT_NEAR(numberAt(cells, row, 9), balance, 0.001) << row;
            } else if (label.startsWith(u"TOTALES"_s)) {
                ++monthTotals;
                EXPECT_NEAR(numberAt(cells, row, 9), numberAt(cells, row, 7) - numberAt(cells, row, 8), 0.001) << row;
            }
        }
        EXPECT_GT(accounts, 3) << carry;
        EXPECT_GT(monthTotals, 0) << carry;
        EXPECT_GT(movements, 10) << carry;
        // The arqueo entry appears once under each of its two accounts, with its number 8.
        const std::vector<int> arqueo = RowsWith(cells, 5, u"TOTALES del arqueo"_s);
        ASSERT_EQ(arqueo.size(), 2u) << carry;
        for (const int row : arqueo)
            EXPECT_EQ(numberAt(cells, row, 4), 8) << row;
    }
}

TEST_F(SheetExport, ChartBalanceTrialBalanceAndAnalysis)
{
    PlanQuery plan;
    plan.range = m_range;
    TInfCtasForm chart(m_conf, m_company, plan);
    SheetCells cells = exportBoth(chart, u"cuentas"_s);
    EXPECT_EQ(TextAt(cells, 1, 1), u"Informe: PLAN DE CUENTAS");
    // The chart has no period, so the row that holds it in the other reports is empty.
    EXPECT_EQ(TextAt(cells, 6, 1), u"");
    EXPECT_EQ(TextAt(cells, 8, 1) + u'|' + TextAt(cells, 8, 2), u"CODIGO|CUENTA");
    EXPECT_EQ(TextAt(cells, 9, 2), u"ACTIVO");
    EXPECT_EQ(RowsWith(cells, 2, u"Cliente Uno"_s).size(), 1u);

    BalanceQuery balance;
    balance.fiscalYear = m_year;
    balance.range = m_range;
    balance.period = {QDate(2024, 1, 1), QDate(2024, 11, 30)};
    TInfBalForm bal(m_conf, m_company, balance);
    cells = exportBoth(bal, u"balance"_s);
    EXPECT_EQ(TextAt(cells, 1, 1), u"Informe: BALANCE");
    EXPECT_EQ(TextAt(cells, 6, 1), u"Periodo   : 01/01/2024 - 30/11/2024");
    const std::vector<int> caja = RowsWith(cells, 2, u"Caja"_s);
    ASSERT_EQ(caja.size(), 1u);
    // Caja is a level-2 account, so its amount up to 30 November sits in column 2 + 2 = 4.
    EXPECT_EQ(numberAt(cells, caja[0], 4), 1050);
    const std::vector<int> level1 = RowsWith(cells, 2, u"Suma nivel 1 . . . ."_s);
    ASSERT_EQ(level1.size(), 1u);
    // The books balance: each level sums to nothing, written as a plain 0.
    for (int level = 1; level <= 5; ++level) {
        // The five level sums follow one another, each in the column of its level (level + 2), and
        // must be 0 rather than −0.
        const int row = level1[0] + level - 1;
        EXPECT_EQ(TextAt(cells, row, 2), u"Suma nivel "_s + QString::number(level) + u" . . . ."_s);
        EXPECT_EQ(numberAt(cells, row, level + 2), 0) << level;
        EXPECT_FALSE(std::signbit(numberAt(cells, row, level + 2))) << level;
        EXPECT_EQ(cells.at({row, level + 2}).attributes.toHex(), "000080");
    }

    SumasQuery sumas;
    sumas.fiscalYear = m_year;
    sumas.range = m_range;
    sumas.period = {QDate(2024, 1, 1), QDate(2024, 12, 31)};
    TFInfSumas digest(m_conf, m_company, sumas);
    cells = exportBoth(digest, u"sumas"_s);
    EXPECT_EQ(TextAt(cells, 1, 1), u"Informe: SUMAS Y SALDOS");
    EXPECT_EQ(TextAt(cells, 8, 7), u"SALDO-ACUM");
    EXPECT_FALSE(RowsWith(cells, 1, u"2/2024"_s).empty());
    EXPECT_FALSE(RowsWith(cells, 1, u"12/2024"_s).empty());
    int cajaRow = 0;
    // Caja's row is found by its name at the end of column 2. Its month rows follow it, January
    // first, with 1100.
    for (const auto &[place, cell] : cells)
        if (place.second == 2 && cell.text.endsWith(u" Caja"_s))
            cajaRow = place.first;
    ASSERT_GT(cajaRow, 8);
    EXPECT_EQ(TextAt(cells, cajaRow + 1, 1), u"1/2024");
    EXPECT_EQ(numberAt(cells, cajaRow + 1, 2), 1100);
    EXPECT_EQ(numberAt(cells, cajaRow + 1, 4), 1100);

    AnalysisQuery analysis;
    analysis.fiscalYear = m_year;
    analysis.code = u"00010001"_s;
    TInfResCtaFrm form(m_conf, m_company, analysis);
    // The heading set here becomes the second row of the sheet.
    form.setSheetHeading(u"1.1 Caja"_s, u"Ejercicio 2024"_s);
    cells = exportBoth(form, u"analisis"_s);
    EXPECT_EQ(TextAt(cells, 1, 1), u"ANALISIS DE CUENTA - INFORME MENSUAL");
    EXPECT_EQ(TextAt(cells, 2, 1), u"Cuenta: 1.1 Caja   |   Ejercicio: Ejercicio 2024");
    EXPECT_EQ(TextAt(cells, 3, 1), u"Empresa   : Ñandú S.R.L.");
    EXPECT_EQ(TextAt(cells, 8, 1), u"PERIODO");
    EXPECT_GT(lastRow(cells), 9);
    EXPECT_EQ(numberAt(cells, 9, 2), 1100);
}

TEST_F(SheetExport, FailedOrCancelledExportLeavesNoFile)
{
    JournalQuery q;
    q.fiscalYear = m_year;
    q.period = {QDate(2024, 1, 1), QDate(2024, 12, 31)};
    TInfDiarioForm form(m_conf, m_company, q, true);
    for (const QString &name : {u"diario.xls"_s, u"diario.xlsx"_s}) {
        // The folder does not exist, so the error must name the path and cancelled must turn
        // false.
        const QString missing = m_work.file(u"no/existe/"_s + name);
        auto tr = begin();
        bool cancelled = true;
        EXPECT_TRUE(ExportReportToSpreadsheet(form, tr, missing, {}, &cancelled).contains(u"existe/"_s + name));
        EXPECT_FALSE(cancelled);
        EXPECT_FALSE(QFile::exists(missing));

        const QString file = m_work.file(name);
        writeFile(file, "old");
        // Hidden files are listed too, so any new file left behind would change the listing.
        const QStringList before = QDir(m_work.path()).entryList(QDir::Files | QDir::Hidden);
        qint64 asked = 0;
        // The progress callback returns false on its first call (++asked < 1 is false), which
        // cancels the export. It returns no error, sets cancelled, and leaves the old file and the
        // folder as they were.
        EXPECT_EQ(ExportReportToSpreadsheet(
                      form, tr, file, [&asked](qint64) { return ++asked < 1; }, &cancelled),
                  QString());
        EXPECT_TRUE(cancelled);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(contents(file), "old");
        EXPECT_EQ(QDir(m_work.path()).entryList(QDir::Files | QDir::Hidden), before);
    }
}
