/*
 * Reads voucher rows from a tab-separated import text, checks them against a column configuration,
 * and stores the correct ones as vouchers with their party accounts. ColumnConfiguration::parse
 * and text() read and write the pipe-separated field settings, and ImportRowsOfText turns the raw
 * bytes into rows of cells. ParseVoucherRow reads one row field by field and appends an error
 * marker for each problem, and VerifyRows splits the rows into correct and erroneous.
 * ImportVouchers walks the records, finds or creates each party through a PartyDirectory loaded
 * once per run, writes each voucher, and collects the rejections and the stored lot.
 */
#include "interchange/voucherimport.h"

#include "accounts/accountcodes.h"
#include "accounts/accountsave.h"
#include "base/amountreading.h"
#include "base/helpers.h"
#include "base/storedform.h"
#include "base/windows1252.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/fiscalyear.h"
#include "entries/journalentry.h"
#include "interchange/importedvoucher.h"
#include "interchange/importlots.h"

#include "vat/conceptlist.h"
#include "vat/ttipcompro.h"
#include "vat/voucher.h"
#include <QDir>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {

// Digits only, at most nine so the value always fits an int: " 42 " gives 42, while "-5", "4a" or
// a ten-digit text give 0.
int intOrZero(const QString &text)
{
    const QString t = text.trimmed();
    return IsAllDigits(t) && t.size() <= 9 ? t.toInt() : 0;
}

// Clamped so the result is always two characters: 7 gives "07" and 150 gives "99".
QString twoDigits(int n)
{
    return QString::number(qBound(0, n, 99)).rightJustified(2, u'0');
}

// Pads to the width but never cuts: 123456789 at width 8 stays nine characters, which callers
// check by size.
QString zeros(qint64 n, int width)
{
    return QString::number(n).rightJustified(width, u'0');
}

// Fields in this numeric range carry a start, a length and a value; the default fields carry only
// a value, and the rest only a column.
bool hasStartAndLength(int field)
{
    return field >= FieldLetra && field <= FieldCuit;
}

bool hasDefault(int field)
{
    return field == FieldResIva || field == FieldAlicuota;
}

} // namespace

// Each part is read by position: two digits of column, then two of start, two of length, and the
// rest as the value; for a default field, everything after the column is the value. E.g. "050104X"
// gives column 5, start 1, length 4 and value "X", while "07RI" on a default field gives column 7
// and value "RI".
ColumnConfiguration ColumnConfiguration::parse(const QString &text)
{
    ColumnConfiguration c;
    const QStringList parts = SplitText(u'|', text.trimmed());
    // Fewer than 13 parts marks the whole configuration invalid, and ParseVoucherRow then refuses
    // every row.
    if (parts.size() < 13) {
        c.valid = false;
        return c;
    }
    for (int i = 0; i < ImportFieldCount && i < parts.size(); ++i) {
        const QString &p = parts[i];
        TConfData &f = c.fields[i];
        f.column = intOrZero(p.left(2));
        if (hasDefault(i)) {
            // The whole rest is the default: a value is never cut to fit the number slots.
            f.value = p.mid(2).trimmed();
            continue;
        }
        // A short part sets only what it reaches: "05" sets only the column.
        if (p.size() > 3)
            f.start = intOrZero(p.mid(2, 2));
        if (p.size() > 5)
            f.length = intOrZero(p.mid(4, 2));
        if (p.size() > 6)
            f.value = p.mid(6).trimmed();
    }
    // When the part after the field settings is ".", amounts and rates are read with a decimal
    // point instead of a comma.
    c.decimalPoint = parts.size() > ImportFieldCount && parts[ImportFieldCount].trimmed() == u".";
    return c;
}

QString ColumnConfiguration::text() const
{
    QString out;
    for (int i = 0; i < ImportFieldCount; ++i) {
        const TConfData &f = fields[i];
        out += twoDigits(f.column);
        if (hasStartAndLength(i))
            out += twoDigits(f.start) + twoDigits(f.length) + f.value.trimmed().remove(u'|');
        else if (hasDefault(i))
            out += f.value.trimmed().remove(u'|');
        out += u'|';
    }
    if (decimalPoint)
        out += u".|"_s;
    return out;
}

