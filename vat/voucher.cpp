/*
 * Encodes a voucher's rows as line text and back, and computes its amounts. Each line is
 * code|account|detail|amount|jurisdiction|regime|, closed by '~', where the 12-character code
 * packs kind, group, position, sub-position, a four-digit figure, a calc flag, a subtract flag and
 * the side. CalculateForward and CalculateBackward fill the amounts from the rows or from a typed
 * total; BuildVoucherLines then writes the lines plus an optional gross-income record, and
 * ApplyVoucherLines or ApplySpecialLines read saved text back into rows by the code's group and
 * position.
 */
#include "vat/voucher.h"

#include "accounts/accountcodes.h"
#include "base/helpers.h"
#include "entries/fiscalyear.h"
#include "vat/ttipcompro.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString originTypeLetter(const QString &typeLetter);

// Clamped to 0..9, so the result is always a single character.
QString digit(int value)
{
    return QString::number(qBound(0, value, 9));
}

// Pads with leading zeros but never cuts a longer number, so a value too wide for its field makes
// the text longer than the fixed layout.
QString zeros(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, u'0');
}

// Texts that go into a line text may not carry its separators.
QString pieceText(const QString &text, int maxLength)
{
    QString t = SqlText(text.trimmed(), maxLength);
    t.replace(u'|', u' ').replace(u'~', u' ');
    return t;
}

// A typed valid code is normalised by a round trip through the plain and dotted forms; an empty or
// invalid one falls back to the concept list's entry, and with neither the result is empty, which
// callers treat as the row not being writable.
QString accountOf(const QString &typed, const ConceptEntry &fallback)
{
    const QString t = typed.trimmed();
    if (!t.isEmpty() && IsValidAccountCode(t))
        return CodeToDotted(DottedToCode(CodeToDotted(t)));
    if (!fallback.isEmpty())
        return CodeToDotted(fallback.code);
    return {};
}

} // namespace

QString LineCode::text() const
{
    // Twelve characters: kind in 2, group, position and sub in 1 each, figure in 4, then calc,
    // subtract and side. Example: kind 3, group 1, position 1, sub 0, figure 2100, calc on,
    // subtract off, side D give 03110210010D. Out-of-range fields are clamped, so the width never
    // grows.
    return zeros(qBound(0, kind, 99), 2) + digit(group) + digit(position) + digit(sub)
        + zeros(qBound(0, figure, 9999), 4) + (calc ? u'1' : u'0') + (subtract ? u'1' : u'0') + side;
}

std::optional<LineCode> LineCode::parse(const QString &text)
{
    if (text.size() != 12 || (text[11] != u'D' && text[11] != u'C'))
        return std::nullopt;
    // isDigit alone also accepts digits of other scripts; the bound on the code point keeps only 0
    // to 9, so toInt and digitValue below read exactly what was checked.
    for (int i = 0; i < 11; ++i)
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return std::nullopt;
    LineCode c;
    c.kind = text.left(2).toInt();
    c.group = text[2].digitValue();
    c.position = text[3].digitValue();
    c.sub = text[4].digitValue();
    c.figure = text.mid(5, 4).toInt();
    c.calc = text[9] == u'1';
    c.subtract = text[10] == u'1';
    c.side = text[11];
    return c;
}

QString VoucherLine::text() const
{
    // The detail is cleaned of the separators and limited to 30; the other pieces go as stored,
    // and the line always ends with a '|'.
    return code + u'|' + account + u'|' + pieceText(detail, 30) + u'|' + QString::number(amount.value()) + u'|'
        + jurisdiction + u'|' + regime + u'|';
}

std::optional<VoucherLine> VoucherLine::parse(const QString &text)
{
    const QStringList p = text.split(u'|');
    // Fewer than four pieces or a code of another length is no line; this also drops the empty
    // piece after the last '~'.
    if (p.size() < 4 || p[0].size() != 12)
        return std::nullopt;
    VoucherLine l;
    l.code = p[0];
    l.account = p[1];
    l.detail = p[2];
    // An unreadable or negative amount becomes 0; missing jurisdiction and regime pieces become
    // empty.
    l.amount = Cents(qMax<qint64>(0, p[3].trimmed().toLongLong()));
    l.jurisdiction = p.value(4);
    l.regime = p.value(5);
    return l;
}

