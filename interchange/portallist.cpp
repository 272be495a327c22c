/*
 * Reads a Mis Comprobantes list, given as a CSV, a ZIP holding one CSV, or an .xlsx, into
 * PortalRow values. ReadPortalList loads the bytes, and for a ZIP lets readZip pull out the CSV or
 * the first sheet. sheetRecords, or decodeText with splitRecords, then turn these into records of
 * fields. Leading blank records are skipped, an optional title row gives the side, and the header
 * picks the current or the previous layout. A ListReader built for that layout checks the header
 * with setHeader before read is called once per row; all rows' errors are gathered, and any error
 * leaves the result without rows.
 */
#include "interchange/portallist.h"

#include "base/amountreading.h"
#include "base/windows1252.h"
#include "taxformats/vouchertype.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringList>
#include <QXmlStreamReader>
#include <memory>
#include <optional>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

struct ZipCloser
{
    // zip_discard closes the archive without writing anything back, which suits an archive opened
    // read-only.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
struct ZipFileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

QString damagedZip(const QString &path)
{
    return u"El archivo ZIP %1 está dañado o no se puede leer."_s.arg(path);
}

// Reads one member whole. It fails on an entry that cannot be opened, has no known size or is over
// 512 MiB, and on a read that stops short; it only ever sets *ok to false, so one flag can follow
// several reads.
QByteArray readMember(zip_t *archive, zip_uint64_t index, bool *ok)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    std::unique_ptr<zip_file_t, ZipFileCloser> in(zip_fopen_index(archive, index, 0));
    if (!in || zip_stat_index(archive, index, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE)
        || stat.size > zip_uint64_t(512) * 1024 * 1024) {
        *ok = false;
        return {};
    }
    QByteArray bytes(qsizetype(stat.size), Qt::Uninitialized);
    zip_int64_t got = 0;
    // zip_fread may return fewer bytes than asked, so reading repeats until the buffer is full; a
    // return of 0 or an error before that fails.
    while (got < bytes.size()) {
        const zip_int64_t n = zip_fread(in.get(), bytes.data() + got, zip_uint64_t(bytes.size() - got));
        if (n <= 0) {
            *ok = false;
            return {};
        }
        got += n;
    }
    return bytes;
}

struct Opened
{
    QByteArray text;        // the CSV, when the ZIP holds one
    QByteArray sheet;       // the first sheet, when the ZIP is an .xlsx
    QByteArray sharedTexts; // and its shared strings
};

// The single member of the ZIP, or the first sheet of an .xlsx.
bool readZip(const QString &path, Opened *opened, QString *error)
{
    int code = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(
        zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code));
    if (!archive) {
        *error = damagedZip(path);
        return false;
    }
    bool ok = true;
    // An .xlsx is recognised by its first sheet's path; shared strings are optional, since a sheet
    // may store every text inline.
    const zip_int64_t sheet = zip_name_locate(archive.get(), "xl/worksheets/sheet1.xml", 0);
    if (sheet >= 0) {
        opened->sheet = readMember(archive.get(), zip_uint64_t(sheet), &ok);
        const zip_int64_t shared = zip_name_locate(archive.get(), "xl/sharedStrings.xml", 0);
        if (shared >= 0)
            opened->sharedTexts = readMember(archive.get(), zip_uint64_t(shared), &ok);
    } else if (zip_get_num_entries(archive.get(), 0) != 1) {
        *error = u"El archivo ZIP %1 no tiene una sola lista de Mis Comprobantes."_s.arg(path);
        return false;
    } else {
        opened->text = readMember(archive.get(), 0, &ok);
    }
    // ok stays true only if every read succeeded.
    if (!ok)
        *error = damagedZip(path);
    return ok;
}

