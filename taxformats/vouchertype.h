#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A voucher type of the tax authority's table: the built-in types in the order the selection
// lists show them, then the two withholding certificates 201 and 202.
struct VoucherType
{
    QString code; // three digits
    QString name;
    QString shortCode;    // five characters, what entry descriptions and imports use ("FAC-A")
    bool inEditor = true; // offered by the information-file editor (033 is not)

    int number() const { return code.toInt(); }

    // "001  FACTURA A": the code, two blanks and the name.
    QString item() const { return code + QLatin1String("  ") + name; }

    static const QList<VoucherType> &all();
    // The information-file editor's list, in its order.
    static QStringList items();
};
