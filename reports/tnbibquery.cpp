/*
 * Turns report definitions, stored as key/value rows in defquery, into parameterised select
 * statements over a query's rows. Each query name has a fixed field list, and conditions, order
 * and columns are stored as compact text codes under typ 'F', with the definition's name as
 * section. The name last chosen is remembered under typ 'Q', section 'General', key 'FilterName'.
 * The editor reads a definition into a ReportDefinition and saves it back as text. Building a
 * statement rereads the stored codes and compiles each condition against the known fields, so
 * values are bound as parameters and column names come only from the known fields.
 */
#include "reports/tnbibquery.h"

#include "base/helpers.h"
#include "base/storedform.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <QRegularExpression>
#include <algorithm>

using namespace Qt::StringLiterals;

FieldClass ClassOfType(const QString &type)
{
    // Each of these types gets the numeric comparisons. "m/year" is a date, and any other type,
    // such as a blob, falls to None, which has no comparisons at all.
    static const QStringList numeric{u"integer"_s, u"float"_s, u"day"_s, u"month"_s, u"year"_s, u"hour"_s, u"minute"_s};
    if (numeric.contains(type))
        return FieldClass::Numeric;
    if (type == u"date" || type == u"m/year")
        return FieldClass::Date;
    if (type == u"string")
        return FieldClass::Text;
    return FieldClass::None;
}

bool ColumnDefinition::counts() const
{
    // Field and width are trimmed before the test but name and title are not, so a title made only
    // of spaces still counts.
    return !field.trimmed().isEmpty() && !fieldName.isEmpty() && !title.isEmpty() && !width.trimmed().isEmpty();
}

int ColumnDefinition::widthValue() const
{
    bool ok = false;
    const int w = width.trimmed().toInt(&ok);
    // "12" gives 12, while "abc", "0" and "-3" all give 0.
    return ok && w > 0 ? w : 0;
}

QString ColumnDefinition::text() const
{
    // parse splits on the same character, so the round trip holds only while no part contains '|'.
    return QStringList{field, fieldName, title, width, totalise, mask, alignment}.join(u'|');
}

ColumnDefinition ColumnDefinition::parse(const QString &text)
{
    // Missing trailing parts come back empty. Field, width, totalise flag and alignment are
    // trimmed, while name, title and mask are kept as written.
    const QStringList p = text.split(u'|');
    ColumnDefinition c;
    c.field = p.value(0).trimmed();
    c.fieldName = p.value(1);
    c.title = p.value(2);
    c.width = p.value(3).trimmed();
    c.totalise = p.value(4).trimmed();
    c.mask = p.value(5);
    c.alignment = p.value(6).trimmed();
    return c;
}

std::optional<ConditionCode> ConditionCode::parse(const QString &code)
{
    ConditionCode c;
    // Only the bare "6" closes. Any other code shorter than four characters has no room for
    // connective, field and comparison and is rejected.
    if (code == u"6") {
        c.closes = true;
        return c;
    }
    if (code.size() < 4)
        return std::nullopt;
    bool okConnective = false, okField = false, okComparison = false;
    // Example: "1073500@900" gives connective 1, field 7, comparison 3, value1 "500" and value2
    // "900". Connectives above 5 are rejected, so 6 is reachable only through the bare "6".
    c.connective = code.left(1).toInt(&okConnective);
    c.field = code.mid(1, 2).toInt(&okField);
    c.comparison = code.mid(3, 1).toInt(&okComparison);
    if (!okConnective || !okField || !okComparison || c.connective > 5)
        return std::nullopt;
    const QString values = code.mid(4);
    // Only the first '@' splits; any later '@' stays inside value2.
    const qsizetype at = values.indexOf(u'@');
    c.value1 = at < 0 ? values : values.left(at);
    c.value2 = at < 0 ? QString() : values.mid(at + 1);
    return c;
}

QString ConditionCode::text() const
{
    if (closes)
        return u"6"_s;
    // The field is padded to two digits, so connective 2, field 5, comparison 0 and value "X" give
    // "2050X". value2 and its '@' are written only when value2 is non-empty.
    QString t = QString::number(connective) + QStringLiteral("%1").arg(field, 2, 10, QChar(u'0'))
        + QString::number(comparison) + value1;
    if (!value2.isEmpty())
        t += u'@' + value2;
    return t;
}

std::optional<OrderCode> OrderCode::parse(QStringView code)
{
    // Example: "071" is field 7 descending and "120" is field 12 ascending. Any third character
    // other than '0' or '1' is rejected.
    if (code.size() != 3)
        return std::nullopt;
    bool ok = false;
    OrderCode o;
    o.field = code.left(2).toInt(&ok);
    if (!ok || (code[2] != u'0' && code[2] != u'1'))
        return std::nullopt;
    o.descending = code[2] == u'1';
    return o;
}

