/*
 * Builds or reuses a large company and times the accounts browser on it, printing each figure as
 * it is measured and again as a Markdown table at the end. A first run copies the template into a
 * temporary folder and fills it with SQL blocks: 20,020 accounts and a million lines in year 1.
 * With an argument, that result is copied out, and later runs start from a copy of it. The
 * measurements go through the account list model inside one Browse transaction, with and without
 * its background sums, then the year-balance and ledger loaders, and finally the browser window
 * itself, drawn offscreen.
 */
#include "accounts/accountdetails.h"
#include "accounts/accountlist.h"
#include "accounts/ui/accountlistmodel.h"
#include "accounts/ui/tbrctasfrm.h"
#include "accounts/yearamounts.h"
#include "base/appstate.h"
#include "bench/benchargs.h"
#include "db/connection.h"
#include "db/statement.h"
#include "shell/connectwindows.h"
#include "testsupport/scriptedprompter.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// 4 × 4 × 25 summary accounts with 49 posting accounts under each level-3 one: 20,020 accounts.
const char16_t kAccounts[] = uR"(
execute block as
declare a int = 1; declare b int; declare c int; declare d int;
begin
  while (a <= 4) do begin
    insert into cuentas (cod, cuenta, imp) values (lpad(:a, 4, '0'), 'GRUPO ' || :a, 0);
    b = 1;
    while (b <= 4) do begin
      insert into cuentas (cod, cuenta, imp) values (lpad(:a, 4, '0') || lpad(:b, 4, '0'), 'RUBRO ' || :a || '.' || :b, 0);
      c = 1;
      while (c <= 25) do begin
        insert into cuentas (cod, cuenta, imp)
          values (lpad(:a, 4, '0') || lpad(:b, 4, '0') || lpad(:c, 4, '0'), 'SUBRUBRO ' || :a || '.' || :b || '.' || :c, 0);
        d = 1;
        while (d <= 49) do begin
          insert into cuentas (cod, cuenta, imp, clase)
            values (lpad(:a, 4, '0') || lpad(:b, 4, '0') || lpad(:c, 4, '0') || lpad(:d, 4, '0'),
                    'Cuenta ' || :a || '.' || :b || '.' || :c || '.' || :d, 1, iif(:a = 2 and :b = 1, 1, 0));
          d = d + 1;
        end
        c = c + 1;
      end
      b = b + 1;
    end
    a = a + 1;
  end
end)";

// 100,000 entries of 10 lines each over the posting accounts, in one year.
const char16_t kLines[] = uR"(
execute block as
declare i int = 0; declare j int; declare k int; declare r int; declare aid int; declare f date;
begin
  while (i < 100000) do begin
    f = dateadd(mod(:i, 365) day to date '2026-01-01');
    insert into asientos (idej, num, clas, fecha, descrip) values (1, :i + 1, 0, :f, 'Asiento ' || :i)
      returning id into :aid;
    j = 0;
    while (j < 10) do begin
      k = mod(:i * 10 + :j, 19600);
      r = mod(:k, 4900);
      insert into pases (idasi, idej, cod, dh, imp, fecha, nconcep)
        values (:aid, 1,
          lpad(:k / 4900 + 1, 4, '0') || lpad(:r / 1225 + 1, 4, '0') || lpad(mod(:r, 1225) / 49 + 1, 4, '0')
            || lpad(mod(:r, 49) + 1, 4, '0'),
          iif(mod(:j, 2) = 0, 'D', 'C'), 100 + mod(:i, 977), :f, 0);
      j = j + 1;
    end
    i = i + 1;
  end
end)";

// Gives the milliseconds since the last start or restart and restarts the timer, so consecutive
// report(..., ms(t)) calls time one step each; 2,500,000 ns gives 2.5.
double ms(QElapsedTimer &t)
{
    const double v = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    return v;
}

} // namespace

