#pragma once

#include "money/cents.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace db {
class Statement;
class Transaction;
} // namespace db
struct FiscalYear;
class TTipCompro;

// The VAT purchase and sale books: the vouchers of one VAT month as text lines (print form
// and worksheet form), their column totals and the summary per activity, responsibility and
// rate, computed from the coded voucher lines.

// The book's columns, in their fixed order: exempt, net, VAT at 21, 10.5, 27, 5 and 2.5 %,
// internal taxes, VAT withholding and perception, gross-income withholding and perception,
// municipal perception, the three additional concepts and the total.
inline constexpr int VatBookColumns = 17;
inline constexpr int VatTotalColumn = 16;
// The column of a line of that kind and rate code; -1 when the book does not list it.
int VatBookColumn(int kind, const QString &rateCode);
// The printed headings; 13 to 15 are the side's additional concept names.
QStringList VatBookHeadings(const QStringList &additionalNames);

// "Listar solo un grupo de comprobantes": every field empty or 0 takes every voucher.
struct VatBookFilter
{
    int type = 0;        // voucher type number
    QString cuit;        // digits or formatted
    Cents minimum;       // the least voucher total
    QString refContains; // taken as typed: "%" and "_" are no wildcards
    QString refNotContains;
    bool vatWithholdings = true;         // the 201 certificates
    bool grossIncomeWithholdings = true; // the 202 certificates
};

struct VatBookQuery
{
    int yearId = 0;
    bool sales = false;
    int month = 0; // VAT month index; 0 every month of the year
    VatBookFilter filter;
};

// A LIKE pattern that finds `text` anywhere, with "\" as the escape of its own wildcards.
QString LikeContaining(const QString &text);
// The book's procedure (plibroiva or plibroivahoja) with the filter, every value bound.
db::Statement QueryVatBook(db::Transaction &tr, const VatBookQuery &q, const QString &procedure,
                           const QString &columns);

// What the book is headed and labelled with.
struct VatBookNames
{
    std::function<QString(int)> shortCode; // of a voucher type number
    QStringList additional;                // the side's three additional concept names
    QString activities;                    // the company's activity list
};
VatBookNames LoadVatBookNames(db::Transaction &tr, bool sales, const TTipCompro &types);

struct VatBook
{
    QString heading; // the column heading line of the print form
    QStringList printLines;
    QStringList sheetLines;
    qsizetype summaryStart = 0; // the first of sheetLines after the totals: the summary
    int vouchers = 0;
    std::array<bool, VatBookColumns> shown{};
    std::array<Cents, VatBookColumns> totals{};
    int shownCount() const;
};
// The book of the query's vouchers. Malformed line codes are listed on their voucher's row.
VatBook GenerateVatBook(db::Transaction &tr, const VatBookQuery &q, const VatBookNames &names);

// The month's amounts per kind and rate for the dialogs' previews: items "kkrrr " + label and
// amount right-aligned in 12 each, closed by "|", the total last.
QString VatColumnTotals(db::Transaction &tr, const VatBookQuery &q, const QStringList &additionalNames);
// Characters `from` to `to` (1-based) of each item, one per line, as the dialogs show them.
QString VatColumnPreview(const QString &totals, int from, int to);

// The month the VAT dialogs propose: the one last chosen when it is the year's, else today's, or
// the year's last when today is outside the year.
QDate VatReportMonth(const FiscalYear &year, const QDate &today, const QDate &remembered = {});

// The checks of the book's dialog: the problems text ("" when none). allMonths skips the month.
QString VatBookProblems(const FiscalYear &year, const QDate &month, bool allMonths, const QString &cuit);
// The question asked when there are problems.
QString VatBookProblemsQuestion(const QString &problems);