QString OrderCode::text() const
{
    return QStringLiteral("%1").arg(field, 2, 10, QChar(u'0')) + (descending ? u"1"_s : u"0"_s);
}

QString ReportDefinition::whereClause() const
{
    QStringList codes;
    // A close with nothing open is dropped, so the stored text never closes more parentheses than
    // it opened.
    int depth = 0;
    for (const ConditionCode &c : conditions) {
        if (c.closes) {
            if (depth == 0)
                continue;
            --depth;
        } else if (c.opens()) {
            ++depth;
        }
        codes << c.text();
    }
    if (depth > 0)
        codes << u"6"_s;
    return codes.join(u'|');
}

QString ReportDefinition::orderByClause() const
{
    // Codes are concatenated without a separator; readers step through the text three characters
    // at a time.
    QString t;
    for (const OrderCode &o : order)
        t += o.text();
    return t;
}

namespace {

// The columns of pcompras: the voucher, its party ("Proveedor" or "Cliente") and its lines.
QList<QueryField> voucherFields(const QString &party)
{
    // The numbers equal the list positions, and codes carry them as two digits.
    QList<QueryField> f = {
        {0, u"FECH"_s, u"Fecha"_s, u"date"_s, 10, u"FECHA"_s},
        {1, u"NUMAS"_s, u"Número de asiento"_s, u"integer"_s, 8, u"ASIENTO"_s},
        {2, u"MES2"_s, u"Mes de IVA"_s, u"m/year"_s, 7, u"MES IVA"_s},
        {3, u"TIPNRO"_s, u"Comprobante"_s, u"string"_s, 18, u"COMPROBANTE"_s},
        {4, u"TIP"_s, u"Tipo de comprobante"_s, u"string"_s, 5, u"TIPO"_s},
        {5, u"NRO"_s, u"Número de comprobante"_s, u"string"_s, 14, u"NUMERO"_s},
        {6, u"DESCRIP"_s, u"Descripción"_s, u"string"_s, 35, u"DESCRIPCION"_s},
        {7, u"CODPR"_s, u"Código de "_s + party.toLower(), u"string"_s, 14, u"CODIGO"_s},
        {8, u"PROVE"_s, party, u"string"_s, 30, party.toUpper()},
        {9, u"CUIT"_s, u"CUIT"_s, u"string"_s, 13, u"CUIT"_s},
        {10, u"LOC"_s, u"Localidad"_s, u"string"_s, 18, u"LOCALIDAD"_s},
        {11, u"CP"_s, u"Código postal"_s, u"string"_s, 8, u"C.P."_s},
        {12, u"PROVINCIA"_s, u"Provincia"_s, u"string"_s, 15, u"PROVINCIA"_s},
        {13, u"CLAS"_s, u"Responsabilidad IVA"_s, u"string"_s, 5, u"RESP."_s},
        {14, u"CLAS2"_s, u"Tipo y letra"_s, u"string"_s, 5, u"T-L"_s},
        {15, u"IVA"_s, u"IVA"_s, u"float"_s, 12, u"IVA"_s},
        {16, u"PORIB"_s, u"Porcentaje Ingresos Brutos"_s, u"float"_s, 7, u"% IB"_s},
        {17, u"OTROS"_s, u"Otros conceptos"_s, u"float"_s, 12, u"OTROS"_s},
        {18, u"REF"_s, u"Referencia"_s, u"string"_s, 15, u"REFERENCIA"_s},
        {19, u"IM0"_s, u"Total"_s, u"float"_s, 13, u"TOTAL"_s},
    };
    // Each appended field takes the list's current size as its number: IM1 to IM12 become 20 to
    // 31, DET0 to DET12 become 32 to 44, and the last three fields become 45 to 47.
    for (int i = 1; i <= 12; ++i)
        f.append({int(f.size()), u"IM"_s + QString::number(i), u"Importe línea "_s + QString::number(i + 1), u"float"_s,
                  12, u"IMPORTE "_s + QString::number(i + 1)});
    for (int i = 0; i <= 12; ++i)
        f.append({int(f.size()), u"DET"_s + QString::number(i), u"Detalle línea "_s + QString::number(i + 1),
                  u"string"_s, 20, u"DETALLE "_s + QString::number(i + 1)});
    // FECH appears again under the types "day" and "month". expression() wraps these in extract,
    // so the same column can be filtered by its day or its month.
    f.append({int(f.size()), u"FECH"_s, u"Día de la fecha"_s, u"day"_s, 4, u"DIA"_s});
    f.append({int(f.size()), u"FECH"_s, u"Mes de la fecha"_s, u"month"_s, 4, u"MES"_s});
    f.append({int(f.size()), u"MES"_s, u"Mes de IVA (número)"_s, u"integer"_s, 6, u"MES"_s});
    return f;
}

// The columns of pprov, titled for its party ("PROVEEDOR" or "CLIENTE").
QList<QueryField> partyFields(const QString &party)
{
    // The name and the code-plus-name fields share the party's title.
    return {
        {0, u"COD2"_s, u"Código"_s, u"string"_s, 14, u"CODIGO"_s},
        {1, u"CUENTA"_s, u"Nombre"_s, u"string"_s, 35, party},
        {2, u"CUENTA2"_s, u"Código y nombre"_s, u"string"_s, 45, party},
        {3, u"RESPIVA"_s, u"Responsabilidad IVA"_s, u"string"_s, 6, u"RESP."_s},
        {4, u"TDOC"_s, u"Tipo de documento"_s, u"string"_s, 6, u"T.DOC"_s},
        {5, u"DOC"_s, u"Documento"_s, u"string"_s, 14, u"DOCUMENTO"_s},
        {6, u"DOMIC"_s, u"Domicilio"_s, u"string"_s, 30, u"DOMICILIO"_s},
        {7, u"LOC"_s, u"Localidad"_s, u"string"_s, 18, u"LOCALIDAD"_s},
        {8, u"CPOST"_s, u"Código postal"_s, u"string"_s, 8, u"C.P."_s},
        {9, u"PROVINCIA"_s, u"Provincia"_s, u"string"_s, 15, u"PROVINCIA"_s},
        {10, u"TELEF"_s, u"Teléfonos"_s, u"string"_s, 18, u"TELEFONOS"_s},
        {11, u"IB"_s, u"Ingresos Brutos"_s, u"string"_s, 13, u"ING. BRUTOS"_s},
        {12, u"GAN"_s, u"Ganancias"_s, u"string"_s, 13, u"GANANCIAS"_s},
        {13, u"CONTACTO"_s, u"Contacto"_s, u"string"_s, 20, u"CONTACTO"_s},
        {14, u"EMAIL"_s, u"Correo electrónico"_s, u"string"_s, 25, u"E-MAIL"_s},
        {15, u"WEB"_s, u"Sitio web"_s, u"string"_s, 25, u"WEB"_s},
    };
}

} // namespace

