#pragma once

#include "money/cents.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class IniFile;
namespace db {
class Transaction;
}

// Entry packages (.PAQ): a company's entries of one fiscal year, entry by entry or summarised,
// in a Windows-1252 INI file; the writer of the four kinds and a strict reader and importer.

enum PackageKind { PackageEntries = 0, PackageSums = 1, PackageBalances = 2, PackageMonthly = 3 };
QString PackageKindCaption(int kind); // "Asientos independientes", ...

struct PackageRequest
{
    int yearId = 0;
    QString yearText; // the year's list text
    QString company;
    QDate from;
    QDate to;
    int kind = PackageEntries;
    int firstNumber = 1; // summarised kinds
    bool opening = true;
    bool resultClosing = true;
    bool closing = true;
    QString adjAccount;
    bool includeChart = false; // "Incluir Plan de Cuentas": the summary accounts above those named
};

// "{year}{kind + 1}-{ddmmyy}-{ddmmyy}.PAQ"
QString PackageFileName(const PackageRequest &r);

struct PackageCounts
{
    int entries = 0;
    int lines = 0;
    // Entries of the period an entry-by-entry package leaves out, by reason.
    int openingLeftOut = 0;    // "Incluir asiento de apertura" off
    int straddlingLeftOut = 0; // lines inside and outside the period: an entry cannot be split
    int chartAccounts = 0;

    int leftOut() const { return openingLeftOut + straddlingLeftOut; }
    // "N asientos del período no incluidos: ..." (empty when none was left out).
    QString leftOutText() const;
};
// Fills the package in memory; the caller saves it (in one step).
PackageCounts BuildPackage(db::Transaction &tr, const PackageRequest &r, IniFile &ini);
// Builds and writes the file; the file error, or nothing.
std::optional<QString> WritePackage(db::Transaction &tr, const PackageRequest &r, const QString &path,
                                    PackageCounts &counts);

struct PackageLine
{
    QString account; // the account text as carried: code, class digit, name
    int nro = 0;
    QString dh;
    int nconcep = 0; // negative for opening (-1), result-closing (-2) and closing (-3) lines
    QString resta;
    Cents imp;
    QString conc;
    QString ivadata;
    QString detalle;
};

struct PackageEntry
{
    int section = 0;
    QDate fecha;   // the day the books count the entry on: its lines' date
    QDate ownDate; // a voucher dated before its year keeps its own date ("FechaComprobante")
    QDate fechav;
    QString descrip;
    int clase = 0;
    QString codProv; // account text or empty
    int mes = 0;
    QString tipo, letra, nro, nro2;
    int idtip = 0; // -1 special voucher; template ids read as 0
    int marca = 0;
    int porib = 0;
    qint64 idtipop = 0;
    QString ref, concepto;
    QList<PackageLine> lines;
};

// A summary account of the package's chart section.
struct PackageChartAccount
{
    QString code; // stored form
    int clase = 0;
    QString name;
};

struct Package
{
    QString company, yearText, date, mode, adjAccount;
    QDate date1, date2;
    int lineCount = 0;
    QString leftOut; // what the generator says it left out of the period, or empty
    QList<PackageEntry> entries;
    QList<PackageChartAccount> chart; // in code order; empty without the section
};

// Reads and checks the whole package: the refusal names the section, the key and why.
struct PackageRead
{
    Package package;
    std::optional<QString> fault;
};
PackageRead ReadPackage(const IniFile &ini);
PackageRead ReadPackageFile(const QString &path);

// The lines the "Datos del Paquete" tab shows.
QString PackageSummary(const QString &path, const Package &p);

struct PackageSelection
{
    int targetYearId = 0;
    QDate from;
    QDate to;
    bool noDateLimit = false;
    bool generic = true;
    bool purchases = true;
    bool sales = true;
};

struct PackageEntryOutcome
{
    int section = 0;
    QString text; // "{n} {date} {class} Ap:{lines} {descrip}"
    QStringList errors;
};

struct PackageOutcome
{
    std::optional<QString> refusal; // nothing was read further
    QList<PackageEntryOutcome> correct;
    QList<PackageEntryOutcome> erroneous;
    QList<PackageEntryOutcome> outsideDates; // of the chosen classes, outside the chosen dates
    int imported = 0;
    int lot = 0;
    QString summary(bool importing) const;
};

// Verifying and importing run the same pass in the caller's transaction; the caller commits
// only an import without any erroneous entry (the whole package or nothing). Accounts missing in
// the target are created (posting, under existing parents, as the chart rules allow) or named;
// missing parents come from the package's chart section when it has one.
PackageOutcome ImportPackage(db::Transaction &tr, const Package &p, const PackageSelection &s);

// An account text: the stored code (groups of four digits, up to 20), the class digit, the name.
// Of the splits the text allows, the code that exists in the company wins; else the 16-digit
// split, else the longest.
struct AccountText
{
    QString code;
    int clase = 0;
    QString name;
};
std::optional<AccountText> ParseAccountText(db::Transaction &tr, const QString &text);