// "1105", "333.33000000000004", "1.05E3": the number a sheet stores, with the decimal comma and at
// most six decimals, rounded half away from zero; the text unchanged when it is not one.
QString sheetNumber(const QString &v)
{
    // Groups: whole digits, decimal digits, and an exponent of up to three digits. Text with
    // neither whole nor decimal digits comes back unchanged.
    static const QRegularExpression number(u"^(\\d*)(?:\\.(\\d*))?(?:[eE]([+-]?\\d{1,3}))?$"_s);
    const QRegularExpressionMatch m = number.match(v);
    if (!m.hasMatch() || (m.captured(1).isEmpty() && m.captured(2).isEmpty()))
        return v;
    QString digits = m.captured(1) + m.captured(2);
    // The exponent moves the decimal point: "1.05E3" gives digits 105 with the point after
    // position 4, padded below to 1050.
    int point = int(m.captured(1).size()) + m.captured(3).toInt(); // digits before the decimal point
    // A negative exponent adds leading zeros: "5E-3" becomes 0005 with the point after position 1,
    // that is 0,005.
    while (point < 1) {
        digits.prepend(u'0');
        ++point;
    }
    while (digits.size() < point)
        digits.append(u'0');
    QString whole = digits.left(point);
    QString decimals = digits.mid(point);
    // The seventh decimal rounds the sixth: "0.1234565" gives 0,123457.
    if (decimals.size() > 6) {
        const bool up = decimals.at(6) >= u'5';
        decimals.truncate(6);
        if (up) {
            QString all = whole + decimals;
            int i = int(all.size()) - 1;
            // The carry runs through the whole part and the decimals together: "9.9999999" turns
            // into 10000000, read as whole 10 and decimals 000000, so 10.
            for (; i >= 0 && all.at(i) == u'9'; --i)
                all[i] = u'0';
            if (i < 0)
                all.prepend(u'1');
            else
                all[i] = QChar(all.at(i).unicode() + 1);
            whole = all.left(all.size() - 6);
            decimals = all.right(6);
        }
    }
    // Trailing zeros go, so "333.33000000000004" ends as 333,33; leading zeros of the whole part
    // go, but one is kept.
    while (decimals.endsWith(u'0'))
        decimals.chop(1);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    return decimals.isEmpty() ? whole : whole + u',' + decimals;
}

// The sheet's rows as records, one per row number so that rows keep their line in messages.
std::optional<QList<QStringList>> sheetRecords(const Opened &opened)
{
    // Each <si> starts a shared text and every <t> inside it is appended, which joins the runs of
    // a formatted text.
    QStringList shared;
    {
        QXmlStreamReader xml(opened.sharedTexts);
        // An .xlsx without shared strings leaves this list empty; any cell that still refers to
        // one then fails the sheet.
        while (!opened.sharedTexts.isEmpty() && !xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"si")
                shared << QString();
            else if (xml.isStartElement() && xml.name() == u"t" && !shared.isEmpty())
                shared.last() += xml.readElementText();
        }
        if (xml.hasError())
            return std::nullopt;
    }
    QList<QStringList> records;
    QXmlStreamReader xml(opened.sheet);
    QString type;
    qsizetype row = -1;
    qsizetype column = -1;
    QString value;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"c") {
            // The cell's r attribute names its place: letters form a base-26 column with A as 1,
            // so AB12 is column 28, row 12, stored as indexes 27 and 11. A missing or malformed
            // place fails the whole sheet.
            const QString place = xml.attributes().value(u"r"_s).toString();
            column = 0;
            row = 0;
            qsizetype i = 0;
            for (; i < place.size() && place.at(i).isLetter(); ++i)
                column = column * 26 + (place.at(i).toUpper().unicode() - u'A' + 1);
            row = place.mid(i).toLongLong();
            // These bounds are the largest column and row an .xlsx sheet can have.
            if (column < 1 || column > 16384 || row < 1 || row > 1048576)
                return std::nullopt;
            --column;
            --row;
            type = xml.attributes().value(u"t"_s).toString();
            value.clear();
        } else if (xml.isStartElement() && (xml.name() == u"v" || xml.name() == u"t") && row >= 0) {
            // The <v> of a stored value and the <t> of an inline text both feed the value; row >=
            // 0 limits this to the inside of a cell.
            value += xml.readElementText();
        } else if (xml.isEndElement() && xml.name() == u"c" && row >= 0) {
            QString text = value;
            // Type s is an index into the shared texts, and an index out of range fails the sheet;
            // numbers, typed n or untyped, are rewritten by sheetNumber; other types keep their
            // text.
            if (type == u"s") {
                bool ok = false;
                const qsizetype index = value.toLongLong(&ok);
                if (!ok || index < 0 || index >= shared.size())
                    return std::nullopt;
                text = shared.at(index);
            } else if (type.isEmpty() || type == u"n") {
                text = sheetNumber(value);
            }
            // Records and fields are padded with empty ones so that a record's index is its row
            // and a field's index its column, whatever cells the sheet skips.
            while (records.size() <= row)
                records << QStringList();
            QStringList &fields = records[row];
            while (fields.size() <= column)
                fields << QString();
            fields[column] = text;
            // Resetting row makes any text outside the next cell be ignored.
            row = -1;
        }
    }
    if (xml.hasError())
        return std::nullopt;
    return records;
}

