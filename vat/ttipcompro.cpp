/*
 * Reads and writes one side's additional voucher types as "|"-separated, fixed-width text in the
 * company row, maps positions of the type selection list to type numbers and back, and checks the
 * voucher-type dialog's add and replace edits. LoadTypes fills ConceptNames and both lists from
 * empresa; SaveTypes writes them and parses back what it wrote, so the object then holds exactly
 * what storage holds. The full list runs: 78 built-in types, the normal types, 201, 202, then the
 * simple types. CodeAtListIndex and ListIndexOfCode must follow that same order, and IsListed
 * depends on their round trip.
 */
#include "vat/ttipcompro.h"

#include "base/helpers.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "taxformats/vouchertype.h"

using namespace Qt::StringLiterals;

namespace {

// A normal entry is 5 characters of code plus 30 of description; a simple entry is 1 concept
// digit, 5 of code and 29 of description.
constexpr int StoredEntryWidth = 35;

const QList<VoucherType> &catalogue()
{
    return VoucherType::all();
}

// Any character outside '1' to '9', including '0', reads as concept 7, the first of the side's own
// concepts; SimpleListText also writes 7 for an out-of-range index, so both directions agree.
int conceptOfDigit(QChar c)
{
    return c >= u'1' && c <= u'9' ? c.digitValue() : 7;
}

// The stored entries, each its first 35 characters with apostrophes as backquotes, trimmed;
// the first one shorter than `minimum` ends the list.
QStringList storedEntries(const QString &text, int minimum)
{
    QStringList entries;
    const QStringList pieces = SplitText(u'|', text);
    // Only the first MaxAdditional pieces are read, so a seventh stored entry is ignored.
    for (qsizetype i = 0; i < pieces.size() && i < TTipCompro::MaxAdditional; ++i) {
        const QString entry = SqlText(pieces[i], StoredEntryWidth).trimmed();
        // The minimum is 6 for normal entries (code plus at least one description character) and 7
        // for simple ones (digit, code, one character); a piece that trims too short stops
        // reading, dropping every later entry too.
        if (entry.size() < minimum)
            break;
        entries << entry;
    }
    return entries;
}

bool isComplete(const AdditionalType &t)
{
    // A last row that is not complete is reused by AddAdditionalType instead of appending a new
    // one.
    return t.code.trimmed().size() == 5 && !t.description.trimmed().isEmpty();
}

bool isStorable(const AdditionalType &t)
{
    // Both list writers stop at the first row that fails this test.
    return isComplete(t) && !t.code.contains(u'|') && !t.description.contains(u'|');
}

QString storedDescription(const AdditionalType &t, int width)
{
    return SqlText(t.description.trimmed(), width);
}

// All missing-field messages are gathered, one per line, before the "|" check, so the "|" message
// appears only when the fields are otherwise complete. For example, code "FAC" with concept 0 on
// the simple tab gives "El TIPO debe tener 5 caracteres. " and "Falta CONCEPTO IMPUTADO." joined
// by a newline.
std::optional<QString> inputRefusal(const AdditionalType &input, bool simple)
{
    QStringList wrong;
    if (input.code.trimmed().size() != 5)
        wrong << u"El TIPO debe tener 5 caracteres. "_s;
    if (input.description.trimmed().isEmpty())
        wrong << (simple ? u"Falta la DESCRIPCION. "_s : u"Falta la DESCRIPCION."_s);
    if (simple && (input.conceptIndex < 1 || input.conceptIndex > 9))
        wrong << u"Falta CONCEPTO IMPUTADO."_s;
    if (!wrong.isEmpty())
        return wrong.join(u'\n');
    // "|" separates the stored entries: one inside would split the type in two.
    if (input.code.contains(u'|') || input.description.contains(u'|'))
        return u"El TIPO y la DESCRIPCION no pueden contener el carácter \"|\"."_s;
    return std::nullopt;
}

// `except` skips the row being replaced so it is not its own duplicate; -1 checks every row.
// Matching code alone, or matching description alone, is enough, both compared trimmed.
bool isDuplicate(const QList<AdditionalType> &rows, const AdditionalType &input, int except)
{
    for (int i = 0; i < rows.size(); ++i) {
        if (i == except)
            continue;
        if (rows[i].code.trimmed() == input.code.trimmed()
            || rows[i].description.trimmed() == input.description.trimmed())
            return true;
    }
    return false;
}

void take(AdditionalType &row, const AdditionalType &input, bool simple)
{
    row.code = input.code.trimmed();
    row.description = input.description.trimmed();
    // A normal type carries no concept, which is also what ParseNormalList gives it.
    row.conceptIndex = simple ? input.conceptIndex : 0;
}

} // namespace