const QList<QueryField> &KnownFields(const QString &queryName)
{
    // The lists are built once, on the first call, and the returned references stay valid from
    // then on. An unknown name gets the empty list, so every condition compiles to nothing and no
    // order item survives.
    static const QList<QueryField> qc = voucherFields(u"Proveedor"_s);
    static const QList<QueryField> qv = voucherFields(u"Cliente"_s);
    static const QList<QueryField> qp = partyFields(u"PROVEEDOR"_s);
    static const QList<QueryField> qcl = partyFields(u"CLIENTE"_s);
    static const QList<QueryField> none;
    if (queryName == u"QC")
        return qc;
    if (queryName == u"QV")
        return qv;
    if (queryName == u"QP")
        return qp;
    if (queryName == u"QCL")
        return qcl;
    return none;
}

QStringList ComparisonTexts(FieldClass fieldClass)
{
    // The position in each list is the comparison code. Numeric has 0 to 9 (6 between, 7 in list,
    // 8 not between, 9 not in list), date has 0 to 7 (7 not between), and text has 0 to 7 (2 to 4
    // contain, start and end; 5 to 7 their negations).
    switch (fieldClass) {
    case FieldClass::Numeric:
        return {u"sea igual a"_s,         u"sea distinto de"_s,     u"sea mayor que"_s, u"sea menor que"_s,
                u"sea mayor o igual a"_s, u"sea menor o igual a"_s, u"esté entre"_s,    u"esté en la lista"_s,
                u"no esté entre"_s,       u"no esté en la lista"_s};
    case FieldClass::Date:
        return {u"sea igual a"_s,         u"sea distinto de"_s,     u"sea mayor que"_s, u"sea menor que"_s,
                u"sea mayor o igual a"_s, u"sea menor o igual a"_s, u"esté entre"_s,    u"no esté entre"_s};
    case FieldClass::Text:
        return {u"sea igual a"_s, u"sea distinto de"_s, u"contenga"_s,        u"comience con"_s,
                u"termine con"_s, u"no contenga"_s,     u"no comience con"_s, u"no termine con"_s};
    case FieldClass::None: break;
    }
    return {};
}

