/*
 * Benchmarks how long it takes to build and write one month's tax export files for a generated
 * company. On a first run it copies the template company and adds the standard chart, a 2024
 * fiscal year and one tax id on two accounts and on the company. It then fills the vouchers with a
 * single engine-side block. A kept company file skips all of that. Next it builds the
 * purchases-and-sales panes, the gross income panes and the VAT withholding panes for March, and
 * collects every tax application's files from those panes. It writes them and prints wall-clock
 * and processor time for each stage, plus counts and peak memory.
 */
#include "accounts/accountcodes.h"
#include "accounts/standardchart.h"
#include "base/helpers.h"
#include "bench/benchargs.h"
#include "bench/benchmeasure.h"
#include "db/company.h"
#include "db/dberror.h"
#include "entries/fiscalyear.h"
#include "vat/taxfiletable.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace Qt::StringLiterals;

namespace {

// Half sales, half purchases, all of March 2024, each with a total, two rates and, every tenth,
// a VAT perception or withholding and a gross-income record; written inside the engine, as the
// windows would have stored them.
const QString kFill = uR"(execute block (n integer = ?, ej integer = ?, mes integer = ?, cli varchar(20) = ?,
                                 prov varchar(20) = ?, net varchar(20) = ?)
as
declare i integer = 0;
declare id integer;
declare clas integer;
declare nro varchar(12);
declare party varchar(20);
begin
  while (i < n) do
  begin
    clas = 1 + mod(i, 2);
    party = iif(clas = 2, cli, prov);
    nro = lpad(1 + mod(i, 3), 4, '0') || lpad(i + 1, 8, '0');
    insert into asientos (idej, num, clas, fecha, fechav, descrip, concepto, codprov, mes, tipo, nro, nro2)
      values (:ej, :i + 1, :clas, dateadd(mod(:i, 31) day to date '2024-03-01'), date '2024-04-10', 'FAC-A',
              iif(mod(:i, 10) = 0, iif(:clas = 2, 'R90530500010912050324000100000077FA' || :nro || '0000001000',
                                                 'P90530500010912050324' || :nro || 'FA0000000500'), ''),
              :party, :mes, '1', :nro, :nro)
      returning id into :id;
    insert into pases (idasi, idej, cod, dh, imp, ivadata, nconcep, clas)
      values (:id, :ej, :party, 'D', iif(mod(:i, 10) = 0 and :clas = 1, 17825, 17625), '00000000000D|x|Total|0|||', 0,
              :clas);
    insert into pases (idasi, idej, cod, dh, imp, ivadata, nconcep, clas)
      values (:id, :ej, :net, 'C', 10000, '02100000000C|x|Neto1|10000|||', 2, :clas);
    insert into pases (idasi, idej, cod, dh, imp, ivadata, nconcep, clas)
      values (:id, :ej, :net, 'C', 2100, '03110210010C|x|IVA1|2100|||', 3, :clas);
    insert into pases (idasi, idej, cod, dh, imp, ivadata, nconcep, clas)
      values (:id, :ej, :net, 'C', 5000, '02200000000C|x|Neto2|5000|||', 2, :clas);
    insert into pases (idasi, idej, cod, dh, imp, ivadata, nconcep, clas)
      values (:id, :ej, :net, 'C', 525, '03211105010C|x|IVA2|525|||', 3, :clas);
    if (mod(i, 10) = 0) then
      insert into pases (idasi, idej, cod, dh, imp, ivadata, nconcep, clas)
        values (:id, :ej, :net, 'C', 200, iif(:clas = 2, '05120000000D', '06120300000D') || '|x|Per|200||493|',
                iif(:clas = 2, 5, 6), :clas);
    i = i + 1;
  end
end)"_s;

} // namespace

