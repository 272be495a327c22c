/*
 * Describes four fixed-width record kinds as static tables of numbered fields, each with a 1-based
 * start, a width and a kind, and converts between a record line and its list of field texts. Each
 * table lives in a function-local static built on first use, so callers share one object by
 * reference. write() hands every value to its field's appendFormatted in table order. read() cuts
 * a trimmed line into one text per field with take(). fits() judges a line by its trimmed length
 * alone.
 */
#include "recordlayout.h"

#include "blanks.h"

using namespace Qt::StringLiterals;

namespace {
// One-letter aliases of the field kinds, so each field of the tables below fits on one line.
constexpr auto N = FieldKind::Number;
constexpr auto T = FieldKind::Text;
constexpr auto A = FieldKind::Amount;
constexpr auto D = FieldKind::Date;
} // namespace

// Stores the length and fields as given; nothing here checks that the fields tile the length, so
// each table must keep every start equal to the previous start plus its width.
RecordLayout::RecordLayout(int length, QList<RecordField> fields) : m_length(length), m_fields(std::move(fields))
{
}

// Starts follow from the widths (1 + 8 = 9, 9 + 3 = 12), and the last field ends at 259 + 8 - 1 =
// 266, the record length.
const RecordLayout &RecordLayout::salesVoucher()
{
    // The trailing true on the due date marks it as a field that may be blank, which lets fits()
    // count it in the tail a line may lack.
    static const RecordLayout layout(266,
                                     {
                                         {1, u"Fecha Comprobante"_s, 1, 8, D},
                                         {2, u"Tipo de Comprobante"_s, 9, 3, N},
                                         {3, u"Punto de Venta"_s, 12, 5, N},
                                         {4, u"Nro de Comprobante"_s, 17, 20, N},
                                         {5, u"Nro de Comprobante Hasta"_s, 37, 20, N},
                                         {6, u"Cod. Documento Cliente"_s, 57, 2, N},
                                         {7, u"Documento Cliente"_s, 59, 20, N},
                                         {8, u"Nombre Cliente"_s, 79, 30, T},
                                         {9, u"Importe Total Operacion"_s, 109, 15, A},
                                         {10, u"Total Oper. No integran Neto"_s, 124, 15, A},
                                         {11, u"Percepción a no categorizados"_s, 139, 15, A},
                                         {12, u"Importe Operaciones Exentas"_s, 154, 15, A},
                                         {13, u"Importe perc o pag a cta imp nac."_s, 169, 15, A},
                                         {14, u"Importe Perc Ingr. Brutos"_s, 184, 15, A},
                                         {15, u"Importe Perc Impuest. Municip"_s, 199, 15, A},
                                         {16, u"Importe Impuestos Internos"_s, 214, 15, A},
                                         {17, u"Codigo de Moneda"_s, 229, 3, T},
                                         {18, u"Tipo de Cambio"_s, 232, 10, T},
                                         {19, u"Cantidad de alicuotas de IVA"_s, 242, 1, N},
                                         {20, u"Codigo de Operación"_s, 243, 1, T},
                                         {21, u"Otros Tributos"_s, 244, 15, A},
                                         {22, u"Fecha Vencimiento de Pago"_s, 259, 8, D, true},
                                     });
    return layout;
}

// Ends at 48 + 15 - 1 = 62; its last field is an amount, so fits() demands exactly 62 characters.
const RecordLayout &RecordLayout::salesRate()
{
    static const RecordLayout layout(62,
                                     {
                                         {1, u"Tipo de Comprobante"_s, 1, 3, N},
                                         {2, u"Punto de Venta"_s, 4, 5, N},
                                         {3, u"Nro de Comprobante"_s, 9, 20, N},
                                         {4, u"Importe Neto Gravado"_s, 29, 15, A},
                                         {5, u"Alicuota de Iva"_s, 44, 4, N},
                                         {6, u"Impuesto Liquidado"_s, 48, 15, A},
                                     });
    return layout;
}