int ImportPercentage(const QString &typed)
{
    // Read as an amount with a decimal comma, so the result is in hundredths: "3,5" gives 350 and
    // "100" gives 10000; an unreadable value or one above 100 % gives 0.
    const std::optional<Cents> p = ReadAmount(typed, AmountReading::ImportComma);
    return p && p->value() <= 10000 ? int(p->value()) : 0;
}

int VoucherTypeOfLetter(const QString &letter)
{
    static const QHash<QString, int> types = {{u"A"_s, 1},  {u"B"_s, 6},  {u"C"_s, 11}, {u"E"_s, 19},
                                              {u"M"_s, 51}, {u"R"_s, 15}, {u"T"_s, 83}};
    // Letters not in the table, including X and Z, which ParseVoucherRow accepts, give 99.
    return types.value(letter, 99);
}

QStringList ImportRowFields(const QString &line)
{
    QString l = line;
    // Drops the carriage return of a CRLF line, then cuts the cells to ImportColumns; shorter rows
    // keep fewer cells, which RowReader::usable checks.
    if (l.endsWith(u'\r'))
        l.chop(1);
    l.replace(u'\'', u'`');
    QStringList fields = SplitText(u'\t', l);
    if (fields.size() > ImportColumns)
        fields.resize(ImportColumns);
    return fields;
}

QList<QStringList> ImportRowsOfText(const QByteArray &bytes)
{
    QList<QStringList> rows;
    QByteArray b = bytes;
    // Only one final newline is dropped, so a text ending in a line break adds no empty row, and
    // empty input gives no rows. Each line is decoded as Windows-1252.
    if (b.endsWith('\n'))
        b.chop(1);
    if (b.isEmpty())
        return rows;
    for (const QByteArray &line : b.split('\n'))
        rows << ImportRowFields(Windows1252::decode(line));
    return rows;
}

namespace {

// Reads one row under one configuration and writes markers into the record it is given; all three
// members are references, so it must not outlive them.
struct RowReader
{
    const ColumnConfiguration &conf;
    const QStringList &row;
    TRecData &r;

    bool usable(ImportField f) const
    {
        const int c = conf[f].column;
        // Columns are 1-based and must exist both within the configured width and in this row.
        return c >= 1 && c <= ImportColumns && c <= row.size();
    }
    QString cell(ImportField f) const { return usable(f) ? row[conf[f].column - 1].trimmed() : QString(); }
    // `length` characters (the default when 0) from `start` (the first when 0 or beyond the cell).
    QString piece(ImportField f, int defaultLength) const
    {
        const QString c = cell(f);
        int start = conf[f].start;
        if (start < 1 || start > c.size())
            start = 1;
        const int length = conf[f].length > 0 ? conf[f].length : defaultLength;
        // E.g. the cell "0001-00001234" with start 6 and length 8 gives "00001234".
        return c.mid(start - 1, length);
    }
    AmountReading amountReading() const
    {
        return conf.decimalPoint ? AmountReading::ImportPoint : AmountReading::ImportComma;
    }
    void mark(ImportField f, const QString &marker)
    {
        // Each marker goes both to its field and to the record's whole error text, in the order
        // found.
        r.markers[f] += marker;
        r.errors += marker;
    }
    Cents amount(ImportField f, const QString &columnMarker, const QString &badMarker)
    {
        // Optional amounts pass an empty column marker, so an unmapped column is just zero.
        if (!usable(f)) {
            if (!columnMarker.isEmpty())
                mark(f, columnMarker);
            return Cents();
        }
        const std::optional<Cents> a = ReadAmount(cell(f), amountReading());
        // An unreadable amount is marked and counted as zero.
        if (!a)
            mark(f, badMarker);
        return a.value_or(Cents());
    }
};

int ratePositionOf(qint64 hundredths)
{
    // A position matches when its RateTenths value times ten equals the hundredths read, e.g. 2100
    // matches 210; the result is -1 when none does.
    for (int p = 0; p < RateCount; ++p)
        if (RateTenths(p) * 10 == hundredths)
            return p;
    return -1;
}

} // namespace

