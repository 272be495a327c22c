/*
 * Exercises TTipCompro, the voucher-type table of one side (sales or purchases): a fixed catalogue
 * of 78 types, then the side's normal additional types, the two withholding entries 201 and 202,
 * and then its simple-imputation types. The tests check that list positions and type numbers map
 * to each other, and the short codes and concepts looked up by number. They also cover the
 * pipe-separated text that additional types are written to and read from, and the checks that
 * refuse adding or replacing a row. Last comes the loading and saving of one side's columns in the
 * empresa table. The helpers build sides with a chosen count of each kind of additional type.
 */
#include "vat/ttipcompro.h"
#include "vatfixture.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Wraps a UTF-16 literal in a QString, so tables of char16_t pointers can be compared against
// QString results.
QString str(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// A side with `normal` normal and `simple` simple-imputation types.
TTipCompro withTypes(int normal, int simple)
{
    TTipCompro t;
    // Normal types are numbered upward from FirstNormal with concept 0; the expectations below put
    // the first of them, number 181, at position 78.
    for (int i = 0; i < normal; ++i)
        t.NormalTypes.append(
            {TTipCompro::FirstNormal + i, u"NOR-"_s + QString::number(i), u"NORMAL "_s + QString::number(i), 0});
    // Simple types are numbered from FirstSimple and get concepts 1, 2 and so on, so each one's
    // SimpleConcept is distinct; the first is expected as 203, at position 80 plus the normal
    // count.
    for (int i = 0; i < simple; ++i)
        t.SimpleTypes.append(
            {TTipCompro::FirstSimple + i, u"SIM-"_s + QString::number(i), u"SIMPLE "_s + QString::number(i), 1 + i});
    return t;
}

TEST(VoucherTypeList, PositionsAndNumbersAreInverseOverTheWholeList)
{
    const struct
    {
        int normal, simple;
    } sides[] = {{0, 0}, {2, 1}, {6, 6}};
    // The sides have no additional types, a few of each, or six of each; six is the most a side
    // may hold, as RowsGrowToSixAndNoFurther checks.
    for (const auto &side : sides) {
        const TTipCompro t = withTypes(side.normal, side.simple);
        // The list is the 78 catalogue entries, the normal types, the fixed 201 and 202, then the
        // simple types; for 2 normal and 1 simple that gives 80 + 3 = 83 positions.
        const int size = 80 + side.normal + side.simple;
        ASSERT_EQ(t.ListSize(), size);
        const QStringList texts = t.TypeListTexts(false);
        ASSERT_EQ(texts.size(), size);
        QSet<int> numbers;
        // Walking every position checks that CodeAtListIndex and ListIndexOfCode undo each other,
        // and the set catches any number reached twice.
        for (int position = 0; position < size; ++position) {
            const int number = t.CodeAtListIndex(position);
            EXPECT_GT(number, 0) << position;
            EXPECT_EQ(t.ListIndexOfCode(number), position) << side.normal << "," << side.simple << " at " << position;
            EXPECT_TRUE(t.IsListed(number));
            numbers.insert(number);
        }
        EXPECT_EQ(numbers.size(), size) << "every position has its own number";

        // With n normal types, 181 onward sit at 78 to 77+n, 201 at 78+n, 202 at 79+n, and simple
        // types from 80+n; for example n = 2 puts 201 at 80 and 203 at 82.
        const int n = side.normal;
        EXPECT_EQ(t.CodeAtListIndex(78 + n), 201);
        // Catalogue and fixed entries show the number padded to three digits followed by two
        // spaces, while additional types use a single space.
        EXPECT_EQ(texts[78 + n], u"201  RETENCION DE IVA");
        EXPECT_EQ(t.CodeAtListIndex(79 + n), 202);
        EXPECT_EQ(texts[79 + n], u"202  RETENCION DE INGRESOS BRUTOS");
        if (n > 0) {
            EXPECT_EQ(t.CodeAtListIndex(78), 181);
            EXPECT_EQ(texts[78], u"181 NORMAL 0");
        }
        if (side.simple > 0) {
            EXPECT_EQ(t.CodeAtListIndex(80 + n), 203);
            EXPECT_EQ(texts[80 + n], u"203 SIMPLE 0");
        }
        // Out-of-range positions answer 0, which cannot be confused with a type because every
        // listed number is above 0.
        EXPECT_EQ(t.CodeAtListIndex(size), 0) << "outside the list";
        EXPECT_EQ(t.CodeAtListIndex(-1), 0);
        // TypeListTexts(true) leaves out everything after the catalogue, so its texts equal the
        // first 78 of the full list.
        EXPECT_EQ(t.TypeListTexts(true), texts.mid(0, 78));
    }
}

TEST(VoucherTypeList, CatalogueOrderAndNumbersNotInTheList)
{
    const TTipCompro t = withTypes(2, 1);
    const struct
    {
        int position, number;
        const char16_t *text;
    } cases[] = {
        {0, 1, u"001  FACTURA A"},
        {3, 51, u"051  FACTURA M"},
        {18, 83, u"083  TIQUE"},
        {26, 22, u"022  FACTURA - PERMISO EXPORT SIMPLIF"},
        {30, 33, u"033  LIQUIDACION PRIMARIA DE GRANOS"},
        {31, 34, u"034  COMPROB A APART A INC F RG 1415"},
        {58, 80, u"080  COMPROBANTE DIARIO DE CIERRE (ZETA)"},
        {77, 104, u"104  NOTA DE CREDITO DE ASIGNACION"},
    };
    const QStringList texts = t.TypeListTexts(true);
    // These are spot checks inside the catalogue; its order groups types by kind and letter rather
    // than by ascending number.
    for (const auto &c : cases) {
        EXPECT_EQ(t.CodeAtListIndex(c.position), c.number);
        EXPECT_EQ(texts[c.position], str(c.text));
    }
    // Numbers the list does not have: gaps of the catalogue, additional types beyond the count.
    for (int number : {0, 17, 62, 100, 183, 185, 204, 209, 999}) {
        // ListIndexOfCode answers 0 for a missing number. With 2 normal and 1 simple type, 183,
        // 185 and 204 lie past the counts.
        EXPECT_EQ(t.ListIndexOfCode(number), 0) << number;
        EXPECT_FALSE(t.IsListed(number)) << number;
    }
    // Number 1 sits at position 0, so a 0 from ListIndexOfCode alone does not mean the number is
    // missing; IsListed tells the cases apart.
    EXPECT_TRUE(t.IsListed(1));
}

TEST(VoucherTypeList, TheWholeCatalogueInListOrder)
{
    const int numbers[] = {1,  6,  11, 51, 4,  9,  15, 54, 2,  7,  12, 52, 3,  8,  13,  53,  81,  82, 83, 5,
                           10, 14, 16, 19, 20, 21, 22, 30, 31, 32, 33, 34, 35, 36, 37,  38,  39,  40, 41, 50,
                           55, 56, 57, 58, 59, 60, 61, 63, 64, 65, 66, 67, 68, 70, 71,  73,  74,  75, 80, 84,
                           85, 86, 87, 88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 99, 101, 102, 103, 104};
    const char16_t *const shortCodes =
        u"FAC-A FAC-B FAC-C FAC-M REC-A REC-B REC-C REC-M DEB-A DEB-B DEB-C DEB-M CRE-A CRE-B CRE-C CRE-M "
        u"TIQ-A TIQ-B TIQUE NVC-A NVC-B ADUAN NVC-C FACEX DEBEX CREEX FACEX COBIU CONSI RECMA LIQGR 1415A "
        u"1415B 1415C D1415 C1415 O1415 1415B 1415C RFA-A NVC-M 1415M 1415M CVL-M LIQ-M CVL-A CVL-B LIQ-A "
        u"LIQ-B NCRED IMPOR IMPOR LIQ-C RECFA CFPCP F1116 CPAUT CPFER CZETA INTFI NCSPU NDSPU OTREX OTRRE "
        u"OTRDE OTRCR REM-R AJUIN AJUDI AJUIN AJUDI 1116B 1116C N3419 AJUAN AJUAN ASIGN ASIGN";
    const QStringList codes = QString::fromUtf16(shortCodes).split(u' ');
    // Both tables must hold exactly 78 entries, one per catalogue position, or the paired walk
    // below would read past the end of one of them.
    ASSERT_EQ(std::size(numbers), 78u);
    ASSERT_EQ(codes.size(), 78);
    // A default side has no additional types, so positions 0 to 77 are the catalogue alone;
    // several numbers share a short code, so codes are not unique keys.
    const TTipCompro t;
    for (int position = 0; position < 78; ++position) {
        EXPECT_EQ(t.CodeAtListIndex(position), numbers[position]) << position;
        EXPECT_EQ(t.ShortCode(numbers[position]), codes[position]) << numbers[position];
    }
}

TEST(VoucherTypeList, ShortCodes)
{
    TTipCompro t;
    // One additional type of each kind is defined, so its own code can be told from the fallback.
    t.NormalTypes = {{181, u"SERVP"_s, u"SERVICIOS PUBLICOS"_s, 0}};
    t.SimpleTypes = {{203, u"PIVAD"_s, u"PERCEPCION IVA ADUANA"_s, 3}};
    const struct
    {
        int number;
        const char16_t *code;
    } cases[] = {
        {1, u"FAC-A"},   {6, u"FAC-B"},   {17, u"FAC-A"},  {19, u"FACEX"},  {22, u"FACEX"},
        {33, u"LIQGR"},  {83, u"TIQUE"},  {104, u"ASIGN"}, {181, u"SERVP"}, {182, u"FAC-A"},
        {201, u"RETIV"}, {202, u"RETIB"}, {203, u"PIVAD"}, {204, u"FAC-A"}, {0, u"FAC-A"},
    };
    // Numbers that name nothing on this side fall back to FAC-A, the code of number 1: here 17,
    // 182 (only 181 is defined), 204 and 0. The numbers 201 and 202 have fixed codes.
    for (const auto &c : cases)
        EXPECT_EQ(t.ShortCode(c.number), str(c.code)) << c.number;
    // Without additional types, the same numbers resolve to the fallback.
    EXPECT_EQ(TTipCompro().ShortCode(181), u"FAC-A") << "no additional types";
    EXPECT_EQ(TTipCompro().ShortCode(203), u"FAC-A");
}

TEST(VoucherTypeList, SimpleConceptOnlyForSimpleTypes)
{
    TTipCompro t = withTypes(1, 2); // concepts 1 and 2
    const struct
    {
        int number, conceptIndex;
    } cases[] = {{203, 1}, {204, 2}, {205, 0}, {181, 0}, {201, 0}, {202, 0}, {1, 0}};
    // Only simple types carry a concept. 203 and 204 give 1 and 2 from withTypes. These all give
    // 0: 205 (beyond the two), the normal 181, the fixed 201 and 202, and catalogue number 1.
    for (const auto &c : cases)
        EXPECT_EQ(t.SimpleConcept(c.number), c.conceptIndex) << c.number;
}

TEST(StoredTypeLists, NormalListsAsStored)
{
    const struct
    {
        const char16_t *stored;
        const char16_t *read;
    } cases[] = {
        {u"", u""},
        {u"FAC-X|", u""},    // a code without description
        {u"FAC-X   |", u""}, // trimmed, still only the code
        {u"SERVPSERVICIOS PUBLICOS|BANCOGASTOS BANCARIOS|",
         u"181 SERVP SERVICIOS PUBLICOS;182 BANCO GASTOS BANCARIOS;"},
        {u"SERVPSERVICIOS|AB|BANCOGASTOS|", u"181 SERVP SERVICIOS;"}, // a short entry ends the list
        {u"SERVPSERVICIOS", u"181 SERVP SERVICIOS;"},                 // the last "|" missing
        {u"  SERVPSERVICIOS  |", u"181 SERVP SERVICIOS;"},
        {u"O'BRIO'BRIEN E HIJOS|", u"181 O`BRI O`BRIEN E HIJOS;"},
        {u"LARGAUNA DESCRIPCION DE MAS DE TREINTA LETRAS|", u"181 LARGA UNA DESCRIPCION DE MAS DE TREI;"},
        {u"SERVPDESC|RIPCION|", u"181 SERVP DESC;182 RIPCI ON;"}, // "|" inside splits the type
        {u"AAAAA1|BBBBB2|CCCCC3|DDDDD4|EEEEE5|FFFFF6|GGGGG7|",
         u"181 AAAAA 1;182 BBBBB 2;183 CCCCC 3;184 DDDDD 4;185 EEEEE 5;186 FFFFF 6;"},
    };
    // A stored entry is a 5-character code followed by its description and ended by |. Parsed
    // types are numbered from 181 in order and trimmed. An apostrophe reads as a backquote and the
    // description is cut to 30 characters. In the last case, seven entries come back as six.
    for (const auto &c : cases) {
        QString read;
        // Each parsed type is flattened to "number code description;", so every case compares as
        // one string.
        for (const AdditionalType &t : TTipCompro::ParseNormalList(str(c.stored)))
            read += QString::number(t.number) + u' ' + t.code + u' ' + t.description + u';';
        EXPECT_EQ(read, str(c.read)) << str(c.stored).toStdString();
    }
}

TEST(StoredTypeLists, SimpleListsAsStored)
{
    const struct
    {
        const char16_t *stored;
        const char16_t *read;
    } cases[] = {
        {u"", u""},
        {u"3PIVAD|", u""}, // 6 characters: too short
        {u"3PIVADPERCEPCION IVA ADUANA|", u"203 PIVAD PERCEPCION IVA ADUANA 3;"},
        {u"0PIVADPERC|XRETIBRET|9OTRO1OTRO|", u"203 PIVAD PERC 7;204 RETIB RET 7;205 OTRO1 OTRO 9;"},
        {u"5PIBADPERC IIBB|", u"203 PIBAD PERC IIBB 5;"},
        {u"5PIBADPERC|ab|5OTRASOTRA|", u"203 PIBAD PERC 5;"},
    };
    // A simple entry starts with one concept character before the code. A 0 or a non-digit there
    // reads as concept 7, while 3, 5 and 9 are kept. An entry of 6 characters has no description
    // and yields nothing.
    for (const auto &c : cases) {
        QString read;
        for (const AdditionalType &t : TTipCompro::ParseSimpleList(str(c.stored)))
            read += QString::number(t.number) + u' ' + t.code + u' ' + t.description + u' '
                + QString::number(t.conceptIndex) + u';';
        EXPECT_EQ(read, str(c.read)) << str(c.stored).toStdString();
    }
}

TEST(StoredTypeLists, WritingStopsAtTheFirstIncompleteEntryAndReadsBack)
{
    const QList<AdditionalType> normal = {
        {181, u" SERVP "_s, u" SERVICIOS PUBLICOS "_s, 0},
        {182, u"O'BRI"_s, u"O'BRIEN"_s, 0},
        {183, u"CORTO"_s, u""_s, 0}, // no description: the list ends here
        {184, u"BANCO"_s, u"GASTOS BANCARIOS"_s, 0},
    };
    // Writing trims code and description and swaps the apostrophe for a backquote. It stops before
    // 183 because that row has no description, so the complete 184 is lost too.
    const QString text = TTipCompro::NormalListText(normal);
    EXPECT_EQ(text, u"SERVPSERVICIOS PUBLICOS|O`BRIO`BRIEN|");
    EXPECT_EQ(TTipCompro::ParseNormalList(text).size(), 2);
    // Text written from the parsed types equals the text that was parsed, so saving after a load
    // leaves the column unchanged.
    EXPECT_EQ(TTipCompro::NormalListText(TTipCompro::ParseNormalList(text)), text);

    // A 4-character code, or a | in the description, stops writing at the first row, which leaves
    // an empty text.
    EXPECT_EQ(TTipCompro::NormalListText({{181, u"ABCD"_s, u"CODIGO CORTO"_s, 0}}), u"");
    EXPECT_EQ(TTipCompro::NormalListText({{181, u"ABCDE"_s, u"CON | ADENTRO"_s, 0}}), u"");

    const QList<AdditionalType> simple = {
        {203, u"PIVAD"_s, u"PERCEPCION IVA ADUANA"_s, 3},
        {204, u"RETXX"_s, u"SIN CONCEPTO"_s, 0},
        {205, u"LARGA"_s, u"DESCRIPCION DE TREINTA LETRAS."_s, 5},
    };
    const QString simpleText = TTipCompro::SimpleListText(simple);
    // Concept 0 is written as 7, the same value a read gives a 0, and a description of exactly 30
    // characters is kept whole.
    EXPECT_EQ(simpleText, u"3PIVADPERCEPCION IVA ADUANA|7RETXXSIN CONCEPTO|5LARGADESCRIPCION DE TREINTA LETRAS|");
    EXPECT_EQ(TTipCompro::SimpleListText(TTipCompro::ParseSimpleList(simpleText)), simpleText);

    QList<AdditionalType> seven;
    for (int i = 0; i < 7; ++i)
        seven.append({181 + i, u"TIPO"_s + QString::number(i), u"TIPO "_s + QString::number(i), 0});
    // Writing then reading seven rows keeps six, the limit a side allows.
    EXPECT_EQ(TTipCompro::ParseNormalList(TTipCompro::NormalListText(seven)).size(), 6);
}

TEST(StoredTypeLists, ConceptNamesOfTheSide)
{
    const struct
    {
        const char16_t *stored;
        const char16_t *names;
    } cases[] = {
        {u"", u"ADIC1,ADIC2,ADIC3"},
        {u"FLETES||", u"FLETES,ADIC2,ADIC3"},
        {u" A | B | C | D|", u"A,B,C"},
        {u"|SEGUROS|", u"ADIC1,SEGUROS,ADIC3"},
    };
    for (const auto &c : cases) {
        TTipCompro t;
        // Stored names fill positions 7 to 9 of a 10-entry list in order, trimmed. An empty name
        // keeps its slot's default (ADIC1 to ADIC3), and names past the third are dropped.
        t.SetConceptNames(str(c.stored));
        ASSERT_EQ(t.ConceptNames.size(), 10);
        EXPECT_EQ(t.ConceptNames.mid(7).join(u','), str(c.names)) << str(c.stored).toStdString();
        // Positions before 7 are fixed labels that stored text never changes.
        EXPECT_EQ(t.ConceptNames[0], u"Elija un Concepto");
        EXPECT_EQ(t.ConceptNames[4], u"Ret.I.B.");
    }
}

TEST(AdditionalTypeRows, AddAndReplaceRefusals)
{
    const QList<AdditionalType> start = {{181, u"SERVP"_s, u"SERVICIOS PUBLICOS"_s, 0}};
    const QList<AdditionalType> startSimple = {{203, u"PIVAD"_s, u"PERCEPCION IVA"_s, 3}};
    const struct
    {
        bool simple, replace;
        const char16_t *code, *description;
        int conceptIndex;
        const char16_t *refusal;
    } cases[] = {
        {false, false, u"SERV", u"OTRA", 0, u"El TIPO debe tener 5 caracteres. "},
        {false, false, u"OTROS", u"  ", 0, u"Falta la DESCRIPCION."},
        {false, false, u"OTR", u"", 0, u"El TIPO debe tener 5 caracteres. \nFalta la DESCRIPCION."},
        {true, false, u"", u"", 0,
         u"El TIPO debe tener 5 caracteres. \nFalta la DESCRIPCION. \nFalta CONCEPTO IMPUTADO."},
        {true, false, u"RETIB", u"RETENCION IB", 0, u"Falta CONCEPTO IMPUTADO."},
        {false, false, u"OTROS", u"SERVICIOS PUBLICOS", 0, u"Item Duplicado"},
        {false, false, u"SERVP", u"OTRA COSA", 0, u"Item Duplicado"},
        {true, true, u"PIVAD", u"OTRA", 3, u""}, // replacing the selected row with its own code
        {true, false, u"PIVAD", u"OTRA", 3, u"Item Duplicado"},
        {false, false, u"OTROS", u"A|B", 0, u"El TIPO y la DESCRIPCION no pueden contener el carácter \"|\"."},
        {false, false, u"OTROS", u"OTROS GASTOS", 0, u""},
    };
    // Each case starts from a one-row list of its kind. When several checks fail, the messages are
    // joined with line breaks and compared as one string.
    for (const auto &c : cases) {
        QList<AdditionalType> rows = c.simple ? startSimple : start;
        const QList<AdditionalType> before = rows;
        // The input carries number 0; the add and replace functions give the row its number, as
        // RowsGrowToSixAndNoFurther shows with 203 onward.
        const AdditionalType input{0, str(c.code), str(c.description), c.conceptIndex};
        // Replace targets row 0, so replacing with PIVAD meets only the row itself and is not a
        // duplicate, while adding PIVAD is. A duplicate matches an existing code or description,
        // and a blank description counts as missing.
        const std::optional<QString> refusal = c.replace ? ReplaceAdditionalType(rows, c.simple, 0, input)
                                                         : AddAdditionalType(rows, c.simple, input);
        EXPECT_EQ(refusal.value_or(QString()), str(c.refusal))
            << str(c.code).toStdString() << " " << str(c.description).toStdString();
        if (refusal) {
            EXPECT_EQ(rows, before) << "a refusal changes nothing";
        }
    }
}

TEST(AdditionalTypeRows, RowsGrowToSixAndNoFurther)
{
    QList<AdditionalType> rows;
    int target = -1;
    // Six simple rows are accepted; each time, target receives the new row's index and the numbers
    // run from 203.
    for (int i = 0; i < 6; ++i) {
        ASSERT_FALSE(AddAdditionalType(
            rows, true, {0, u"TIPO"_s + QString::number(i), u"TIPO "_s + QString::number(i), 2}, &target));
        EXPECT_EQ(target, i);
        EXPECT_EQ(rows.back().number, 203 + i);
        EXPECT_EQ(rows.back().conceptIndex, 2);
    }
    // The seventh row is refused and the list stays at six.
    const std::optional<QString> refusal = AddAdditionalType(rows, true, {0, u"TIPO7"_s, u"TIPO 7"_s, 2});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(*refusal, u"No se pueden agregar más de 6 tipos de comprobantes de esta clase.");
    EXPECT_EQ(rows.size(), 6);
    // Replacing stays possible with six rows.
    EXPECT_FALSE(ReplaceAdditionalType(rows, true, 2, {0, u"OTROS"_s, u"OTRO TIPO"_s, 5}, &target));
    EXPECT_EQ(target, 2);
    // Replacing keeps the row's number 205 and takes the code, description and concept from the
    // input.
    EXPECT_EQ(rows[2], (AdditionalType{205, u"OTROS"_s, u"OTRO TIPO"_s, 5}));
}

TEST(AdditionalTypeRows, AnIncompleteLastRowTakesTheValues)
{
    QList<AdditionalType> rows = {{181, u"SERVP"_s, u"SERVICIOS"_s, 0}, {182, u"MEDIO"_s, u""_s, 0}};
    int target = -1;
    // The last row has no description, so adding fills it in place with trimmed values and keeps
    // number 182, instead of appending a third row.
    ASSERT_FALSE(AddAdditionalType(rows, false, {0, u" NUEVO "_s, u" NUEVO TIPO "_s, 0}, &target));
    EXPECT_EQ(target, 1);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1], (AdditionalType{182, u"NUEVO"_s, u"NUEVO TIPO"_s, 0}));

    // "Reemplazar" on an empty tab adds the first row; without a selection it takes the last.
    QList<AdditionalType> empty;
    // With no selection on an empty list, the row added gets 181, the first normal number.
    ASSERT_FALSE(ReplaceAdditionalType(empty, false, -1, {0, u"PRIME"_s, u"PRIMERO"_s, 0}, &target));
    EXPECT_EQ(empty, (QList<AdditionalType>{{181, u"PRIME"_s, u"PRIMERO"_s, 0}}));
    ASSERT_FALSE(ReplaceAdditionalType(rows, false, -1, {0, u"ULTIM"_s, u"ULTIMO"_s, 0}, &target));
    EXPECT_EQ(target, 1);
    EXPECT_EQ(rows[1].code, u"ULTIM");
}

