#include "base/companydata.h"
#include "db/connection.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "reports/engine/pagedocument.h"
#include "reports/reportexport.h"
#include "reports/reportpdf.h"
#include "reports/tinfiva2form.h"
#include "reports/tinfposform.h"
#include "reporttestdata.h"
#include "reporttesthelpers.h"
#include "sheetreader.h"

#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>
#include <map>

using namespace Qt::StringLiterals;

namespace {

QString pdfText(const QString &file)
{
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, file, u"-"_s});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).normalized(QString::NormalizationForm_KC);
}

// The book's column of a stored line, read from the line's own columns (kind, subtract flag)
// and the rate digits of its code: independent of the book's parsing of the line texts.
int columnOf(int kind, const QString &rate)
{
    static const std::map<QString, int> rates{
        {u"2100"_s, 2}, {u"1050"_s, 3}, {u"2700"_s, 4}, {u"0500"_s, 5}, {u"0250"_s, 6}};
    if (kind == 0)
        return 16;
    if (kind == 1 || kind == 2)
        return kind - 1;
    if (kind == 3)
        return rates.count(rate) ? rates.at(rate) : -1;
    return kind >= 4 && kind <= 12 ? kind + 3 : -1;
}

// Per column, the signed sums of a side's lines in a VAT month, counting only vouchers whose
// total is not zero (the book does not number the others).
std::array<qint64, VatBookColumns> expectedTotals(db::Transaction &tr, int year, int side, int month)
{
    std::map<qint64, std::array<qint64, VatBookColumns>> perVoucher;
    db::Statement s = tr.query(u"select a.id, p.nconcep, substring(p.ivadata from 6 for 4), p.resta, p.imp "
                               "from asientos a join pases p on p.idasi = a.id "
                               "where a.idej = ? and a.clas = ? and a.mes = ? and p.imp <> 0"_s,
                               {year, side, month});
    while (s.next()) {
        const int column = columnOf(int(s.integer(1)), s.text(2));
        if (column < 0)
            continue;
        perVoucher[s.integer(0)][size_t(column)] += s.text(3) == u"1" ? -s.integer(4) : s.integer(4);
    }
    std::array<qint64, VatBookColumns> sums{};
    for (const auto &[id, amounts] : perVoucher) {
        if (amounts[16] == 0)
            continue;
        for (size_t c = 0; c < sums.size(); ++c)
            sums[c] += amounts[c];
    }
    return sums;
}

