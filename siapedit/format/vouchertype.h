#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A voucher type of the tax authority's table, as the editor lists it.
struct VoucherType
{
    QString code; // three digits
    QString name;

    // "001  FACTURA A": the code, two blanks and the name.
    QString item() const { return code + QLatin1String("  ") + name; }

    // The editor's list, in its order.
    static const QList<VoucherType> &all();
    static QStringList items();
};