QString ConnectiveText(int connective)
{
    // Codes 1, 4 and 5 open a parenthesis; 6 is the close.
    switch (connective) {
    case 0: return u"donde"_s;
    case 1: return u"donde ("_s;
    case 2: return u"y"_s;
    case 3: return u"o"_s;
    case 4: return u"y ("_s;
    case 5: return u"o ("_s;
    case 6: return u")"_s;
    }
    return {};
}

bool TakesTwoValues(FieldClass fieldClass, int comparison)
{
    // These codes match the between and not-between positions in ComparisonTexts for each class.
    if (fieldClass == FieldClass::Numeric)
        return comparison == 6 || comparison == 8;
    if (fieldClass == FieldClass::Date)
        return comparison == 6 || comparison == 7;
    return false;
}

namespace {

// This is always false. Joined by "and" it empties the result, and joined by "or" it adds no rows,
// so a bad condition never widens the selection.
const QString Nothing = u"1 = 0"_s;

// A number as the field's type binds it: whole numbers for the integer types, exact decimals
// (up to 4 places) for "float"; nothing when the text is no such number.
std::optional<db::Value> numberValue(const QString &type, const QString &text)
{
    // 18 digits always fit in qint64. The decimal's 14 integer digits times 10000 also fit, and
    // they match numeric(18,4).
    static const QRegularExpression whole(u"^[-+]?\\d{1,18}$"_s);
    static const QRegularExpression decimal(u"^([-+]?)(\\d{1,14})(?:[.,](\\d{1,4}))?$"_s);
    const QString t = text.trimmed();
    // Integer, day, month, year, hour and minute all need whole numbers, so "3.0" is rejected.
    if (type != u"float") {
        if (!whole.match(t).hasMatch())
            return std::nullopt;
        bool ok = false;
        const qint64 v = t.toLongLong(&ok);
        return ok ? std::optional<db::Value>(db::Value(v)) : std::nullopt;
    }
    const QRegularExpressionMatch m = decimal.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // Example: "-12,5" gives sign "-", whole part 12 and fraction "5" padded to "5000". That makes
    // 125000 units, negated to -125000, which at scale 4 is -12.5000. A comma or a dot is accepted
    // as the separator.
    const QString fraction = m.captured(3).leftJustified(4, u'0');
    qint64 units = m.captured(2).toLongLong() * 10000 + fraction.toLongLong();
    if (m.captured(1) == u"-")
        units = -units;
    return db::Value::decimal(units, 4);
}

// A date value is its day number counted from 30/12/1899.
std::optional<db::Value> dateValue(const QString &text)
{
    // Only unsigned digit strings of up to six digits are read as day counts from DayZero().
    static const QRegularExpression days(u"^\\d{1,6}$"_s);
    const QString t = text.trimmed();
    if (!days.match(t).hasMatch())
        return std::nullopt;
    const QDate d = DayZero().addDays(t.toLongLong());
    if (!d.isValid() || d.year() > 9999)
        return std::nullopt;
    return db::Value(d);
}

std::optional<db::Value> typedValue(const QueryField &f, const QString &text)
{
    switch (ClassOfType(f.type)) {
    case FieldClass::Numeric: return numberValue(f.type, text);
    case FieldClass::Date: return dateValue(text);
    // Text is uppercased to match the upper() that expression() puts around the column.
    case FieldClass::Text: return db::Value(text.toUpper());
    case FieldClass::None: break;
    }
    return std::nullopt;
}

// The parameter's type is that of the value, so a long text never overflows a short column.
QString placeholder(const QueryField &f)
{
    // Only numeric, date and text fields reach this from CompileCondition, because a None field
    // has no comparisons.
    switch (ClassOfType(f.type)) {
    case FieldClass::Numeric: return f.type == u"float" ? u"cast(? as numeric(18,4))"_s : u"cast(? as bigint)"_s;
    case FieldClass::Date: return u"cast(? as date)"_s;
    default: return u"cast(? as varchar(1000))"_s;
    }
}

QString expression(const QueryField &f)
{
    static const QStringList parts{u"day"_s, u"month"_s, u"year"_s, u"hour"_s, u"minute"_s};
    // Stored texts hold backquotes for apostrophes; one written otherwise is compared in that form too.
    if (ClassOfType(f.type) == FieldClass::Text)
        return u"upper(replace("_s + f.sqlName + u", '''', '`'))"_s;
    // Example: field 45 of the voucher list gives "extract(DAY from FECH)". Date fields keep the
    // bare column.
    if (parts.contains(f.type))
        return u"extract("_s + f.type.toUpper() + u" from "_s + f.sqlName + u')';
    return f.sqlName;
}

// A LIKE pattern matches the value literally: its own wildcards and the escape are escaped.
QString likeLiteral(const QString &value)
{
    // Example: "50%_x" becomes "50\%\_x", which matches only those literal characters under escape
    // '\'.
    QString out;
    for (const QChar c : value) {
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}

bool identifier(const QString &name)
{
    // sqlName is spliced into the SQL text, so only plain names pass. A failing name makes a
    // condition select nothing and drops an order item.
    static const QRegularExpression id(u"^[A-Za-z][A-Za-z0-9_]*$"_s);
    return id.match(name).hasMatch();
}

} // namespace

BuiltStatement CompileCondition(const QueryField *field, const ConditionCode &c)
{
    // BuildStatement handles closes itself and never calls this for one.
    if (c.closes)
        return {u")"_s, {}};
    if (!field || !identifier(field->sqlName))
        return {Nothing, {}};
    const QueryField &f = *field;
    const FieldClass cls = ClassOfType(f.type);
    const int comparisons = int(ComparisonTexts(cls).size());
    // Checking against the class's list length also rejects every comparison on a None field,
    // since that list is empty.
    if (c.comparison < 0 || c.comparison >= comparisons || c.value1.isEmpty())
        return {Nothing, {}};
    const QString expr = expression(f);
    const QString p = placeholder(f);

    if (cls == FieldClass::Text) {
        // The value is brought into stored form and uppercased, to meet the column expression that
        // replaces apostrophes and uppercases.
        const auto value = StoredForm(c.value1).toUpper();
        if (c.comparison < 2)
            return {expr + (c.comparison == 0 ? u" = "_s : u" <> "_s) + p, {value}};
        const QString literal = likeLiteral(value);
        const bool negated = c.comparison >= 5;
        // Example: "no comience con" is code 6, so shape becomes 3, the pattern is literal%, and
        // the operator is "not like".
        const int shape = negated ? c.comparison - 3 : c.comparison; // 2 contains, 3 starts, 4 ends
        const QString pattern = shape == 2 ? u'%' + literal + u'%' : shape == 3 ? literal + u'%' : u'%' + literal;
        return {expr + (negated ? u" not like "_s : u" like "_s) + p + u" escape '\\'"_s, {pattern}};
    }

    // Lists exist only for numeric codes 7 and 9. Date code 7 is "not between" and takes the
    // two-value path below.
    const bool list = cls == FieldClass::Numeric && (c.comparison == 7 || c.comparison == 9);
    if (list) {
        db::Params params;
        QStringList marks;
        // Example: "1, 2,,3" yields three parameters and "in (cast(? as bigint), cast(? as
        // bigint), cast(? as bigint))". One unreadable element, or no elements at all, selects
        // nothing.
        for (const QString &element : c.value1.split(u',')) {
            if (element.trimmed().isEmpty())
                continue;
            const auto v = typedValue(f, element);
            if (!v)
                return {Nothing, {}};
            params << *v;
            marks << p;
        }
        if (params.isEmpty())
            return {Nothing, {}};
        return {expr + (c.comparison == 9 ? u" not in ("_s : u" in ("_s) + marks.join(u", "_s) + u')', params};
    }
    const auto v1 = typedValue(f, c.value1);
    if (!v1)
        return {Nothing, {}};
    if (TakesTwoValues(cls, c.comparison)) {
        // An empty second value selects nothing rather than becoming an open-ended range.
        const auto v2 = c.value2.isEmpty() ? std::nullopt : typedValue(f, c.value2);
        if (!v2)
            return {Nothing, {}};
        const bool negated = cls == FieldClass::Numeric ? c.comparison == 8 : c.comparison == 7;
        return {expr + (negated ? u" not between "_s : u" between "_s) + p + u" and "_s + p, {*v1, *v2}};
    }
    // Only codes 0 to 5 reach this point: text returned earlier, and the numeric and date codes
    // from 6 up were handled above, so the index stays in range.
    static const QString operators[] = {u" = "_s, u" <> "_s, u" > "_s, u" < "_s, u" >= "_s, u" <= "_s};
    return {expr + operators[c.comparison] + p, {*v1}};
}

BuiltStatement BuildStatement(const QString &source, const db::Params &sourceParams, const QList<QueryField> &fields,
                              const QString &whereClause, const QString &orderByClause, bool filterActive,
                              bool orderActive)
{
    // This matches by number, not by position in the list.
    auto fieldOf = [&fields](int number) -> const QueryField * {
        for (const QueryField &f : fields)
            if (f.number == number)
                return &f;
        return nullptr;
    };
    // The source's parameters come first because its placeholders precede those of the conditions.
    BuiltStatement s{u"select\n\t*\nfrom\n\t"_s + source, sourceParams};

    if (filterActive && !whereClause.trimmed().isEmpty()) {
        QStringList lines;
        int depth = 0;
        bool first = true;
        // Example over QC: "1010500|3010600|6" gives "( NUMAS = cast(? as bigint)", then "or NUMAS
        // = cast(? as bigint)", then ")". The first code opens (depth 1), the second joins with
        // "or", and the "6" closes back to depth 0. The parameters are 500 then 600.
        for (const QString &code : whereClause.split(u'|', Qt::SkipEmptyParts)) {
            const auto c = ConditionCode::parse(code);
            if (c && c->closes) {
                // A stray closing parenthesis is left out rather than break the statement.
                if (depth > 0) {
                    lines << u")"_s;
                    --depth;
                }
                continue;
            }
            // An unreadable code is a condition that selects nothing.
            const BuiltStatement one = c ? CompileCondition(fieldOf(c->field), *c) : BuiltStatement{Nothing, {}};
            // An unreadable code is joined with "and" and opens nothing.
            const int connective = c ? c->connective : 2;
            const bool opens = connective == 1 || connective == 4 || connective == 5;
            // The first condition takes no "and"/"or"; a later one always takes one.
            QString prefix;
            // The first condition's own connective only matters for opening. Codes 0, 1 and 2 in
            // the first place all start without "and".
            if (!first)
                prefix = connective == 3 || connective == 5 ? u"or "_s : u"and "_s;
            if (opens) {
                prefix += u"( "_s;
                ++depth;
            }
            lines << prefix + one.sql;
            s.params << one.params;
            first = false;
        }
        // Parentheses still open at the end are closed here, one per level.
        for (; depth > 0; --depth)
            lines << u")"_s;
        if (!lines.isEmpty())
            s.sql += u"\nwhere\n\t"_s + lines.join(u"\n\t"_s);
    }

    if (orderActive) {
        QStringList items;
        // A trailing piece shorter than three characters is ignored. Codes with an unknown field
        // or a bad direction are skipped.
        for (qsizetype i = 0; i + 3 <= orderByClause.size(); i += 3) {
            const auto o = OrderCode::parse(QStringView(orderByClause).mid(i, 3));
            const QueryField *f = o ? fieldOf(o->field) : nullptr;
            if (f && identifier(f->sqlName))
                items << f->sqlName + (o->descending ? u" descending"_s : u" ascending"_s);
        }
        if (!items.isEmpty())
            s.sql += u"\norder by \n\t"_s + items.join(u",\n\t"_s);
    }
    return s;
}

TNBIBQuery::TNBIBQuery(const QString &queryName) : QueryName(queryName)
{
}

const QueryField *TNBIBQuery::field(int number) const
{
    // This is the same number lookup as in BuildStatement, over this query's known fields.
    for (const QueryField &f : fields())
        if (f.number == number)
            return &f;
    return nullptr;
}

namespace {

// Callers bind its parameters in the order typ, qry, section, key.
const QString KeyCondition = u"typ = ? and qry = ? and section = ? and ky = ?"_s;

} // namespace

QString TNBIBQuery::ReadDefValue(db::Transaction &tr, const QString &typ, const QString &qry, const QString &section,
                                 const QString &key)
{
    // When several rows share a key, the one with the lowest id wins. A missing key gives an empty
    // string.
    db::Statement s = tr.query(u"select first 1 valor from defquery where "_s + KeyCondition + u" order by id"_s,
                               {typ, qry, section, key});
    return s.next() ? s.text(0) : QString();
}

void TNBIBQuery::WriteDefValue(db::Transaction &tr, const QString &typ, const QString &qry, const QString &section,
                               const QString &key, const QString &value)
{
    // An update, then an insert only when no row matched. Any duplicate rows with the key all get
    // the new value.
    const qint64 changed = tr.exec(u"update defquery set valor = ? where "_s + KeyCondition,
                                   {value, typ, qry, section, key});
    if (changed == 0)
        tr.exec(u"insert into defquery (typ, qry, section, ky, valor) values (?, ?, ?, ?, ?)"_s,
                {typ, qry, section, key, value});
}

QStringList TNBIBQuery::ListReportDefinitions(db::Transaction &tr) const
{
    // Definitions are the typ 'F' rows; each distinct section is one definition's name.
    db::Statement s = tr.query(u"select distinct section from defquery where typ = 'F' and qry = ?"_s, {QueryName});
    QStringList names;
    while (s.next())
        names << s.text(0);
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return QString::localeAwareCompare(a, b) < 0; });
    return names;
}

