#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace db {
class Transaction;
}

// The billing concepts of a voucher line, numbered by line kind: 00 the total (the other party),
// 01 exempt, 02 taxed net, 03 VAT, 04 to 12 the concepts 1 to 9 of the voucher types' concept
// names (line kind = concept + 3).
inline constexpr int ConceptKinds = 13;
inline constexpr int TotalKind = 0;

// The caption of a line kind in the concepts dialog ("TOTAL", "EXENTO", ...); empty for the
// three additional kinds, which show the company's names.
QString ConceptCaption(int kind);

// The side an account chosen for a line kind takes when it has none: the total is credited on
// purchases and debited on sales, every other concept the opposite.
QChar DefaultConceptSide(bool sales, int kind);

// One entry of a concept list: a side, "D" or "C", and an account in stored form.
struct ConceptEntry
{
    QChar side;
    QString code; // stored form; empty when the entry names no account

    bool isEmpty() const { return code.isEmpty(); }
    bool operator==(const ConceptEntry &) const = default;
};

// The default account and side of each line kind: what a company keeps per side in
// cCodList / vCodList and a party in cuentas.codlist. Stored as 13 entries in kind order,
// each closed by "|"; an entry is empty or a side followed directly by the account code.
// Codes are written in stored form and read in either form.
struct ConceptList
{
    std::array<ConceptEntry, ConceptKinds> entries;

    static ConceptList parse(const QString &text);
    QString text() const;
    bool operator==(const ConceptList &) const = default;
};

// Reads one stored entry: empty unless it is longer than 5 characters, starts with "D" or "C"
// and goes on with a valid account code in either form.
ConceptEntry ParseConceptEntry(const QString &piece);

// The side's three additional concept names from their stored text (missing names empty).
QStringList ParseConceptNames(const QString &stored);
// Each name cut to 24 characters, apostrophes as backquotes, each followed by "|".
QString ConceptNamesText(const QStringList &names);

// The side's stored names text and concept list, as the company row holds them.
struct CompanyConcepts
{
    QString names;
    QString list;
};
CompanyConcepts LoadCompanyConcepts(db::Transaction &tr, bool sales);
// Stores the side's names and list; gives what was stored.
CompanyConcepts SaveCompanyConcepts(db::Transaction &tr, bool sales, const QStringList &names, const ConceptList &list);

// An account recode moves every code starting with `from` to start with `to` instead (only
// codes of `length` characters when it is above 0): the concept lists of the company and of
// the parties that name such a code follow, in stored form; other entries stay as they were.
QString RecodeConceptList(const QString &text, const QString &from, const QString &to, int length = 0);
void RecodeConceptLists(db::Transaction &tr, const QString &from, const QString &to, int length = 0);

// Why an account may not be deleted because a concept list names it: the company's list of a
// side or a party's own list; nothing when none does. `code` in either form.
std::optional<QString> ConceptListDeletionRefusal(db::Transaction &tr, const QString &code);
