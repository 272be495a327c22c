/*
 * Tests the chart-of-accounts rules that read and change the accounts table inside a caller's
 * transaction: checking a new code against its parent, deleting, name and path lookups, next free
 * codes, token lookup and generation, and moving or flattening a subtree together with every row
 * that refers to its codes. Each test opens a transaction from ChartFixture, whose seeded chart
 * provides accounts such as Caja at 1.1.1.1. The rules answer with an optional message that the
 * tests read through value_or, treating empty text as success. The refusal tests take a snapshot
 * with codeReferences or accounts first and compare it afterwards to show that a refused call
 * writes nothing.
 */
#include "chartfixture.h"

#include "accounts/accountcodes.h"
#include "accounts/accountlookups.h"
#include "accounts/chartrules.h"
#include "db/statement.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

using ChartRules = ChartFixture;

// A null token reads as '-' through coalesce and a missing account as (none), so the assertions
// can tell no token, an empty token and no account apart.
QString tokenOf(db::Transaction &tr, const char16_t *dotted)
{
    db::Statement s = tr.query(u"select coalesce(token, '-') from cuentas where cod = ?"_s,
                               {DottedToCode(QString::fromUtf16(dotted))});
    return s.next() ? s.text(0) : u"(none)"_s;
}

} // namespace

// An existing code in either form is refused, a posting parent cannot get children, and a summary
// parent takes children of one kind only: 1.1 holds summary accounts and 1.1.1 posting ones, so
// each refuses the other kind. A parent that is missing altogether lets the code through.
TEST_F(ChartRules, CheckNewAccount)
{
    const struct
    {
        const char16_t *code;
        bool posting;
        const char16_t *answer;
    } cases[] = {
        {u"1.1.1.3", true, u""},
        {u"1.1.1", false, u"La Cuenta ya existe."},
        {u"000100010001", false, u"La Cuenta ya existe."},
        {u"1.1.1.1.1", true, u"La cuenta madre 1.1.1.1 no debe ser imputable."},
        {u"1.1.9", true, u"No se puede crear una cuenta imputable para la cuenta madre 1.1"},
        {u"1.1.1.3", false, u"No se puede crear una cuenta de grupo para la cuenta madre 1.1.1"},
        {u"1.1.9", false, u""},
        {u"5", false, u""},
        {u"9.1.1", true, u""}, // a missing parent is no obstacle
        {u"1.1.12345", false, u"Código de cuenta inválido."},
        {u"1.1.0", false, u"Código de cuenta inválido."},
        {u"1.1.1.1.1.1", true, u"Código de cuenta inválido."},
    };
    db::Transaction tr = begin();
    for (const auto &c : cases)
        EXPECT_EQ(CheckNewAccount(tr, QString::fromUtf16(c.code), c.posting).value_or(QString()),
                  QString::fromUtf16(c.answer))
            << QString::fromUtf16(c.code).toStdString() << " posting " << c.posting;
}

TEST_F(ChartRules, DeleteAccountRefusesSubAccountsAndMovements)
{
    db::Transaction tr = begin();
    addEntry(tr, {}, {u"1.1.1.1"_s});
    const QStringList before = accounts(tr);

    EXPECT_EQ(DeleteAccount(tr, u"1.1.1"_s).value_or(QString()), u"La cuenta no se puede borrar por tener subcuentas.");
    EXPECT_EQ(DeleteAccount(tr, u"1.1.1.1"_s).value_or(QString()),
              u"La cuenta no se puede borrar por tener movimientos.");
    EXPECT_EQ(accounts(tr), before);

    EXPECT_EQ(DeleteAccount(tr, u"1.1.1.2"_s).value_or(QString()), u"");
    EXPECT_EQ(AccountName(tr, u"1.1.1.2"_s), u"");
    EXPECT_EQ(accounts(tr).size(), before.size() - 1);
}

