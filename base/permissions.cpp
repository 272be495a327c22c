/*
 * Maps each command to the lowest user level that is refused it, and answers whether a level may
 * run a command by comparing the level with that threshold.
 */
#include "base/permissions.h"

int RefusedFromLevel(Command command)
{
    switch (command) {
    case Command::ChangePasswords:
    case Command::EditUsers:
    case Command::ApplyCorrective: return 1;
    case Command::RestoreBackup:
    case Command::CopyBetweenCompanies:
    case Command::DeleteFiscalYear:
    case Command::MoveEntriesBetweenYears:
    case Command::DeleteAccount:
    case Command::DeleteEntry:
    case Command::DeleteEntryRange:
    case Command::BillingConcepts:
    case Command::OperationTypes:
    case Command::VoucherTypes:
    case Command::ImportEntryPackage:
    case Command::DeleteLastImportLot:
    case Command::ReportManager: return 2;
    case Command::EditCompanyData:
    case Command::ChangeFiscalYear:
    case Command::ClosingEntries:
    case Command::ChangeAccount:
    case Command::SetAdjustmentIndex:
    case Command::ChangeEntry:
    case Command::RenumberEntries: return 3;
    case Command::NewCompany:
    case Command::AddFiscalYear:
    case Command::AddAccount:
    case Command::AddEntry: return 4;
    case Command::ExportTaxFiles: return 5; // it only reads: no level is refused it
    }
    return 1; // an unknown command is refused to everyone but level 0
}

bool Allowed(int level, Command command)
{
    // Every threshold in the switch is at least 1, so level 0 passes each listed command; level 2
    // is refused DeleteEntry (threshold 2) but allowed AddEntry (threshold 4).
    return level < RefusedFromLevel(command);
}

QString UnauthorizedMessage()
{
    return QStringLiteral("Usuario no autorizado para esta operación.");
}
