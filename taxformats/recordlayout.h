#pragma once

#include "recordfield.h"

#include <QList>
#include <QStringList>

// The fixed-width layout of one kind of information-file record.
class RecordLayout
{
public:
    static const RecordLayout &salesVoucher();    // VENTAS.TXT
    static const RecordLayout &salesRate();       // VENTAS_ALICUOTAS.TXT
    static const RecordLayout &purchaseVoucher(); // COMPRAS.TXT
    static const RecordLayout &purchaseRate();    // COMPRAS_ALICUOTAS.TXT

    RecordLayout(int length, QList<RecordField> fields);

    int length() const { return m_length; }
    const QList<RecordField> &fields() const { return m_fields; }
    const RecordField &field(int number) const { return m_fields.at(number - 1); }

    // Every field formatted by its kind, in layout order; one value per field.
    QString write(const QStringList &values) const;
    // The line trimmed and cut to the record length, split into fields; nothing converted.
    QStringList read(QStringView line) const;
    // Whether a line has this record's width: trimmed of blanks as reading and writing do, it
    // is not longer than the record and lacks at most the trailing fields that may be blank
    // (texts, the due date), which saving trims.
    bool fits(QStringView line) const;

private:
    int m_length;
    QList<RecordField> m_fields;
};
