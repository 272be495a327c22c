/*
 * Turns one purchase or sale row into a fixed-width voucher record and its rate records, and
 * builds SiFeRe and Siap withholding and perception records from decoded gross-income data. The
 * builders compose field texts with the helpers here, pass them in field order to the RecordLayout
 * tables, and store the sums the dialog shows in InfoRecords. Each record is measured as it will
 * be encoded. A negative amount or a wrong length sets a refusal message.
 */
#include "taxrecords.h"

#include "base/windows1252.h"
#include "blanks.h"
#include "recordlayout.h"

#include <charconv>

using namespace Qt::StringLiterals;

namespace TaxRecords {

namespace {

const QString kZeros15 = u"000000000000000"_s;
const QString kZeros12 = u"000000000000"_s;

// Keeps only ASCII digits in order, so "12.345.678" yields "12345678".
QString digitsOf(QStringView text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    return digits;
}

// The applications count bytes: a record is checked as it will be written.
bool hasLength(const QString &record, int length)
{
    // One byte a character, but a pair of surrogates is one character.
    for (QChar c : record)
        if (c.isSurrogate())
            return Windows1252::encode(record).size() == length;
    // Without surrogates the character count is the byte count, so only records holding one pay
    // for encoding.
    return record.size() == length;
}

// Writes the decimal digits of `value` (with its sign) right-aligned in `width` characters of
// `fill`, or whole when longer: QString::number(value).rightJustified(width, fill) without the
// temporaries, for the many amounts of a month's files.
void appendNumber(QString &out, qint64 value, int width, QChar fill)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const qsizetype n = end - digits;
    // A value longer than width is written whole, never cut: 123456 at width 3 stays "123456",
    // while 42 at width 5 with '0' gives "00042".
    if (n < width)
        out.resize(out.size() + width - n, fill);
    for (const char *c = digits; c != end; ++c)
        out += QLatin1Char(*c);
}

QString zeroPadded(qint64 value, int width)
{
    QString out;
    out.reserve(qMax(width, 20));
    appendNumber(out, value, width, u'0');
    return out;
}

// The four-digit years of vouchers without QDate's formatting; others as QDate writes them.
QString yyyymmdd(const QDate &date)
{
    if (!date.isValid())
        return u"00000000"_s;
    // Only four-digit years take the fast path below, where month 3 and day 7 come out as "03" and
    // "07".
    if (date.year() < 1000 || date.year() > 9999)
        return date.toString(u"yyyyMMdd"_s);
    QString out;
    out.reserve(8);
    appendNumber(out, date.year(), 4, u'0');
    appendNumber(out, date.month(), 2, u'0');
    appendNumber(out, date.day(), 2, u'0');
    return out;
}

QString ddmmyyyy(const QDate &date)
{
    if (!date.isValid() || date.year() < 1000 || date.year() > 9999)
        return date.toString(u"dd/MM/yyyy"_s);
    QString out;
    out.reserve(10);
    appendNumber(out, date.day(), 2, u'0');
    out += u'/';
    appendNumber(out, date.month(), 2, u'0');
    out += u'/';
    appendNumber(out, date.year(), 4, u'0');
    return out;
}

QString typeText(int type)
{
    return zeroPadded(type, 3);
}

// Beyond the 0 % case, a rate needs a text of at least three characters, a positive net and,
// unless its text is "0000", positive VAT.
bool rateComplete(const QString &rateText, Cents net, Cents vat)
{
    // A 0 % group has no VAT and still is a rate of its own.
    return rateText.size() > 2 && net > Cents() && (vat > Cents() || rateText == u"0000");
}

// The stored total is what was paid, net of the withholdings; the operation's total includes them.
Cents operationTotal(const PurchaseSalesRow &row)
{
    return row.tot + row.retenc;
}

int rateCount(const PurchaseSalesRow &row, const std::array<QString, 3> &rates)
{
    // When the exempt amount equals the operation's total, the voucher gets exactly one rate
    // record whatever the rates say.
    if (row.exento == operationTotal(row))
        return 1;
    int n = 0;
    // Counts only leading complete rates: with "2100", "1050" and an empty third, both nets and
    // VATs positive, n is 2. A gap stops the count, and the result is at least 1.
    while (n < 3 && rateComplete(rates[n], row.neto[n], row.iva[n]))
        ++n;
    return qMax(n, 1);
}

bool anyNegative(const PurchaseSalesRow &row)
{
    for (Cents a : {row.tot, row.exento, row.impint, row.periva, row.perib, row.permuni, row.retenc, row.nograv})
        if (a.isNegative())
            return true;
    for (int i = 0; i < 3; ++i)
        if (row.neto[i].isNegative() || row.iva[i].isNegative())
            return true;
    return false;
}

QString name(const PurchaseSalesRow &row)
{
    return row.clien.left(30).replace(u'\'', u'`').leftJustified(30, u' ');
}

// Refuses the whole voucher when one of its records has the wrong length.
void checkLengths(InfoRecords &r, const RecordLayout &voucher, const RecordLayout &rate)
{
    if (!hasLength(r.voucher, voucher.length())) {
        r.refusal = LengthMessage(voucher.length()) + u' ';
        return;
    }
    for (const QString &record : std::as_const(r.rates)) {
        if (!hasLength(record, rate.length())) {
            r.refusal = LengthMessage(rate.length()) + u' ';
            return;
        }
    }
}

} // namespace