TTipCompro::TTipCompro()
    : ConceptNames{u"Elija un Concepto"_s, u"Imp.Int."_s, u"Ret.IVA"_s, u"Per.IVA"_s, u"Ret.I.B."_s,
                   u"Per.I.B."_s,          u"Per.Muni"_s, u"ADIC1"_s,   u"ADIC2"_s,   u"ADIC3"_s}
{
}

void TTipCompro::SetConceptNames(const QString &stored)
{
    const QStringList pieces = SplitText(u'|', stored);
    // Only the first three pieces are used; with fewer pieces the remaining names keep their
    // current values. A blank piece falls back to its default, e.g. a blank third piece sets index
    // 9 to "ADIC3".
    for (int i = 0; i < 3 && i < pieces.size(); ++i) {
        const QString name = pieces[i].trimmed();
        ConceptNames[7 + i] = name.isEmpty() ? u"ADIC"_s + QString::number(i + 1) : name;
    }
}

QList<AdditionalType> TTipCompro::ParseNormalList(const QString &text)
{
    QList<AdditionalType> types;
    for (const QString &entry : storedEntries(text, 6)) {
        // Numbers come from position, not from storage: the third entry is 181 + 2 = 183, so
        // removing an entry renumbers every entry after it.
        const int number = FirstNormal + int(types.size());
        types.append({number, entry.left(5), entry.mid(5).trimmed(), 0});
    }
    return types;
}

QList<AdditionalType> TTipCompro::ParseSimpleList(const QString &text)
{
    QList<AdditionalType> types;
    for (const QString &entry : storedEntries(text, 7)) {
        const int number = FirstSimple + int(types.size());
        // Entry "3FAC-XCompra" gives concept 3, code "FAC-X" and description "Compra", numbered
        // 203 plus its position.
        types.append({number, entry.mid(1, 5), entry.mid(6).trimmed(), conceptOfDigit(entry.front())});
    }
    return types;
}

QString TTipCompro::NormalListText(const QList<AdditionalType> &types)
{
    QString text = u""_s; // a null text would be stored as null
    // The loop stops at the first row that is not storable, so that row and every later one are
    // left out of the text.
    for (int i = 0; i < types.size() && i < MaxAdditional && isStorable(types[i]); ++i)
        text += SqlText(types[i].code.trimmed(), 5) + storedDescription(types[i], NormalDescriptionWidth) + u'|';
    return text;
}

QString TTipCompro::SimpleListText(const QList<AdditionalType> &types)
{
    QString text = u""_s;
    for (int i = 0; i < types.size() && i < MaxAdditional && isStorable(types[i]); ++i) {
        // An out-of-range index is written as 7, the value conceptOfDigit reads back for an
        // unknown digit.
        const int conceptIndex = types[i].conceptIndex >= 1 && types[i].conceptIndex <= 9 ? types[i].conceptIndex : 7;
        text += QString::number(conceptIndex) + SqlText(types[i].code.trimmed(), 5)
            + storedDescription(types[i], SimpleDescriptionWidth) + u'|';
    }
    return text;
}

void TTipCompro::LoadTypes(db::Transaction &tr, bool sales)
{
    // Without a company row the concept names keep their current values.
    db::Statement names = tr.query(sales ? u"select vConcepts from empresa"_s : u"select cConcepts from empresa"_s);
    if (names.next())
        SetConceptNames(names.text(0));
    db::Statement lists = tr.query(sales ? u"select vTipComproNormal, vTipComproSimple from empresa"_s
                                         : u"select cTipComproNormal, cTipComproSimple from empresa"_s);
    // The lists are cleared first, so with no company row they end up empty instead of keeping the
    // types of the other side.
    NormalTypes.clear();
    SimpleTypes.clear();
    if (lists.next()) {
        NormalTypes = ParseNormalList(lists.text(0));
        SimpleTypes = ParseSimpleList(lists.text(1));
    }
}

void TTipCompro::SaveTypes(db::Transaction &tr, bool sales)
{
    // Rows after the first one that is not storable, and any beyond six, are dropped here, and the
    // re-parse below removes them from the lists.
    const QString normal = NormalListText(NormalTypes);
    const QString simple = SimpleListText(SimpleTypes);
    tr.exec(sales ? u"update empresa set vTipComproNormal = ?, vTipComproSimple = ?"_s
                  : u"update empresa set cTipComproNormal = ?, cTipComproSimple = ?"_s,
            {normal, simple});
    // What was written is what the side now has.
    NormalTypes = ParseNormalList(normal);
    SimpleTypes = ParseSimpleList(simple);
}

int TTipCompro::ListSize() const
{
    // The 2 counts the certificates 201 and 202; with 2 normal and 1 simple type the size is 78 +
    // 2 + 2 + 1 = 83.
    return BuiltInCount + int(NormalTypes.size()) + 2 + int(SimpleTypes.size());
}

