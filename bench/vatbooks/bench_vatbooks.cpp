/*
 * Builds a company holding one generated month of purchase vouchers and times turning its purchase
 * VAT book into a PDF. Setup copies the template company into a temporary folder, adds the chart,
 * a fiscal year and one provider account, and runs FillMonth in a single committed transaction. A
 * second transaction then times GenerateVatBook alone. It next times rendering TInfIva2Form
 * through WriteReportPdf and prints the line count, the file size and peak memory. The program
 * exits with 1 when the copy fails, the PDF reports an error or any db::Error is thrown.
 */
#include "accounts/accountcodes.h"
#include "accounts/standardchart.h"
#include "base/companydata.h"
#include "base/helpers.h"
#include "bench/benchargs.h"
#include "bench/benchmeasure.h"
#include "db/company.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "reports/reportpdf.h"
#include "reports/tinfiva2form.h"
#include "vat/ttipcompro.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// One month of purchase vouchers, filled inside the engine: total, net and VAT at 21 %, and on
// every tenth voucher a VAT perception, each with the coded line texts the voucher windows write.
const QString FillMonth =
    uR"(execute block (idej integer = ?, n integer = ?, mes integer = ?, f date = ?, prov varchar(20) = ?,
                                    neto varchar(20) = ?, iva varchar(20) = ?, per varchar(20) = ?)
as
declare i integer = 0;
declare ida integer;
declare net bigint;
declare vat bigint;
declare perc bigint;
declare tot bigint;
begin
  while (i < n) do
  begin
    net = 10000 + mod(i * 7919, 900000);
    vat = (net * 21 + 50) / 100;
    perc = iif(mod(i, 10) = 0, (net * 3 + 50) / 100, 0);
    tot = net + vat + perc;
    insert into asientos (num, idej, clas, fecha, fechav, descrip, codprov, mes, tipo, tip2, letra, nro, nro2,
                          actividad, idtip)
      values (:i + 1, :idej, 1, :f + mod(:i, 28), :f, 'FAC-A', :prov, :mes, '1', 'F', 'A',
              '0001' || lpad(:i + 1, 8, '0'), '0001' || lpad(:i + 1, 8, '0'), '000RI0', 0)
      returning id into :ida;
    insert into pases (idasi, idej, nro, cod, dh, imp, fecha, fechav, clas, nconcep, resta, ivadata, detalle)
      values (:ida, :idej, 1, :prov, 'C', :tot, :f, :f, 1, 0, '0', '00000000000C|2.1.8.10|Total|' || :tot || '|||', 'Total');
    insert into pases (idasi, idej, nro, cod, dh, imp, fecha, fechav, clas, nconcep, resta, ivadata, detalle)
      values (:ida, :idej, 2, :neto, 'D', :net, :f, :f, 1, 2, '0', '02100000000D|1.1.6.1|Neto1|' || :net || '|||', 'Neto1');
    insert into pases (idasi, idej, nro, cod, dh, imp, fecha, fechav, clas, nconcep, resta, ivadata, detalle)
      values (:ida, :idej, 3, :iva, 'D', :vat, :f, :f, 1, 3, '0', '03110210010D|1.1.4.3|IVA1|' || :vat || '|||', 'IVA1');
    if (perc > 0) then
      insert into pases (idasi, idej, nro, cod, dh, imp, fecha, fechav, clas, nconcep, resta, ivadata, detalle)
        values (:ida, :idej, 4, :per, 'D', :perc, :f, :f, 1, 6, '0', '06123030000D|1.1.4.14|Perc|' || :perc || '||493|', 'Perc');
    i = i + 1;
  end
end)"_s;

} // namespace