TRecData ParseVoucherRow(const ColumnConfiguration &conf, const QStringList &row, int rowNumber,
                         const ImportContext &context)
{
    TRecData r;
    r.row = rowNumber;
    // Every row under an invalid configuration gets the same single error and no fields.
    if (!conf.valid) {
        r.errors = u"-CONFIGURACION ERRONEA"_s;
        return r;
    }
    // The record always comes back, marked or not; VerifyRows and ImportVouchers sort it by
    // isCorrect().
    RowReader in{conf, row, r};

    // Date
    if (!in.usable(FieldFecha)) {
        in.mark(FieldFecha, u" -COLUM FECHA MAL "_s);
    } else {
        const QString c = in.cell(FieldFecha);
        // Cells of seven characters or fewer are never normalized and count as bad, e.g. "1/1/24".
        const QString normal = c.size() > 7 ? NormalizeDateText(c) : QString();
        if (normal.isEmpty()) {
            in.mark(FieldFecha, u" -FECHA MAL "_s);
        } else {
            r.dateText = normal;
            r.date = QDate::fromString(normal, u"dd/MM/yyyy"_s);
            // A date outside the year is marked but still kept in the record.
            if (r.date < context.fech1 || r.date > context.fech2)
                in.mark(FieldFecha, u" -FECHA FUERA EJERC "_s);
        }
    }

    // Letter: a fixed letter stands for an unmapped column.
    const QString fixedLetter = conf[FieldLetra].value.trimmed();
    if (conf[FieldLetra].column == 0 && !fixedLetter.isEmpty()) {
        r.letter = fixedLetter.left(1);
    } else if (!in.usable(FieldLetra)) {
        in.mark(FieldLetra, u" -COLUM LETRA MAL "_s);
    } else if (in.cell(FieldLetra).isEmpty()) {
        in.mark(FieldLetra, u" -LETRA MAL "_s);
    } else {
        const QString c = in.cell(FieldLetra);
        const int start = conf[FieldLetra].start;
        // Always one character: the first, unless start points inside the cell, e.g. "FCA" with
        // start 3 gives "A".
        r.letter = c.mid(start < 2 || start > c.size() ? 0 : start - 1, 1);
    }
    // Checked only when no letter marker was set above, so one problem gives one marker.
    if (r.markers[FieldLetra].isEmpty()) {
        if (r.letter.trimmed().isEmpty())
            in.mark(FieldLetra, u" -FALTA LETRA "_s);
        else if (!u"ABCEMRTXZ"_s.contains(r.letter))
            in.mark(FieldLetra, u"- LETRA MAL("_s + r.letter + u") "_s);
    }
    // Derived even from a bad letter; an unknown letter gives 99.
    r.voucherType = VoucherTypeOfLetter(r.letter);

    // Branch: a fixed branch stands for an unmapped column.
    const QString fixedBranch = conf[FieldSucursal].value.trimmed();
    if (conf[FieldSucursal].column == 0 && !fixedBranch.isEmpty()) {
        // A fixed branch that is not all digits becomes 0000.
        r.branch = zeros(intOrZero(fixedBranch), 4);
    } else if (!in.usable(FieldSucursal)) {
        in.mark(FieldSucursal, u" -COLUM SUC MAL "_s);
    } else if (in.cell(FieldSucursal).isEmpty()) {
        in.mark(FieldSucursal, u" -SUC MAL "_s);
    } else {
        r.branch = zeros(intOrZero(in.piece(FieldSucursal, 4)), 4);
    }
    // Only a value over four digits reaches this mark, e.g. a configured length of 5 that reads
    // 12345.
    if (r.branch.size() > 4)
        in.mark(FieldSucursal, u" -SUC MAL("_s + r.branch + u") "_s);

    // Numbers
    if (!in.usable(FieldNumero))
        in.mark(FieldNumero, u" -COLUM NUMERO MAL "_s);
    else if (in.cell(FieldNumero).isEmpty())
        in.mark(FieldNumero, u" -NUMERO MAL "_s);
    else
        r.number1 = zeros(intOrZero(in.piece(FieldNumero, 8)), 8);
    // Also marks any path above that left number1 empty, as well as numbers over eight digits.
    if (r.number1.size() != 8)
        in.mark(FieldNumero, u" -NUMERO MAL "_s);
    // The second number is optional: with no usable cell, the range is the single number1.
    r.number2 = r.number1;
    if (in.usable(FieldNumero2) && !in.cell(FieldNumero2).isEmpty()) {
        r.number2 = zeros(intOrZero(in.piece(FieldNumero2, 8)), 8);
        if (r.number2.size() != 8)
            in.mark(FieldNumero2, u" -NUMERO MAL "_s);
    }

    // Document
    if (!in.usable(FieldCuit)) {
        in.mark(FieldCuit, u" -COLUM CUIT MAL "_s);
    } else {
        if (!in.cell(FieldCuit).isEmpty()) {
            // Reads up to 14 characters unless the configuration sets a length; the document is
            // kept to 20.
            QString digits = in.piece(FieldCuit, 14);
            r.documentType = CheckCuit(digits, false);
            r.document = digits.left(20);
        }
        // Only purchases require a valid CUIT: type 80, not the eleven-zero text, and a correct
        // check digit. An empty cell fails too, since its type is empty.
        if (context.purchases
            && (r.document == u"00000000000" || r.documentType != u"80" || !CuitCheckDigitOk(r.document)))
            in.mark(FieldCuit, u" -CUIT ERRONEO "_s);
    }

    // Responsibility
    static const QStringList responsibilities = {u"RI"_s, u"MT"_s, u"CF"_s, u"EX"_s};
    // Purchases ignore the column and always take RI.
    if (context.purchases) {
        r.responsibility = u"RI"_s;
    } else if (!in.usable(FieldResIva)) {
        in.mark(FieldResIva, u" -COLUM RESP.IVA MAL "_s);
    } else if (in.cell(FieldResIva).isEmpty()) {
        in.mark(FieldResIva, u" -RESP.IVA MAL "_s);
    } else {
        r.responsibility = in.piece(FieldResIva, 2).toUpper();
        // Only the first two characters count, so "Resp. Inscripto" reads as "RE", which is not
        // listed and falls back to the configured default.
        if (!responsibilities.contains(r.responsibility))
            r.responsibility = conf[FieldResIva].value.trimmed().toUpper();
        if (!responsibilities.contains(r.responsibility))
            in.mark(FieldResIva, u" -RESP.IVA MAL "_s);
    }

    // Rate: the cell, else the default, else 21 %; it must be one of the voucher rates.
    QString rateText = in.cell(FieldAlicuota);
    if (rateText.isEmpty())
        rateText = conf[FieldAlicuota].value.trimmed();
    if (rateText.isEmpty())
        rateText = u"21"_s;
    // The rate is read as an amount: 10,5 % is 1050 hundredths.
    const std::optional<Cents> rate = ReadAmount(rateText, in.amountReading());
    r.ratePosition = rate ? ratePositionOf(rate->value()) : -1;
    // Kept as four digits of hundredths, e.g. 10,5 gives "1050"; an unreadable or larger value
    // keeps up to ten characters of its text.
    r.rate = rate && rate->value() <= 9999 ? zeros(rate->value(), 4) : rateText.left(10);
    if (r.ratePosition < 0) {
        r.ratePosition = 0;
        in.mark(FieldAlicuota, u" -ALICUOTA MAL "_s);
    }

    // Name
    if (!in.usable(FieldCliente))
        in.mark(FieldCliente, u" -COLUM CLIENT MAL "_s);
    else if (in.cell(FieldCliente).isEmpty())
        in.mark(FieldCliente, u" -CLIENTE MAL "_s);
    else
        r.name = in.cell(FieldCliente).left(40);
    // Also catches a one-character name and every path above that left the name empty.
    if (r.name.size() < 2)
        in.mark(FieldCliente, u" -CLIENT MAL "_s);

    // Amounts
    r.net = in.amount(FieldNeto, u" -COLUM NETO MAL "_s, u" -NETO MAL "_s);
    r.vat = in.amount(FieldIva, u" -COLUM IVA MAL "_s, u" -IVA MAL "_s);
    r.internalTaxes = in.amount(FieldImpInter, {}, u" -IMP.INTER MAL "_s);
    r.perception = in.amount(FieldPercepcion, {}, u" -PERCEPCION MAL "_s);
    r.exempt = in.amount(FieldExento, {}, u" -EXENTO MAL "_s);
    r.total = in.amount(FieldTotal, {}, u" -TOTAL MAL "_s);
    const Cents sum = r.net + r.vat + r.exempt + r.internalTaxes + r.perception;
    // A missing or zero total is taken as the sum; a given total must match exactly, e.g. net
    // 100,00 and VAT 21,00 need 121,00.
    if (r.total.isZero())
        r.total = sum;
    else if (r.total != sum)
        in.mark(FieldTotal, u" -TOTAL NO CIERRA "_s);
    // A voucher of nothing is no voucher, unless an amount was already refused.
    bool amountsRead = true;
    // Looks at the markers of every field from FieldNeto to FieldTotal.
    for (int f = FieldNeto; f <= FieldTotal; ++f)
        amountsRead = amountsRead && r.markers[f].isEmpty();
    if (r.total.isZero() && amountsRead)
        in.mark(FieldTotal, u" -TOTAL MAL "_s);
    return r;
}