int main(int argc, char **argv)
{
    // Accepts zero or one argument. Help, an unknown option or a third argument ends the program
    // here, before anything is copied.
    const QStringList args = BenchArguments(argc, argv, "bench_accounts [KEPT-COMPANY.nb3]", 0, 1);
    // Set before QApplication exists, so the windows later in the run need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ConnectWindows();
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.nb3"_s);
    // An optional argument keeps the built company there and reuses it on later runs.
    const QString saved = args.value(0);
    // Reuse needs both an argument and an existing file; an argument naming a missing file means
    // build from the template and keep the result there.
    const bool reuse = !saved.isEmpty() && QFile::exists(saved);
    const QString templ = reuse ? saved : QCoreApplication::applicationDirPath() + u"/nubo0.fdb"_s;
    // The run always works on a copy inside the temporary folder, so a kept company is read but
    // never changed by the benchmark.
    if (!QFile::copy(templ, path))
        qFatal("no database at %s", qPrintable(templ));
    // Makes the copy owner-writable whatever permissions the source file carried.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    const db::ConnectionParams params{path};

    QElapsedTimer t;
    t.start();
    // Year id 1 here is the idej that kLines posts to and the yearId and CurrentFiscalYear.id used
    // by every measurement below.
    if (!reuse) {
        db::Transaction tr = db::OpenCompanyConnection(params);
        tr.exec(
            u"insert into ejerc (id, fech1, fech2, descrip, activ) values (1, '2026-01-01', '2026-12-31', 'EJ', '+')"_s);
        tr.exec(QString::fromUtf16(kAccounts));
        tr.exec(QString::fromUtf16(kLines));
        // Both SQL blocks commit together; the company is copied out only after this commit.
        tr.commit();
    }
    // QFile::copy does not overwrite, and in this branch the kept file did not exist, because
    // reuse would otherwise be true.
    if (!reuse && !saved.isEmpty() && !QFile::copy(path, saved))
        qFatal("cannot keep the company at %s", qPrintable(saved));
    if (reuse)
        std::printf("company reused from %s\n", qPrintable(saved));
    else
        std::printf("company built: 20,020 accounts, 1,000,000 lines in %.0f ms\n", ms(t));

    // One row of the closing Markdown table; report keeps them in measuring order.
    struct Figure
    {
        QString what;
        double ms;
    };
    QList<Figure> table;
    auto report = [&](const QString &what, double value) {
        table.append({what, value});
        std::printf("%s: %.0f ms\n", qPrintable(what), value);
    };

    const db::Connection connection = db::Connection::open(params);
    db::Transaction tr = connection.begin(db::TransactionKind::Browse);
    AccountListFilter filter;
    filter.yearId = 1;
    {
        // The browser's way: rows at once, the year's sums from one pass on a thread of their own.
        AccountListModel model;
        // Gives the model its own connection to the same file for the thread that sums the year,
        // separate from the shared transaction.
        model.setBackgroundConnection(params);
        t.restart();
        model.open(tr, filter);
        // Reading the first batch of rows is what is timed; the sums may still be running.
        for (int i = 0; i < AccountListModel::kBatch; ++i)
            model.row(i);
        report(u"first %1 rows (codes, names, paths)"_s.arg(AccountListModel::kBatch), ms(t));
        // Blocks until the background sums finish, so this figure is the remaining wait after the
        // first rows.
        model.waitForAmounts();
        report(u"the year's amounts filled in, in the background (%1 rows)"_s.arg(model.rowCount()), ms(t));
        model.close();
        t.restart();
        // Reopening the same model without a new background connection; the label prints
        // amountsPending to show whether the sums were reused.
        model.open(tr, filter);
        report(u"reopened with the year's amounts kept (pending: %1)"_s.arg(model.amountsPending()), ms(t));
        const int last = model.rowCount() - 1;
        // Touches the last 41 rows; std::max keeps the start at 0 when there are fewer.
        for (int i = std::max(0, last - 40); i <= last; ++i)
            model.row(i);
        report(u"scrolling to the end (%1 rows)"_s.arg(model.rowCount()), ms(t));
        const int byName = model.find(0, AccountListModel::Field::Name, u"cuenta 4.4.25.4?"_s);
        model.row(byName);
        report(u"search from the top by name (found at row %1)"_s.arg(byName), ms(t));
        const int byCode = model.find(0, AccountListModel::Field::Code, u"3.2.*.49"_s);
        model.row(byCode);
        report(u"search by code (row %1)"_s.arg(byCode), ms(t));
        const AccountRow level1 = model.row(0);
        LoadYearBalances(tr, level1.cod, 1, [&](int year) { return model.keptAmounts(year, level1); });
        report(u"level-1 account's yearly balances (kept sums)"_s, ms(t));
        model.close();
    }
    {
        // Without the background thread: what a first paint would cost if it waited for the sums.
        AccountListModel model;
        t.restart();
        model.open(tr, filter);
        report(u"rows with the year's amounts, computed in the foreground"_s, ms(t));
    }
    t.restart();
    LoadYearBalances(tr, u"1"_s, 1);
    report(u"level-1 account's yearly balances (procedure)"_s, ms(t));
    // locate stays set on the filter for the model opened next.
    filter.locate = u"cuenta 4.4.25.1"_s;
    {
        AccountListModel model;
        model.setBackgroundConnection(params);
        t.restart();
        model.open(tr, filter);
        report(u"\"Ubicar texto:\" filter (%1 rows)"_s.arg(model.rowCount()), ms(t));
    }
    t.restart();
    const int ledger = int(LoadLedger(tr, u"1.1.1.1"_s, 1).size());
    report(u"ledger of a posting account (%1 lines)"_s.arg(ledger), ms(t));
    // Ends the Browse transaction before the window, which opens its connection from
    // state.company.
    tr.commit();

    AppState state;
    state.company.setParams(params);
    state.CurrentFiscalYear.id = 1;
    state.settings.sys.cbSecIdx = 0;
    ScriptedPrompter prompter;
    TBrCtasFrm::Options options;
    options.selector = 1;
    t.restart();
    // Construction is inside the timed interval, together with show, FormShow and the events they
    // post.
    TBrCtasFrm window(state, prompter, options);
    window.resize(1200, 800);
    window.show();
    window.FormShow();
    // Runs the posted layout and paint events so that the window figure includes them.
    QCoreApplication::processEvents();
    report(u"browser window shown"_s, ms(t));
    auto *view = window.findChild<QTableView *>(u"DBGrid1"_s);
    // Scrolling and its events are timed from the restart inside the previous ms call.
    view->scrollToBottom();
    QCoreApplication::processEvents();
    report(u"window scrolled to the bottom"_s, ms(t));
    // The window's own model sums in the background as the bare model did above; this waits for
    // them.
    window.model()->waitForAmounts();
    QCoreApplication::processEvents();
    report(u"window's amounts arrived"_s, ms(t));

    // Prints every figure again as a Markdown table, in the order in which they were measured.
    std::printf("\n| What | Time |\n");
    for (const Figure &f : table)
        std::printf("| %s | %.0f ms |\n", qPrintable(f.what), f.ms);
    window.close();
    return 0;
}