TEST_F(ChartRules, Lookups)
{
    db::Transaction tr = begin();
    // Gives Caja the token CJ for AccountByToken below; finding it with cj shows the token match
    // ignores case.
    tr.exec(u"update cuentas set token = 'CJ' where cod = ?"_s, {DottedToCode(u"1.1.1.1"_s)});

    // The posting argument filters by kind: -1 accepts either, 1 only posting and 0 only summary
    // accounts, so Caja asked for as a summary account has no name. An unknown code gives empty
    // text.
    const struct
    {
        const char16_t *code;
        int posting;
        const char16_t *name;
    } names[] = {
        {u"1.1.1.1", -1, u"Caja"}, {u"0001000100010001", -1, u"Caja"}, {u"1.1.1.1", 1, u"Caja"},
        {u"1.1.1.1", 0, u""},      {u"1.1.1", 0, u"DISPONIBILIDADES"}, {u"9.9", -1, u""},
    };
    for (const auto &c : names)
        EXPECT_EQ(AccountName(tr, QString::fromUtf16(c.code), c.posting), QString::fromUtf16(c.name))
            << QString::fromUtf16(c.code).toStdString() << " " << c.posting;

    // AccountPath joins the ancestors' names with arrows and puts the account's own name in
    // parentheses, leaving them empty when it does not exist; with a trailing dot the last element
    // is the parent.
    const struct
    {
        const char16_t *code, *path;
    } paths[] = {
        {u"1.1.1.1", u"ACTIVO -> ACTIVO CORRIENTE -> DISPONIBILIDADES -> (Caja)"},
        {u"1", u"(ACTIVO)"},
        {u"1.1.", u"ACTIVO -> (ACTIVO CORRIENTE)"},
        {u"1.1.1.9", u"ACTIVO -> ACTIVO CORRIENTE -> DISPONIBILIDADES -> ()"},
    };
    for (const auto &c : paths)
        EXPECT_EQ(AccountPath(tr, QString::fromUtf16(c.code)), QString::fromUtf16(c.path));

    const struct
    {
        const char16_t *code, *next;
    } nextFree[] = {
        {u"1.1.1.1", u"1.1.1.3"},
        {u"1.1.4.3", u"1.1.4.18"},
        {u"1.1.1", u"1.1.9"},
        {u"4.1.1.1", u"4.1.1.9"},
        {u"1", u""},
        {u"7.7", u""},
    };
    for (const auto &c : nextFree)
        EXPECT_EQ(NextFreeCode(tr, QString::fromUtf16(c.code)), QString::fromUtf16(c.next))
            << QString::fromUtf16(c.code).toStdString();
    EXPECT_EQ(NextFreeCodeOfClass(tr, 0), u"4.2.2.2");
    EXPECT_EQ(NextFreeCodeOfClass(tr, 1), u"2.1.8.2");
    EXPECT_EQ(NextFreeCodeOfClass(tr, 2), u"1.1.8.3");
    EXPECT_EQ(NextFreeCodeOfClass(tr, 3), u"");

    EXPECT_EQ(CodeWithName(tr, u"0001000100010001"_s), u"1.1.1.1    Caja");
    EXPECT_EQ(CodeWithName(tr, u"1.1.4.12"_s), u"1.1.4.12   IVA C.F. Retenciones");

    const CodeAndName byToken = AccountByToken(tr, u"cj"_s);
    EXPECT_EQ(byToken.code, u"1.1.1.1");
    EXPECT_EQ(byToken.name, u"Caja");
    EXPECT_EQ(AccountByToken(tr, u"ZZ"_s).code, u"");
}