QMap<QString, QString> TNBIBQuery::reportRows(db::Transaction &tr, const QString &report) const
{
    db::Statement s = tr.query(
        u"select ky, valor from defquery where typ = 'F' and qry = ? and section = ? order by id"_s,
        {QueryName, report});
    QMap<QString, QString> rows;
    // Rows come in id order and only the first value of each key is kept, as in ReadDefValue.
    while (s.next())
        if (!rows.contains(s.text(0)))
            rows.insert(s.text(0), s.text(1));
    return rows;
}

ReportDefinition TNBIBQuery::readDefinition(db::Transaction &tr, const QString &report) const
{
    const QMap<QString, QString> rows = reportRows(tr, report);
    ReportDefinition d;
    d.name = report;
    // Columns are read from key "0" upward and stop at the first missing key or at 50. Columns
    // that don't count are dropped.
    for (int k = 0; k < 50 && rows.contains(QString::number(k)); ++k) {
        const ColumnDefinition c = ColumnDefinition::parse(rows.value(QString::number(k)));
        if (c.counts())
            d.columns << c;
    }
    // Unreadable codes are dropped here, whereas BuildStatement turns them into conditions that
    // select nothing.
    for (const QString &code : rows.value(u"WhereClause"_s).split(u'|', Qt::SkipEmptyParts))
        if (const auto c = ConditionCode::parse(code))
            d.conditions << *c;
    const QString order = rows.value(u"OrderByClause"_s);
    for (qsizetype i = 0; i + 3 <= order.size(); i += 3)
        if (const auto o = OrderCode::parse(QStringView(order).mid(i, 3)))
            d.order << *o;
    return d;
}