QList<VoucherLine> ParseVoucherLines(const QString &text)
{
    QList<VoucherLine> lines;
    for (const QString &piece : text.split(u'~'))
        if (auto line = VoucherLine::parse(piece))
            lines << *line;
    return lines;
}

QString VoucherLinesText(const QList<VoucherLine> &lines)
{
    QString text;
    for (const VoucherLine &l : lines)
        text += l.text() + u'~';
    return text;
}

int RateTenths(int ratePosition)
{
    // Tenths of a percent: 210 is 21.0 %. A position out of range gives 0, which means no VAT.
    static const int rates[RateCount] = {210, 105, 270, 50, 25, 0};
    return ratePosition >= 0 && ratePosition < RateCount ? rates[ratePosition] : 0;
}

QString RateCode(int ratePosition)
{
    static const char16_t *const codes[RateCount] = {u"2100", u"1050", u"2700", u"0500", u"0250", u"2100"};
    // The position is clamped, so any value yields a four-character code.
    return QString::fromUtf16(codes[qBound(0, ratePosition, RateCount - 1)]);
}

int SpecialChoiceKind(int choice)
{
    // Choices 1 and 2 map to kinds 1 and 2, choices 3 to 7 all to kind 3 (their rate comes from
    // choice - 3), and from 8 on the kind is choice - 4, so choice 8 is kind 4; anything else is
    // -1, not writable.
    if (choice == 1)
        return 1;
    if (choice == 2)
        return 2;
    if (choice >= 3 && choice <= 7)
        return 3;
    if (choice >= 8 && choice <= SpecialChoices)
        return choice - 4;
    return -1;
}

QString Voucher::nro() const
{
    // The certificate types 201 and 202 use their certificate branch and number; each type gives 4
    // + 8 zero-padded digits.
    if (type == 201 || type == 202)
        return zeros(certBranch, 4) + zeros(certNumber, 8);
    return zeros(branch, 4) + zeros(number, 8);
}

QString Voucher::nro2() const
{
    // For 202 the second number is the original voucher's; for 201 it is the certificate's again.
    // Other types use lastNumber, when set, with the same branch.
    if (type == 202 || type == 201)
        return type == 202 ? zeros(branch, 4) + zeros(number, 8) : nro();
    if (lastNumber > 0)
        return zeros(branch, 4) + zeros(lastNumber, 8);
    return nro();
}

QString Voucher::actividad() const
{
    // A responsibility that is not exactly two characters is replaced by RI. Example: activities
    // 1, 2, 3, 4 give 123RI4, or 111RI for a special voucher.
    const QString resp = responsibility.size() == 2 ? responsibility : u"RI"_s;
    if (special)
        return digit(activities[0]).repeated(3) + resp;
    return digit(activities[0]) + digit(activities[1]) + digit(activities[2]) + resp + digit(activities[3]);
}

QString ProposedVoucherDescription(const QString &shortCode, const Voucher &v)
{
    QString text = shortCode;
    if (v.type == 201 || v.type == 202) {
        text += zeros(v.certBranch, 4) + zeros(v.certNumber, 8);
        if (v.type == 202)
            text += u"(Juris:"_s + v.jurisdiction + u')';
    } else {
        text += zeros(v.branch, 4) + zeros(v.number, 8);
    }
    return text + u' ' + v.partyName;
}

QString TypeLetter(const QString &shortCode)
{
    // The first character and the fifth (a space when the code is shorter), normalised by
    // originTypeLetter: FACTA gives FA.
    return originTypeLetter(shortCode.left(1) + (shortCode.size() >= 5 ? shortCode.mid(4, 1) : u" "_s));
}

// ---- calculation