QString VerifiedRows::summary() const
{
    return QString::number(correct.size()) + u" comprobantes correctos,  "_s + QString::number(erroneous.size())
        + u" comprobantes erroneos"_s;
}

VerifiedRows VerifyRows(const ColumnConfiguration &conf, const QList<QStringList> &rows, const ImportContext &context)
{
    VerifiedRows out;
    for (int i = 0; i < rows.size(); ++i) {
        TRecData r = ParseVoucherRow(conf, rows[i], i + 1, context);
        (r.isCorrect() ? out.correct : out.erroneous) << r;
    }
    return out;
}

std::optional<QString> StartImportLog(const QString &folder)
{
    // Opening and committing with nothing written leaves an empty log file in place of any earlier
    // one; the error text comes back on failure.
    QSaveFile f(QDir(folder).filePath(ImportLogFileName));
    if (!f.open(QIODevice::WriteOnly) || !f.commit())
        return f.errorString();
    return std::nullopt;
}

ImportDefaults LoadImportDefaults(db::Transaction &tr, bool purchases)
{
    static const std::array<const char16_t *, 7> sales = {u"0001000100010001", u"0004000100010001", u"0004000100010001",
                                                          u"0002000100030001", u"0004000200020001", nullptr,
                                                          u"0001000100040014"};
    static const std::array<const char16_t *, 7> buys = {u"0001000100010001", u"0004000100010001", u"0004000100010001",
                                                         u"0001000100040003", u"0004000200020001", nullptr,
                                                         u"0001000100040014"};
    ImportDefaults d;
    const ConceptList list = ConceptList::parse(LoadCompanyConcepts(tr, !purchases).list);
    // Each of the seven concept slots takes the company's account when its list has one, else the
    // fixed fallback for sales or purchases; slot 5 has no fallback and can stay empty.
    for (int k = 0; k < 7; ++k) {
        const char16_t *fallback = purchases ? buys[k] : sales[k];
        if (!list.entries[k].isEmpty())
            d.accounts[k] = list.entries[k].code;
        else if (fallback)
            d.accounts[k] = QString::fromUtf16(fallback);
    }
    // The newest party account of the run's class, by id, is the base that new codes count up
    // from. When there is none, codeBase stays empty and FindOrCreateParty can create no party.
    db::Statement s = tr.query(u"select first 1 cod from cuentas where clase = ? and imp = 1 order by id desc"_s,
                               {purchases ? 1 : 2});
    if (s.next())
        d.codeBase = s.text(0).trimmed();
    return d;
}