QString TNBIBQuery::DescribeColumns(db::Transaction &tr, const QString &report) const
{
    const QMap<QString, QString> rows = reportRows(tr, report);
    QString text;
    // Every stored column up to the first gap is listed, whether it counts or not, numbered from
    // 1.
    for (int k = 0; k < 50 && rows.contains(QString::number(k)); ++k) {
        const ColumnDefinition c = ColumnDefinition::parse(rows.value(QString::number(k)));
        text += QString::number(k + 1) + u": "_s + c.fieldName + u" ("_s + c.title + u")\n"_s;
    }
    return text;
}

QString TNBIBQuery::describeCondition(const ConditionCode &c) const
{
    if (c.closes)
        return u" )"_s;
    const QueryField *f = field(c.field);
    const FieldClass cls = f ? ClassOfType(f->type) : FieldClass::None;
    // Date values are stored as day counts and shown as dates: "MM/yyyy" for "m/year",
    // "dd/MM/yyyy" otherwise. The class is Date only when f is found, so f is not null here.
    auto shown = [&](const QString &v) {
        if (cls != FieldClass::Date || v.isEmpty())
            return v;
        bool ok = false;
        const qint64 days = v.toLongLong(&ok);
        if (!ok)
            return v;
        const QDate d = DayZero().addDays(days);
        return d.toString(f->type == u"m/year" ? u"MM/yyyy"_s : u"dd/MM/yyyy"_s);
    };
    // Example: " y Fecha sea mayor que '01/02/2020'". An unknown field, comparison or empty value
    // shows its placeholder text.
    QString t = u' ' + ConnectiveText(c.connective) + u' ' + (f ? f->name : u"seleccione campo"_s) + u' '
        + ComparisonTexts(cls).value(c.comparison, u"seleccione comparación"_s) + u" '"_s
        + (c.value1.isEmpty() ? u"[......]"_s : shown(c.value1)) + u'\'';
    if (TakesTwoValues(cls, c.comparison))
        t += u" y '"_s + (c.value2.isEmpty() ? u"[......]"_s : shown(c.value2)) + u'\'';
    return t;
}