QString decodeText(QByteArray bytes)
{
    // A UTF-8 byte order mark settles the encoding; otherwise strict UTF-8 is tried, and on any
    // invalid sequence the bytes are read as Windows-1252.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return Windows1252::decode(bytes);
}

// Records of quoted or bare fields; a quoted field may hold the separator, "" and line breaks.
QList<QStringList> splitRecords(const QString &text, QChar separator)
{
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    // any marks a record that had a separator or a quote, so a line holding only a separator or an
    // empty quoted field still yields fields.
    bool any = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // A doubled quote inside quotes is one literal quote.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == separator) {
            fields << field;
            field.clear();
            any = true;
        } else if (c == u'\n' || c == u'\r') {
            // CR LF counts as one break; a lone CR also ends a record.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            if (any || !field.isEmpty()) {
                fields << field;
                records << fields;
            } else {
                // An empty line still yields an empty record, so later records keep their
                // positions.
                records << QStringList();
            }
            fields.clear();
            field.clear();
            any = false;
        } else {
            field += c;
        }
    }
    // The last record needs no final line break.
    if (any || !field.isEmpty()) {
        fields << field;
        records << fields;
    }
    return records;
}

QChar separatorOf(const QString &text)
{
    // The header row decides: the current layout uses ";", an older export may use ",".
    qsizetype semicolons = 0;
    qsizetype commas = 0;
    bool quoted = false;
    // Quotes switch counting off, so separators inside quoted names are not counted; a tie,
    // including no separators at all, gives ';'.
    for (const QChar c : text) {
        if (c == u'"')
            quoted = !quoted;
        else if (!quoted && c == u';')
            ++semicolons;
        else if (!quoted && c == u',')
            ++commas;
    }
    return commas > semicolons ? u',' : u';';
}

QString digitsOnly(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c.isDigit())
            out += c;
    return out;
}

bool isPesos(const QString &currency)
{
    const QString c = currency.trimmed().toUpper();
    return c.isEmpty() || c == u"$"_s || c == u"PES"_s || c == u"ARS"_s;
}

