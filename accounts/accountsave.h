#pragma once

#include <QString>
#include <optional>

namespace db {
class Transaction;
}

// Saving what the account editors hold. Each works inside the caller's transaction and gives
// the reason of a refusal (nothing when stored); the caller commits only on success, so a
// refused save stores nothing.

// What the general-account editor holds.
struct AccountForm
{
    bool adding = true;
    QString code;    // dotted: the new account's code, or in change mode the account's own
    QString newCode; // change mode: the opened code box, empty when it was not opened
    QString name;
    QString token;
    int ajus = 0;
    bool posting = false;
};

// Adds the account, or changes it: a new code moves the account with its subtree and every
// reference to it, and the other fields are stored as well; the adjustment index goes to the
// account and all its sub-accounts.
std::optional<QString> SaveAccount(db::Transaction &tr, const AccountForm &form);

// What the provider and customer editor holds.
struct PartyForm
{
    bool adding = true;
    QString code; // dotted
    QString name;
    QString token;
    int ajus = 0;
    bool posting = true;
    int clase = 1;
    QString respiva, loc, provincia, tipodoc, doc, dom, tel, cp, ib, gan, contacto, email, web;
    qint64 rate = 0; // gross-income rate in hundredths of a percent: 3.5 % is 350
    int idtipoper = 0;
};

// Adds or changes a provider or customer. The document type is the one chosen ("80" when
// empty) and the number is kept as its digits; a CUIT, CUIL or CDI number whose check digit
// fails is stored with the type the rules give an invalid number ("96", or "99" when short).
std::optional<QString> SaveParty(db::Transaction &tr, const PartyForm &form);

// The caption of the document number for a document type ("CUIT:", "DNI:", ...).
QString DocumentNumberLabel(const QString &type);
// Whether the number of this type carries a check digit that holds (CUIT and CUIL).
bool DocumentNumberValid(const QString &type, const QString &number);
// For CUIT, CUIL and CDI numbers whose check digit fails, the warning to show; else nothing.
std::optional<QString> DocumentNumberWarning(const QString &type, const QString &number);
// The text of the document types' help message.
QString DocumentTypesHelp();

// Gives the accounts from `startCode` to `endCode`, the end account's sub-accounts included,
// the adjustment index. Gives how many accounts changed.
qint64 SetAdjustmentIndexRange(db::Transaction &tr, const QString &startCode, const QString &endCode, int index);
