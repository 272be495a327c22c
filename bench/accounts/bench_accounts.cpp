#include "accounts/accountdetails.h"
#include "accounts/accountlist.h"
#include "accounts/ui/accountlistmodel.h"
#include "accounts/ui/tbrctasfrm.h"
#include "app/appstate.h"
#include "app/scriptedprompter.h"
#include "db/connection.h"
#include "db/statement.h"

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

double ms(QElapsedTimer &t)
{
    const double v = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    return v;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"big.nb3"_s);
    const QString templ = QCoreApplication::applicationDirPath() + u"/nubo0.fdb"_s;
    if (!QFile::copy(templ, path))
        qFatal("no template at %s", qPrintable(templ));
    const db::ConnectionParams params{path};

    QElapsedTimer t;
    t.start();
    {
        db::Transaction tr = db::OpenCompanyConnection(params);
        tr.exec(u"insert into ejerc (id, fech1, fech2, descrip, activ) values (1, '2026-01-01', '2026-12-31', 'EJ', '+')"_s);
        tr.exec(QString::fromUtf16(kAccounts));
        tr.exec(QString::fromUtf16(kLines));
        tr.commit();
    }
    std::printf("company built: 20,020 accounts, 1,000,000 lines in %.0f ms\n", ms(t));

    const db::Connection connection = db::Connection::open(params);
    db::Transaction tr = connection.begin(db::TransactionKind::Browse);
    AccountListFilter filter;
    filter.yearId = 1;
    AccountListModel model;

    t.restart();
    model.open(tr, filter);
    const double open = ms(t);
    const int count = CountAccounts(tr, filter);
    const double counting = ms(t);
    model.fetchAll();
    const double scroll = ms(t);
    std::printf("browser model, year amounts: first %d rows %.0f ms; row count (%d) %.0f ms; "
                "scrolling to the end (%d rows) %.0f ms\n",
                AccountListModel::kBatch, open, count, counting, int(model.rowCount()), scroll);

    filter.yearId = 0;
    t.restart();
    model.open(tr, filter);
    const double openPlain = ms(t);
    model.fetchAll();
    std::printf("picker model, no amounts: first rows %.0f ms; to the end %.0f ms\n", openPlain, ms(t));

    filter.yearId = 1;
    model.open(tr, filter);
    t.restart();
    const int byName = model.find(0, AccountListModel::Field::Name, u"cuenta 4.4.25.4?"_s);
    const double nameSearch = ms(t);
    model.open(tr, filter);
    t.restart();
    const int byCode = model.find(0, AccountListModel::Field::Code, u"3.2.*.49"_s);
    const double codeSearch = ms(t);
    std::printf("search from the top: by name to row %d %.0f ms; by code to row %d %.0f ms\n", byName, nameSearch,
                byCode, codeSearch);

    filter.locate = u"cuenta 4.4.25.1"_s;
    t.restart();
    model.open(tr, filter);
    model.fetchAll();
    std::printf("\"Ubicar texto:\" filter (%d rows) %.0f ms\n", int(model.rowCount()), ms(t));

    t.restart();
    const int ledger = int(LoadLedger(tr, u"1.1.1.1"_s, 1).size());
    const double ledgerMs = ms(t);
    LoadYearBalances(tr, u"1.1.1.1"_s, 1);
    const double postingBalances = ms(t);
    LoadYearBalances(tr, u"1"_s, 1);
    std::printf("detail panes: ledger of a posting account (%d lines) %.0f ms; its balances %.0f ms; "
                "balances of a level-1 account %.0f ms\n",
                ledger, ledgerMs, postingBalances, ms(t));
    tr.commit();

    AppState state;
    state.company.setParams(params);
    state.CurrentFiscalYear.id = 1;
    state.settings.sys.cbSecIdx = 0;
    ScriptedPrompter prompter;
    TBrCtasFrm::Options options;
    options.selector = 1;
    t.restart();
    TBrCtasFrm window(state, prompter, options);
    window.resize(1200, 800);
    window.show();
    window.FormShow();
    QCoreApplication::processEvents();
    std::printf("browser window shown with its list and detail panes: %.0f ms\n", ms(t));
    auto *view = window.findChild<QTableView *>(u"DBGrid1"_s);
    view->scrollToBottom();
    QCoreApplication::processEvents();
    std::printf("window scrolled to the bottom once (%d rows loaded) %.0f ms\n", int(window.model()->rowCount()), ms(t));
    window.close();
    return 0;
}