TEST_F(ChartRules, ChangeAccountCodeMovesTheSubtreeAndEveryReference)
{
    db::Transaction tr = begin();
    // A purchase from "Proveedores Varios" (2.1.8.1) with its VAT line, a template line on the
    // provider, and the default range ending at it.
    addEntry(tr, u"2.1.8.1"_s, {u"2.1.8.1"_s, u"1.1.4.3"_s});
    addTemplateLine(tr, u"2.1.8.1"_s);
    tr.exec(u"update empresa set desdecuenta = ?, hastacuenta = ?"_s,
            {DottedToCode(u"1"_s), DottedToCode(u"2.1.8.1"_s)});
    const qint64 providerId = FindAccount(tr, u"2.1.8.1"_s)->id;
    const QStringList before = accounts(tr);

    ASSERT_EQ(ChangeAccountCode(tr, u"2.1.8"_s, u"2.1.9"_s).value_or(QString()), u"");
    // Committing and then reading in a new transaction shows the moved codes are stored, not just
    // visible in the transaction that changed them.
    tr.commit();

    db::Transaction after = begin();
    EXPECT_EQ(accounts(after).size(), before.size());
    EXPECT_EQ(AccountName(after, u"2.1.8"_s), u"");
    EXPECT_EQ(AccountName(after, u"2.1.8.1"_s), u"");
    EXPECT_EQ(AccountName(after, u"2.1.9"_s), u"PROVEEDORES");
    EXPECT_EQ(FindAccount(after, u"2.1.9.1"_s)->id, providerId);
    const QString moved = DottedToCode(u"2.1.9.1"_s);
    EXPECT_EQ(codeReferences(after).filter(QRegularExpression(u"^pase "_s)),
              QStringList({u"pase 1 "_s + moved, u"pase 2 0001000100040003"_s}));
    EXPECT_EQ(codeReferences(after).filter(u"asiento "_s), QStringList({u"asiento 1 "_s + moved}));
    EXPECT_EQ(codeReferences(after).filter(u"tippase "_s), QStringList({u"tippase 1 "_s + moved}));
    EXPECT_EQ(codeReferences(after).filter(u"rango "_s), QStringList({u"rango 0001 "_s + moved}));
}

TEST_F(ChartRules, ChangeAccountCodeOfAPostingAccount)
{
    db::Transaction tr = begin();
    addEntry(tr, {}, {u"1.1.1.1"_s, u"1.1.1.1"_s});
    ASSERT_EQ(ChangeAccountCode(tr, u"1.1.1.1"_s, u"1.1.1.5"_s).value_or(QString()), u"");
    EXPECT_EQ(count(tr, u"select count(*) from pases where cod = ?"_s, {DottedToCode(u"1.1.1.5"_s)}), 2);
    EXPECT_EQ(AccountName(tr, u"1.1.1.5"_s, 1), u"Caja");
}

