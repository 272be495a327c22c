#pragma once

#include "interchange/voucherimport.h"
#include "money/cents.h"
#include "taxformats/infofilepair.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

namespace db {
class Transaction;
}

// The import of electronically issued sales from the pair of sales information files (vouchers
// and their VAT rates), as sale vouchers coded as the voucher window codes them.

struct ElectronicInvoice
{
    int line = 0; // from 1
    QDate date;
    int type = 0;
    int branch = 0;
    qint64 number = 0;
    qint64 lastNumber = 0;
    QString documentType;
    QString document; // digits without leading zeros
    QString name;
    Cents total, nonTaxed, nonCategorised, exempt, national, grossIncome, municipal, internalTaxes, otherTaxes;
    QString currency;
    QDate due;
    int rates = 0; // rate records found (at most 3 kept)
    std::array<Cents, 3> net{};
    std::array<int, 3> ratePosition{}; // in the voucher rate list
    std::array<Cents, 3> vat{};
    QString error; // why the record cannot be imported, as read

    QString label() const; // "FAC 0002-00000345 (2024-03-05)" for the messages
};

// The pair of sales files the chosen one belongs to: VENTAS.txt with ALICUOTAS.txt (or, where
// that is missing, VENTAS_ALICUOTAS.txt), and the VAT book's LIBRO_IVA_DIGITAL_VENTAS_CBTE.txt
// with LIBRO_IVA_DIGITAL_VENTAS_ALICUOTAS.txt; the letter case of the names does not matter.
// Nothing when the chosen file is none of them.
std::optional<InfoFilePair::Paths> ElectronicInvoiceFiles(const QString &chosenFile);

// The jurisdiction of a gross-income registration under the multilateral agreement, whose
// number opens with the head office's jurisdiction ("901-123456-7"); empty for any other number.
QString JurisdictionOfRegistration(const QString &grossIncomeNumber);

// Reads every voucher record with its rate records: a record of the wrong width, a date or
// number that is none, a currency other than pesos or an unknown VAT rate gets its error.
QList<ElectronicInvoice> ReadElectronicInvoices(const InfoFilePair &files);

inline const QString ElectronicDuplicateError = QStringLiteral("COMPROBANTE DUPLICADO ");
inline const QString ElectronicImportedText = QStringLiteral("IMPORTADO CORRECTAMENTE ");

struct ElectronicRun
{
    int yearId = 0;
    QString responsibility = QStringLiteral("RI");
    int porib = 0; // hundredths
    qint64 operationType = 0;
    QString jurisdiction; // of the gross-income perceptions, which the files do not carry
};

struct ElectronicResult
{
    int lot = 0;
    int imported = 0;
    QList<std::pair<int, QString>> results; // record line and its result text
    int rejected() const { return int(results.size()) - imported; }
    QString summary() const;
};

// Stores every correct record under a new lot in the caller's transaction (committed by the
// caller when something was imported). A record whose lines would not balance to the cent is
// not written and is listed with its difference.
ElectronicResult ImportElectronicInvoices(db::Transaction &tr, const QList<ElectronicInvoice> &invoices,
                                          const ElectronicRun &run);