namespace {

QString documentKey(const QString &document)
{
    // Digits only, with leading zeros dropped, so "20-12345678-9" and "020123456789" both key as
    // "20123456789".
    QString d = DigitsOnly(document);
    while (d.startsWith(u'0'))
        d.remove(0, 1);
    return d;
}

void loadParties(db::Transaction &tr, PartyDirectory &parties, const ImportRun &run)
{
    // Loaded once per directory; later calls reuse the maps.
    if (parties.loaded)
        return;
    parties.loaded = true;
    parties.codeBase = run.defaults.codeBase;
    db::Statement s = tr.query(u"select cod, doc, cuenta, idtipoper from cuentas where clase = ? and imp = 1 "
                               "order by id"_s,
                               {run.purchases ? 1 : 2});
    while (s.next()) {
        const PartyFound p{s.text(0).trimmed(), s.integer(3), {}};
        const QString doc = documentKey(s.text(1));
        // Rows come oldest first by id, so the oldest account wins for a repeated document or
        // name.
        if (!doc.isEmpty() && !parties.byDocument.contains(doc))
            parties.byDocument.insert(doc, p);
        const QString name = StoredForm(s.text(2).trimmed()).toUpper();
        if (!name.isEmpty() && !parties.byName.contains(name))
            parties.byName.insert(name, p);
    }
}

// The code after `code`, counting in its last group of four digits; empty when there is none.
QString nextCode(const QString &code)
{
    // E.g. "000100020003" gives "000100020004"; a last group of 9999, a length that is not a
    // multiple of four, or a non-digit gives empty.
    if (code.size() < 4 || code.size() % 4 != 0 || !IsAllDigits(code))
        return {};
    const int last = code.right(4).toInt();
    if (last >= 9999)
        return {};
    return code.left(code.size() - 4) + zeros(last + 1, 4);
}

bool codeExists(db::Transaction &tr, const QString &code)
{
    // Counts across all classes, so a code used by any account is taken.
    db::Statement s = tr.query(u"select count(*) from cuentas where cod = ?"_s, {code});
    return s.next() && s.integer(0) > 0;
}

} // namespace