namespace {

// Steps 2 and 3: the concept rows' amounts and their signed sum.
Cents conceptSum(Voucher &v)
{
    // Concept percentages apply to group 1's net only; with group 1 off they come out 0.
    const Cents n1 = v.groups[0].on ? v.groups[0].net.amount : Cents(0);
    Cents sum;
    for (ConceptRow &r : v.concepts) {
        // A row with concept index 0 ends the list; rows after it are not counted.
        if (r.conceptIndex == 0)
            break;
        // Percent is in hundredths: 300 on a net of 10000 cents gives 300 cents. Out of range,
        // percent is reset to 0 and the typed amount stands.
        if (r.percent > 0 && r.percent <= MaxConceptPercent)
            r.amount = n1.scaled(r.percent, 10000);
        else
            r.percent = 0;
        // Rows on the side opposite the total add to it; rows on its side take from it.
        sum += r.side != v.total.side ? r.amount : -r.amount;
    }
    return sum;
}

void clampAmounts(Voucher &v)
{
    ForEachVoucherRow(v, [](VoucherRow &r) {
        if (r.amount.isNegative())
            r.amount = Cents(0);
    });
    // Groups switched off, and every group of a type that is not ordinary, keep no amounts, so
    // forwardTotal can add all groups without checking on.
    for (TaxGroup &g : v.groups)
        if (!g.on || !IsOrdinaryType(v.type))
            g.net.amount = g.vat.amount = Cents(0);
}

void computeVat(const Voucher &v, TaxGroup &g)
{
    // Only a calculated group gets its VAT from the rate; otherwise the typed VAT is kept.
    // Example: net 10000 cents at 21 % gives 2100.
    if (g.on && g.calc && IsOrdinaryType(v.type))
        g.vat.amount = g.net.amount.scaled(RateTenths(g.ratePosition), 1000);
}

Cents forwardTotal(Voucher &v, Cents sum)
{
    Cents total = v.groups[0].net.amount + v.groups[0].vat.amount + sum;
    for (int k = 1; k < TaxGroups; ++k)
        total += v.groups[k].net.amount + v.groups[k].vat.amount;
    return total + (v.exemptOn ? v.exempt.amount : Cents(0));
}

} // namespace

Cents CalculateForward(Voucher &v)
{
    // Clamping first makes sure switched-off groups and negative rows cannot reach the total.
    clampAmounts(v);
    for (TaxGroup &g : v.groups)
        computeVat(v, g);
    const Cents total = forwardTotal(v, conceptSum(v));
    v.total.amount = total;
    return total;
}

void CalculateBackward(Voucher &v, Cents total)
{
    clampAmounts(v);
    if (total.isNegative())
        total = Cents(0);
    for (TaxGroup &g : v.groups)
        computeVat(v, g);
    v.total.amount = total;
    TaxGroup &g1 = v.groups[0];
    Cents sum = conceptSum(v);
    // With no group 1 to absorb the difference, the total is set but the rows are left as they
    // are.
    if (!g1.on || !IsOrdinaryType(v.type))
        return;
    const int rate = RateTenths(g1.ratePosition);
    // Concept rows depend on group 1's net and the net on the concepts, so up to six passes are
    // tried until the lines add to the total. Example: total 12100 at 21 % with nothing else gives
    // net 10000 and VAT 2100, balanced on the first pass.
    for (int pass = 0; pass < 6; ++pass) {
        Cents rest = total - sum - (v.exemptOn ? v.exempt.amount : Cents(0));
        for (int k = 1; k < TaxGroups; ++k)
            rest -= v.groups[k].net.amount + v.groups[k].vat.amount;
        // A total smaller than the rest of the voucher leaves no net.
        if (rest.isNegative())
            rest = Cents(0);
        if (g1.calc) {
            g1.net.amount = rest.scaled(1000, 1000 + rate);
            g1.vat.amount = g1.net.amount.scaled(rate, 1000);
        } else {
            // A typed VAT is kept and the net takes the rest, never below zero.
            g1.net.amount = qMax(Cents(0), rest - g1.vat.amount);
        }
        sum = conceptSum(v);
        if (forwardTotal(v, sum) == total)
            return;
    }
    // What rounding leaves over goes into the VAT, so that the lines add up to the total.
    // A VAT that would turn negative is left alone: the voucher then does not balance.
    const Cents residue = total - forwardTotal(v, sum);
    if (!(g1.vat.amount + residue).isNegative())
        g1.vat.amount += residue;
}

// ---- lines

namespace {

QString sideText(QChar side)
{
    return side == u'C' ? u"C"_s : u"D"_s;
}

struct LineSink
{
    // Collects the written lines, the debit and credit sums and the names of rows that had an
    // amount but could not be written.
    BuiltLines &out;