QString TNBIBQuery::describeOrder(const OrderCode &o) const
{
    const QueryField *f = field(o.field);
    return u"por "_s + (f ? f->name : u"[......]"_s) + u" con dirección "_s
        + (o.descending ? u"descendente"_s : u"ascendente"_s);
}

QString TNBIBQuery::DescribeFilter(db::Transaction &tr, const QString &report) const
{
    QString text;
    for (const ConditionCode &c : readDefinition(tr, report).conditions)
        text += describeCondition(c) + u'\n';
    return text;
}

QString TNBIBQuery::DescribeOrder(db::Transaction &tr, const QString &report) const
{
    QString text;
    for (const OrderCode &o : readDefinition(tr, report).order)
        text += describeOrder(o) + u'\n';
    return text;
}

ColumnDefinitions TNBIBQuery::ReadColumnDefinitions(db::Transaction &tr, const QString &report) const
{
    ColumnDefinitions out;
    for (const ColumnDefinition &c : readDefinition(tr, report).columns) {
        bool ok = false;
        // Columns whose field number is unreadable or not among the known fields are left out, so
        // the six lists stay parallel.
        const QueryField *f = field(c.field.toInt(&ok));
        if (!ok || !f)
            continue;
        out.fields << f->sqlName;
        out.alignments << c.alignment;
        out.masks << c.mask;
        out.totalise << c.totalise;
        // Widths go out normalised, so an unreadable width becomes "0".
        out.widths << QString::number(c.widthValue());
        out.titles << c.title;
    }
    return out;
}

