#pragma once

#include "money/cents.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace db {
class Transaction;
}

// The voucher import from a tab-separated text file: which column holds which voucher field,
// the parsing and checking of every row, and the storing of the correct rows as sale or
// purchase vouchers under one import lot, in one transaction.

enum ImportField {
    FieldFecha,
    FieldLetra,
    FieldSucursal,
    FieldNumero,
    FieldNumero2,
    FieldCuit,
    FieldResIva,
    FieldAlicuota,
    FieldCliente,
    FieldNeto,
    FieldIva,
    FieldImpInter,
    FieldPercepcion,
    FieldExento,
    FieldTotal,
    ImportFieldCount
};
// A file line's fields beyond this are never read.
inline constexpr int ImportColumns = 20;

// One field of the column configuration: the file column (from 1; 0 not mapped), the first
// character to take and how many, and a fixed or default value.
struct TConfData
{
    int column = 0;
    int start = 0;
    int length = 0;
    QString value;
    bool operator==(const TConfData &) const = default;
};

// 15 fields, each closed by "|": numbers as two digits, then the value. A file whose amounts
// carry a decimal point adds a 16th field "."; the usual decimal comma writes nothing more, so
// such a configuration reads as it always did.
struct ColumnConfiguration
{
    std::array<TConfData, ImportFieldCount> fields{};
    bool valid = true; // a text of fewer than 13 fields is no configuration
    bool decimalPoint = false;

    static ColumnConfiguration parse(const QString &text);
    QString text() const;
    const TConfData &operator[](ImportField f) const { return fields[f]; }
    TConfData &operator[](ImportField f) { return fields[f]; }
    bool operator==(const ColumnConfiguration &) const = default;
};

// The gross-income percentage typed in an import window, in hundredths, read as a cell with the
// decimal comma: "3,5" is 350; 0 when it is none or over 100 %.
int ImportPercentage(const QString &typed);

// The parsed row (TRecData): texts as stored.
struct TRecData
{
    QString dateText; // dd/mm/yyyy
    QDate date;
    QString letter;
    QString branch;  // "0000"
    QString number1; // "00000000"
    QString number2;
    QString document = QStringLiteral("00000000000");
    QString documentType = QStringLiteral("99");
    QString responsibility;
    QString name;
    QString rate;         // hundredths of a percent, "0000"
    int ratePosition = 0; // in the voucher rate list
    int voucherType = 99;
    int row = 0;
    Cents net, vat, internalTaxes, perception, exempt, total;
    std::array<QString, ImportFieldCount> markers{};
    QString errors; // every marker, in field order; empty for a correct row

    bool isCorrect() const { return errors.isEmpty(); }
};

struct ImportContext
{
    bool purchases = false;
    QDate fech1; // the current fiscal year
    QDate fech2;
};

// The text import's log, kept in the work folder beside confimport.txt. Opening the import
// window starts it afresh: an empty file that replaces the last run's whole, or leaves it be.
inline const QString ImportLogFileName = QStringLiteral("logfile.txt");
// Gives the file's error, if any.
std::optional<QString> StartImportLog(const QString &folder);

// The fields of one file line: apostrophes as backquotes, split at TAB, at most 20 kept.
QStringList ImportRowFields(const QString &line);
// Every line of the file's text (Windows-1252) as a row of fields.
QList<QStringList> ImportRowsOfText(const QByteArray &bytes);

TRecData ParseVoucherRow(const ColumnConfiguration &conf, const QStringList &row, int rowNumber,
                         const ImportContext &context);

struct VerifiedRows
{
    QList<TRecData> correct;
    QList<TRecData> erroneous;
    QString summary() const;
};
VerifiedRows VerifyRows(const ColumnConfiguration &conf, const QList<QStringList> &rows, const ImportContext &context);

// The voucher type of a letter: "A" 1, "B" 6, "C" 11, "E" 19, "M" 51, "R" 15, "T" 83, else 99.
int VoucherTypeOfLetter(const QString &letter);

// The concept accounts of a run by line kind (total 0, exempt 1, net 2, VAT 3, internal taxes 4,
// perception 6), stored form, from the company's concept list or the given defaults; and the code
// new parties are numbered after.
struct ImportDefaults
{
    std::array<QString, 7> accounts;
    QString codeBase;
};
ImportDefaults LoadImportDefaults(db::Transaction &tr, bool purchases);

struct ImportRun
{
    bool purchases = false;
    int yearId = 0;
    QString consumerAccount;  // either form
    qint64 operationType = 0; // the run's default
    int porib = 0;            // gross-income percentage, hundredths
    bool reverse = false;     // "Orden Inverso"
    ImportDefaults defaults;
};

struct RejectedRecord
{
    TRecData record;
    QString error;
};

struct ImportResult
{
    int lot = 0; // 0 when nothing was stored
    int imported = 0;
    QList<RejectedRecord> rejected;
    bool cancelled = false;
    QString summary() const;
};

inline const QString NoConsumerAccountMessage = QStringLiteral("Debe seleccionar la cuenta de Consumidor Final");
inline const QString DuplicateInvoiceError = QStringLiteral("-Factura duplicada ");
inline const QString BadCuitError = QStringLiteral(" -CUIT Erroneo ");
inline const QString NoAccountCodeError = QStringLiteral("-Error al agregar cuenta ");

// Progress: records done and their count; false asks to stop.
using ImportProgress = std::function<bool(int done, int count)>;

// Stores the correct records in the caller's transaction under a newly reserved lot. The caller
// commits only when something was imported and the run was not cancelled: a cancelled run, or
// one that rejected everything, leaves nothing behind once rolled back.
ImportResult ImportVouchers(db::Transaction &tr, const QList<TRecData> &records, const ImportRun &run,
                            const ImportProgress &progress = {});

// The parties of the run's side, read once: by document digits (leading zeros dropped) and by
// upper-case name, with the code new parties are numbered after.
struct PartyFound
{
    QString code;
    qint64 operationType = 0;
    QString error;
};
struct PartyDirectory
{
    QHash<QString, PartyFound> byDocument;
    QHash<QString, PartyFound> byName;
    QString codeBase;
    bool loaded = false;
};
// The party of a record: found by its document (a sale without one, by its name) among the
// accounts of its side, or created as the first free code after the code base.
PartyFound FindOrCreateParty(db::Transaction &tr, PartyDirectory &parties, const TRecData &record,
                             const ImportRun &run);
// Stores one record as a voucher of the party, numbered and under the lot by the run's writer;
// the error, if any.
class ImportedVoucherWriter;
std::optional<QString> WriteImportedVoucher(db::Transaction &tr, const TRecData &record, const PartyFound &party,
                                            const ImportRun &run, ImportedVoucherWriter &writer);
