#pragma once

#include "money/cents.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <optional>

// The records of the files the tax authority's applications import, built from one voucher or
// one withholding at a time: row in, record out, nothing read or written. Every record is
// checked for its exact length once encoded, so a wrong one never reaches a file.

// One purchase or sale voucher with its amounts summed by line kind: a row of pCyV.
struct PurchaseSalesRow
{
    QDate fech;
    QString nro1; // point of sale (4) + number (8)
    QString nro2; // the last number of a range, same form
    QString clien;
    QString tipdoc;
    QString doc;
    std::array<QString, 3> alic; // rate texts "2100", "1050", ..., "0000"
    int tipo = 0;
    Cents tot;
    Cents exento;
    std::array<Cents, 3> neto{};
    std::array<Cents, 3> iva{};
    Cents impint;
    Cents periva;
    Cents perib;
    Cents permuni;
    // Withholdings on the voucher (kinds 05 and 07): the stored total is what is paid net of them,
    // so the operation's total is tot + retenc.
    Cents retenc;
    Cents nograv; // non-taxed concepts (kinds 10 to 12)
    QDate fechv;
};

// A voucher's records for the information files, with the sums the dialog shows.
struct InfoRecords
{
    QString voucher;
    QStringList rates;
    QString documentCode; // D
    QString document;     // C
    Cents total;          // field 9: the operation's total, withholdings included
    Cents net;            // Nt: the nets of the rate records
    Cents vat;            // It: their VAT
    Cents others;         // O
    Cents credit;         // computable tax credit (purchases)
    // Why the voucher cannot be written ("(Importe negativo) ", a wrong record length).
    std::optional<QString> refusal;

    // Z: what the total has beyond the written nets, VAT and other amounts.
    Cents difference() const { return total - vat - net - others; }
};

namespace TaxRecords {

// "0004" for a rate text starting "105", "0005" for "210", ...; "0003" for anything else.
QString InformationRateCode(QStringView rateText);
// The 11 digits of a text grouped 2-8-1 with dashes; "00-00000000-0" unless there are 11.
QString DashedCuit(QStringView text);
// "A" .. "M" or "X" for a voucher type number.
QChar VoucherLetter(int type);
// The text cut to its last `width` characters, or with zeros in front up to `width`.
QString PadLeftZeros(QStringView text, int width);

QString FieldAmount(Cents amount);  // 15 digits
QString SiFeReAmount(Cents amount); // "00001234,56"
QString SiapAmount(Cents amount);   // "1234,56", "0,05"
// An amount as the panes show it: "1234,56", "-0,05".
QString PaneAmount(Cents amount);
// The same right-aligned with blanks to `width`, added to `out`.
void AppendPaneAmount(QString &out, Cents amount, int width);

// Point of sale P and number N of a 12-character voucher number; the number to T.
QString PointOfSale(const PurchaseSalesRow &row);
QString Number(const PurchaseSalesRow &row);
QString NumberTo(const PurchaseSalesRow &row);
// D: the party's document type; without one, "80", "96" or "99" by the number's digits.
QString DocumentCode(const PurchaseSalesRow &row);
QString Document(const PurchaseSalesRow &row);

InfoRecords BuildSalesRecords(const PurchaseSalesRow &row);
// `creditProratedGlobally`: the computable credit is prorated over the whole declaration, so
// no voucher carries it.
InfoRecords BuildPurchaseRecords(const PurchaseSalesRow &row, bool creditProratedGlobally);

// The gross-income record a voucher keeps in `concepto`, as SiFeRe reads it.
struct GrossIncome
{
    QString jurisdiction;
    QString cuit;
    QDate date;
    QString branch;
    QString number;
    QString typeLetter;
    QString origin; // "000000000000" for a perception
    Cents amount;
};
// The fields at their positions: withholding "R" (57 characters) or perception "P" (45).
GrossIncome DecodeGrossIncomeRecord(QStringView concepto);

// A record, or why it cannot be written.
struct BuiltRecord
{
    QString record;
    std::optional<QString> refusal;
};
BuiltRecord SiFeReWithholding(const GrossIncome &g); // 79 characters
BuiltRecord SiFeRePerception(const GrossIncome &g);  // 51 characters
BuiltRecord SiapWithholding(const QString &regime, const QString &document, const QDate &date, const QString &nro,
                            Cents amount); // 58 characters
BuiltRecord SiapPerception(const QString &regime, const QString &document, const QDate &date, const QString &nro,
                           Cents amount); // 54 characters

// "(longitud distinta de 79)": what a record of the wrong length is refused with.
QString LengthMessage(int expected);
inline const QString NegativeAmountMessage = QStringLiteral("(Importe negativo) ");

} // namespace TaxRecords