QString InformationRateCode(QStringView rateText)
{
    // Only the first three characters decide, so "2100" and "210" both give "0005", and empty or
    // unknown texts give "0003".
    const QStringView head = rateText.left(3);
    if (head == u"105")
        return u"0004"_s;
    if (head == u"210")
        return u"0005"_s;
    if (head == u"270")
        return u"0006"_s;
    if (head == u"050")
        return u"0008"_s;
    if (head == u"025")
        return u"0009"_s;
    return u"0003"_s;
}

QString DashedCuit(QStringView text)
{
    // Digits may sit anywhere in the text, so "12-34567890-1" and "12345678901" give the same
    // result.
    const QString d = digitsOf(text);
    if (d.size() != 11)
        return u"00-00000000-0"_s;
    return d.left(2) + u'-' + d.mid(2, 8) + u'-' + d.right(1);
}

QChar VoucherLetter(int type)
{
    // Ticket types 81 and 82 give A and B, and 83 is unlisted and gives X. Types 51 to 59 and 118
    // to 120 reach the M test below.
    switch (type) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 17:
    case 23:
    case 24:
    case 27:
    case 34:
    case 39:
    case 45:
    case 48:
    case 50:
    case 60:
    case 63:
    case 81:
    case 112:
    case 115: return u'A';
    case 6:
    case 7:
    case 8:
    case 9:
    case 10:
    case 18:
    case 25:
    case 26:
    case 28:
    case 35:
    case 40:
    case 43:
    case 46:
    case 61:
    case 64:
    case 82:
    case 113:
    case 116: return u'B';
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 36:
    case 41:
    case 111:
    case 114:
    case 117: return u'C';
    default: break;
    }
    if ((type >= 51 && type <= 59) || (type >= 118 && type <= 120))
        return u'M';
    return u'X';
}

QString PadLeftZeros(QStringView text, int width)
{
    // Blanks are trimmed first, and a longer text keeps its rightmost characters, so "12345" at
    // width 3 gives "345".
    const QStringView t = trimBlanks(text);
    if (t.size() > width)
        return t.right(width).toString();
    return t.toString().rightJustified(width, u'0');
}

QString FieldAmount(Cents amount)
{
    return zeroPadded(amount.value(), 15);
}

QString SiFeReAmount(Cents amount)
{
    // Ten digits are ensured before the comma goes in, so 123456 gives "00001234,56" and 5 gives
    // "00000000,05": eleven characters unless the value has more than ten digits.
    const QString ten = QString::number(amount.value()).rightJustified(10, u'0');
    return ten.left(ten.size() - 2) + u',' + ten.right(2);
}