void TNBIBQuery::SetFilterActive(db::Transaction &tr, bool flag)
{
    // Nothing is reread unless the flag changes.
    if (flag == FilterActive)
        return;
    FilterActive = flag;
    // The remembered choice replaces CurrentDefinition, including a name set in memory since it
    // was last stored.
    CurrentDefinition = ReadDefValue(tr, u"Q"_s, QueryName, u"General"_s, u"FilterName"_s);
}

void TNBIBQuery::SetOrderActive(db::Transaction &tr, bool flag)
{
    if (flag == OrderActive)
        return;
    OrderActive = flag;
    CurrentDefinition = ReadDefValue(tr, u"Q"_s, QueryName, u"General"_s, u"FilterName"_s);
}

BuiltStatement TNBIBQuery::BuildStatement(db::Transaction &tr) const
{
    QString where, order;
    // With no current definition, both clauses stay empty and the statement is just the select
    // over the source.
    if (!CurrentDefinition.isEmpty()) {
        const QMap<QString, QString> rows = reportRows(tr, CurrentDefinition);
        where = rows.value(u"WhereClause"_s);
        order = rows.value(u"OrderByClause"_s);
    }
    // The :: prefix calls the free function of the same name instead of recursing.
    return ::BuildStatement(m_source, m_sourceParams, fields(), where, order, FilterActive, OrderActive);
}

std::optional<QString> TNBIBQuery::saveRefusal(db::Transaction &tr, const QString &oldName,
                                               const ReportDefinition &def) const
{
    const QString name = def.name.trimmed();
    if (name.isEmpty())
        return u"Debe ingresar un nombre de informe"_s;
    // Keeping the same name while editing is allowed; any other name that already exists is
    // refused.
    if (name != oldName && ListReportDefinitions(tr).contains(name))
        return u"El nombre de informe ya existe, pruebe con otro nombre"_s;
    if (name.size() > 80)
        return u"El nombre de informe no puede tener más de 80 caracteres"_s;
    return std::nullopt;
}

std::optional<QString> TNBIBQuery::saveDefinition(db::Transaction &tr, const QString &oldName,
                                                  const ReportDefinition &def) const
{
    if (auto refusal = saveRefusal(tr, oldName, def))
        return refusal;
    const QString name = def.name.trimmed();
    const QString remove = u"delete from defquery where typ = 'F' and qry = ? and section = ?"_s;
    // Both names are cleared, so a rename leaves no rows under the old name, and saving under the
    // same name replaces its rows.
    if (!oldName.isEmpty())
        tr.exec(remove, {QueryName, oldName});
    tr.exec(remove, {QueryName, name});
    const QString insert = u"insert into defquery (typ, qry, section, ky, valor) values ('F', ?, ?, ?, ?)"_s;
    // The stored where text is the balanced form from whereClause().
    tr.exec(insert, {QueryName, name, u"WhereClause"_s, def.whereClause()});
    tr.exec(insert, {QueryName, name, u"OrderByClause"_s, def.orderByClause()});
    int row = 0;
    // Counting columns are numbered with consecutive keys up to 50, which is what readDefinition
    // needs: it stops at the first gap.
    for (const ColumnDefinition &c : def.columns)
        if (c.counts() && row < 50)
            tr.exec(insert, {QueryName, name, QString::number(row++), c.text()});
    return std::nullopt;
}

void TNBIBQuery::chooseDefinition(db::Transaction &tr, const QString &report)
{
    // The choice is set for this object and upserted as the remembered value that the flag setters
    // reread.
    CurrentDefinition = report;
    WriteDefValue(tr, u"Q"_s, QueryName, u"General"_s, u"FilterName"_s, report);
}

void TNBIBQuery::deleteDefinition(db::Transaction &tr, const QString &report) const
{
    // This removes the typ 'F' rows only; a remembered choice naming this definition is left as it
    // is.
    tr.exec(u"delete from defquery where typ = 'F' and qry = ? and section = ?"_s, {QueryName, report});
}