// Ends at 311 + 15 - 1 = 325; it also ends with an amount, so a fitting line has exactly 325
// characters after trimming.
const RecordLayout &RecordLayout::purchaseVoucher()
{
    static const RecordLayout layout(325,
                                     {
                                         {1, u"Fecha Comprobante"_s, 1, 8, D},
                                         {2, u"Tipo de Comprobante"_s, 9, 3, N},
                                         {3, u"Punto de Venta"_s, 12, 5, N},
                                         {4, u"Nro de Comprobante"_s, 17, 20, N},
                                         {5, u"Despacho de importación"_s, 37, 16, T},
                                         {6, u"Cod. Documento Vendedor"_s, 53, 2, N},
                                         {7, u"Documento Vendedor"_s, 55, 20, N},
                                         {8, u"Nombre Vendedor"_s, 75, 30, T},
                                         {9, u"Importe Total Operacion"_s, 105, 15, A},
                                         {10, u"Total Oper. No integran Neto"_s, 120, 15, A},
                                         {11, u"Importe Operaciones Exentas"_s, 135, 15, A},
                                         {12, u"Importe percep. IVA"_s, 150, 15, A},
                                         {13, u"Importe perc o pag a cta imp nac."_s, 165, 15, A},
                                         {14, u"Importe Perc Ingr. Brutos"_s, 180, 15, A},
                                         {15, u"Importe Perc Impuest. Municip"_s, 195, 15, A},
                                         {16, u"Importe Impuestos Internos"_s, 210, 15, A},
                                         {17, u"Codigo de Moneda"_s, 225, 3, T},
                                         {18, u"Tipo de Cambio"_s, 228, 10, T},
                                         {19, u"Cantidad de alicuotas de IVA"_s, 238, 1, N},
                                         {20, u"Codigo de Operación"_s, 239, 1, T},
                                         {21, u"Crédito Fiscal Computable"_s, 240, 15, A},
                                         {22, u"Otros Tributos"_s, 255, 15, A},
                                         {23, u"CUIT emisor/corredor"_s, 270, 11, N},
                                         {24, u"Denominación emisor/corredor"_s, 281, 30, T},
                                         {25, u"IVA Comisión"_s, 311, 15, A},
                                     });
    return layout;
}

// Ends at 70 + 15 - 1 = 84, repeating the seller's document code and number between the voucher
// number and the amounts.
const RecordLayout &RecordLayout::purchaseRate()
{
    static const RecordLayout layout(84,
                                     {
                                         {1, u"Tipo de Comprobante"_s, 1, 3, N},
                                         {2, u"Punto de Venta"_s, 4, 5, N},
                                         {3, u"Nro de Comprobante"_s, 9, 20, N},
                                         {4, u"Cod. Documento Vendedor"_s, 29, 2, N},
                                         {5, u"Documento Vendedor"_s, 31, 20, N},
                                         {6, u"Importe Neto Gravado"_s, 51, 15, A},
                                         {7, u"Alicuota de Iva"_s, 66, 4, N},
                                         {8, u"Impuesto Liquidado"_s, 70, 15, A},
                                     });
    return layout;
}

// The fields, not the values, drive the loop: extra values are ignored, and when the assertion is
// compiled out a missing value is passed as an empty view.
QString RecordLayout::write(const QStringList &values) const
{
    Q_ASSERT(values.size() == m_fields.size());
    QString record;
    record.reserve(m_length);
    for (qsizetype i = 0; i < m_fields.size(); ++i)
        m_fields[i].appendFormatted(record, i < values.size() ? QStringView(values.at(i)) : QStringView());
    return record;
}

// Keeps each field's raw text and converts nothing, so callers parse numbers and dates themselves;
// the list always has one entry per field.
QStringList RecordLayout::read(QStringView line) const
{
    const QStringView trimmed = trimBlanks(line);
    // A line longer than the record is cut at m_length, while a shorter one stays short and take()
    // receives the shorter view.
    const QStringView record = trimmed.first(qMin(trimmed.size(), qsizetype(m_length)));
    QStringList values;
    values.reserve(m_fields.size());
    for (const RecordField &f : m_fields)
        values.append(f.take(record));
    return values;
}

// Sums as blankTail the widths of the trailing run of text or may-be-blank fields, stopping at the
// first field from the end that is neither, then accepts trimmed lengths from m_length - blankTail
// to m_length. For the sales voucher only the 8-wide due date counts before the amount in field 21
// stops the run, so 258 to 266 characters fit. The other three tables end with an amount and
// demand their exact length.
bool RecordLayout::fits(QStringView line) const
{
    qsizetype blankTail = 0;
    for (auto f = m_fields.crbegin(); f != m_fields.crend() && (f->kind == FieldKind::Text || f->mayBeBlank); ++f)
        blankTail += f->width;
    const qsizetype length = trimBlanks(line).size();
    return length <= m_length && length >= m_length - blankTail;
}