QString SiapAmount(Cents amount)
{
    // Padding to three digits keeps one unit digit, so 5 gives "0,05" and 123456 gives "1234,56".
    const QString digits = QString::number(amount.value()).rightJustified(3, u'0');
    return digits.left(digits.size() - 2) + u',' + digits.right(2);
}

QString PaneAmount(Cents amount)
{
    QString out;
    AppendPaneAmount(out, amount, 0);
    return out;
}

void AppendPaneAmount(QString &out, Cents amount, int width)
{
    const qint64 cents = amount.value();
    // Built backwards into a buffer: units, the comma, then the cents, as "-1234,56".
    const bool negative = cents < 0;
    // The value is negated in unsigned arithmetic, so the most negative qint64 does not overflow,
    // and the 32 slots exceed the 19 digits, comma and sign it needs.
    quint64 a = negative ? 0 - quint64(cents) : quint64(cents);
    char16_t text[32];
    char16_t *p = text + 32;
    *--p = char16_t(u'0' + a % 10);
    a /= 10;
    *--p = char16_t(u'0' + a % 10);
    a /= 10;
    *--p = u',';
    // The do-while writes at least one unit digit, so -5 becomes "-0,05"; any padding is added
    // left of the sign.
    do {
        *--p = char16_t(u'0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (negative)
        *--p = u'-';
    const qsizetype n = text + 32 - p;
    if (n < width)
        out.resize(out.size() + width - n, u' ');
    out.append(reinterpret_cast<const QChar *>(p), n);
}

QString PointOfSale(const PurchaseSalesRow &row)
{
    return row.nro1.left(4);
}

QString Number(const PurchaseSalesRow &row)
{
    return row.nro1.mid(4, 8);
}

QString NumberTo(const PurchaseSalesRow &row)
{
    const QString last = row.nro2.mid(4, 8);
    // A range's last number counts only when nro2 has all 12 characters and its number part is not
    // all zeros; otherwise the voucher ends at its own number.
    if (row.nro2.size() == 12 && last != u"00000000")
        return last;
    return Number(row);
}

QString DocumentCode(const PurchaseSalesRow &row)
{
    const QString d = trimBlanks(row.tipdoc).toString();
    if (!d.isEmpty())
        return d;
    // No type kept: a CUIT when the number could be one, else a DNI, else no identification
    // (a final consumer), instead of a CUIT that can only fail its check.
    const qsizetype digits = digitsOf(row.doc).size();
    return digits >= 11 ? u"80"_s : digits >= 7 ? u"96"_s : u"99"_s;
}

QString Document(const PurchaseSalesRow &row)
{
    const QString code = DocumentCode(row);
    const QString digits = digitsOf(row.doc);
    // Numbers under code 80 or 86 pass as bare digits, and others are padded or cut to 11. With
    // nine zeros in front, an 11-digit document fills the 20-wide field.
    return code == u"80" || code == u"86" ? digits : PadLeftZeros(digits, 11);
}

InfoRecords BuildSalesRecords(const PurchaseSalesRow &row)
{
    InfoRecords r;
    // Code and document are set before the negative check, so a refused voucher still carries
    // them.
    r.documentCode = DocumentCode(row);
    r.document = Document(row);
    if (anyNegative(row)) {
        r.refusal = NegativeAmountMessage;
        return r;
    }
    std::array<QString, 3> rates = row.alic;
    // An exempt amount with no first net turns the first rate into "0000", which also marks the
    // operation "E".
    if (row.exento > Cents() && row.neto[0].isZero())
        rates[0] = u"0000"_s;
    const bool exempt = rates[0] == u"0000";
    const int n = rateCount(row, rates);
    const QString type = typeText(row.tipo);
    // The leading "0" widens the 4-character point of sale to the field's 5, and 12 zeros widen
    // the 8-character number to 20.
    const QString p = u"0"_s + PointOfSale(row);
    const QString number = kZeros12 + Number(row);
    const QString numberTo = NumberTo(row);
    for (int i = 0; i < n; ++i) {
        r.rates << RecordLayout::salesRate().write(
            {type, p, number, FieldAmount(row.neto[i]), InformationRateCode(rates[i]), FieldAmount(row.iva[i])});
        // Nets and VAT are summed only over the rate records written, so difference() compares the
        // total with what the file carries.
        r.net += row.neto[i];
        r.vat += row.iva[i];
    }
    r.total = operationTotal(row);
    r.others = row.nograv + row.exento + row.impint + row.periva + row.perib + row.permuni;
    const bool single = numberTo == Number(row);
    const bool ticket = row.tipo >= 81 && row.tipo <= 83;
    // A due date is written only for a single voucher rather than a range, of a non-ticket type,
    // with a valid date after the fixed threshold; otherwise eight zeros.
    const bool dueDate = single && !ticket && row.fechv.isValid() && row.fechv > QDate(1927, 5, 18);
    r.voucher = RecordLayout::salesVoucher().write({
        yyyymmdd(row.fech),
        type,
        p,
        number,
        kZeros12 + numberTo,
        r.documentCode,
        u"000000000"_s + r.document,
        name(row),
        FieldAmount(r.total),
        FieldAmount(row.nograv),
        kZeros15,
        FieldAmount(row.exento),
        FieldAmount(row.periva),
        FieldAmount(row.perib),
        FieldAmount(row.permuni),
        FieldAmount(row.impint),
        u"PES"_s,
        u"0001000000"_s,
        // The count always matches the rate records written.
        QString::number(n),
        exempt ? u"E"_s : u" "_s,
        kZeros15,
        dueDate ? yyyymmdd(row.fechv) : u"00000000"_s,
    });
    checkLengths(r, RecordLayout::salesVoucher(), RecordLayout::salesRate());
    return r;
}

InfoRecords BuildPurchaseRecords(const PurchaseSalesRow &row, bool creditProratedGlobally)
{
    InfoRecords r;
    r.documentCode = DocumentCode(row);
    r.document = Document(row);
    if (anyNegative(row)) {
        r.refusal = NegativeAmountMessage;
        return r;
    }
    const QChar letter = VoucherLetter(row.tipo);
    // Letters B and C get no rate records (n is 0), and zeros in the non-taxed and exempt fields.
    const bool noRates = letter == u'B' || letter == u'C';
    std::array<QString, 3> rates = row.alic;
    QString operation = u" "_s;
    if (!noRates && row.exento > Cents() && row.neto[0].isZero()) {
        rates[0] = u"0000"_s;
        operation = u"E"_s;
    }
    const int n = noRates ? 0 : rateCount(row, rates);
    const QString type = typeText(row.tipo);
    const QString p = u"0"_s + PointOfSale(row);
    const QString number = kZeros12 + Number(row);
    const QString document = u"000000000"_s + r.document;
    for (int i = 0; i < n; ++i) {
        r.rates << RecordLayout::purchaseRate().write({type, p, number, r.documentCode, document,
                                                       FieldAmount(row.neto[i]), InformationRateCode(rates[i]),
                                                       FieldAmount(row.iva[i])});
        r.net += row.neto[i];
        r.vat += row.iva[i];
    }
    r.total = operationTotal(row);
    r.others = row.nograv + row.exento + row.impint + row.periva + row.perib + row.permuni;
    // With a globally prorated credit every voucher's computable credit stays zero; otherwise it
    // equals the VAT of the rate records written.
    r.credit = creditProratedGlobally ? Cents() : r.vat;
    r.voucher = RecordLayout::purchaseVoucher().write({
        yyyymmdd(row.fech),
        type,
        p,
        number,
        QString(16, u' '),
        r.documentCode,
        document,
        name(row),
        // Letters B and C discriminate nothing: their whole amount is in the total.
        FieldAmount(r.total),
        noRates ? kZeros15 : FieldAmount(row.nograv),
        noRates ? kZeros15 : FieldAmount(row.exento),
        FieldAmount(row.periva),
        kZeros15,
        FieldAmount(row.perib),
        FieldAmount(row.permuni),
        FieldAmount(row.impint),
        u"PES"_s,
        u"0001000000"_s,
        QString::number(n),
        operation,
        FieldAmount(r.credit),
        kZeros15,
        u"00000000000"_s,
        QString(30, u' '),
        kZeros15,
    });
    checkLengths(r, RecordLayout::purchaseVoucher(), RecordLayout::purchaseRate());
    return r;
}

GrossIncome DecodeGrossIncomeRecord(QStringView concepto)
{
    // Positions are 1-based as in the layouts, so at(2, 3) reads characters 2 to 4.
    auto at = [&](int position, int width) { return concepto.mid(position - 1, width).toString(); };
    auto numberOr = [](const QString &text, int fallback) {
        bool ok = false;
        const int v = text.toInt(&ok);
        return ok ? v : fallback;
    };
    GrossIncome g;
    g.jurisdiction = at(2, 3);
    g.cuit = at(5, 11);
    const QString date = at(16, 6);
    // The six date characters are day, month and two-digit year. An unparsable day or month
    // becomes 1, and an unparsable year adds 0 to 2000.
    g.date = QDate(2000 + numberOr(date.mid(4, 2), 0), numberOr(date.mid(2, 2), 1), numberOr(date.left(2), 1));
    g.branch = at(22, 4);
    g.number = at(26, 8);
    g.typeLetter = at(34, 2);
    const bool perception = concepto.startsWith(u'P');
    // A perception has no origin and its amount at 36 to 45, while a withholding has its origin at
    // 36 to 47 and its amount at 48 to 57, ending at 45 and 57 characters.
    g.origin = perception ? kZeros12 : at(36, 12);
    bool ok = false;
    const qint64 amount = at(perception ? 36 : 48, 10).toLongLong(&ok);
    g.amount = Cents(ok ? amount : 0);
    return g;
}

namespace {

BuiltRecord checked(QString record, int length, Cents amount)
{
    // A negative amount is refused before the length is looked at, so it gets that message even
    // when the length is also wrong.
    if (amount.isNegative())
        return {QString(), NegativeAmountMessage};
    if (!hasLength(record, length))
        return {QString(), LengthMessage(length)};
    return {std::move(record), std::nullopt};
}

} // namespace

BuiltRecord SiFeReWithholding(const GrossIncome &g)
{
    // 3 + 13 + 10 + 4 + 8 + 8 + 2 + 8 + 12 + 11 = 79 when every part has its usual width; an
    // amount over ten digits lengthens the record and checked() refuses it.
    return checked(g.jurisdiction + DashedCuit(g.cuit) + ddmmyyyy(g.date) + g.branch + u"00000000"_s + g.number
                       + g.typeLetter + u"00000000"_s + g.origin + SiFeReAmount(g.amount),
                   79, g.amount);
}

BuiltRecord SiFeRePerception(const GrossIncome &g)
{
    // 3 + 13 + 10 + 4 + 8 + 2 + 11 = 51: the withholding's layout without its two zero blocks and
    // the origin.
    return checked(g.jurisdiction + DashedCuit(g.cuit) + ddmmyyyy(g.date) + g.branch + g.number + g.typeLetter
                       + SiFeReAmount(g.amount),
                   51, g.amount);
}

BuiltRecord SiapWithholding(const QString &regime, const QString &document, const QDate &date, const QString &nro,
                            Cents amount)
{
    // Besides the regime, the parts take 13 + 10 + 4 + 4 + 8 + 16 = 55 characters, so only a
    // three-character regime reaches 58.
    return checked(regime + DashedCuit(document) + ddmmyyyy(date) + nro.left(4) + u"0000"_s + nro.mid(4, 8)
                       + SiapAmount(amount).rightJustified(16, u' '),
                   58, amount);
}

BuiltRecord SiapPerception(const QString &regime, const QString &document, const QDate &date, const QString &nro,
                           Cents amount)
{
    // The dashed document, date and padded amount take 39 characters, leaving 15 of the 54 for
    // regime and nro together.
    return checked(regime + DashedCuit(document) + ddmmyyyy(date) + nro + SiapAmount(amount).rightJustified(16, u' '),
                   54, amount);
}

QString LengthMessage(int expected)
{
    return u"(longitud distinta de %1)"_s.arg(expected);
}

} // namespace TaxRecords