TEST_F(ChartRules, ChangeAccountCodeRefusalsChangeNothing)
{
    db::Transaction tr = begin();
    addEntry(tr, u"2.1.8.1"_s, {u"2.1.8.1"_s, u"1.1.1.1"_s});
    addTemplateLine(tr, u"1.1.1.1"_s);
    addAccount(tr, u"9.1.1"_s, u"Huérfana"_s, false);
    const QStringList before = codeReferences(tr);

    const struct
    {
        const char16_t *from, *to, *refusal;
    } cases[] = {
        {u"2.1.8", u"1.1.1", u"La Cuenta ya existe."},
        {u"1.1.1.1", u"1.1.1.2", u"La Cuenta ya existe."},
        {u"1.1.1.1", u"1.1.9", u"No se puede crear una cuenta imputable para la cuenta madre 1.1"},
        {u"1.1.1", u"1.1.1.1.5", u"La cuenta madre 1.1.1.1 no debe ser imputable."},
        {u"1.1", u"1.1.9", u"La cuenta no se puede pasar a una de sus propias subcuentas."},
        {u"1.1", u"5.1.1.1", u"Las subcuentas de la cuenta pasarían de 5 niveles."},
        {u"4.2", u"9.1", u"La cuenta 9.1.1 ya existe."},
        {u"1.1.1.1", u"1.1.1.0", u"Código de cuenta inválido."},
        {u"7.7", u"7.8", u"La cuenta 7.7 no existe."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(ChangeAccountCode(tr, QString::fromUtf16(c.from), QString::fromUtf16(c.to)).value_or(QString()),
                  QString::fromUtf16(c.refusal))
            << QString::fromUtf16(c.from).toStdString() << " -> " << QString::fromUtf16(c.to).toStdString();
        // The snapshot is compared after every case in the same transaction, so each refused call
        // must leave every reference as it found it.
        EXPECT_EQ(codeReferences(tr), before);
    }
}

// The transaction goes out of scope without a commit; the new transaction still finds Caja under
// 1.1.1, so the dropped transaction's change was discarded.
TEST_F(ChartRules, ChangeAccountCodeRolledBackLeavesEverything)
{
    // The caller's transaction is the unit: a change not committed is not stored.
    {
        db::Transaction tr = begin();
        ASSERT_EQ(ChangeAccountCode(tr, u"1.1.1"_s, u"1.1.2"_s).value_or(QString()), u"");
    }
    db::Transaction tr = begin();
    EXPECT_EQ(AccountName(tr, u"1.1.1.1"_s), u"Caja");
    EXPECT_EQ(AccountName(tr, u"1.1.2.1"_s), u"");
}

TEST_F(ChartRules, RemoveLevelLiftsOnlyTheAccountsOwnSubtree)
{
    db::Transaction tr = begin();
    addEntry(tr, {}, {u"4.1.1.1"_s, u"4.2.2.1"_s});
    addTemplateLine(tr, u"4.1.1.8"_s);
    ASSERT_EQ(RemoveLevel(tr, u"4.1"_s).value_or(QString()), u"");

    // 4.1.1 moves onto the removed 4.1, and 4.1.1.1 onto the old 4.1.1: shallowest first.
    EXPECT_EQ(accounts(tr).filter(QRegularExpression(u"^4[ .]"_s)),
              QStringList({
                  u"4 0 0 RESULTADOS"_s,
                  u"4.1 0 0 INGRESOS CORRIENTES"_s,
                  u"4.1.1 1 0 Ventas de Mercaderías"_s,
                  u"4.1.2 1 0 Intereses Percibidos"_s,
                  u"4.1.3 1 0 Descuentos Obtenidos"_s,
                  u"4.1.8 1 0 Ingresos Varios"_s,
                  u"4.2 0 0 EGRESOS"_s,
                  u"4.2.1 0 0 AMORTIZACIONES"_s,
                  u"4.2.1.1 1 0 Amortizaciones del Ejercicio"_s,
                  u"4.2.2 0 0 GASTOS"_s,
                  u"4.2.2.1 1 0 Gastos Varios"_s,
              }));
    EXPECT_EQ(codeReferences(tr).filter(QRegularExpression(u"^(pase|tippase) "_s)),
              QStringList({
                  u"pase 1 "_s + DottedToCode(u"4.1.1"_s),
                  u"pase 2 "_s + DottedToCode(u"4.2.2.1"_s),
                  u"tippase 1 "_s + DottedToCode(u"4.1.8"_s),
              }));
    EXPECT_EQ(AccountName(tr, u"1.1.1.1"_s), u"Caja");
}

TEST_F(ChartRules, RemoveLevelOfALevelOneAccount)
{
    db::Transaction tr = begin();
    addAccount(tr, u"9"_s, u"ORDEN"_s, false);
    addAccount(tr, u"9.5"_s, u"CUENTAS DE ORDEN"_s, false);
    addAccount(tr, u"9.5.1"_s, u"Garantías"_s, true);
    ASSERT_EQ(RemoveLevel(tr, u"9"_s).value_or(QString()), u"");
    EXPECT_EQ(accounts(tr).filter(QRegularExpression(u"^[59][ .]"_s)),
              QStringList({u"5 0 0 CUENTAS DE ORDEN"_s, u"5.1 1 0 Garantías"_s}));
    EXPECT_EQ(accounts(tr).size(), 43);
}

TEST_F(ChartRules, RemoveLevelRefusalsChangeNothing)
{
    db::Transaction tr = begin();
    addAccount(tr, u"1.1.12"_s, u"En el camino"_s, false);
    addEntry(tr, {}, {u"1.1.1.1"_s});
    const QStringList before = codeReferences(tr);

    const struct
    {
        const char16_t *code, *refusal;
    } cases[] = {
        {u"1.1.4", u"La cuenta 1.1.12 ya existe."}, // 1.1.4.12 would become 1.1.12
        {u"1.1.1.1", u"La cuenta no se puede borrar por tener movimientos."},
        {u"3", u"La cuenta 1 ya existe."}, // 3.1 would become 1
        {u"7.7", u"La cuenta 7.7 no existe."},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(RemoveLevel(tr, QString::fromUtf16(c.code)).value_or(QString()), QString::fromUtf16(c.refusal))
            << QString::fromUtf16(c.code).toStdString();
        EXPECT_EQ(codeReferences(tr), before);
    }
}

// Tokens go only to posting accounts. Letter mode numbers general, provider and customer accounts
// separately from start with the prefixes G, P and C, while digit mode numbers all of them in one
// run. Without overwrite Banco keeps XX and is skipped in the numbering, so Gastos Varios gets 18
// instead of 19 and the count returned drops from 22 to 21; with start 12345 the nineteenth
// general account gets 12345 + 18 = 12363, and G12363 cut to five characters is G1236.
TEST_F(ChartRules, GenerateTokens)
{
    // General accounts in code order (Caja first, Gastos Varios the 19th), then providers,
    // then customers. Banco starts with the token XX.
    const struct
    {
        bool overwrite, letters;
        int start;
        const char16_t *caja, *banco, *gastos, *proveedores, *clientes, *consumidor;
        int numbered;
    } cases[] = {
        {true, true, 1, u"G1", u"G2", u"G19", u"P1", u"C1", u"C2", 22},
        {true, false, 1, u"1", u"2", u"19", u"20", u"21", u"22", 22},
        {true, true, 12345, u"G1234", u"G1234", u"G1236", u"P1234", u"C1234", u"C1234", 22}, // cut to 5
        {false, true, 1, u"G1", u"XX", u"G18", u"P1", u"C1", u"C2", 21},
        {false, false, 7, u"7", u"XX", u"24", u"25", u"26", u"27", 21},
    };
    // Each case starts a new, never committed transaction and sets Banco's token to XX, so tokens
    // from one case do not carry into the next.
    for (const auto &c : cases) {
        db::Transaction tr = begin();
        tr.exec(u"update cuentas set token = 'XX' where cod = ?"_s, {DottedToCode(u"1.1.1.2"_s)});
        EXPECT_EQ(GenerateTokens(tr, c.overwrite, c.letters, c.start), c.numbered);
        const struct
        {
            const char16_t *code, *token;
        } expected[] = {
            {u"1.1.1.1", c.caja},
            {u"1.1.1.2", c.banco},
            {u"4.2.2.1", c.gastos},
            {u"2.1.8.1", c.proveedores},
            {u"1.1.8.1", c.clientes},
            {u"1.1.8.2", c.consumidor},
            {u"1.1.1", c.overwrite ? u"" : u"-"}, // summary accounts get none
        };
        // With overwrite the summary account's token becomes empty text instead of staying null,
        // which tokenOf shows as empty against '-'.
        for (const auto &e : expected)
            EXPECT_EQ(tokenOf(tr, e.code), QString::fromUtf16(e.token))
                << QString::fromUtf16(e.code).toStdString() << " overwrite " << c.overwrite << " letters " << c.letters;
    }
}