class VoucherTypesStored : public VatFixture
{ };

TEST_F(VoucherTypesStored, EachSideLoadsAndSavesItsOwnColumns)
{
    // Purchases read the columns prefixed with c and sales those prefixed with v. Only purchases
    // get concept names and a simple type here.
    exec(u"update empresa set cConcepts = 'FLETES|SEGUROS|', cTipComproNormal = 'SERVPSERVICIOS PUBLICOS|', "
         u"cTipComproSimple = '0PIVADPERCEPCION IVA ADUANA|', vTipComproNormal = 'LIQTJLIQUIDACION TARJETA|'"_s);
    TTipCompro purchases;
    {
        // Each transaction sits in its own block so it ends before the next one begins; the loads
        // are not committed.
        db::Transaction tr = begin();
        purchases.LoadTypes(tr, false);
    }
    EXPECT_EQ(purchases.ConceptNames.mid(7), (QStringList{u"FLETES"_s, u"SEGUROS"_s, u"ADIC3"_s}));
    EXPECT_EQ(purchases.NormalTypes, (QList<AdditionalType>{{181, u"SERVP"_s, u"SERVICIOS PUBLICOS"_s, 0}}));
    // The stored concept 0 reads back as 7.
    EXPECT_EQ(purchases.SimpleTypes, (QList<AdditionalType>{{203, u"PIVAD"_s, u"PERCEPCION IVA ADUANA"_s, 7}}));
    EXPECT_EQ(purchases.ShortCode(203), u"PIVAD");

    TTipCompro sales;
    {
        db::Transaction tr = begin();
        sales.LoadTypes(tr, true);
    }
    EXPECT_EQ(sales.ConceptNames.mid(7), (QStringList{u"ADIC1"_s, u"ADIC2"_s, u"ADIC3"_s}));
    EXPECT_EQ(sales.ShortCode(181), u"LIQTJ");
    EXPECT_TRUE(sales.SimpleTypes.isEmpty());

    sales.SimpleTypes.append({203, u"SIRCR"_s, u"RETENCION SIRCREB"_s, 4});
    sales.NormalTypes.append({182, u"MAL"_s, u"CODIGO CORTO"_s, 0}); // not written
    {
        db::Transaction tr = begin();
        // SaveTypes writes only this side's two type columns, and the commit is what makes them
        // visible to the queries below.
        sales.SaveTypes(tr, true);
        tr.commit();
    }
    // The row that could not be written is also gone from NormalTypes, so the side matches its
    // stored text.
    EXPECT_EQ(sales.NormalTypes.size(), 1) << "what was written is what the side has";
    EXPECT_EQ(text(u"select vTipComproNormal || '/' || vTipComproSimple from empresa"_s),
              u"LIQTJLIQUIDACION TARJETA|/4SIRCRRETENCION SIRCREB|");
    EXPECT_EQ(text(u"select cTipComproNormal || '/' || cTipComproSimple from empresa"_s),
              u"SERVPSERVICIOS PUBLICOS|/0PIVADPERCEPCION IVA ADUANA|")
        << "the other side is untouched";
}

} // namespace