    void add(const QString &code, const QString &account, const VoucherRow &row, const QString &defaultDetail,
             const QString &regime = {})
    {
        VoucherLine l;
        l.code = code;
        l.account = account;
        // A blank detail takes the default caption; either way it is cleaned and limited to 30
        // characters.
        l.detail = row.detail.trimmed().isEmpty() ? defaultDetail : row.detail;
        l.detail = pieceText(l.detail, 30);
        l.amount = row.amount;
        l.regime = regime;
        (code.endsWith(u'C') ? out.credit : out.debit) += row.amount;
        out.lines << l;
    }
    void missing(const QString &name, const VoucherRow &row)
    {
        // A row left out with a zero amount is dropped without being named.
        if (!row.amount.isZero())
            out.unwritten << name;
    }
};

QString flagSide(const VoucherRow &row)
{
    // The last two characters of every code: subtract flag and side, any side other than C written
    // as D.
    return QString(row.subtract ? u'1' : u'0') + sideText(row.side);
}

int exemptKind(const Voucher &v)
{
    // Certificates get kinds 5 (201) and 7 (202); a simple concept 1 to 9 becomes kind 4 to 12,
    // the kind a concept row of that index gets; anything else is kind 1.
    if (v.type == 201)
        return 5;
    if (v.type == 202)
        return 7;
    if (v.simpleConcept >= 1 && v.simpleConcept <= 9)
        return v.simpleConcept + 3;
    return 1;
}

} // namespace

namespace {

// The record's type-letter: F, R, D, C or O, then the letter.
QString originTypeLetter(const QString &typeLetter)
{
    // Anything but F, R, D, C or O becomes O; the second character is kept as given, a space when
    // absent.
    QChar first = typeLetter.isEmpty() ? u'O' : typeLetter[0].toUpper();
    if (!QStringView(u"FRDCO").contains(first))
        first = u'O';
    return QString(first) + (typeLetter.size() >= 2 ? typeLetter[1] : u' ');
}

} // namespace

GrossIncomeRecord BuildGrossIncomeRecord(const GrossIncomeData &d)
{
    // Each failed check returns only the refusal text, with no record.
    if (d.jurisdiction.size() != 3 || !IsAllDigits(d.jurisdiction))
        return {{}, u"Falta la jurisdicción de ingresos brutos (3 dígitos)."_s};
    const QString cuit = DigitsOnly(d.cuit);
    if (cuit.size() != 11)
        return {{}, u"El CUIT del proveedor/cliente no tiene 11 dígitos."_s};
    if (!d.date.isValid())
        return {{}, u"Falta la fecha del comprobante."_s};
    if (d.kind == u'R' && d.number <= 0)
        return {{}, u"Falta el número de certificado de la retención de ingresos brutos."_s};
    // Fixed widths: kind 1, jurisdiction 3, CUIT 11, date 6, branch 4, number 8, type letter 2,
    // then for a withholding the original branch and number, 12 more, and the amount in 10: 45
    // characters, 57 for R.
    QString t = QString(d.kind) + d.jurisdiction + cuit + d.date.toString(u"ddMMyy"_s) + zeros(d.branch, 4)
        + zeros(d.number, 8) + originTypeLetter(d.typeLetter);
    if (d.kind == u'R')
        t += zeros(d.originBranch, 4) + zeros(d.originNumber, 8);
    t += zeros(d.amount.value(), 10);
    // zeros does not cut, so a number too wide for its field lengthens the text and is caught
    // here.
    if (t.size() != (d.kind == u'R' ? 57 : 45))
        return {{}, u"El importe de ingresos brutos es demasiado grande."_s};
    return {t, std::nullopt};
}