// The demo company's vouchers: for every month each book's column totals equal the sums of
// the stored lines; both books and the position are laid out, written to PDF, and the books
// to a worksheet whose totals row holds the same figures.
TEST(DemoCompany, VatBooksAddUpToTheStoredLinesAndAreWritten)
{
    testsupport::TempWorkFolder work;
    const db::ConnectionParams params{testsupport::copyTemplate(work.path(), "demo0.fdb")};
    db::Transaction tr = db::OpenCompanyConnection(params);
    const CompanyData company = LoadCompanyData(tr);
    tReportConf conf;
    conf.Titulo = u"Libro de la demostración"_s;
    conf.fontName.fill(u"DejaVu Sans"_s);

    db::Statement months = tr.query(u"select idej, clas, mes, count(*) from asientos where clas in (1, 2) "
                                    "group by idej, clas, mes order by 4 desc"_s);
    int checked = 0;
    VatBookQuery busiest;
    while (months.next()) {
        VatBookQuery q;
        q.yearId = int(months.integer(0));
        q.sales = months.integer(1) == 2;
        q.month = int(months.integer(2));
        if (checked == 0)
            busiest = q;
        const auto expected = expectedTotals(tr, q.yearId, q.sales ? 2 : 1, q.month);
        TInfIva2Form form(conf, company, q);
        const report::PageDocument doc = reporttest::generate(form, tr);
        EXPECT_GT(doc.pageCount(), 0);
        const VatBook &book = form.book();
        EXPECT_GT(book.vouchers, 0) << q.month;
        for (int c = 0; c < VatBookColumns; ++c) {
            EXPECT_EQ(book.totals[size_t(c)].value(), expected[size_t(c)]) << "month " << q.month << " column " << c;
            EXPECT_TRUE(expected[size_t(c)] == 0 || book.shown[size_t(c)]) << c;
        }
        ++checked;
    }
    ASSERT_GE(checked, 2) << "the demo has vouchers of both sides";

    for (const bool sales : {false, true}) {
        VatBookQuery q = busiest;
        q.sales = sales;
        TInfIva2Form form(conf, company, q);
        const QString pdf = work.file(sales ? u"ventas.pdf"_s : u"compras.pdf"_s);
        bool empty = true;
        ASSERT_EQ(WriteReportPdf(form, tr, pdf, {}, &empty), QString());
        EXPECT_FALSE(empty);
        const QString text = pdfText(pdf);
        EXPECT_TRUE(text.contains(u"TOTALES..."_s));
        EXPECT_TRUE(text.contains(company.nombre));

        const QString xlsx = work.file(sales ? u"ventas.xlsx"_s : u"compras.xlsx"_s);
        ASSERT_EQ(ExportReportToSpreadsheet(form, tr, xlsx), QString());
        const SheetCells cells = ReadXlsx(xlsx);
        const std::vector<int> totalsRow = RowsWith(cells, 1, u"TOTALES. . . . . . ."_s);
        ASSERT_EQ(totalsRow.size(), 1u);
        // The summary follows the totals.
        const std::vector<int> activity = RowsWith(
            cells, 1, u"ACTIVIDAD "_s + company.Actividades.split(u' ', Qt::SkipEmptyParts).value(0));
        ASSERT_FALSE(activity.empty());
        EXPECT_GT(activity.front(), totalsRow[0]);
        // The sheet shows the columns the book shows, in order, and the rows add up to them.
        double rowsSum = 0;
        for (int row = 9; row < totalsRow[0]; ++row)
            rowsSum += cells.count({row, 5}) ? cells.at({row, 5}).number : 0;
        int column = 5;
        for (int c = 0; c < VatBookColumns; ++c) {
            if (!form.book().shown[size_t(c)])
                continue;
            ASSERT_TRUE(cells.count({totalsRow[0], column})) << c;
            EXPECT_EQ(qRound64(cells.at({totalsRow[0], column}).number * 100), form.book().totals[size_t(c)].value())
                << c;
            if (column == 5) {
                EXPECT_EQ(qRound64(rowsSum * 100), form.book().totals[size_t(c)].value());
            }
            ++column;
        }
    }

    // The position from the month's lines: VAT debit less credit and the carried credits, less
    // the VAT perceived on purchases and withheld on sales.
    auto sum = [&tr, &busiest](int side, int kind) {
        db::Statement s = tr.query(u"select coalesce(sum(iif(p.resta = '1', -p.imp, p.imp)), 0) from asientos a "
                                   "join pases p on p.idasi = a.id where a.idej = ? and a.clas = ? and a.mes = ? "
                                   "and p.nconcep = ?"_s,
                                   {busiest.yearId, side, busiest.month, kind});
        return s.next() ? s.integer(0) : 0;
    };
    const qint64 d1 = sum(2, 3) - sum(1, 3) - 10000;
    const qint64 result = (d1 >= 0 ? d1 - 20000 : -20000) - sum(1, 6) - sum(2, 5);
    TInfPosForm position(conf, company, busiest.yearId, busiest.month, {Cents(10000), Cents(20000), Cents()});
    const QString pdf = work.file(u"posicioniva.pdf"_s);
    ASSERT_EQ(WriteReportPdf(position, tr, pdf, {}), QString());
    const QString text = pdfText(pdf);
    for (const QString &t :
         {u"VENTAS"_s, u"COMPRAS"_s, u"POSICION IVA DEL MES"_s,
          u"DETALLE DE RETENCIONES Y PERCEPCIONES DE INGRESOS BRUTOS"_s, u"INGRESOS BRUTOS POR ALICUOTA"_s,
          position.position().resultTitle().trimmed(), Cents(result).format(u"0.00;(0.00);0.00")})
        EXPECT_TRUE(text.contains(t)) << t.toStdString();
}

