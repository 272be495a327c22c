#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace db {
class Connection;
class Transaction;
} // namespace db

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

// Told the progress (0 to 100) and the status text as the copy goes on.
using CopyProgress = std::function<void(int percent, const QString &status)>;

// The question to ask before copying entries into an existing destination year that has entries
// already (how many, and from which number the copies go on); nothing when there is none to ask.
std::optional<QString> CopyIntoYearQuestion(db::Transaction &destination, const CompanyCopyRequest &request);

// Copies the checked parts. "Datos de la empresa" brings the settings the vouchers depend on
// (concept names and lists, voucher types, activities, branch) and every operation type. Account
// codes in the fixed 20-digit form are stored normalised; accounts already present are kept, a
// party keeps its operation type. Entries keep every voucher column and their totals follow their
// lines; into an empty year they keep their numbers, into a year with entries they are numbered
// after its last one, in their order. The destination year must be open, may hold one opening
// entry, every copied entry dated within it and every copied line's account a posting account
// there. Gives what stops the copy, in the user's words, or throws db::Error; after either the
// caller rolls both transactions back.
[[nodiscard]] std::optional<QString> CopyBetweenCompanies(db::Transaction &origin, db::Transaction &destination,
                                                          const CompanyCopyRequest &request,
                                                          const CopyProgress &progress = {});

// The whole copy: one transaction on each company, the destination's committed first, both
// rolled back when it is refused (the refusal given) or fails (the error goes on to the caller).
[[nodiscard]] std::optional<QString> RunCompanyCopy(const db::Connection &origin, const db::Connection &destination,
                                                    const CompanyCopyRequest &request,
                                                    const CopyProgress &progress = {});