namespace {

bool isRegime(const QString &regime)
{
    return regime.size() == 3 && IsAllDigits(regime);
}

bool isVatWithholdingOrPerception(int kind)
{
    return kind == 5 || kind == 6;
}

// Its own regime, else the voucher's; empty when neither is one.
QString lineRegime(const Voucher &v, const QString &own)
{
    // A row's own three-digit regime wins over the voucher's.
    if (isRegime(own.trimmed()))
        return own.trimmed();
    return isRegime(v.regime.trimmed()) ? v.regime.trimmed() : QString();
}

// The certificates' line is described by its kind; a caption another type left in the detail is none.
VoucherRow exemptRow(const Voucher &v, QString &defaultDetail)
{
    // Types 201 and 202 are captioned by what they hold; other types by the exempt caption.
    defaultDetail = v.type == 201 ? u"RETENCION IVA"_s : v.type == 202 ? u"RETENCION I.B."_s : v.exemptCaption;
    VoucherRow row = v.exempt;
    const QString typed = row.detail.trimmed();
    // A typed detail equal to one of these fixed captions is cleared so the current type's default
    // applies: a voucher switched away from 201 does not keep RETENCION IVA.
    if (typed == u"EXENTO" || typed == u"RETENCION IVA" || typed == u"RETENCION I.B.")
        row.detail.clear();
    return row;
}

// A gross-income withholding or perception row makes the voucher's record.
struct RecordRow
{
    QChar kind;
    Cents amount;

    void note(int lineKind, const VoucherRow &row)
    {
        // Kind 7 makes a withholding record R and kind 8 a perception P; with several such rows
        // the last one noted decides.
        if (lineKind == 7 || lineKind == 8) {
            kind = lineKind == 7 ? u'R' : u'P';
            amount = row.amount;
        }
    }
};

void addTaxRow(LineSink &sink, const Voucher &v, int kind, const QString &code, const QString &account,
               const VoucherRow &row, const QString &ownRegime, const QString &detail, const QString &name)
{
    QString regime;
    // VAT withholding and perception lines (kinds 5 and 6) need a regime; one without is still
    // written but named in withoutRegime.
    if (isVatWithholdingOrPerception(kind)) {
        regime = lineRegime(v, ownRegime);
        if (regime.isEmpty())
            sink.out.withoutRegime << name;
    }
    sink.add(code, account, row, detail, regime);
}

void addSpecialRows(const Voucher &v, LineSink &sink, RecordRow &record)
{
    for (int i = 0; i < v.specialRows.size(); ++i) {
        const SpecialRow &r = v.specialRows[i];
        const int kind = SpecialChoiceKind(r.choice);
        const QString name = u"Fila "_s + QString::number(i + 1);
        if (kind < 0) {
            sink.missing(name, r);
            continue;
        }
        // The concept list entry of the row's kind is the fallback account.
        const QString account = accountOf(r.account, v.conceptList.entries[kind]);
        if (account.isEmpty()) {
            sink.missing(name, r);
            continue;
        }
        LineCode c;
        c.kind = kind;
        c.group = 1;
        // The choice is split into position and sub digits; ApplySpecialLines joins them back as
        // position * 10 + sub, so choice 12 gives position 1, sub 2. For kind 3 the figure is the
        // rate code of choice - 3, so choices 3 to 7 are rate positions 0 to 4.
        c.position = r.choice / 10;
        c.sub = r.choice % 10;
        c.figure = kind == 3 ? RateCode(r.choice - 3).toInt() : 0;
        c.subtract = r.subtract;
        c.side = r.side == u'C' ? u'C' : u'D';
        addTaxRow(sink, v, kind, c.text(), account, r, r.regime, ConceptCaption(kind),
                  name + u" ("_s + ConceptCaption(kind) + u')');
        record.note(kind, r);
    }
}

void addOrdinaryRows(const Voucher &v, LineSink &sink, RecordRow &record)
{
    const ConceptList &list = v.conceptList;
    if (v.exemptOn) {
        const int kind = exemptKind(v);
        // Certificate kinds 5 and 7 fall back to their own concept entry; every other exempt kind
        // to entry 1.
        const QString account = accountOf(v.exempt.account, list.entries[kind == 5 || kind == 7 ? kind : 1]);
        QString detail;
        const VoucherRow row = exemptRow(v, detail);
        if (account.isEmpty())
            sink.missing(v.exemptCaption, v.exempt);
        else
            sink.add(zeros(kind, 2) + u"01000000"_s + flagSide(row), account, row, detail);
    }

    // Type 202 writes no concept rows.
    if (v.type != 202) {
        for (int r = 0; r < ConceptRows; ++r) {
            const ConceptRow &row = v.concepts[r];
            // The first row with no concept in 1 to 9 ends the list.
            if (row.conceptIndex < 1 || row.conceptIndex > 9)
                break;
            const int kind = row.conceptIndex + 3;
            const QString name = u"Concepto "_s + QString::number(r + 1);
            const QString account = accountOf(row.account, list.entries[kind]);
            if (account.isEmpty()) {
                sink.missing(name, row);
                continue;
            }
            const int percent = row.percent > 0 && row.percent <= MaxConceptPercent ? row.percent : 0;
            // Kind is index + 3, group 1, position the row number + 2 (rows 0 to 5 become
            // positions 2 to 7, where ApplyVoucherLines reads them), sub the concept index and
            // figure the percent; calc is always 0.
            const QString code = zeros(kind, 2) + u'1' + digit(r + 2) + digit(row.conceptIndex) + zeros(percent, 4)
                + u'0' + flagSide(row);
            const QString caption = ConceptCaption(kind);
            addTaxRow(sink, v, kind, code, account, row, row.regime, caption.isEmpty() ? name : caption,
                      caption.isEmpty() ? name : name + u" ("_s + caption + u')');
            record.note(kind, row);
        }
    }

    // The taxed groups belong to the types that offer them: a certificate or a simple imputation
    // has none, whatever its hidden boxes hold.
    if (!IsOrdinaryType(v.type))
        return;
    // Turns false at the first group that is off or not written and stays false, so every later
    // group is only named as missing.
    bool previousWritten = true;
    for (int k = 0; k < TaxGroups; ++k) {
        const TaxGroup &g = v.groups[k];
        const QString n = QString::number(k + 1);
        if (!g.on) {
            previousWritten = false;
            continue;
        }
        const QString net = accountOf(g.net.account, list.entries[2]);
        const QString vat = accountOf(g.vat.account, list.entries[3]);
        if (!previousWritten || net.isEmpty() || vat.isEmpty()) {
            // A group is written only after the one before it; an amount left out is named.
            const bool netMissing = !previousWritten || net.isEmpty();
            sink.missing(netMissing ? u"Neto"_s + n : u"IVA"_s + n, netMissing ? g.net : g.vat);
            if (netMissing)
                sink.missing(u"IVA"_s + n, g.vat);
            previousWritten = false;
            continue;
        }
        // Net line: kind 02, group k + 1, position 0. VAT line: kind 03, same group, position 1,
        // sub the rate position, figure the rate code, then the calc flag; these are the fields
        // ApplyVoucherLines reads back.
        sink.add(u"02"_s + n + u"0000000"_s + flagSide(g.net), net, g.net, u"Neto"_s + n);
        sink.add(u"03"_s + n + u'1' + digit(g.ratePosition) + RateCode(g.ratePosition) + (g.calc ? u'1' : u'0')
                     + flagSide(g.vat),
                 vat, g.vat, u"IVA"_s + n);
    }
}

} // namespace

