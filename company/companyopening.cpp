/*
 * Runs the steps of opening a company. PrepareNamedCompany brings the company's schema up to date
 * first. The company data and the report ranges are then read, each in its own committed
 * transaction on state.company.
 */
#include "company/companyopening.h"

#include "base/appstate.h"
#include "base/permissions.h"
#include "base/storerunner.h"
#include "base/workfolder.h"
#include "company/companyschema.h"
#include "db/dberror.h"

std::optional<QString> PrepareNamedCompany(const AppState &state, const db::UpgradeProgress &progress)
{
    const db::ConnectionParams params = state.companyParams();
    if (params.database == state.company.databaseName())
        return std::nullopt;
    SchemaCheckOptions options;
    options.workFolder = WorkFolder();
    options.mayUpgradeServer = Allowed(state.CurrentUserLevel, Command::ApplyCorrective);
    options.progress = progress;
    std::optional<QString> refused;
    // A message from errorOf is returned in place of the refusal; the refusal comes back only when
    // there is no such message.
    if (const std::optional<QString> error = StoreRunner::errorOf(
            [&] { refused = PrepareCompanySchema(params, options); }))
        return error;
    return refused;
}

void LoadOpenedCompany(AppState &state)
{
    auto tr = state.company.operation();
    state.companyData = LoadCompanyData(tr);
    tr.commit();
}

void LoadReportRanges(AppState &state, bool anyYearActive)
{
    auto tr = state.company.operation();
    const auto [from, to] = EntryDateRange(tr, anyYearActive, state.CurrentFiscalYear);
    state.companyData.desdefecha = from;
    state.companyData.hastafecha = to;
    state.accountBounds = LoadAccountBounds(tr);
    // The freshly loaded bounds are applied to the company data's account range before the commit.
    ClampAccountRange(state.companyData, state.accountBounds);
    tr.commit();
}
