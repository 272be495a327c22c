/*
 * Tests the permission table that decides which user levels may run each Command. RefusedFromLevel
 * gives the first level at which a command is refused, Allowed(level, command) must agree with it
 * for each level, and UnauthorizedMessage is the text shown on refusal.
 */
#include "base/permissions.h"
#include "testsupport/testsupport.h"

#include <gtest/gtest.h>

#include <map>

// The whole table, level by level: a change of any threshold shows up here.
TEST(Permissions, EveryCommandAtEveryLevel)
{
    const std::map<Command, int> thresholds = {
        {Command::ChangePasswords, 1},
        {Command::EditUsers, 1},
        {Command::ApplyCorrective, 1},
        {Command::NewCompany, 4},
        {Command::RestoreBackup, 2},
        {Command::EditCompanyData, 3},
        {Command::CopyBetweenCompanies, 2},
        {Command::AddFiscalYear, 4},
        {Command::ChangeFiscalYear, 3},
        {Command::DeleteFiscalYear, 2},
        {Command::ClosingEntries, 3},
        {Command::MoveEntriesBetweenYears, 2},
        {Command::AddAccount, 4},
        {Command::ChangeAccount, 3},
        {Command::SetAdjustmentIndex, 3},
        {Command::DeleteAccount, 2},
        {Command::AddEntry, 4},
        {Command::ChangeEntry, 3},
        {Command::RenumberEntries, 3},
        {Command::DeleteEntry, 2},
        {Command::DeleteEntryRange, 2},
        {Command::BillingConcepts, 2},
        {Command::OperationTypes, 2},
        {Command::VoucherTypes, 2},
        {Command::ImportEntryPackage, 2},
        {Command::DeleteLastImportLot, 2},
        {Command::ReportManager, 2},
        {Command::ExportTaxFiles, 5},
    };
    // The size check and thresholds.at, which throws on a missing key, make sure every entry of
    // AllCommands has an expected threshold.
    ASSERT_EQ(thresholds.size(), std::size(AllCommands)) << "every command has its expected threshold";
    for (Command command : AllCommands) {
        const int threshold = thresholds.at(command);
        EXPECT_EQ(RefusedFromLevel(command), threshold) << int(command);
        // A level is allowed when it is lower than the threshold. For example, AddEntry with
        // threshold 4 is allowed for levels 0 to 3 and refused at 4, and ExportTaxFiles with
        // threshold 5 is allowed at every level checked.
        for (int level = 0; level <= 4; ++level)
            EXPECT_EQ(Allowed(level, command), level < threshold) << "command " << int(command) << " level " << level;
    }
}

TEST(Permissions, Message)
{
    EXPECT_EQ(UnauthorizedMessage(), QString::fromUtf8("Usuario no autorizado para esta operación."));
}
