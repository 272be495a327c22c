#pragma once

#include <QString>

// Every command a user's level can refuse. Each protected command asks Allowed() before it
// does anything, and shows UnauthorizedMessage() when refused.
enum class Command {
    // shell
    ChangePasswords,
    EditUsers,
    ApplyCorrective,
    // company files
    NewCompany,
    RestoreBackup,
    EditCompanyData,
    CopyBetweenCompanies,
    // fiscal years and closing
    AddFiscalYear,
    ChangeFiscalYear,
    DeleteFiscalYear,
    ClosingEntries, // generating or removing them
    MoveEntriesBetweenYears,
    // accounts
    AddAccount, // general, provider or customer
    ChangeAccount,
    SetAdjustmentIndex,
    DeleteAccount,
    // entries
    AddEntry, // generic, template, duplicate, voucher
    ChangeEntry,
    RenumberEntries,
    DeleteEntry,
    DeleteEntryRange,
    // purchases and sales
    BillingConcepts,
    OperationTypes,
    VoucherTypes,
    // interchange
    ImportEntryPackage,
    DeleteLastImportLot,
    // reports
    ReportManager,
    // files for the tax authority's applications (menu and command line)
    ExportTaxFiles,
};

inline constexpr Command AllCommands[] = {
    Command::ChangePasswords,
    Command::EditUsers,
    Command::ApplyCorrective,
    Command::NewCompany,
    Command::RestoreBackup,
    Command::EditCompanyData,
    Command::CopyBetweenCompanies,
    Command::AddFiscalYear,
    Command::ChangeFiscalYear,
    Command::DeleteFiscalYear,
    Command::ClosingEntries,
    Command::MoveEntriesBetweenYears,
    Command::AddAccount,
    Command::ChangeAccount,
    Command::SetAdjustmentIndex,
    Command::DeleteAccount,
    Command::AddEntry,
    Command::ChangeEntry,
    Command::RenumberEntries,
    Command::DeleteEntry,
    Command::DeleteEntryRange,
    Command::BillingConcepts,
    Command::OperationTypes,
    Command::VoucherTypes,
    Command::ImportEntryPackage,
    Command::DeleteLastImportLot,
    Command::ReportManager,
    Command::ExportTaxFiles,
};

// The lowest level that is refused the command.
int RefusedFromLevel(Command command);
// Level 0 is allowed everything; a level at or above the threshold is refused.
bool Allowed(int level, Command command);
// "Usuario no autorizado para esta operación."
QString UnauthorizedMessage();