BuiltLines BuildVoucherLines(const Voucher &v)
{
    BuiltLines out;
    LineSink sink{out};

    // The total line comes first; without an account for it nothing else is written.
    const QString totalAccount = accountOf(v.total.account, v.conceptList.entries[TotalKind]);
    if (totalAccount.isEmpty()) {
        sink.missing(u"Total"_s, v.total);
        return out;
    }
    // Kind 0, group 0, position 0 marks the total.
    sink.add(u"0000000000"_s + flagSide(v.total), totalAccount, v.total, u"Total"_s);

    RecordRow record;
    if (v.special)
        addSpecialRows(v, sink, record);
    else
        addOrdinaryRows(v, sink, record);

    GrossIncomeData d;
    d.jurisdiction = v.jurisdiction.trimmed();
    d.cuit = v.cuit;
    d.date = v.date;
    d.typeLetter = v.typeLetter;
    if (!v.special && v.type == 201) {
        out.concepto = isRegime(v.regime) ? u"I"_s + v.regime : QString();
    } else if (!v.special && v.type == 202) {
        d.kind = u'R';
        d.branch = v.certBranch;
        d.number = v.certNumber;
        d.originBranch = v.branch;
        d.originNumber = v.number;
        d.amount = v.exemptOn ? v.exempt.amount : Cents();
        const GrossIncomeRecord r = BuildGrossIncomeRecord(d);
        out.concepto = r.text;
        out.recordRefusal = r.refusal;
    } else if (!record.kind.isNull()) {
        d.kind = record.kind;
        d.amount = record.amount;
        // A withholding carries the certificate number and the voucher it applies to; a perception
        // only the voucher's own number.
        if (record.kind == u'R') {
            d.branch = v.certBranch;
            d.number = v.certNumber;
            d.originBranch = v.branch;
            d.originNumber = v.number;
        } else {
            d.branch = v.branch;
            d.number = v.number;
        }
        const GrossIncomeRecord r = BuildGrossIncomeRecord(d);
        out.concepto = r.text;
        out.recordRefusal = r.refusal;
    }
    return out;
}

