/*
 * Drives a CompanySession with no window, against database templates copied into a temp folder. It
 * opens a demo company through refresh() and checks the loaded data, the fiscal years and the
 * order of the signals. It then points the state at a copy whose schema version was raised by one.
 * That refusal must leave the state, the saved settings and the year panel on the first company.
 */
#include "base/appstate.h"
#include "base/settings.h"
#include "db/statement.h"
#include "shell/companysession.h"
#include "shell/fiscalyearpanel.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"

#include <QListWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The session opens a company, and refuses the next, with no main window around it: what the
// window shows follows from the signals, in the order the window relies on.
TEST(CompanySession, OpensACompanyAndStaysOnItWhenTheNextIsRefused)
{
    testsupport::TempWorkFolder work;
    AppState state;
    ScriptedPrompter prompter;
    FiscalYearPanel years(state, prompter);
    CompanySession session(state, prompter, years, nullptr);
    int offers = 0;
    // Counts how often the chart offer is made and always answers 0; the count stays 0 only while
    // the opened company already has a chart.
    session.setChartOffer([&offers] {
        ++offers;
        return 0;
    });
    // Each signal appends a tag, so the test can compare the exact order in which they were
    // emitted.
    QStringList told;
    QObject::connect(&session, &CompanySession::companyLoaded, [&] { told << u"company"_s; });
    QObject::connect(&session, &CompanySession::browsersStale, [&] { told << u"browsers"_s; });
    QObject::connect(&session, &CompanySession::yearChanged, [&] { told << u"year"_s; });
    QObject::connect(&session, &CompanySession::captionStale, [&] { told << u"caption"_s; });

    const QString demo = testsupport::copyTemplate(work.path(), u"demo0.fdb"_s, u"demo.nb3"_s);
    // Both the remembered file and the database name are set before refresh(), which opens the
    // company from them.
    state.CompanyFile() = state.DatabaseName() = demo;
    session.refresh();
    EXPECT_TRUE(prompter.errors().isEmpty()) << qPrintable(prompter.errors().join(u'\n'));
    EXPECT_EQ(told, (QStringList{u"company"_s, u"browsers"_s, u"year"_s, u"caption"_s}));
    EXPECT_EQ(state.company.databaseName(), demo);
    EXPECT_EQ(state.companyData.nombre, u"EMPRESA DEMO S.A."_s);
    EXPECT_EQ(years.count(), 2);
    EXPECT_TRUE(state.hasFiscalYear());
    // The reports start on the current year's entries and on the whole chart.
    EXPECT_GE(state.companyData.desdefecha, state.CurrentFiscalYear.fech1);
    EXPECT_LE(state.companyData.hastafecha, state.CurrentFiscalYear.fech2);
    EXPECT_FALSE(state.accountBounds.firstCode.isEmpty());
    EXPECT_EQ(offers, 0); // the demo has its chart

    const QString newer = testsupport::copyTemplate(work.path(), u"nubo0.fdb"_s, u"newer.nb3"_s);
    {
        // Raising esquema.version by one makes this copy newer than the program expects; the inner
        // scope ends the operation and the company before the session opens the file.
        db::Company company({newer});
        auto tr = company.operation();
        tr.exec(u"update esquema set version = version + 1"_s);
        tr.commit();
    }
    told.clear();
    state.CompanyFile() = state.DatabaseName() = newer;
    session.refresh();
    ASSERT_EQ(prompter.errors().size(), 1);
    EXPECT_TRUE(prompter.errors()[0].contains(u"más nueva"_s)) << qPrintable(prompter.errors()[0]);
    // A refused company emits only captionStale; the company, browsers and year signals stay
    // silent.
    EXPECT_EQ(told, QStringList{u"caption"_s});
    EXPECT_EQ(state.company.databaseName(), demo);
    EXPECT_EQ(state.CompanyFile(), demo);
    // The settings read back from disk still name the demo, so the rejected path was never saved.
    EXPECT_EQ(ReadSettings(SettingsPath()).config.DatabaseName, demo);
    EXPECT_EQ(years.count(), 2);
}

} // namespace
