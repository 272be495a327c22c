#pragma once

#include "db/connection.h"
#include "money/cents.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>

namespace db {
class Transaction;
}
struct PurchaseSalesRow;

// The files of one VAT month for the tax authority's applications, as the export dialog and
// the command line build them: the panes (records, detail lines, rejected vouchers) and the
// counters, then the files themselves, written together.

// Counters and sums of one side of the purchases and sales files.
struct SideSums
{
    int correct = 0;
    int wrong = 0;
    Cents net;
    Cents vat;
    Cents others;
    Cents total;

    Cents closing() const { return total - net - vat - others; }
};

struct PurchasesSalesPanes
{
    QStringList sales;      // VENTAS.txt
    QStringList salesRates; // VENTAS_ALICUOTAS.txt
    QStringList salesDetail;
    QStringList purchases;     // COMPRAS.txt
    QStringList purchaseRates; // COMPRAS_ALICUOTAS.txt
    QStringList purchaseDetail;
    QStringList errors; // "Erroneos"
    SideSums salesSums;
    SideSums purchaseSums;

    bool hasData() const { return !sales.isEmpty() || !purchases.isEmpty(); }
    // "Correctos", "Erroneos", ..., "Cierre" of a side, as "name: value" lines.
    static QStringList counterLines(const SideSums &sums, bool sales);
};

// The withholdings and perceptions of SiFeRe or SIAP VAT.
struct WithholdingPanes
{
    QStringList withholdings; // RET_IB.txt / RET_IVA.txt
    QStringList withholdingDetail;
    QStringList perceptions; // PER_IB.txt / PER_IVA.txt
    QStringList perceptionDetail;
    QStringList errors;

    bool hasData() const { return !withholdings.isEmpty() || !perceptions.isEmpty(); }
};

// A voucher line as the purchases and sales files read it: its amount and the first 12
// characters of its text (the line code).
struct CodedLine
{
    Cents amount;
    QString code;
};

// Adds a voucher's lines, in their stored order, to the row's amounts by their codes: total,
// exempt, nets and VAT of the three groups with their rate texts, internal taxes, perceptions,
// withholdings and non-taxed concepts. A special voucher codes every line in group 1: there each
// rate is a group of its own, in the order the rates first appear, and the n-th net line belongs
// to the n-th rate.
void SumCodedLines(PurchaseSalesRow &row, std::span<const CodedLine> lines, bool special);

// The vouchers of a side (sales or purchases) and VAT month, of every fiscal year that holds
// them, the earliest year first and each in entry number order, with their amounts summed from
// their lines: the rows of pcyv, read in two queries a year.
void ForEachPurchaseSalesRow(db::Transaction &tr, bool sales, int month,
                             const std::function<void(const PurchaseSalesRow &)> &use);

// Whether the computable tax credit is prorated globally ("Prorratear Cred.Fisc.Computable"
// ticked with "Global"): then no purchase carries it.
PurchasesSalesPanes BuildPurchasesSalesPanes(db::Transaction &tr, int month, const QString &companyCuit,
                                             bool creditProratedGlobally);
// The same into `panes`, which keeps what was built when a database error stops the work;
// `progress` hears the count of vouchers read so far (sales first).
void BuildPurchasesSalesPanes(db::Transaction &tr, int month, const QString &companyCuit, bool creditProratedGlobally,
                              PurchasesSalesPanes &panes, const std::function<void(int)> &progress = {});
// The same, sales and purchases read at once, each in a connection of its own to `company`: the
// engine's reading is most of the work and the two sides share nothing. `panes` keeps what was
// built when a database error stops the work.
void BuildPurchasesSalesPanes(const db::ConnectionParams &company, int month, const QString &companyCuit,
                              bool creditProratedGlobally, PurchasesSalesPanes &panes);
// Withholdings suffered on sales and perceptions suffered on purchases, of every fiscal year.
WithholdingPanes BuildGrossIncomePanes(db::Transaction &tr, int month);
WithholdingPanes BuildVatWithholdingPanes(db::Transaction &tr, int month);
// The same into `panes`, which keeps what was built when a database error stops the work.
void BuildGrossIncomePanes(db::Transaction &tr, int month, WithholdingPanes &panes);
void BuildVatWithholdingPanes(db::Transaction &tr, int month, WithholdingPanes &panes);

// One file of a generation: its folder, name and records.
struct TaxFile
{
    QString folder;
    QString name;
    QStringList lines;

    QString path() const;
};

// Creates the folders and writes every file or none: each goes to a temporary file first and
// all are renamed once all were written. Gives the error text when something failed.
std::optional<QString> WriteTaxFiles(const QList<TaxFile> &files);

inline const QString NoDataMessage = QStringLiteral("No hay datos");
inline const QString FilesWrittenMessage = QStringLiteral("Archivos generados en la carpeta: ");
