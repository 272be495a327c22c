#pragma once

#include "db/connection.h"
#include "money/cents.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

// Companies kept with the previous version of the program (".nub" files): recognised, converted
// into a new company file of this schema, and their voucher types brought to this numbering.

// A code in the fixed 20-digit form of the previous version loses its trailing "0000" groups
// (never below one group); any other code is only trimmed.
QString NormalisedAccountCode(const QString &code);

// The voucher type of this version for an old letter type ("NC" gives "3", "B" gives "6").
QString ConvertedVoucherType(const QString &oldType);
// The letter a voucher type number implies ("A", "B", "C", "M", else "X").
QString VoucherLetter(int type);

// The 12-character line code of an old voucher line, by its old concept, with `position` the
// next free concept-row position of the voucher; empty for a line outside the voucher data.
QString ConvertedLineCode(int oldConcept, int position, bool subtract, QChar side);

// The nets of an old voucher that kept one net for all its VAT rates, one per rate group in the
// order given (each group's VAT and its rate in tenths of a percent): a later group's net is its
// VAT over its rate, rounded to the cent, and the first group keeps the rest, so the nets add up
// to `net`. Nothing when a rate or a VAT is zero or some net would not be above zero.
std::optional<QList<Cents>> SplitNetByRates(Cents net, const QList<std::pair<Cents, int>> &vatsAndRates);

// The purchase or sale code list from the old fixed-width codes and sides ("D|4.1|...").
QString ConvertedCodeList(const QString &codes, const QString &sides);

// True when the file is a company of the previous version (its empresa.vmodo is below 30).
// Throws db::Error when the file is no company database.
bool IsPreviousVersion(const db::ConnectionParams &params);

struct ConversionResult
{
    enum class Outcome { Converted, TargetExists, Failed };
    Outcome outcome = Outcome::Failed;
    QString path;  // the new company file, or the one already there
    QString error; // why it failed
    // Vouchers whose one old net for several VAT rates could not be split between them: a rate
    // is left without its net and must be split by hand ("<year> - asiento Nº <n> del <date>: <text>").
    QStringList unsplitVouchers;
};

// The summary shown when the conversion ends: "Proceso terminado", and the vouchers to split by hand.
QString ConversionSummary(const ConversionResult &result);

// The new company's path: the old file's name with ".nb3", in the data folder.
QString ConvertedCompanyPath(const QString &oldFile, const QString &dataDir);

// Converts the old company into a new file beside the other companies, made from the template.
// The old file is only read. The new file appears whole or not at all: a failed conversion
// leaves nothing behind and may be tried again; an existing file is never replaced.
ConversionResult ConvertCompany(const db::ConnectionParams &oldCompany, const QString &dataDir,
                                const QString &templatePath);

// Rewrites the voucher types of a company whose vouchers are still numbered as the previous
// version did (0 invoice ... 6), the document types of its accounts and the old 7-character
// VAT line codes. Gives "Este proceso no es necesario en esta empresa" when the voucher types
// are already of this numbering, else empty.
QString AdjustVersion(const db::ConnectionParams &company);