QStringList TTipCompro::TypeListTexts(bool builtInOnly) const
{
    QStringList texts;
    for (int i = 0; i < BuiltInCount; ++i)
        texts << catalogue()[i].item();
    if (builtInOnly)
        return texts;
    for (const AdditionalType &t : NormalTypes)
        texts << QString::number(t.number) + u' ' + t.description;
    // The two catalogue entries after the built-in ones give the texts of the positions that
    // CodeAtListIndex maps to 201 and 202.
    texts << catalogue()[BuiltInCount].item() << catalogue()[BuiltInCount + 1].item();
    for (const AdditionalType &t : SimpleTypes)
        texts << QString::number(t.number) + u' ' + t.description;
    return texts;
}

// With 2 normal types: position 79 gives 182, 80 gives 201, 81 gives 202 and 82 gives 203.
int TTipCompro::CodeAtListIndex(int position) const
{
    const int normal = int(NormalTypes.size());
    if (position < 0 || position >= ListSize())
        return 0;
    if (position < BuiltInCount)
        return catalogue()[position].number();
    position -= BuiltInCount;
    if (position < normal)
        return FirstNormal + position;
    if (position == normal)
        return VatWithholding;
    if (position == normal + 1)
        return GrossIncomeWithholding;
    return FirstSimple + position - normal - 2;
}

// The additional ranges and certificates are checked before the catalogue is searched; an unknown
// number gets 0, which is also the first built-in type's position, and IsListed's round trip tells
// the two apart.
int TTipCompro::ListIndexOfCode(int number) const
{
    const int normal = int(NormalTypes.size());
    if (number >= FirstNormal && number < FirstNormal + normal)
        return BuiltInCount + number - FirstNormal;
    if (number == VatWithholding)
        return BuiltInCount + normal;
    if (number == GrossIncomeWithholding)
        return BuiltInCount + normal + 1;
    if (number >= FirstSimple && number < FirstSimple + SimpleTypes.size())
        return BuiltInCount + normal + 2 + number - FirstSimple;
    for (int i = 0; i < BuiltInCount; ++i)
        if (catalogue()[i].number() == number)
            return i;
    return 0;
}

bool TTipCompro::IsListed(int number) const
{
    // An unlisted number maps to position 0, and that position's number differs from it unless the
    // first catalogue type is that very number.
    return number > 0 && CodeAtListIndex(ListIndexOfCode(number)) == number;
}

QString TTipCompro::ShortCode(int number) const
{
    if (number >= FirstNormal && number < FirstNormal + NormalTypes.size())
        return NormalTypes[number - FirstNormal].code;
    if (number >= FirstSimple && number < FirstSimple + SimpleTypes.size())
        return SimpleTypes[number - FirstSimple].code;
    for (const VoucherType &t : catalogue())
        if (t.number() == number)
            return t.shortCode;
    // A number found in no list falls back to "FAC-A".
    return u"FAC-A"_s;
}

int TTipCompro::SimpleConcept(int number) const
{
    if (number >= FirstSimple && number < FirstSimple + SimpleTypes.size())
        return SimpleTypes[number - FirstSimple].conceptIndex;
    return 0;
}

std::optional<QString> AddAdditionalType(QList<AdditionalType> &rows, bool simple, const AdditionalType &input,
                                         int *target)
{
    // Validation and the duplicate check both come before any change, so refused input leaves the
    // rows untouched.
    if (auto refusal = inputRefusal(input, simple))
        return refusal;
    if (isDuplicate(rows, input, -1))
        return u"Item Duplicado"_s;
    // An incomplete last row takes the values instead of a new row.
    int at = int(rows.size()) - 1;
    if (rows.isEmpty() || isComplete(rows.back())) {
        // The limit applies only when a new row is needed, so an incomplete sixth row can still be
        // filled.
        if (rows.size() >= TTipCompro::MaxAdditional)
            return u"No se pueden agregar más de "_s + QString::number(TTipCompro::MaxAdditional)
                + u" tipos de comprobantes de esta clase."_s;
        at = int(rows.size());
        // The new row is numbered from its position, e.g. the third simple row gets 203 + 2 = 205.
        rows.append({(simple ? TTipCompro::FirstSimple : TTipCompro::FirstNormal) + at, {}, {}, 0});
    }
    take(rows[at], input, simple);
    if (target)
        *target = at;
    return std::nullopt;
}

std::optional<QString> ReplaceAdditionalType(QList<AdditionalType> &rows, bool simple, int selected,
                                             const AdditionalType &input, int *target)
{
    // With no rows there is nothing to replace, so the input is added.
    if (rows.isEmpty())
        return AddAdditionalType(rows, simple, input, target);
    if (auto refusal = inputRefusal(input, simple))
        return refusal;
    // An out-of-range selection, including -1, replaces the last row.
    const int at = selected >= 0 && selected < rows.size() ? selected : int(rows.size()) - 1;
    if (isDuplicate(rows, input, at))
        return u"Item Duplicado"_s;
    take(rows[at], input, simple);
    if (target)
        *target = at;
    return std::nullopt;
}