// ---- reading lines back

namespace {

void applyRow(VoucherRow &row, const VoucherLine &l, const LineCode &c, bool withAmount)
{
    // The amount is copied only when asked; the other fields always.
    row.side = c.side;
    row.account = l.account;
    row.detail = l.detail;
    row.subtract = c.subtract;
    if (withAmount)
        row.amount = l.amount;
}

// The regime piece a reader accepts.
QString lineRegimeText(const VoucherLine &l)
{
    // Only the length is checked here, not that the three characters are digits.
    return l.regime.size() == 3 ? l.regime : QString();
}

} // namespace

void ApplyVoucherLines(Voucher &v, const QString &linesText, bool withAmounts)
{
    for (const VoucherLine &l : ParseVoucherLines(linesText)) {
        const auto c = LineCode::parse(l.code);
        if (!c)
            continue;
        // A three-character jurisdiction on any line sets the voucher's; the last such line wins.
        if (l.jurisdiction.size() == 3)
            v.jurisdiction = l.jurisdiction;
        // Each line keeps its own regime; the voucher's is the first one, shown in the window.
        if (l.regime.size() == 3 && v.regime.isEmpty())
            v.regime = l.regime;
        // The code's group and position pick the row: 0/0 total, 0/1 exempt, groups 1 to 3 with
        // position 0 or 1 net or VAT, group 1 positions 2 to 7 concept rows 0 to 5; codes of any
        // other shape are ignored.
        if (c->group == 0 && c->position == 0) {
            applyRow(v.total, l, *c, withAmounts);
        } else if (c->group == 0 && c->position == 1) {
            applyRow(v.exempt, l, *c, withAmounts);
            v.exemptOn = true;
            // A simple-imputation type's single line keeps its concept when saved again.
            if (v.type >= 203 && v.type <= 208 && c->kind >= 4 && c->kind <= 12)
                v.simpleConcept = c->kind - 3;
        } else if (c->group >= 1 && c->group <= 3 && c->position <= 1) {
            TaxGroup &g = v.groups[c->group - 1];
            g.on = true;
            if (c->position == 0) {
                applyRow(g.net, l, *c, withAmounts);
            } else {
                applyRow(g.vat, l, *c, withAmounts);
                // A rate position beyond the table is clamped rather than refused.
                g.ratePosition = qBound(0, c->sub, RateCount - 1);
                g.calc = c->calc;
            }
        } else if (c->group == 1 && c->position >= 2 && c->position <= 7) {
            ConceptRow &r = v.concepts[c->position - 2];
            applyRow(r, l, *c, withAmounts);
            r.regime = lineRegimeText(l);
            r.conceptIndex = c->sub >= 1 && c->sub <= 9 ? c->sub : 0;
            // A percent above MaxConceptPercent is read as 0, the same rule conceptSum applies.
            r.percent = c->figure <= MaxConceptPercent ? c->figure : 0;
        }
    }
}

void TypeVoucherRegime(Voucher &v, const QString &typed)
{
    // Rows whose regime is empty or still equal to the old voucher regime follow the new one; rows
    // with a regime of their own keep it. Example: from 123 to 456, a row with 123 becomes 456 and
    // a row with 789 stays.
    if (typed == v.regime)
        return;
    auto take = [&v, &typed](QString &regime) {
        if (regime.isEmpty() || regime == v.regime)
            regime = typed;
    };
    for (ConceptRow &c : v.concepts)
        take(c.regime);
    for (SpecialRow &r : v.specialRows)
        take(r.regime);
    v.regime = typed;
}

