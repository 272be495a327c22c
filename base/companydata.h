#pragma once

#include <QDate>
#include <QString>

namespace db {
class Transaction;
}
// One row of ejerc. A year is closed once its result-closing or closing entry exists.
struct FiscalYear
{
    int id = 0;
    QDate fech1;
    QDate fech2;
    QString descrip;
    bool activ = false; // takes part in the multi-year date span
    int suc = 0;
    int ultfac = 0;
    int idrefun = 0;
    int idcierre = 0;

    bool isClosed() const { return idrefun >= 1 || idcierre >= 1; }
};

// The single row of empresa, as the main window and the report dialogs use it.
struct CompanyData
{
    QString nombre, domicilio, ciudad, codpostal, telefonos, cuit, ingbrut, ganancias, obs, logo, email;
    int nctasmode = 0;
    int nasimode = 0;
    int nasiclase = 0;
    int sucursal = 0;
    QString desdecuenta, hastacuenta; // default account range of the report dialogs
    QDate desdefecha, hastafecha;     // default period of the report dialogs
    int nivel = 0;                    // levels of the chart: 3, 4 or 5; 0 while unknown
    QString cConcepts, vConcepts, cCodList, vCodList;
    QString Actividades;
};

// Reads the company row; a chart depth not yet known is taken from the accounts and stored.
CompanyData LoadCompanyData(db::Transaction &tr);

// The period the report dialogs offer: the span of the lines of the active years when any year
// is active, else of the current year's lines, else the current year itself.
std::pair<QDate, QDate> EntryDateRange(db::Transaction &tr, bool anyYearActive, const FiscalYear &current);

// The first and last account of the chart, with their names.
struct AccountBounds
{
    QString firstCode, firstName, lastCode, lastName;
};
AccountBounds LoadAccountBounds(db::Transaction &tr);
// Keeps the default account range inside the chart (codes compare as text); a range not yet
// chosen (empty end) becomes the whole chart.
void ClampAccountRange(CompanyData &data, const AccountBounds &bounds);

// Remembers the account browser's display mode in the company row.
void StoreAccountBrowserMode(db::Transaction &tr, int mode);