PartyFound FindOrCreateParty(db::Transaction &tr, PartyDirectory &parties, const TRecData &record, const ImportRun &run)
{
    loadParties(tr, parties, run);
    // Documents of type 80 and 96 are matched by document, all others by name.
    const bool byDocument = record.documentType == u"80" || record.documentType == u"96";
    if (run.purchases && record.documentType != u"80")
        return {{}, 0, BadCuitError};
    const QString docKey = documentKey(record.document);
    const QString nameKey = StoredForm(record.name.trimmed()).toUpper();
    // A document type that matches by document but has an empty key skips both lookups and always
    // creates a new party.
    if (byDocument && !docKey.isEmpty()) {
        if (auto it = parties.byDocument.constFind(docKey); it != parties.byDocument.constEnd())
            return *it;
    } else if (!byDocument) {
        if (auto it = parties.byName.constFind(nameKey); it != parties.byName.constEnd())
            return *it;
    }

    QString code = parties.codeBase;
    // Starts from the last known code, so the first step normally moves past it. It stores where
    // it stopped, so the next creation continues from there; running out of codes leaves it empty.
    while (!code.isEmpty() && codeExists(tr, code))
        code = nextCode(code);
    parties.codeBase = code;
    if (code.isEmpty())
        return {{}, 0, NoAccountCodeError};
    PartyForm form;
    form.code = CodeToDotted(code);
    form.name = record.name;
    form.clase = run.purchases ? 1 : 2;
    form.respiva = record.responsibility;
    form.tipodoc = record.documentType;
    form.doc = record.documentType == u"99" ? QString() : record.document;
    form.rate = run.porib;
    form.idtipoper = int(run.operationType);
    // A refusal from SaveParty is appended to the no-code error.
    if (auto refusal = SaveParty(tr, form))
        return {{}, 0, NoAccountCodeError + *refusal};
    const PartyFound p{code, run.operationType, {}};
    // The new party is cached, so later rows with the same document or name reuse it instead of
    // creating another.
    if (byDocument && !docKey.isEmpty())
        parties.byDocument.insert(docKey, p);
    if (!nameKey.isEmpty() && !parties.byName.contains(nameKey))
        parties.byName.insert(nameKey, p);
    return p;
}

