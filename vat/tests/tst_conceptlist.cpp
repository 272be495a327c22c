/*
 * Tests concept lists: thirteen pipe-separated entries of a side and an account code, read with
 * dotted or stored codes and written in stored form. They also cover default sides, captions,
 * additional concept names and recoding under a code prefix. The database tests check saving per
 * side, how lists follow account-code changes and level removal, that a rolled-back recode changes
 * nothing, and that deleting a named account is refused.
 */
#include "accounts/accountcodes.h"
#include "accounts/chartrules.h"
#include "vat/conceptlist.h"
#include "vatfixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Turns the case tables' char16_t literals into QString.
QString str(const char16_t *s)
{
    return QString::fromUtf16(s);
}

// The list's entries as "side+dotted code" joined by ",", "-" for an empty one.
QString shown(const ConceptList &list)
{
    QStringList entries;
    for (const ConceptEntry &e : list.entries)
        entries << (e.isEmpty() ? u"-"_s : QString(e.side) + CodeToDotted(e.code));
    return entries.join(u',');
}

TEST(ConceptList, AllEmptyIsThirteenSeparators)
{
    // An empty list still writes thirteen separators, one after each empty entry; parsing them or
    // a null string gives back the empty list.
    EXPECT_EQ(ConceptList().text(), u"|||||||||||||");
    EXPECT_EQ(ConceptList::parse(u"|||||||||||||"_s), ConceptList());
    EXPECT_EQ(ConceptList::parse(QString()), ConceptList());
}

TEST(ConceptList, ReadsEitherFormAndWritesTheStoredOne)
{
    const struct
    {
        const char16_t *stored, *shown, *written;
    } cases[] = {
        {u"C0002000100080001|D1.1.4.3|", u"C2.1.8.1,D1.1.4.3,-,-,-,-,-,-,-,-,-,-,-",
         u"C0002000100080001|D0001000100040003||||||||||||"},
        // 5 characters or fewer, a side other than D or C, a code that is no account code.
        {u"D0001|X1.1.4.3|Dabcdef|D1..2.3|D1.1.1.1.1.1|C00010001000|", u"-,-,-,-,-,-,-,-,-,-,-,-,-", u"|||||||||||||"},
        {u" D 1.1.4.3 ||||||||||||C4.2.2.1|", u"D1.1.4.3,-,-,-,-,-,-,-,-,-,-,-,C4.2.2.1",
         u"D0001000100040003||||||||||||C0004000200020001|"},
        // Pieces beyond the thirteenth are not read.
        {u"||||||||||||D1.1.1.1|D1.1.1.2|", u"-,-,-,-,-,-,-,-,-,-,-,-,D1.1.1.1", u"||||||||||||D0001000100010001|"},
    };
    for (const auto &c : cases) {
        // Each case also checks that its written text reads back to the same list.
        const ConceptList list = ConceptList::parse(str(c.stored));
        EXPECT_EQ(shown(list), str(c.shown)) << str(c.stored).toStdString();
        EXPECT_EQ(list.text(), str(c.written)) << str(c.stored).toStdString();
        EXPECT_EQ(ConceptList::parse(list.text()), list);
    }
}

TEST(ConceptList, DefaultSidesOfEachSide)
{
    // Purchases (false) default to C for kind 0, the total, and D for every other kind; sales are
    // the reverse.
    for (int kind = 0; kind < ConceptKinds; ++kind) {
        EXPECT_EQ(DefaultConceptSide(false, kind), kind == 0 ? u'C' : u'D') << kind;
        EXPECT_EQ(DefaultConceptSide(true, kind), kind == 0 ? u'D' : u'C') << kind;
    }
    EXPECT_EQ(ConceptCaption(0), u"TOTAL");
    EXPECT_EQ(ConceptCaption(9), u"Perc.Muni");
    // Kind 10 has an empty caption.
    EXPECT_EQ(ConceptCaption(10), u"");
}

TEST(ConceptList, AdditionalNamesAreCutAndQuoted)
{
    // Each of the three names is followed by a separator. Names are trimmed and cut to 24
    // characters, and an apostrophe becomes a backtick.
    EXPECT_EQ(ConceptNamesText({u"Fletes"_s}), u"Fletes|||");
    EXPECT_EQ(ConceptNamesText({u"UN NOMBRE DE TREINTA LETRAS.."_s + u'.', u"O'Brien"_s, u" Seguros "_s}),
              u"UN NOMBRE DE TREINTA LET|O`Brien|Seguros|");
    // Only the first three pieces are read, trimmed, so "Otro" is dropped; a null string gives
    // three empty names.
    EXPECT_EQ(ParseConceptNames(u" Fletes ||Seguros|Otro|"_s), (QStringList{u"Fletes"_s, u""_s, u"Seguros"_s}));
    EXPECT_EQ(ParseConceptNames(QString()), (QStringList{u""_s, u""_s, u""_s}));
}

