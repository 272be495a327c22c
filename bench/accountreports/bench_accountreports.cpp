#include "db/connection.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "reports/engine/pagedocument.h"
#include "reports/tfinfsumas.h"
#include "reports/tinfbalform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

// Usage: bench_accountreports [lines]. Builds a company from nubo0.fdb beside the program with
// 20,210 accounts (10 × 20 × 100, the last level posting) and one year of journal lines, then
// times the trial balance ("Sumas y Saldos") and the balance: the procedure alone, and the
// procedure with the page document; and how soon the first page is complete.

using namespace Qt::StringLiterals;

namespace {

void fill(db::Transaction &tr, int lines)
{
    tr.exec(u"insert into ejerc (fech1, fech2, descrip) values ('2024-01-01', '2024-12-31', 'Grande')"_s);
    tr.exec(uR"(execute block as
declare i integer = 1; declare j integer; declare k integer;
begin
  while (i <= 10) do begin
    insert into cuentas (cod, cuenta, imp) values (lpad(:i, 4, '0'), 'Grupo ' || :i, 0);
    j = 1;
    while (j <= 20) do begin
      insert into cuentas (cod, cuenta, imp) values (lpad(:i, 4, '0') || lpad(:j, 4, '0'), 'Rubro ' || :i || '.' || :j, 0);
      k = 1;
      while (k <= 100) do begin
        insert into cuentas (cod, cuenta, imp) values (lpad(:i, 4, '0') || lpad(:j, 4, '0') || lpad(:k, 4, '0'),
          'Cuenta ' || :i || '.' || :j || '.' || :k, 1);
        k = k + 1;
      end
      j = j + 1;
    end
    i = i + 1;
  end
end)"_s);
    // Entries of two lines: a debit and a credit on accounts spread over the chart.
    tr.exec(uR"(execute block (n integer = ?) as
declare e integer = 0; declare a integer; declare b integer; declare d date; declare amount bigint; declare ej integer;
begin
  select max(id) from ejerc into :ej;
  while (e < n / 2) do begin
    a = mod(e * 7919, 20000); b = mod(e * 104729 + 13, 20000);
    d = dateadd(mod(e, 366) day to date '2024-01-01');
    amount = mod(e * 31, 100000) + 1;
    insert into pases (idasi, idej, cod, dh, imp, fecha) values (:e, :ej,
      lpad(mod(:a, 10) + 1, 4, '0') || lpad(mod(:a / 10, 20) + 1, 4, '0') || lpad(:a / 200 + 1, 4, '0'), 'D', :amount, :d);
    insert into pases (idasi, idej, cod, dh, imp, fecha) values (:e, :ej,
      lpad(mod(:b, 10) + 1, 4, '0') || lpad(mod(:b / 10, 20) + 1, 4, '0') || lpad(:b / 200 + 1, 4, '0'), 'C', :amount, :d);
    e = e + 1;
  end
end)"_s, {lines});
}

double seconds(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const int lines = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 1000000;
    QTemporaryDir dir;
    const QString file = dir.filePath(u"grande.nb3"_s);
    if (!QFile::copy(QDir(QCoreApplication::applicationDirPath()).filePath(u"nubo0.fdb"_s), file)) {
        std::fprintf(stderr, "nubo0.fdb not found beside the program\n");
        return 1;
    }
    QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    const db::ConnectionParams params{file};
    QElapsedTimer timer;
    timer.start();
    {
        db::Transaction tr = db::OpenCompanyConnection(params);
        fill(tr, lines);
        tr.commit();
    }
    std::printf("company: %d lines filled in %.2f s\n", lines, seconds(timer));

    db::Transaction tr = db::OpenCompanyConnection(params);
    db::Statement year = tr.query(u"select max(id), (select sum(imp) from pases where dh = 'D'),"
                                  " (select sum(imp) from pases where dh = 'C') from ejerc"_s);
    year.next();
    const int idej = int(year.integer(0));
    const qint64 debits = year.integer(1), credits = year.integer(2);
    const AccountRange range{u"0001"_s, u"0010"_s};
    const ReportPeriod period{QDate(2024, 1, 1), QDate(2024, 12, 31)};
    const SumasQuery sumas{idej, range, period, 1, 5};

    timer.restart();
    qint64 rows = 0, topDebits = 0, topCredits = 0;
    QString lastTop;
    qint64 lastDebit = 0, lastCredit = 0;
    for (db::Statement s = QuerySumas(tr, sumas); s.next(); ++rows) {
        if (s.text(0).size() == 4) {
            if (s.text(0) != lastTop) {
                topDebits += lastDebit;
                topCredits += lastCredit;
                lastTop = s.text(0);
            }
            lastDebit = s.cents(8);
            lastCredit = s.cents(9);
        }
    }
    topDebits += lastDebit;
    topCredits += lastCredit;
    std::printf("pSumySal2, whole year: %lld rows in %.2f s\n", rows, seconds(timer));
    std::printf("  debits %lld = credits %lld = level-1 accumulated debits %lld / credits %lld: %s\n", debits, credits,
                topDebits, topCredits,
                debits == credits && debits == topDebits && credits == topCredits ? "agree" : "DISAGREE");

    tReportConf conf;
    CompanyData company;
    company.nombre = u"Grande S.A."_s;
    timer.restart();
    double firstPage = -1;
    report::BandReport::Control control;
    control.intervalMs = 20;
    report::PageDocument doc;
    control.progress = [&](const report::BandReport::Progress &) {
        if (firstPage < 0 && doc.pageCount() >= 2)
            firstPage = seconds(timer);
        return true;
    };
    TFInfSumas form(conf, company, sumas);
    form.generate(tr, doc, control);
    std::printf("Sumas y Saldos page document: %d pages in %.2f s, first page complete after %.2f s\n",
                doc.pageCount(), seconds(timer), firstPage);

    timer.restart();
    rows = 0;
    for (db::Statement s = QueryBalance(tr, {idej, 0, range, period}); s.next();)
        ++rows;
    std::printf("pbalance, whole year: %lld rows in %.2f s\n", rows, seconds(timer));
    timer.restart();
    report::PageDocument balance;
    TInfBalForm balanceForm(conf, company, {idej, 0, range, period});
    balanceForm.generate(tr, balance);
    std::printf("Balance page document: %d pages in %.2f s\n", balance.pageCount(), seconds(timer));
    std::printf("hledger comparison: not run (hledger is not installed on this machine)\n");
    return 0;
}