std::optional<QString> WriteImportedVoucher(db::Transaction &tr, const TRecData &record, const PartyFound &party,
                                            const ImportRun &run, ImportedVoucherWriter &writer)
{
    ImportedVoucher in;
    in.sales = !run.purchases;
    in.yearId = run.yearId;
    in.type = record.voucherType;
    in.shortCode = writer.types().ShortCode(in.type);
    // Without a short code for the type, the letter is taken from "FAC-" plus the record's letter.
    in.typeLetter = TypeLetter(in.shortCode.isEmpty() ? u"FAC-"_s + record.letter : in.shortCode);
    in.party = party.code;
    in.partyOperationType = party.operationType;
    in.runOperationType = run.operationType;
    in.name = record.name;
    in.document = record.document;
    in.responsibility = record.responsibility;
    // The zero-padded texts go back to numbers, e.g. "0003" gives 3.
    in.branch = record.branch.toInt();
    in.number = record.number1.toLongLong();
    in.lastNumber = record.number2.toLongLong();
    in.descripNumber = record.number1;
    in.date = record.date;
    in.due = record.date;
    in.porib = run.porib;
    // Slot 5, the one without a fallback default, is not copied.
    for (int k : {0, 1, 2, 3, 4, 6})
        in.accounts[k] = run.defaults.accounts[k];
    in.total = record.total;
    in.exempt = record.exempt;
    // Concept rows as the window fills them: from the first, internal taxes (concept 1) then
    // the VAT perception (concept 3).
    in.concepts = {{1, record.internalTaxes}, {3, record.perception}};
    // One rate row at the record's rate position, marked as used when net or VAT is positive.
    in.rates = {{record.net > Cents() || record.vat > Cents(), record.ratePosition, record.net, record.vat}};
    Voucher v = BuildImportedVoucher(in);
    // A sale is known by its number range, a purchase by its provider.
    if (ImportedVoucherExists(tr, v, run.purchases))
        return DuplicateInvoiceError;
    // Whatever store() returns is passed on as the error; on success it returns none.
    return writer.store(v, true);
}

QString ImportResult::summary() const
{
    return QString::number(imported) + u" Registros importados  "_s + QString::number(rejected.size())
        + u" Registros rechazados"_s;
}

ImportResult ImportVouchers(db::Transaction &tr, const QList<TRecData> &records, const ImportRun &run,
                            const ImportProgress &progress)
{
    ImportResult result;
    // The writer and the directory live for the whole run, so the stored lot and the party cache
    // span every record.
    ImportedVoucherWriter writer(tr, run.yearId, !run.purchases);
    PartyDirectory parties;
    // A valid consumer account is normalized through its dotted form; an invalid or empty one
    // gives no fallback.
    const QString consumer = IsValidAccountCode(run.consumerAccount.trimmed())
        ? DottedToCode(CodeToDotted(run.consumerAccount.trimmed()))
        : QString();
    const int count = int(records.size());
    for (int i = 0; i < count; ++i) {
        // Progress is asked before each record; a false answer returns at once with what was
        // imported so far and no lot taken from the writer.
        if (progress && !progress(i, count)) {
            result.cancelled = true;
            return result;
        }
        // With reverse, records run from last to first; i still counts the records done.
        const TRecData &r = records[run.reverse ? count - 1 - i : i];
        auto reject = [&](const QString &error) { result.rejected.append({r, error}); };
        // Rows that failed verification are rejected with their own markers.
        if (!r.isCorrect()) {
            reject(r.errors);
            continue;
        }
        PartyFound party = FindOrCreateParty(tr, parties, r, run);
        if (!party.error.isEmpty()) {
            reject(party.error);
            continue;
        }
        // A party found with no code falls back to the consumer account; with none configured, the
        // row is rejected.
        if (party.code.isEmpty())
            party.code = consumer;
        if (party.code.isEmpty()) {
            reject(NoConsumerAccountMessage);
            continue;
        }
        if (auto error = WriteImportedVoucher(tr, r, party, run, writer)) {
            reject(*error);
            continue;
        }
        ++result.imported;
    }
    // A final call reports the run as complete; its answer is ignored.
    if (progress)
        progress(count, count);
    result.lot = writer.storedLot();
    return result;
}
