#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <stdexcept>

namespace db { class Connection; class Transaction; }

// "Copiar partes de una empresa a otra": parts of one company (the origin) copied into another
// (the destination), each side in one transaction the caller commits only when all went well.

struct CompanyCopyRequest
{
    bool companyData = false;       // "Datos de la empresa"
    bool reportDefinitions = false; // "Definición de informes"
    bool accounts = false;          // "Plan de cuentas"
    // The entry boxes: each copies the entries of its class ("Asientos genéricos" the general,
    // opening and closing ones).
    bool genericEntries = false, purchaseEntries = false, saleEntries = false;

    int originYear = 0;
    bool allDates = true; // "Todo"; else only the entries dated from..to
    QDate from, to;

    int destinationYear = 0; // an existing year, unless newYear
    bool newYear = false;    // "Crear un nuevo ejercicio"
    QString newYearDescrip;
    QDate newYearStart, newYearEnd;

    bool anyEntries() const { return genericEntries || purchaseEntries || saleEntries; }
};

// What stops the copy, in the user's words; nothing of it was stored.
class CopyRefused : public std::runtime_error
{
public:
    explicit CopyRefused(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Told the progress (0 to 100) and the status text as the copy goes on.
using CopyProgress = std::function<void(int percent, const QString &status)>;

// Copies the checked parts. Account codes in the fixed 20-digit form are stored normalised;
// accounts already present are kept; entries keep their numbers and every voucher column, and
// their totals follow their lines. The destination year must be open, every copied entry dated
// within it and every copied line's account a posting account there. Throws CopyRefused or
// db::Error, after which the caller rolls both transactions back.
void CopyBetweenCompanies(db::Transaction &origin, db::Transaction &destination, const CompanyCopyRequest &request,
                          const CopyProgress &progress = {});

// The whole copy: one transaction on each company, the destination's committed first, both
// rolled back when anything fails (the error goes on to the caller).
void RunCompanyCopy(const db::Connection &origin, const db::Connection &destination,
                    const CompanyCopyRequest &request, const CopyProgress &progress = {});
