/*
 * Times the voucher window TCompro2Form against a large company. A company file is made once and
 * filled with BenchVoucher vouchers in one transaction, or reused when NUBO_BENCH_COMPANY names an
 * existing file. An AppState is then connected to that file, and the latest fiscal year and the
 * first, middle and last voucher ids are looked up. Each action runs Rounds times through measure:
 * opening new purchase and sale windows, opening existing vouchers, recalculating, and saving one
 * voucher unchanged. ScriptedPrompter stands in for dialogs, and an unexpected question ends the
 * run with status 1.
 */
#include "base/appstate.h"
#include "bench/benchargs.h"
#include "bench/benchmeasure.h"
#include "bench/vouchers/vouchercompany.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "testsupport/scriptedprompter.h"
#include "vat/ui/tcompro2form.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// With 10 sorted times, the median printed is ms[5], the upper of the two middle values.
constexpr int Rounds = 10;

// Times `round` Rounds times and prints the fastest, the median and the slowest.
void measure(const char *what, const std::function<void()> &round)
{
    QList<double> ms;
    for (int i = 0; i < Rounds; ++i) {
        QElapsedTimer t;
        t.start();
        // Everything inside round is timed, including building and destroying the window.
        round();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s fastest %6.1f ms, median %6.1f ms, slowest %6.1f ms\n", what, ms.first(), ms[Rounds / 2],
                ms.last());
}

// Builds the window, shows it and runs what it posted, as opening it from the browser does.
void open(AppState &state, ScriptedPrompter &prompter, bool sales, int yearId, int entryId, int month)
{
    // The window lives only in this call, so each round includes its construction, showing, posted
    // work and destruction.
    TCompro2Form window(state, prompter, sales, yearId, entryId, month);
    window.show();
    // Runs events posted while constructing and showing, which is part of what opening costs.
    QApplication::processEvents();
}

} // namespace

// NUBO_BENCH_VOUCHERS sets how many vouchers the company holds (100,000 by default);
// NUBO_BENCH_COMPANY names a company file kept between runs (made when it does not exist).
int main(int argc, char **argv)
{
    BenchArguments(argc, argv,
                   "bench_voucherwindow (NUBO_BENCH_VOUCHERS=count, NUBO_BENCH_COMPANY=COMPANY.nb3 keeps the company)",
                   0, 0);
    // Offscreen is chosen only when no platform is given, so a real display can still be asked
    // for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    // Set before QApplication is created, so anything stored under the user's data folder lands in
    // the temporary folder.
    qputenv("XDG_DATA_HOME", QFile::encodeName(work.path()));
    QApplication app(argc, argv);
    const int total = qEnvironmentVariableIsSet("NUBO_BENCH_VOUCHERS")
        ? qEnvironmentVariableIntValue("NUBO_BENCH_VOUCHERS")
        : 100000;
    // With a kept company that already exists, generation is skipped, and NUBO_BENCH_VOUCHERS then
    // has no effect.
    QString path = qEnvironmentVariable("NUBO_BENCH_COMPANY");
    if (path.isEmpty())
        path = work.filePath(u"vouchers.nb3"_s);
    try {
        if (!QFileInfo::exists(path)) {
            const int year = PrepareVoucherCompany(QDir(app.applicationDirPath()).filePath(u"nubo0.fdb"_s), path);
            db::Company company({path});
            QElapsedTimer t;
            t.start();
            db::Transaction tr = company.operation();
            for (int i = 0; i < total; ++i) {
                Voucher v = BenchVoucher(i, year);
                if (auto refusal = SaveNewVoucher(tr, v)) {
                    std::fprintf(stderr, "voucher %d refused: %s\n", i, qPrintable(*refusal));
                    return 1;
                }
            }
            tr.commit();
            std::printf("generate %d vouchers in one transaction: %.1f s\n", total, seconds(t));
        }

        AppState state;
        state.settings.config.DatabaseName = path;
        state.connectCompany();
        // Set after connecting and only in memory; the file is not changed.
        state.companyData.Actividades = u"464999 "_s;
        ScriptedPrompter prompter;
        int yearId = 0;
        int first = 0, middle = 0, last = 0;
        qint64 count = 0;
        {
            db::Transaction tr = state.company.operation();
            // The newest fiscal year is used; with a reused file that is whatever year it holds
            // last.
            db::Statement y = tr.query(u"select max(id) from ejerc"_s);
            y.next();
            yearId = int(y.integer(0));
            state.CurrentFiscalYear = LoadFiscalYear(tr, yearId);
            // Only entries of clas 1 or 2 count here as vouchers, for the ids and the count.
            db::Statement s = tr.query(u"select min(id), max(id), count(*) from asientos where clas in (1, 2)"_s);
            s.next();
            first = int(s.integer(0));
            last = int(s.integer(1));
            count = s.integer(2);
            // The id midpoint may fall on a gap or another kind of entry, so the smallest voucher
            // id at or above it is taken; for ids 10 to 100010 that search starts at 50010.
            db::Statement m = tr.query(u"select min(id) from asientos where clas in (1, 2) and id >= ?"_s,
                                       {(first + last) / 2});
            m.next();
            middle = int(m.integer(0));
        }
        std::printf("company: %lld vouchers\n", count);

        measure("open new purchase window", [&] { open(state, prompter, false, yearId, 0, 0); });
        measure("open new sale window (browser month June)", [&] { open(state, prompter, true, yearId, 0, 6); });
        for (const auto &[what, id] :
             {std::pair{"open first voucher to change", first}, std::pair{"open middle voucher to change", middle},
              std::pair{"open last voucher to change", last}}) {
            // The stored voucher says whether it is a sale, so the window opens in the matching
            // mode.
            bool sales = false;
            {
                db::Transaction tr = state.company.operation();
                sales = LoadVoucher(tr, id).sales;
            }
            // id is copied into the lambda through an init-capture, since each round runs after
            // the loop variable has moved on.
            measure(what, [&, id = id] { open(state, prompter, sales, yearId, id, 0); });
        }

        // This window stays open for the recalculation rounds; the save rounds open their own
        // window each time.
        TCompro2Form changing(state, prompter, false, yearId, middle, 0);
        changing.show();
        QApplication::processEvents();
        measure("recalculate the open voucher", [&] { changing.Recalculate(); });
        measure("save the open voucher unchanged (Aceptar)", [&] {
            TCompro2Form window(state, prompter, changing.voucher().sales, yearId, middle, 0);
            window.show();
            // A refused save is turned into db::Error carrying the prompter's messages, so it ends
            // the run with status 1.
            window.BtAceptarClick();
            if (window.result() != QDialog::Accepted)
                throw db::Error(u"the unchanged voucher was not saved: "_s + prompter.messages().join(u" / "_s));
        });
        std::printf("peak memory %lld KB\n", peakKb());
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    } catch (const ScriptedPrompter::UnexpectedPrompt &e) {
        std::fprintf(stderr, "unexpected question: %s\n", e.what());
        return 1;
    }
    return 0;
}