int main(int argc, char **argv)
{
    const QStringList args = BenchArguments(argc, argv, "bench_vatbooks [vouchers (20000)]", 0, 1, {1});
    // This is set before QGuiApplication is built, so the PDF renders without a display; it
    // replaces any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // toInt gives 0 for a word that is not a number, so a bad argument makes FillMonth's loop
    // insert no vouchers rather than fail.
    const int count = args.isEmpty() ? 20000 : args[0].toInt();
    QTemporaryDir work;
    const QString path = work.filePath(u"vatbooks.nb3"_s);
    // The template copy is the only failure reported without an exception: status 1 before any
    // database work.
    if (!CopyTemplateCompany(path))
        return 1;
    try {
        db::Company company({path});
        VatBookQuery q;
        // The book must ask for the same month FillMonth writes: every voucher gets this value as
        // mes and a date from 2024-03-01 onwards.
        q.month = MonthIndex(3, 2024);
        {
            // Setup runs in its own scope and commits, so the book reads committed rows and the
            // fill time stays out of the book timings.
            db::Transaction tr = company.operation();
            InsertStandardChart(tr, 4);
            // The returned id serves both as the query's year and as FillMonth's idej.
            q.yearId = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
            const QString provider = DottedToCode(u"2.1.8.10"_s);
            // Each generated voucher names this account as codprov, and its Total line names it
            // too, so it must exist before the fill.
            tr.exec(u"insert into cuentas (cod, cuenta, imp, clase, doc) values (?, 'Proveedor de prueba', 1, 1, "
                    "'30-50001091-2')"_s,
                    {provider});
            tr.exec(u"update empresa set nombre = 'Empresa de prueba', actividades = '101010 '"_s);
            QElapsedTimer fill;
            fill.start();
            // Parameters follow the block's declared order: idej, n, mes, f, prov, neto, iva, per.
            // For i = 0: net = 10000, vat = (210000+50)/100 = 2100, perc = 300, total 12400. For i
            // = 1: net = 17919, vat = 376349/100 = 3763, perc 0. Dates repeat f + mod(i, 28), so
            // days 1 to 28 of the month.
            tr.exec(FillMonth,
                    {q.yearId, count, q.month, QDate(2024, 3, 1), provider, DottedToCode(u"1.1.6.1"_s),
                     DottedToCode(u"1.1.4.3"_s), DottedToCode(u"1.1.4.14"_s)});
            tr.commit();
            std::printf("filled %d vouchers in %.1f s\n", count, seconds(fill));
        }
        // A fresh transaction reads the committed month for both the book and the PDF.
        db::Transaction tr = company.operation();
        const CompanyData data = LoadCompanyData(tr);
        tReportConf conf;
        conf.Titulo = u"Libro IVA Compras"_s;
        QElapsedTimer lines;
        // The timer starts before LoadTypes, so the printed time also covers loading the voucher
        // types and book names.
        lines.start();
        {
            TTipCompro types;
            types.LoadTypes(tr, false);
            // The book is dropped at the end of this block; only its time is kept.
            const VatBook book = GenerateVatBook(tr, q, LoadVatBookNames(tr, false, types));
            std::printf("book lines alone (procedure and text): %.1f s\n", seconds(lines));
        }
        // Read before the form is built, so the printout can compare peak memory before and after
        // the book.
        const qint64 before = peakKb();
        QElapsedTimer t;
        t.start();
        TInfIva2Form form(conf, data, q);
        const QString pdf = work.filePath(u"IvaCompras.pdf"_s);
        // An empty string means the PDF was written.
        const QString error = WriteReportPdf(form, tr, pdf, {});
        if (!error.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        // The file size is divided by 1e6 while memory goes from KB to MB by 1024.
        std::printf("book of %d vouchers to PDF: %.1f s, %lld lines, %.1f MB file, peak memory %lld MB "
                    "(%lld MB before the book)\n",
                    form.book().vouchers, seconds(t), qint64(form.book().printLines.size()),
                    QFileInfo(pdf).size() / 1e6, peakKb() / 1024, before / 1024);
    } catch (const db::Error &e) {
        // Any database failure in setup, book or PDF ends with status 1; the temporary folder is
        // still removed on return.
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