// The position tells the wait window which part it lays out, and a part that goes on to another
// page shows its column headings atop it.
TEST(DemoCompany, PositionSaysItsPartsAndHeadsThePagesThatContinueOne)
{
    testsupport::TempWorkFolder work;
    const db::ConnectionParams params{testsupport::copyTemplate(work.path(), "demo0.fdb")};
    db::Transaction tr = db::OpenCompanyConnection(params);
    const CompanyData company = LoadCompanyData(tr);
    // The month with the most VAT withholdings and perceptions.
    db::Statement busiest = tr.query(u"select first 1 m.idej, m.mes from (select distinct idej, mes from asientos "
                                     "where clas in (1, 2)) m order by (select count(*) from pPosPerC(m.idej, m.mes)) "
                                     "desc"_s);
    ASSERT_TRUE(busiest.next());
    const int year = int(busiest.integer(0)), month = int(busiest.integer(1));
    const QString debit = u"Débito Fiscal  . . . . . . . . . . . . . . . . ."_s;

    // Pages just short enough that the detail under the position's lines goes on to the next page.
    report::PageDocument doc;
    QStringList stages;
    QList<int> partPages;
    for (int largo = 100; largo <= 260 && partPages.size() < 2; largo += 2) {
        tReportConf conf = reporttest::smallPages();
        conf.largo = largo;
        TInfPosForm position(conf, company, year, month, {});
        doc = report::PageDocument();
        stages.clear();
        report::BandReport::Control control;
        control.stage = [&stages](const QString &message) { stages << message; };
        ASSERT_EQ(position.generate(tr, doc, control), report::BandReport::Result::Finished);
        partPages.clear();
        for (int page = 1; page <= doc.pageCount(); ++page)
            if (reporttest::pageTexts(doc, page).contains(u"POSICION IVA DEL MES"_s))
                partPages << page;
        // The lines and the headings under them whole on the part's first page.
        const QStringList first = partPages.isEmpty() ? QStringList() : reporttest::pageTexts(doc, partPages[0]);
        if (!first.contains(debit) || !first.contains(u"PROVEEDOR / CLIENTE"_s))
            partPages.clear();
    }
    EXPECT_EQ(stages,
              (QStringList{u"Procesando Ventas..."_s, u"Procesando Compras..."_s, u"Procesando Resumen..."_s,
                           u"Procesando Ingresos Brutos(1)..."_s, u"Procesando Ingresos Brutos(2)..."_s,
                           u"Procesando Informe..."_s}));
    ASSERT_GE(partPages.size(), 2) << "no page length splits the position part";
    const QStringList first = reporttest::pageTexts(doc, partPages[0]);
    EXPECT_EQ(first.count(u"PROVEEDOR / CLIENTE"_s), 1);
    // Each line's sign says what it does: the VAT withheld from providers is owed, not deducted.
    const struct
    {
        const char16_t *label, *sign;
    } signs[] = {
        {u"Crédito Fiscal . . . . . . . . . . . . . . . . .", u"( - )"},
        {u"Reten. IVA (Compras)  . . . . . . . . . . ", u"(no resta)"},
        {u"Percep. IVA (Compras)  . . . . . . . . . .", u"( - )"},
        {u"Reten. IVA (Ventas) . . . . . . . . . . . . .", u"( - )"},
    };
    for (const auto &c : signs) {
        const qsizetype at = first.indexOf(QString::fromUtf16(c.label));
        ASSERT_GE(at, 0) << QString::fromUtf16(c.label).toStdString();
        EXPECT_EQ(first.value(at + 1), QString::fromUtf16(c.sign)) << QString::fromUtf16(c.label).toStdString();
    }
    for (qsizetype i = 1; i < partPages.size(); ++i) {
        const QStringList next = reporttest::pageTexts(doc, partPages[i]);
        EXPECT_FALSE(next.contains(debit));
        for (const QString &heading :
             {u"FECHA"_s, u"TIPO NRO FACT"_s, u"PROVEEDOR / CLIENTE"_s, u"COMPRAS"_s, u"VENTAS"_s, u"RET.IVA"_s})
            EXPECT_TRUE(next.contains(heading)) << heading.toStdString() << " on page " << partPages[i];
    }
}

} // namespace
