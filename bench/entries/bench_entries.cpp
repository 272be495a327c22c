/*
 * Opens the entries browser on a big company, generated unless one is named in the environment,
 * and times the first rows, a month filter and a text filter. Each filter figure is split in two:
 * the call that shows the first rows, then settle() for the events the browser posts afterwards,
 * such as the count label. After the browser is destroyed, the entries of the current year are
 * renumbered twice, from 1 and from 100, each run committed on its own. The AppState connected
 * here supplies the company and the current fiscal year to both the browser and the renumbering.
 */
#include "base/appstate.h"
#include "bench/benchargs.h"
#include "bench/generator/bigcompany.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "entries/journalentry.h"
#include "entries/ui/entrylistmodel.h"
#include "entries/ui/tbrasifrm.h"
#include "shell/connectwindows.h"
#include "testsupport/scriptedprompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

double ms(QElapsedTimer &t)
{
    // Unlike the accounts benchmark, this does not restart the timer; each measurement restarts it
    // first.
    return t.nsecsElapsed() / 1e6;
}

// Runs the events the browser posted (the count after the first rows) and times them.
double settle()
{
    // A timer of its own, so main's timer is not disturbed by settling.
    QElapsedTimer t;
    t.start();
    QApplication::processEvents();
    return ms(t);
}

} // namespace

// NUBO_BENCH_COMPANY names an existing big company to reuse; otherwise one is generated.
int main(int argc, char **argv)
{
    // Takes no arguments; the only input is the environment variable.
    BenchArguments(argc, argv, "bench_entries (NUBO_BENCH_COMPANY=COMPANY.nb3 reuses a big company)", 0, 0);
    // A platform chosen by the caller is kept; otherwise the run is offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    // Points the XDG data folder into the scratch folder before QApplication starts, so per-user
    // data written during the run goes there.
    qputenv("XDG_DATA_HOME", QFile::encodeName(work.path()));
    QApplication app(argc, argv);
    ConnectWindows();
    try {
        // A named company is opened in place, not copied, so the renumbering below changes that
        // file.
        QString path = qEnvironmentVariable("NUBO_BENCH_COMPANY");
        BigCompanySize size;
        if (path.isEmpty()) {
            path = work.filePath(u"big.nb3"_s);
            const BigCompany big = GenerateBigCompany(QDir(app.applicationDirPath()).filePath(u"nubo0.fdb"_s), path,
                                                      size);
            std::printf("generate: %d accounts, %d entries, %lld lines: %.1f s\n", size.accounts, size.entries,
                        big.lines, big.seconds);
        }
        AppState state;
        state.settings.config.DatabaseName = path;
        state.connectCompany();
        state.companyData.Actividades = u"123456"_s;
        state.settings.sys.cbMesIdx = 0;
        state.settings.sys.Reenumeraras = false;
        {
            db::Transaction tr = state.company.operation();
            // The largest year id; in a generated company that is its only year. The row read is
            // assumed to exist.
            db::Statement s = tr.query(u"select max(id) from ejerc"_s);
            s.next();
            state.CurrentFiscalYear = LoadFiscalYear(tr, int(s.integer(0)));
        }
        ScriptedPrompter prompter;

        QElapsedTimer t;
        t.start();
        // Held in a unique_ptr so that reset can destroy it before the renumbering transactions.
        auto browser = std::make_unique<TBrAsiFrm>(state, prompter, 0);
        browser->resize(1200, 700);
        browser->show();
        browser->FormShow();
        // Taken before settle, so it covers construction, show and FormShow only.
        const double open = ms(t);
        const double count = settle();
        std::printf("open browser, first %d rows on screen: %.0f ms (count \"%s\" after them: %.0f ms)\n",
                    browser->entries()->rowCount(), open,
                    qPrintable(browser->findChild<QLabel *>(u"LCount"_s)->text().trimmed()), count);

        t.restart();
        // The month filter applies inside setCurrentIndex; the printed label calls index 6 June.
        browser->findChild<QComboBox *>(u"cbMes"_s)->setCurrentIndex(6);
        const double month = ms(t);
        const double monthCount = settle();
        std::printf("filter June: first %d rows %.0f ms, count \"%s\" %.0f ms\n", browser->entries()->rowCount(), month,
                    qPrintable(browser->findChild<QLabel *>(u"LCount"_s)->text().trimmed()), monthCount);

        // Back to index 0, with its events settled, so that the text filter starts from the
        // unfiltered list and no leftover work is timed.
        browser->findChild<QComboBox *>(u"cbMes"_s)->setCurrentIndex(0);
        settle();
        browser->findChild<QLineEdit *>(u"EdTxt"_s)->setText(u"deposito comprobante 1999"_s);
        // Typing the text is outside the timing; only the click that applies it is measured.
        t.restart();
        browser->findChild<QPushButton *>(u"BtOk"_s)->click();
        const double text = ms(t);
        const double textCount = settle();
        std::printf("filter text: first %d rows %.0f ms, count \"%s\" %.0f ms\n", browser->entries()->rowCount(), text,
                    qPrintable(browser->findChild<QLabel *>(u"LCount"_s)->text().trimmed()), textCount);
        browser->close();
        browser.reset();

        for (int first : {1, 100}) {
            t.restart();
            db::Transaction tr = state.company.operation();
            // Returns how many entries were numbered; the figure includes the commit.
            const int n = RenumberEntries(tr, state.CurrentFiscalYear.id, first, 1);
            tr.commit();
            std::printf("renumber from %d: %d entries %.0f ms\n", first, n, ms(t));
        }
    } catch (const db::Error &e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