void ApplySpecialLines(Voucher &v, const QString &linesText)
{
    // Every line but the total becomes a special row, amounts always read; the voucher regime
    // becomes the first row regime found when it had none.
    v.specialRows.clear();
    for (const VoucherLine &l : ParseVoucherLines(linesText)) {
        const auto c = LineCode::parse(l.code);
        if (!c)
            continue;
        if (c->group == 0 && c->position == 0) {
            applyRow(v.total, l, *c, true);
            continue;
        }
        SpecialRow r;
        applyRow(r, l, *c, true);
        r.regime = lineRegimeText(l);
        if (!r.regime.isEmpty() && v.regime.isEmpty())
            v.regime = r.regime;
        // The inverse of the split in addSpecialRows.
        r.choice = c->position * 10 + c->sub;
        v.specialRows << r;
    }
}

QString RecodeVoucherLinesText(const QString &text, const QString &from, const QString &to, int length)
{
    // Piece by piece, so what is not a line naming such an account keeps every character.
    QStringList lines = text.split(u'~');
    for (QString &line : lines) {
        QStringList pieces = line.split(u'|');
        // Only well-formed lines with a valid account code are considered; any other line is left
        // exactly as it was.
        if (pieces.size() < 4 || pieces[0].size() != 12 || !IsValidAccountCode(pieces[1].trimmed()))
            continue;
        const QString code = DottedToCode(CodeToDotted(pieces[1].trimmed()));
        // The normalised code must start with from and, when length is above 0, have exactly that
        // many characters. Example: from 11, to 12, length 0 turns 110203 into 120203.
        if (!code.startsWith(from) || (length > 0 && code.size() != length))
            continue;
        pieces[1] = CodeToDotted(to + code.mid(from.size()));
        line = pieces.join(u'|');
    }
    return lines.join(u'~');
}

bool IsCreditNoteType(int type)
{
    static constexpr int notes[] = {3, 8, 13, 21, 38, 53, 85, 104};
    return std::find(std::begin(notes), std::end(notes), type) != std::end(notes);
}

void OrientVoucherRows(Voucher &v)
{
    if (!IsOrdinaryType(v.type))
        return;
    const bool credit = IsCreditNoteType(v.type);
    const QChar totalSide = VoucherTotalSide(v.sales, credit);
    // When the total is not on the side expected for the direction and note kind, every visited
    // row is flipped; each row's subtract flag is set to whether the type is a credit note.
    const bool turn = v.total.side != totalSide;
    ForEachVoucherRow(v, [&](VoucherRow &r) {
        if (turn)
            r.side = r.side == u'C' ? u'D' : u'C';
        r.subtract = credit;
    });
}

QString StartingLinesText(const QString &conceptListText, bool sales)
{
    const ConceptList list = ConceptList::parse(conceptListText);
    // Three lines: total, group 1 net and group 1 VAT, with accounts from concept entries 0, 2 and
    // 3. The VAT code is kind 3, group 1, position 1, rate position 0, figure 2100, calc on.
    static const char16_t *const details[] = {u"Total|", u"Neto1|", u"Iva1|"};
    static const char16_t *const codes[] = {u"0000000000", u"0210000000", u"0311021001"};
    QString text;
    for (int i = 0; i < 3; ++i) {
        const ConceptEntry &e = list.entries[i == 0 ? 0 : i + 1];
        // Sales put the total on D and the others on C; purchases the reverse.
        const QChar side = i == 0 ? (sales ? u'D' : u'C') : (sales ? u'C' : u'D');
        text += QString::fromUtf16(codes[i]) + u'0' + side + u'|' + (e.isEmpty() ? QString() : CodeToDotted(e.code))
            + u'|' + QString::fromUtf16(details[i]) + u"0|||~"_s;
    }
    return text;
}

QDate NewVoucherDate(const FiscalYear &year, int browserMonth, const QDate &today)
{
    // Without a month in 1 to 12 or a valid year start, today is used.
    if (browserMonth < 1 || browserMonth > 12 || !year.fech1.isValid())
        return today;
    int y = year.fech1.year();
    // A month earlier in the calendar than the year's first month belongs to the next calendar
    // year: for a year starting in month 7 of year Y, month 3 falls in Y + 1.
    if (MonthIndex(browserMonth, y) < MonthIndexOfDate(year.fech1))
        ++y;
    // Today when it falls in that month, else the month's first day.
    return MonthIndexOfDate(today) == MonthIndex(browserMonth, y) ? today : QDate(y, browserMonth, 1);
}