TEST(ConceptList, RecodingMovesTheCodesUnderTheOldPrefixOnly)
{
    // Stored prefixes of 1.1.4 and 1.1.9.
    const QString from = DottedToCode(u"1.1.4"_s), to = DottedToCode(u"1.1.9"_s);
    const struct
    {
        const char16_t *before, *after;
        int length;
    } cases[] = {
        {u"D1.1.4.3|D0001000100040012|C1.1.1.1|", u"D0001000100090003|D0001000100090012|C1.1.1.1|", 0},
        {u"C0001000100040003|", u"C0001000100090003|", 16},
        {u"C0001000100040003|", u"C0001000100040003|", 12}, // only codes of that length
        {u"||Dmal|x|D1.1.4|", u"||Dmal|x|D000100010009|", 0},
        {u"", u"", 0},
        {u"D1.1.4.3", u"D0001000100090003", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RecodeConceptList(str(c.before), from, to, c.length), str(c.after)) << str(c.before).toStdString();
}

class ConceptListStored : public VatFixture
{ };

TEST_F(ConceptListStored, SavedAndLoadedPerSide)
{
    ConceptList list;
    // Entries 0 and 3 filled, the rest empty.
    list.entries[0] = {u'C', DottedToCode(u"2.1.8.1"_s)};
    list.entries[3] = {u'D', DottedToCode(u"1.1.4.3"_s)};
    {
        db::Transaction tr = begin();
        const CompanyConcepts stored = SaveCompanyConcepts(tr, false, {u"Fletes"_s, u""_s, u"Seguros"_s}, list);
        tr.commit();
        EXPECT_EQ(stored.names, u"Fletes||Seguros|");
    }
    db::Transaction tr = begin();
    const CompanyConcepts purchases = LoadCompanyConcepts(tr, false);
    EXPECT_EQ(purchases.names, u"Fletes||Seguros|");
    // Side false is the purchases list; it comes back in stored form, with empty entries as bare
    // separators.
    EXPECT_EQ(purchases.list, u"C0002000100080001|||D0001000100040003||||||||||");
    EXPECT_EQ(ConceptList::parse(purchases.list), list);
    EXPECT_EQ(LoadCompanyConcepts(tr, true).list, u"") << "sales untouched";
}

TEST_F(ConceptListStored, AnAccountCodeChangeRewritesTheListsThatNameIt)
{
    exec(u"update empresa set ccodlist = 'C0002000100080001|||D1.1.4.3|||||||||', "
         u"vcodlist = 'D1.1.8.1|C0004000100010001|C0004000100010001|C0002000100030001|||||||||'"_s);
    exec(u"update cuentas set codlist = 'C2.1.8.1|D0001000100060001|D0001000100060001|D0001000100040003|||||||||' "
         u"where cod = '0002000100080001'"_s);
    {
        db::Transaction tr = begin();
        ASSERT_EQ(ChangeAccountCode(tr, u"1.1.4.3"_s, u"1.1.4.9"_s), std::nullopt);
        ASSERT_EQ(ChangeAccountCode(tr, u"2.1.8"_s, u"2.1.7"_s), std::nullopt); // a group: its sub-accounts follow
        tr.commit();
    }
    EXPECT_EQ(text(u"select ccodlist from empresa"_s), u"C0002000100070001|||D0001000100040009|||||||||");
    EXPECT_EQ(text(u"select vcodlist from empresa"_s),
              u"D1.1.8.1|C0004000100010001|C0004000100010001|C0002000100030001|||||||||")
        << "a list naming none of the accounts stays as stored";
    // The codlist moved with its account to the row of the new code.
    EXPECT_EQ(text(u"select codlist from cuentas where cod = '0002000100070001'"_s),
              u"C0002000100070001|D0001000100060001|D0001000100060001|D0001000100040009|||||||||");
}

TEST_F(ConceptListStored, RemovingALevelLiftsTheCodesOfTheLists)
{
    exec(u"update empresa set ccodlist = 'C2.1.8.1|||D0001000100040003|||||||||'"_s);
    {
        db::Transaction tr = begin();
        ASSERT_EQ(RemoveLevel(tr, u"2.1.8"_s), std::nullopt);
        tr.commit();
    }
    EXPECT_EQ(text(u"select ccodlist from empresa"_s), u"C000200010001|||D0001000100040003|||||||||");
}

TEST_F(ConceptListStored, ARecodeThatIsRolledBackLeavesTheListsAlone)
{
    const QString list = u"C0002000100080001|||D0001000100040003|||||||||"_s;
    exec(u"update empresa set ccodlist = ?"_s, {list});
    {
        db::Transaction tr = begin();
        // The transaction closes without commit, so the rewrite of the lists is undone along with
        // the rename.
        ASSERT_EQ(ChangeAccountCode(tr, u"1.1.4.3"_s, u"1.1.4.9"_s), std::nullopt);
    }
    EXPECT_EQ(text(u"select ccodlist from empresa"_s), list);
}

// Concept lists, other parties' remembered lines and templates' lines keep account codes too:
// an account they name is not deleted, and the refusal says where it is named. A party's own
// memory goes with it.
TEST_F(ConceptListStored, DeletingAnAccountNamedInAListOrInRememberedOrTemplateLinesIsRefused)
{
    const struct
    {
        const char16_t *code, *name;
    } accounts[] = {
        {u"2.1.1.9", u"Fletes a pagar"},   {u"2.1.1.91", u"Anticipos"},       {u"2.1.1.92", u"Acarreos"},
        {u"2.1.1.93", u"Sueldos a pagar"}, {u"2.1.1.94", u"Transportes Sur"},
    };
    // Accounts only the refusals below need, all under 2.1.1.
    for (const auto &a : accounts)
        exec(u"insert into cuentas (cod, cuenta, imp, clase) values (?, ?, 1, 0)"_s,
             {DottedToCode(str(a.code)), str(a.name)});
    exec(u"update empresa set ccodlist = 'C0002000100080001|||D1.1.4.3|||||||||', vcodlist = '|||C2.1.3.1|||||||||'"_s);
    exec(u"update cuentas set codlist = '||D1.1.6.1||||||||D0002000100010009||' where cod = ?"_s,
         {DottedToCode(u"2.1.8.1"_s)});
    // The party's last voucher names itself, one account dotted and one in stored form.
    exec(u"update cuentas set ultimasi = ? where cod = ?"_s,
         {u"00000000000C|2.1.1.94|Total|12100|||~02100000000D|2.1.1.91|Neto1|10000|||~"
          "04121030000D|0002000100010092|Acarreos|300|||~"_s,
          DottedToCode(u"2.1.1.94"_s)});
    exec(u"insert into tipasi (descrip) values ('Sueldos')"_s);
    exec(u"insert into tippase (idtipasi, cod, dh, concepto) values ((select max(id) from tipasi), ?, 'C', 'Neto')"_s,
         {DottedToCode(u"2.1.1.93"_s)});
    const QString prefix = u"La cuenta no se puede borrar por figurar en "_s;
    const struct
    {
        const char16_t *code, *refusal;
    } cases[] = {
        {u"1.1.4.3", u"la lista de conceptos de compras de la empresa."},
        {u"2.1.3.1", u"la lista de conceptos de ventas de la empresa."},
        {u"1.1.6.1", u"la lista de conceptos de 2.1.8.1 Proveedores Varios."},
        {u"2.1.1.9", u"la lista de conceptos de 2.1.8.1 Proveedores Varios."}, // named in stored form
        {u"2.1.1.91", u"el último comprobante de 2.1.1.94 Transportes Sur."},
        {u"2.1.1.92", u"el último comprobante de 2.1.1.94 Transportes Sur."}, // named in stored form
        {u"2.1.1.93", u"el asiento tipo Sueldos."},
    };
    db::Transaction tr = begin();
    // DeleteAccount and RemoveLevel must each refuse with the same text, and the account row must
    // remain.
    for (const auto &c : cases) {
        const QString code = str(c.code);
        EXPECT_EQ(DeleteAccount(tr, code).value_or(QString()), prefix + str(c.refusal)) << code.toStdString();
        EXPECT_EQ(RemoveLevel(tr, code).value_or(QString()), prefix + str(c.refusal)) << code.toStdString();
        EXPECT_EQ(count(u"select count(*) from cuentas where cod = ?"_s, {DottedToCode(code)}), 1)
            << code.toStdString();
    }
    // The party whose memory names itself, and an account nothing names, still go.
    EXPECT_EQ(DeleteAccount(tr, u"2.1.1.94"_s), std::nullopt);
    EXPECT_EQ(DeleteAccount(tr, u"1.1.4.12"_s), std::nullopt);
}

} // namespace
