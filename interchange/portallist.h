#pragma once

#include "money/cents.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

// One voucher of the tax authority's "Mis Comprobantes" list, its amounts in pesos.
struct PortalRow
{
    enum class Side { Purchases, Sales };
    // The rates of the per-rate nets and VATs, in tenths of a percent: 0, 2.5, 5, 10.5, 21, 27 %.
    static constexpr std::array<int, 6> RateTenths = {0, 25, 50, 105, 210, 270};

    int line = 0; // in the file, the title and header counted
    Side side = Side::Purchases;
    QDate date;
    int type = 0;
    int pointOfSale = 0;
    qint64 numberFrom = 0;
    qint64 numberTo = 0;
    QString authorisation;
    QString partyDocType;
    QString partyDoc;
    QString partyName;
    QString currency;
    QString rate; // as the list gives it
    std::array<Cents, 6> nets;
    std::array<Cents, 6> vats; // the first, of 0 %, always zero
    // The previous layout's single net whose rate VAT / net does not tell: it stays in netTotal
    // and vat, the per-rate nets and VATs zero, for the user to split.
    bool severalRates = false;
    Cents netTotal;
    Cents nonTaxed;
    Cents exempt;
    Cents otherTaxes;
    Cents vat;
    Cents total;
};

struct PortalListResult
{
    QList<PortalRow> rows;
    QString error; // why the file was refused; no rows then

    bool ok() const { return error.isEmpty(); }
};

// Reads a list as the portal downloads it: a CSV of the current or the previous layout, alone or
// as the single member of a ZIP, or the first sheet of an .xlsx. The side comes from the title, or else from which side's
// document is the company's CUIT.
PortalListResult ReadPortalList(const QString &path, const QString &companyCuit);