// "1", "1,000000", "1234.5": digits with at most ten decimals after one "," or ".".
std::optional<std::pair<qint64, qint64>> readRate(const QString &text)
{
    const QString t = text.trimmed();
    qint64 numerator = 0;
    qint64 denominator = 1;
    bool decimals = false;
    int digits = 0;
    for (const QChar c : t) {
        if (c == u',' || c == u'.') {
            // A separator must follow at least one digit and may appear once; a trailing one, as
            // in "5,", is accepted.
            if (decimals || digits == 0)
                return std::nullopt;
            decimals = true;
        } else if (c >= u'0' && c <= u'9') {
            // Sixteen digits keep the numerator within qint64, and a denominator already at 10^10
            // refuses an eleventh decimal. "1234.5" gives 12345 over 10, and "1,000000" gives
            // 1000000 over 1000000.
            if (++digits > 16 || (decimals && denominator >= 10'000'000'000))
                return std::nullopt;
            numerator = numerator * 10 + (c.unicode() - u'0');
            if (decimals)
                denominator *= 10;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    return std::pair{numerator, denominator};
}

// Linear search of the known voucher types by number; nullptr when none has it.
const VoucherType *voucherType(int number)
{
    for (const VoucherType &t : VoucherType::all())
        if (t.number() == number)
            return &t;
    return nullptr;
}

enum class Layout { Current, Previous };

struct Columns
{
    QHash<QString, qsizetype> index;

    // -1 when the header lacks the name.
    qsizetype of(const QString &name) const { return index.value(name, -1); }
    bool has(const QString &name) const { return index.contains(name); }
};

// Net columns of the current layout in rate order; readAmounts stores column i in slot i of
// PortalRow's per-rate arrays.
const QStringList &currentRateColumns()
{
    static const QStringList names = {u"Imp. Neto Gravado IVA 0%"_s,  u"Imp. Neto Gravado IVA 2,5%"_s,
                                      u"Imp. Neto Gravado IVA 5%"_s,  u"Imp. Neto Gravado IVA 10,5%"_s,
                                      u"Imp. Neto Gravado IVA 21%"_s, u"Imp. Neto Gravado IVA 27%"_s};
    return names;
}
// Aligned with currentRateColumns: the 0% rate has no VAT column, so its place is empty and is
// skipped.
const QStringList &currentVatColumns()
{
    static const QStringList names = {QString(),      u"IVA 2,5%"_s, u"IVA 5%"_s,
                                      u"IVA 10,5%"_s, u"IVA 21%"_s,  u"IVA 27%"_s};
    return names;
}

// Reads the rows of one list. setHeader maps the header's names to column indexes and must come
// first, then read is called once per record. The layout, the side given by the title and the
// company's CUIT decide how the side, the party and the amounts are found.
class ListReader
{
public:
    ListReader(Layout layout, std::optional<PortalRow::Side> titleSide, const QString &cuit, bool fromSheet)
        : m_layout(layout), m_titleSide(titleSide), m_cuit(digitsOnly(cuit)), m_fromSheet(fromSheet)
    {
    }

    // The needed columns the header lacks, by name.
    QStringList setHeader(const QStringList &header)
    {
        // Names are trimmed; of two equal names, the later column wins.
        for (qsizetype i = 0; i < header.size(); ++i)
            m_columns.index.insert(header.at(i).trimmed(), i);
        QStringList needed = {u"Punto de Venta"_s,
                              u"Número Desde"_s,
                              u"Número Hasta"_s,
                              u"Cód. Autorización"_s,
                              u"Tipo Cambio"_s,
                              u"Moneda"_s,
                              u"Imp. Neto No Gravado"_s,
                              u"Imp. Op. Exentas"_s,
                              u"IVA"_s,
                              u"Imp. Total"_s};
        if (m_layout == Layout::Current) {
            needed << u"Fecha de Emisión"_s << u"Tipo de Comprobante"_s << u"Tipo Doc. Emisor"_s
                   << u"Nro. Doc. Emisor"_s << u"Tipo Doc. Receptor"_s << u"Nro. Doc. Receptor"_s
                   << u"Otros Tributos"_s;
            // The current layout also needs every per-rate net and VAT column; the party name
            // columns are not required and read as empty when absent.
            needed << currentRateColumns();
            needed << currentVatColumns().mid(1);
        } else {
            // The previous layout names its party columns after the title's side, which
            // ReadPortalList requires for this layout.
            const QString party = m_titleSide == PortalRow::Side::Sales ? u"Receptor"_s : u"Emisor"_s;
            needed << u"Fecha"_s << u"Tipo"_s << u"Tipo Doc. "_s + party << u"Nro. Doc. "_s + party
                   << u"Denominación "_s + party << u"Imp. Neto Gravado"_s;
        }
        QStringList missing;
        for (const QString &name : std::as_const(needed))
            if (!m_columns.has(name))
                missing << name;
        return missing;
    }

    // The row, or the reasons it cannot be read.
    std::optional<PortalRow> read(const QStringList &fields, int line, QStringList *errors)
    {
        // m_fields points at the caller's record only for this call; m_errors holds one row's
        // reasons and is copied out with the row's line.
        m_fields = &fields;
        m_errors.clear();
        PortalRow r;
        r.line = line;
        readIdentity(r);
        readAmounts(r);
        for (const QString &e : std::as_const(m_errors))
            *errors << u"Fila %1: %2"_s.arg(line).arg(e);
        // A row with any error is dropped, but its reasons are already in *errors.
        if (!m_errors.isEmpty())
            return std::nullopt;
        return r;
    }

private:
    QString field(const QString &name) const
    {
        const qsizetype i = m_columns.of(name);
        // A short record reads its missing fields as empty.
        return i >= 0 && i < m_fields->size() ? m_fields->at(i).trimmed() : QString();
    }

    void readIdentity(PortalRow &r)
    {
        const bool current = m_layout == Layout::Current;
        const QString dateText = field(current ? u"Fecha de Emisión"_s : u"Fecha"_s);
        r.date = QDate::fromString(dateText, current ? u"yyyy-MM-dd"_s : u"dd/MM/yyyy"_s);
        // A sheet's date cell holds its serial number of days.
        bool serial = false;
        const int days = dateText.toInt(&serial);
        // Only a positive whole number read from a sheet is taken as a serial; in a CSV such text
        // stays an invalid date.
        if (m_fromSheet && serial && days > 0)
            r.date = QDate(1899, 12, 30).addDays(days);
        if (!r.date.isValid())
            m_errors << u"la fecha \"%1\" no es válida."_s.arg(dateText);

        QString typeText = field(current ? u"Tipo de Comprobante"_s : u"Tipo"_s);
        // The previous layout writes the type followed by its name after " - ": "11 - text" gives
        // 11.
        if (!current)
            typeText = typeText.section(u" - "_s, 0, 0).trimmed();
        bool ok = false;
        r.type = typeText.toInt(&ok);
        if (!ok || !voucherType(r.type))
            m_errors << u"el tipo de comprobante \"%1\" es desconocido."_s.arg(
                field(current ? u"Tipo de Comprobante"_s : u"Tipo"_s));

        r.pointOfSale = field(u"Punto de Venta"_s).toInt(&ok);
        if (!ok || r.pointOfSale < 0)
            m_errors << u"el punto de venta \"%1\" no es un número."_s.arg(field(u"Punto de Venta"_s));
        r.numberFrom = field(u"Número Desde"_s).toLongLong(&ok);
        if (!ok || r.numberFrom < 0)
            m_errors << u"el número \"%1\" no es un número."_s.arg(field(u"Número Desde"_s));
        const QString to = field(u"Número Hasta"_s);
        // An empty Número Hasta copies Número Desde; a range running backwards is an error.
        r.numberTo = to.isEmpty() ? r.numberFrom : to.toLongLong(&ok);
        if (!ok || r.numberTo < r.numberFrom)
            m_errors << u"el número hasta \"%1\" no es válido."_s.arg(to);
        r.authorisation = field(u"Cód. Autorización"_s);
        r.currency = field(u"Moneda"_s);
        r.rate = field(u"Tipo Cambio"_s);

        if (current) {
            const QString issuer = digitsOnly(field(u"Nro. Doc. Emisor"_s));
            const QString receiver = digitsOnly(field(u"Nro. Doc. Receptor"_s));
            // A title fixes the side. Otherwise the company CUIT found as issuer makes the row a
            // sale, and found as receiver a purchase; the issuer is checked first, so a voucher to
            // the company itself counts as a sale.
            if (m_titleSide)
                r.side = *m_titleSide;
            else if (!m_cuit.isEmpty() && issuer == m_cuit)
                r.side = PortalRow::Side::Sales;
            else if (!m_cuit.isEmpty() && receiver == m_cuit)
                r.side = PortalRow::Side::Purchases;
            else
                m_errors << u"ni el emisor ni el receptor es la empresa (CUIT %1)."_s.arg(m_cuit);
            const QString party = r.side == PortalRow::Side::Sales ? u"Receptor"_s : u"Emisor"_s;
            r.partyDocType = field(u"Tipo Doc. "_s + party);
            r.partyDoc = field(u"Nro. Doc. "_s + party);
            r.partyName = field(u"Denominación "_s + party);
        } else {
            r.side = *m_titleSide;
            const QString party = r.side == PortalRow::Side::Sales ? u"Receptor"_s : u"Emisor"_s;
            r.partyDocType = field(u"Tipo Doc. "_s + party);
            r.partyDoc = field(u"Nro. Doc. "_s + party);
            r.partyName = field(u"Denominación "_s + party);
        }
    }

    Cents amount(const QString &name)
    {
        // A column the header lacks reads as zero without an error, as Otros Tributos does in the
        // previous layout; a present but unreadable amount is an error and also reads as zero.
        if (!m_columns.has(name))
            return Cents();
        const QString text = field(name);
        const std::optional<Cents> a = ReadAmount(text, AmountReading::ImportComma);
        if (!a) {
            m_errors << u"el importe \"%1\" de \"%2\" no es un número."_s.arg(text, name);
            return Cents();
        }
        return *a;
    }

    void readAmounts(PortalRow &r)
    {
        if (m_layout == Layout::Current) {
            // Slot 0 is the 0% rate, which has a net column but no VAT column.
            for (int i = 0; i < 6; ++i) {
                r.nets[i] = amount(currentRateColumns().at(i));
                if (i > 0)
                    r.vats[i] = amount(currentVatColumns().at(i));
                r.netTotal += r.nets[i];
            }
        } else {
            r.netTotal = amount(u"Imp. Neto Gravado"_s);
        }
        r.nonTaxed = amount(u"Imp. Neto No Gravado"_s);
        r.exempt = amount(u"Imp. Op. Exentas"_s);
        r.otherTaxes = amount(u"Otros Tributos"_s);
        r.vat = amount(u"IVA"_s);
        r.total = amount(u"Imp. Total"_s);
        // The sums are checked only when every amount could be read.
        if (!m_errors.isEmpty())
            return;

        Cents vatOfRates;
        for (const Cents v : r.vats)
            vatOfRates += v;
        // Per-rate VAT exists only in the current layout, so only there is it checked against the
        // IVA column.
        if (m_layout == Layout::Current && vatOfRates != r.vat)
            m_errors << u"el IVA %1 no es la suma del IVA por alícuota %2."_s.arg(r.vat.format(u",0.00"),
                                                                                  vatOfRates.format(u",0.00"));
        const Cents parts = r.netTotal + r.nonTaxed + r.exempt + r.otherTaxes + r.vat;
        const VoucherType *type = voucherType(r.type);
        // Vouchers whose type's short code ends in -B or -C may give a total with every part zero;
        // such a row passes the check.
        const bool totalAlone = parts.isZero() && type
            && (type->shortCode.endsWith(u"-B"_s) || type->shortCode.endsWith(u"-C"_s));
        if (parts != r.total && !totalAlone)
            m_errors << u"el total %1 no es la suma de sus importes %2 (diferencia %3)."_s.arg(
                r.total.format(u",0.00"), parts.format(u",0.00"), (r.total - parts).format(u",0.00"));
        // The previous layout's single net is placed on a rate only after the checks, which do not
        // use the per-rate arrays for it.
        if (m_layout == Layout::Previous)
            splitSingleNet(r);

        qint64 numerator = 1;
        qint64 denominator = 1;
        // Pesos keep a factor of 1/1 and return below, and any other currency needs a non-zero
        // rate. Amounts are checked in the list's currency and converted only afterwards.
        if (!isPesos(r.currency)) {
            const auto rate = readRate(r.rate);
            if (r.rate.isEmpty() || !rate || rate->first == 0) {
                m_errors << u"la moneda %1 no tiene tipo de cambio."_s.arg(r.currency);
                return;
            }
            numerator = rate->first;
            denominator = rate->second;
        }
        // A rate equal to one, such as "1,000000", converts nothing.
        if (numerator == denominator)
            return;
        // A rate of "350,5" scales every amount by 3505 / 10.
        const auto toPesos = [&](Cents &a) { a = a.scaled(numerator, denominator); };
        for (int i = 0; i < 6; ++i) {
            toPesos(r.nets[i]);
            toPesos(r.vats[i]);
        }
        for (Cents *a : {&r.netTotal, &r.nonTaxed, &r.exempt, &r.otherTaxes, &r.vat, &r.total})
            toPesos(*a);
    }

    // The rate whose VAT on the net is the stated VAT within a cent; the closest when two are.
    static void splitSingleNet(PortalRow &r)
    {
        // A voucher with neither net nor VAT has no rate to find.
        if (r.netTotal.isZero() && r.vat.isZero())
            return;
        int found = -1;
        // best starts at 2, so only a rate whose VAT is off by at most one unit of Cents
        // qualifies; the strict < keeps the lower slot on a tie.
        qint64 best = 2;
        // A zero VAT puts the net on slot 0.
        if (r.vat.isZero()) {
            found = 0;
        } else {
            for (int i = 1; i < 6; ++i) {
                // RateTenths[i] / 1000 turns tenths of a percent into a factor: a net of 1000,00
                // at 210 tenths gives a VAT of 210,00.
                const qint64 off = (r.netTotal.scaled(PortalRow::RateTenths[i], 1000) - r.vat).abs().value();
                if (off < best) {
                    best = off;
                    found = i;
                }
            }
        }
        // With no fitting rate, or with VAT but no net, the row is flagged severalRates and its
        // per-rate arrays stay zero.
        if (found < 0 || r.netTotal.isZero()) {
            r.severalRates = true;
            return;
        }
        r.nets[found] = r.netTotal;
        r.vats[found] = r.vat;
    }

    Layout m_layout;
    std::optional<PortalRow::Side> m_titleSide;
    QString m_cuit;
    bool m_fromSheet;
    Columns m_columns;
    const QStringList *m_fields = nullptr;
    QStringList m_errors;
};

// A record is blank when every field is empty after trimming, including a record with no fields.
bool isBlank(const QStringList &record)
{
    for (const QString &f : record)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

} // namespace

PortalListResult ReadPortalList(const QString &path, const QString &companyCuit)
{
    PortalListResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = u"No se puede leer %1: %2"_s.arg(path, file.errorString());
        return result;
    }
    Opened opened;
    opened.text = file.readAll();
    file.close();
    // PK\x03\x04 and PK\x05\x06 are the ZIP signatures of a first entry and of an empty archive,
    // and the extension alone is also enough. The bytes read so far are dropped and the ZIP is
    // opened again from the path.
    if (opened.text.startsWith("PK\x03\x04") || opened.text.startsWith("PK\x05\x06")
        || path.endsWith(u".zip"_s, Qt::CaseInsensitive) || path.endsWith(u".xlsx"_s, Qt::CaseInsensitive)) {
        opened.text.clear();
        if (!readZip(path, &opened, &result.error))
            return result;
    }
    const QString notAList = u"%1 no es una lista de Mis Comprobantes."_s.arg(path);
    // A sheet exists only if readZip filled it; a ZIP holding a CSV goes on as text.
    const bool fromSheet = !opened.sheet.isEmpty();
    QList<QStringList> records;
    if (fromSheet) {
        const auto sheet = sheetRecords(opened);
        if (!sheet) {
            result.error = u"La planilla %1 está dañada."_s.arg(path);
            return result;
        }
        records = *sheet;
    } else {
        // Text with a NUL byte is refused as not a list.
        if (opened.text.contains('\0')) {
            result.error = notAList;
            return result;
        }
        // The title row, when there is one, and the header after it.
        const QString text = decodeText(opened.text);
        const qsizetype firstBreak = text.indexOf(u'\n');
        const QString firstLine = firstBreak < 0 ? text : text.left(firstBreak);
        qsizetype headerStart = 0;
        // When the first line is the title, the separator is counted on the header line after it,
        // so the title's own punctuation does not decide.
        if (firstLine.contains(u"Mis Comprobantes"_s))
            headerStart = firstBreak < 0 ? text.size() : firstBreak + 1;
        const qsizetype headerEnd = text.indexOf(u'\n', headerStart);
        records = splitRecords(text, separatorOf(text.mid(headerStart, headerEnd < 0 ? -1 : headerEnd - headerStart)));
    }
    qsizetype at = 0;
    // Leading blank records are skipped before the title, and again before the header.
    while (at < records.size() && isBlank(records.at(at)))
        ++at;
    if (at == records.size()) {
        result.error = notAList;
        return result;
    }
    std::optional<PortalRow::Side> titleSide;
    // The fields are joined because a title may be split over cells or by separators.
    const QString first = records.at(at).join(u' ').trimmed();
    const bool titled = first.startsWith(u"Mis Comprobantes"_s);
    if (titled) {
        if (first.startsWith(u"Mis Comprobantes Recibidos"_s))
            titleSide = PortalRow::Side::Purchases;
        else if (first.startsWith(u"Mis Comprobantes Emitidos"_s))
            titleSide = PortalRow::Side::Sales;
        else {
            result.error = u"La lista %1 tiene un formato desconocido: \"%2\"."_s.arg(path, first);
            return result;
        }
        ++at;
        while (at < records.size() && isBlank(records.at(at)))
            ++at;
    }
    if (at == records.size()) {
        result.error = u"La lista %1 no tiene encabezado."_s.arg(path);
        return result;
    }
    QStringList header = records.at(at);
    for (QString &h : header)
        h = h.trimmed();
    Layout layout;
    // Fecha de Emisión marks the current layout, and Fecha with Tipo the previous one, which
    // cannot tell its side without the title.
    if (header.contains(u"Fecha de Emisión"_s)) {
        layout = Layout::Current;
    } else if (header.contains(u"Fecha"_s) && header.contains(u"Tipo"_s)) {
        if (!titleSide) {
            result.error = u"La lista %1 no tiene el título que dice si es de comprobantes emitidos o recibidos."_s.arg(
                path);
            return result;
        }
        layout = Layout::Previous;
    } else {
        result.error = titled ? u"La lista %1 tiene un formato desconocido."_s.arg(path) : notAList;
        return result;
    }

    ListReader reader(layout, titleSide, companyCuit, fromSheet);
    const QStringList missing = reader.setHeader(header);
    if (!missing.isEmpty()) {
        result.error = u"A la lista %1 le faltan las columnas: %2."_s.arg(path, missing.join(u", "_s));
        return result;
    }
    // In the current layout without a title, each row's side comes from comparing the CUIT with
    // its issuer and receiver, so a company without a CUIT cannot be read.
    if (layout == Layout::Current && !titleSide && digitsOnly(companyCuit).isEmpty()) {
        result.error = u"La empresa no tiene CUIT: no se sabe si la lista es de compras o de ventas."_s;
        return result;
    }
    QStringList errors;
    // Blank records are skipped; i + 1 is the record's one-based position, which for a sheet is
    // its row number.
    for (qsizetype i = at + 1; i < records.size(); ++i) {
        if (isBlank(records.at(i)))
            continue;
        if (auto row = reader.read(records.at(i), int(i) + 1, &errors))
            result.rows << *row;
    }
    // Every row is read before deciding, so all errors are reported at once; any error discards
    // every row.
    if (!errors.isEmpty()) {
        result.rows.clear();
        result.error = u"La lista %1 tiene errores:\n%2"_s.arg(path, errors.join(u'\n'));
    }
    return result;
}
