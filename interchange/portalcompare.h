#pragma once

#include "interchange/portallist.h"
#include "money/cents.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace db {
class Transaction;
}

// One line of the comparison: a row of the list, or a voucher of the books the list lacks.
struct PortalComparisonLine
{
    enum class Status { Registered, Differs, Missing, NotListed };

    Status status = Status::Missing;
    int row = -1;    // index in the list; -1 for a voucher of the books alone
    int entryId = 0; // the stored voucher; 0 when the books lack it
    PortalRow::Side side = PortalRow::Side::Purchases;
    int type = 0;
    int pointOfSale = 0;
    qint64 number = 0;
    QString partyDoc; // digits
    QDate date;
    Cents total;
    QStringList differences; // short texts, for Differs
};

// "REGISTRADO", "DIFIERE", "FALTA", "NO FIGURA".
QString PortalStatusText(PortalComparisonLine::Status status);

// Amounts per rate in the order of PortalRow::RateTenths.
struct PortalTotals
{
    std::array<Cents, 6> nets{};
    std::array<Cents, 6> vats{};
    Cents nonTaxed;
    Cents exempt; // the books keep non-taxed and exempt in one column: theirs come here
    Cents total;
};

struct PortalComparison
{
    QList<PortalComparisonLine> lines; // the list's rows in order, then the books' vouchers it lacks
    PortalTotals list;
    PortalTotals books;      // of the books' vouchers of the months the list covers, as the VAT book reads them
    PortalTotals difference; // list minus books
};

// Compares the list with the books of its sides, over the months its rows are dated in.
PortalComparison ComparePortalList(db::Transaction &tr, const QList<PortalRow> &rows);
