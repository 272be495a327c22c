#pragma once

#include "base/companydata.h"
#include "base/settings.h"
#include "db/company.h"

#include <QDate>
#include <QString>
#include <array>

// What the running program knows: folders, settings, who is logged in, the open company with
// its data and the selected fiscal year. The main window owns it and hands it to the windows.
struct AppState
{
    QString ProgramDir; // read-only resources (the templates)
    QString DataDir;    // where companies live
    Settings settings;  // nubo.ini; config holds CompanyFile, DatabaseName, SaveRemote, CurrentUserIndex

    int CurrentUserIndex = 0;
    int CurrentUserLevel = 0;
    QString CurrentUserName;

    FiscalYear CurrentFiscalYear;
    QString CurrentFiscalYearLabel;
    CompanyData companyData;
    AccountBounds accountBounds; // FirstAccountCode and LastAccountCode with their names
    QString DateLanguage = QStringLiteral("spa");
    int LastImportLot = 0; // the company's last import lot, as last read
    // The date of the last voucher added on each side (purchases, sales) since the program started:
    // the next new voucher of that side starts there.
    std::array<QDate, 2> LastVoucherDate{};

    db::Company company; // the connections of every operation

    QString &CompanyFile() { return settings.config.CompanyFile; }
    QString &DatabaseName() { return settings.config.DatabaseName; }
    bool hasFiscalYear() const { return CurrentFiscalYear.id > 0; }

    // DatabaseName with the configured credentials.
    db::ConnectionParams companyParams() const
    {
        return {settings.config.DatabaseName, settings.database.DbUser, settings.database.DbPassword};
    }
    // Points the company's connections at DatabaseName.
    void connectCompany() { company.setParams(companyParams()); }
};