int main(int argc, char **argv)
{
    const QStringList args = BenchArguments(
        argc, argv, "bench_taxfiles [vouchers (100000)] [company.nb3, kept to run again]", 0, 2, {1});
    QCoreApplication app(argc, argv);
    // Without arguments, 100,000 vouchers are filled.
    const int total = args.isEmpty() ? 100000 : args[0].toInt();
    QTemporaryDir work;
    // A given path survives the run, so a second run finds the file, skips the fill and times only
    // the export.
    const QString path = args.size() > 1 ? args[1] : work.filePath(u"taxfiles.nb3"_s);
    try {
        // Decided before the copy, so only a file created in this run gets the chart, year and
        // vouchers.
        const bool fresh = !QFile::exists(path);
        if (fresh && !CopyTemplateCompany(path))
            return 1;
        db::Company company({path});
        // The same month index is written into every voucher's mes and then selects the month to
        // export.
        const int month = MonthIndexOfDate(QDate(2024, 3, 1));
        if (fresh) {
            QElapsedTimer fill;
            fill.start();
            db::Transaction tr = company.operation();
            InsertStandardChart(tr, 4);
            const int year = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
            // Customer, supplier and company all carry the same tax id, so every voucher's party
            // has it.
            tr.exec(u"update cuentas set doc = '30-50001091-2' where cod in (?, ?)"_s,
                    {DottedToCode(u"1.1.8.1"_s), DottedToCode(u"2.1.8.1"_s)});
            tr.exec(u"update empresa set cuit = '30-50001091-2'"_s);
            tr.exec(kFill,
                    {total, year, month, DottedToCode(u"1.1.8.1"_s), DottedToCode(u"2.1.8.1"_s),
                     DottedToCode(u"4.1.1.1"_s)});
            tr.commit();
            std::printf("filled %d vouchers in %.1f s\n", total, seconds(fill));
        }
        // The embedded engine works in this process: its processor time shows what the export costs
        // on a machine that others share.
        const std::clock_t cpu = std::clock();
        // The wall-clock timer starts after the processor clock is read, and both cover everything
        // from here to the final print.
        QElapsedTimer t;
        t.start();
        TaxPanes panes;
        PurchasesSalesPanes &cyv = panes.purchasesSales;
        // Both cyvSeconds and cyvCpu are read after the transaction below is opened, so they
        // include opening it.
        BuildPurchasesSalesPanes(company.params(), month, u"30-50001091-2"_s, false, cyv);
        db::Transaction tr = company.operation();
        const double cyvSeconds = seconds(t);
        const double cyvCpu = double(std::clock() - cpu) / CLOCKS_PER_SEC;
        panes.grossIncome = BuildGrossIncomePanes(tr, month);
        // Each stage's time is the cumulative elapsed time minus the stages before it.
        const double ibSeconds = seconds(t) - cyvSeconds;
        panes.vatWithholdings = BuildVatWithholdingPanes(tr, month);
        const double ivaSeconds = seconds(t) - cyvSeconds - ibSeconds;
        tr.commit();
        const QString out = work.filePath(u"out"_s);
        const QDate march(2024, 3, 1);
        QList<TaxFile> files;
        // Every application's files are gathered first, so the timer w covers only writing them.
        for (const TaxApplication &application : TaxApplications())
            files << TaxFilesOf(application, TaxFilesFolder(out, application.tab, march), panes);
        QElapsedTimer w;
        w.start();
        // A set optional carries the error text; an empty one means every file was written.
        if (const auto error = WriteTaxFiles(files)) {
            std::fprintf(stderr, "%s\n", qPrintable(*error));
            return 1;
        }
        // "Rejected" adds the wrong counts of the sales and purchase sums, and processor time is
        // measured from the same starting clock as cyvCpu.
        std::printf("export %d vouchers of one month: %.2f s, processor %.2f s (purchases and sales %.2f s, "
                    "processor %.2f s; SiFeRe %.2f s, SIAP %.2f s, writing the eight files %.2f s); %lld sales, "
                    "%lld purchases, %lld rejected; peak memory %lld MB\n",
                    total, seconds(t), double(std::clock() - cpu) / CLOCKS_PER_SEC, cyvSeconds, cyvCpu, ibSeconds,
                    ivaSeconds, seconds(w), qint64(cyv.sales.size()), qint64(cyv.purchases.size()),
                    qint64(cyv.salesSums.wrong + cyv.purchaseSums.wrong), peakKb() / 1024);
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
