/*
 * Tests the year closing: RunClosing making the result-closing (refundición) and closing entries,
 * removing them, refusing requests without leaving any trace, and keeping the next year's opening
 * entry in step with the closing entry. ClosingTest adds the result accounts and the hand
 * example's entry on top of EntryFixture, and run() gives each request its own transaction that is
 * committed only when nothing was refused. Random books check the closing and the opening against
 * balances worked out from the generated lines alone. ClosingWindow drives TDlgCierreForm, with a
 * ScriptedPrompter answering its questions and recording what it shows. The last test checks the
 * demo company's stored data.
 */
#include "base/appstate.h"
#include "base/settings.h"
#include "db/statement.h"
#include "entries/closing.h"
#include "entries/entrytotals.h"
#include "entries/tests/entryfixture.h"
#include "entries/ui/tdlgcierreform.h"
#include "testsupport/scriptedprompter.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <map>
#include <random>

using namespace Qt::StringLiterals;

namespace {

// All codes are in the stored form: Group is 4 (RESULTADOS), Result is 3.1.1, Caja is 1.1.1,
// Ventas is 4.1.1 and Gastos is 4.2.1.
const QString Group = u"0004"_s;
const QString Result = u"000300010001"_s;
const QString Caja = u"000100010001"_s;
const QString Ventas = u"000400010001"_s;
const QString Gastos = u"000400020001"_s;

// The hand example: sales of 1000 collected, 300 of it spent.
class ClosingTest : public EntryFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp must run first, because it makes the company and the year that addBook
        // writes into.
        EntryFixture::SetUp();
        addBook();
    }

    // A fresh company for one case of a table.
    void freshCompany(int index)
    {
        // Each case gets a database file named by its index, and m_year is set again for the new
        // file.
        m_params.database = testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"case%1.nb3"_s.arg(index));
        m_year = PrepareEntryCompany(m_params);
        addBook();
    }

    void addBook()
    {
        auto tr = begin();
        // Adds the chain 3, 3.1 and 3.1.1. Only 3.1.1 is a posting account, and it lies outside
        // Group, as the result account must.
        for (const auto &[cod, name, imp] :
             {std::tuple{"0003", "PATRIMONIO NETO", 0}, std::tuple{"00030001", "RESULTADOS ACUMULADOS", 0},
              std::tuple{"000300010001", "Resultado del ejercicio", 1}})
            tr.exec(u"insert into cuentas (cod, cuenta, imp, clase) values (?, ?, ?, 0)"_s,
                    {QString::fromLatin1(cod), QString::fromLatin1(name), imp});
        JournalEntry e;
        e.yearId = m_year;
        e.fecha = QDate(2024, 6, 30);
        e.descrip = u"Operaciones"_s;
        // Ventas is credited 1000.00 and Gastos debited 300.00, so the profit of 700.00 matches
        // Caja's debit and the entry balances.
        e.lines = {line(1, "4.1.1", 0, 100000), line(2, "4.2.1", 30000, 0), line(3, "1.1.1", 70000, 0)};
        EXPECT_EQ(AddEntry(tr, e), std::nullopt);
        tr.commit();
    }

    // Asks for both steps, each dated on the year's last day, with the accounts above.
    ClosingRequest both() const
    {
        ClosingRequest r;
        r.yearId = m_year;
        r.makeResultClosing = true;
        r.resultClosingDate = QDate(2024, 12, 31);
        r.groupCode = Group;
        r.resultCode = Result;
        r.makeClosing = true;
        r.closingDate = QDate(2024, 12, 31);
        return r;
    }

    // Runs the request in a transaction of its own, committed unless refused.
    ClosingOutcome run(const ClosingRequest &request)
    {
        auto tr = begin();
        ClosingOutcome outcome = RunClosing(tr, request);
        // A refused request is rolled back, so the tests can check that no row stayed behind.
        if (outcome.refusal)
            tr.rollback();
        else
            tr.commit();
        return outcome;
    }

    void closeRandomBook(int accountsPerGroup, int entries, unsigned seed);

    void exec(const QString &sql, const db::Params &params)
    {
        auto tr = begin();
        tr.exec(sql, params);
        tr.commit();
    }

    // An entry's lines as "code side cents nconcep", in their order.
    QStringList lines(int entryId)
    {
        auto tr = begin();
        // nconcep marks the kind of generated line: the tests expect -2 on result-closing lines,
        // -3 on closing lines and -1 on opening lines.
        db::Statement s = tr.query(u"select cod, dh, imp, nconcep from pases where idasi = ? order by nro, id"_s,
                                   {entryId});
        QStringList rows;
        while (s.next())
            rows << u"%1 %2 %3 %4"_s.arg(s.text(0), s.text(1)).arg(s.integer(2)).arg(s.integer(3));
        return rows;
    }
};

TEST_F(ClosingTest, HandExampleClosesOpensAndReopens)
{
    const ClosingOutcome made = run(both());
    ASSERT_FALSE(made.refusal) << made.refusal->toStdString();
    // Each step adds a numbered report line ending in "\r\n".
    EXPECT_EQ(made.report,
              u"(1)El asiento de refundición ha sido creado\r\n(2)El asiento de cierre ha sido creado\r\n"_s);
    const FiscalYear closed = year();
    ASSERT_GT(closed.idrefun, 0);
    ASSERT_GT(closed.idcierre, 0);
    // The fifth space-separated field of the year's list text reads "!#" once both entries exist.
    EXPECT_EQ(FiscalYearItemText(closed).section(u' ', 4, 4), u"!#"_s);

    const struct
    {
        const char *what;
        int entryId;
        QStringList lines;
    } expected[] = {
        {"result closing",
         closed.idrefun,
         {Ventas + u" D 100000 -2"_s, Gastos + u" C 30000 -2"_s, Result + u" C 70000 -2"_s}},
        {"closing", closed.idcierre, {Caja + u" C 70000 -3"_s, Result + u" D 70000 -3"_s}},
    };
    for (const auto &e : expected)
        EXPECT_EQ(lines(e.entryId), e.lines) << e.what;
    // Numbered after the year's entries, totals kept as for any entry.
    EXPECT_EQ(entries(),
              (QStringList{u"1 0 Operaciones 3 %1 100000"_s.arg(
                               count(u"select checksum from asientos where num = 1 and idej = ?"_s, {m_year})),
                           u"2 0 Refundición de Cuentas de Resultado 3 %1 100000"_s.arg(
                               count(u"select sum(id) from pases where idasi = ?"_s, {closed.idrefun})),
                           u"3 0 Asiento de Cierre 2 %1 70000"_s.arg(
                               count(u"select sum(id) from pases where idasi = ?"_s, {closed.idcierre}))}));
    // Every account's balance in the year is now zero.
    EXPECT_EQ(count(u"select count(*) from (select cod from pases where idej = ? group by cod "
                    "having sum(iif(dh = 'D', imp, -imp)) <> 0)"_s,
                    {m_year}),
              0);

    int opening = 0;
    {
        auto tr = begin();
        const int next = AddFiscalYear(tr, u"Ejercicio 2025"_s, QDate(2025, 1, 1), QDate(2025, 12, 31));
        // The opening entry reverses the closing entry, so Caja is debited and Result credited.
        opening = CreateOpeningEntry(tr, next, QDate(2025, 1, 1), closed.idcierre);
        tr.commit();
    }
    EXPECT_EQ(lines(opening), (QStringList{Caja + u" D 70000 -1"_s, Result + u" C 70000 -1"_s}));

    ClosingRequest remove;
    remove.yearId = m_year;
    remove.deleteResultClosing = true;
    remove.deleteClosing = true;
    const ClosingOutcome removed = run(remove);
    ASSERT_FALSE(removed.refusal) << removed.refusal->toStdString();
    EXPECT_EQ(removed.report,
              u"(1)El asiento de Refundición ha sido borrado\r\n(2)El asiento de Cierre ha sido borrado\r\n"_s);
    EXPECT_EQ(year().idrefun, 0);
    EXPECT_EQ(year().idcierre, 0);
    EXPECT_FALSE(year().isClosed());
    EXPECT_EQ(count(u"select count(*) from pases where idasi in (?, ?)"_s, {closed.idrefun, closed.idcierre}), 0);
    // Only the hand example's entry remains in the year.
    EXPECT_EQ(count(u"select count(*) from asientos where idej = ?"_s, {m_year}), 1);
}

TEST_F(ClosingTest, EachStepAloneRecordsOnlyItsEntry)
{
    ClosingRequest refun = both();
    refun.makeClosing = false;
    // With only the result closing made, the year has idrefun set and idcierre still 0.
    ASSERT_FALSE(run(refun).refusal);
    EXPECT_GT(year().idrefun, 0);
    EXPECT_EQ(year().idcierre, 0);

    ClosingRequest closing = both();
    closing.makeResultClosing = false;
    const ClosingOutcome outcome = run(closing);
    ASSERT_FALSE(outcome.refusal) << outcome.refusal->toStdString();
    // The report numbers the closing step (2) even when it runs alone.
    EXPECT_EQ(outcome.report, u"(2)El asiento de cierre ha sido creado\r\n"_s);
    EXPECT_EQ(lines(year().idcierre), (QStringList{Caja + u" C 70000 -3"_s, Result + u" D 70000 -3"_s}));

    // Removing the closing entry alone leaves the result-closing entry.
    ClosingRequest remove;
    remove.yearId = m_year;
    remove.deleteClosing = true;
    ASSERT_FALSE(run(remove).refusal);
    EXPECT_GT(year().idrefun, 0);
    EXPECT_EQ(year().idcierre, 0);
}

TEST_F(ClosingTest, RefusalsLeaveTheYearAsItWas)
{
    const struct
    {
        const char *what;
        // `change` edits the request made by both(), and `prepare`, when set, alters the book in a
        // committed transaction before the counts are taken.
        std::function<void(ClosingRequest &)> change;
        std::function<void(db::Transaction &)> prepare;
        QString refusalStart;
    } cases[] = {
        {"empty group code", [](ClosingRequest &r) { r.groupCode = u" "_s; }, nullptr,
         u"Debe indicar la cuenta de grupo Resultados"_s},
        {"unknown result code", [](ClosingRequest &r) { r.resultCode = u"000300019999"_s; }, nullptr,
         u"La cuenta Resultado del Ejercicio no existe"_s},
        {"result account not posting", [](ClosingRequest &r) { r.resultCode = u"00030001"_s; }, nullptr,
         u"La cuenta Resultado del Ejercicio no existe o no es imputable"_s},
        {"result account inside the group", [](ClosingRequest &r) { r.resultCode = Gastos; }, nullptr,
         u"La cuenta Resultado del Ejercicio no puede pertenecer"_s},
        {"result-closing date after the year", [](ClosingRequest &r) { r.resultClosingDate = QDate(2025, 1, 1); },
         nullptr, u"La fecha del asiento debe corresponder al ejercicio (01/01/2024 - 31/12/2024)"_s},
        {"closing date before the year", [](ClosingRequest &r) { r.closingDate = QDate(2023, 12, 31); }, nullptr,
         u"La fecha del asiento debe corresponder al ejercicio"_s},
        {"unbalanced year: the closing step never runs", [](ClosingRequest &) {},
         [this](db::Transaction &tr) {
             // Adds a 12.50 debit on Banco to the first entry and no matching credit, so the
             // year's debits exceed its credits by exactly the amount the message quotes.
             tr.exec(u"insert into pases (idasi, idej, nro, cod, dh, imp) "
                     "select id, idej, 9, '000100010002', 'D', 1250 from asientos where num = 1 and idej = ?"_s,
                     {m_year});
         },
         u"(1)Error al intentar crear el asiento de refundición: Los importes del ejercicio no cierran (diferencia 12.50)"_s},
        {"no result balances: the closing step never runs",
         [](ClosingRequest &r) {
             // With ACTIVO as the group, the prepare step deletes its lines and debits Result
             // 70000 against the remaining Ventas and Gastos, so the book still balances while the
             // group has no balance left.
             r.groupCode = u"0001"_s;
             r.resultCode = Result;
         },
         [this](db::Transaction &tr) {
             tr.exec(u"delete from pases where cod starting with '0001' and idej = ?"_s, {m_year});
             tr.exec(u"insert into pases (idasi, idej, nro, cod, dh, imp) "
                     "select id, idej, 9, '000300010001', 'D', 70000 from asientos where num = 1 and idej = ?"_s,
                     {m_year});
         },
         u"(1)Error al intentar crear el asiento de refundición: Las cuentas del grupo Resultados no tienen saldo"_s},
    };
    int index = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Cases are numbered from 1, so each one opens a new file, and an ASSERT failure ends the
        // loop at that case.
        freshCompany(++index);
        if (c.prepare) {
            auto tr = begin();
            c.prepare(tr);
            tr.commit();
        }
        // The counts are taken after `prepare`, so only rows added by RunClosing would change
        // them.
        const qint64 entriesBefore = count(u"select count(*) from asientos"_s);
        const qint64 linesBefore = count(u"select count(*) from pases"_s);
        ClosingRequest r = both();
        c.change(r);
        const ClosingOutcome outcome = run(r);
        ASSERT_TRUE(outcome.refusal);
        EXPECT_TRUE(outcome.refusal->startsWith(c.refusalStart)) << outcome.refusal->toStdString();
        EXPECT_EQ(count(u"select count(*) from asientos"_s), entriesBefore);
        EXPECT_EQ(count(u"select count(*) from pases"_s), linesBefore);
        EXPECT_FALSE(year().isClosed());
    }
}

TEST_F(ClosingTest, ResultClosingStaysWhileTheClosingEntryExists)
{
    // After a full closing, removing the result-closing entry alone must be refused.
    ASSERT_FALSE(run(both()).refusal);
    const FiscalYear closed = year();
    ClosingRequest remove;
    remove.yearId = m_year;
    remove.deleteResultClosing = true;
    const ClosingOutcome outcome = run(remove);
    ASSERT_TRUE(outcome.refusal);
    EXPECT_EQ(*outcome.refusal, u"El asiento de Refundición no puede borrarse mientras exista el asiento de Cierre"_s);
    EXPECT_EQ(year().idrefun, closed.idrefun);
    EXPECT_EQ(lines(closed.idrefun).size(), 3);

    // Making an entry the year already has is refused too, by the core and by the procedure.
    EXPECT_TRUE(run(both()).refusal);
    auto tr = begin();
    // The stored procedure refuses by returning id 0 together with the message.
    db::Statement s = tr.query(u"select idas, result from pAscierre(?, ?)"_s, {m_year, QDate(2024, 12, 31)});
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.integer(0), 0);
    EXPECT_EQ(s.text(1), u"El asiento de Cierre ya fue creado"_s);
}

// The next year's opening entry follows its closing entry: removed with it, or made again from the
// new balances after a correction, or kept when the user says so; a closed next year stays as it is.
TEST_F(ClosingTest, TheNextYearsOpeningEntryFollowsTheClosingEntry)
{
    ASSERT_FALSE(run(both()).refusal);
    int next = 0, opening = 0;
    {
        auto tr = begin();
        next = AddFiscalYear(tr, u"Ejercicio 2025"_s, QDate(2025, 1, 1), QDate(2025, 12, 31));
        // A second later year exists, so the search must pick the year that directly follows.
        AddFiscalYear(tr, u"Ejercicio 2026"_s, QDate(2026, 1, 1), QDate(2026, 12, 31));
        opening = CreateOpeningEntry(tr, next, QDate(2025, 1, 1), year().idcierre);
        tr.commit();
    }
    ClosingRequest remove;
    remove.yearId = m_year;
    remove.deleteClosing = true;
    remove.deleteResultClosing = true;
    {
        auto tr = begin();
        const NextYearOpening found = FindNextYearOpening(tr, m_year);
        EXPECT_EQ(found.year.id, next);
        EXPECT_EQ(found.entryIds, QList<int>{opening});
        // The question names the next year, its dates and the opening's number, and a yes means
        // Remove.
        const NextOpeningQuestion asked = AskAboutNextOpening(tr, remove);
        EXPECT_EQ(asked.question,
                  u"El ejercicio siguiente \"Ejercicio 2025\" (01/01/2025 - 31/12/2025) tiene un asiento de "
                  "apertura (Nº 1), hecho con el asiento de Cierre que se borra. ¿Desea borrarlo también?"_s);
        EXPECT_EQ(asked.onYes, NextOpeningAction::Remove);
        // Only a change of the closing entry asks.
        ClosingRequest refunOnly = remove;
        refunOnly.deleteClosing = false;
        EXPECT_TRUE(AskAboutNextOpening(tr, refunOnly).question.isEmpty());
    }
    // Kept: the opening entry stays as it was.
    ASSERT_FALSE(run(remove).refusal);
    EXPECT_EQ(lines(opening), (QStringList{Caja + u" D 70000 -1"_s, Result + u" C 70000 -1"_s}));

    // A correction, then the year is closed again and the opening made again from the new balances.
    {
        auto tr = begin();
        JournalEntry e;
        e.yearId = m_year;
        e.fecha = QDate(2024, 11, 30);
        e.descrip = u"Corrección"_s;
        // The correction raises Caja and Ventas by 50.00, so the new profit and Caja's final
        // balance are both 75000.
        e.lines = {line(1, "1.1.1", 5000, 0), line(2, "4.1.1", 0, 5000)};
        EXPECT_EQ(AddEntry(tr, e), std::nullopt);
        tr.commit();
    }
    ClosingRequest again = both();
    {
        auto tr = begin();
        const NextOpeningQuestion asked = AskAboutNextOpening(tr, again);
        EXPECT_TRUE(asked.question.endsWith(
            u"que no refleja el nuevo asiento de Cierre. ¿Desea rehacerlo con los nuevos saldos?"_s))
            << asked.question.toStdString();
        EXPECT_EQ(asked.onYes, NextOpeningAction::Remake);
    }
    again.nextOpening = NextOpeningAction::Remake;
    const ClosingOutcome remade = run(again);
    ASSERT_FALSE(remade.refusal) << remade.refusal->toStdString();
    EXPECT_TRUE(remade.report.endsWith(
        u"(3)El asiento de Apertura del ejercicio siguiente ha sido rehecho con los nuevos saldos\r\n"_s));
    // Remaking keeps the opening entry's id and its number 1 and replaces its lines with the new
    // balances.
    EXPECT_EQ(lines(opening), (QStringList{Caja + u" D 75000 -1"_s, Result + u" C 75000 -1"_s}));
    EXPECT_EQ(count(u"select num from asientos where id = ?"_s, {opening}), 1);
    EXPECT_EQ(count(u"select imp from asientos where id = ?"_s, {opening}), 75000);

    // A closed next year keeps its opening entry: said, and a change is refused whole.
    exec(u"update ejerc set idcierre = 999999 where id = ?"_s, {next});
    remove.nextOpening = NextOpeningAction::Remove;
    {
        auto tr = begin();
        const NextOpeningQuestion asked = AskAboutNextOpening(tr, remove);
        EXPECT_TRUE(asked.question.isEmpty());
        EXPECT_TRUE(asked.notice.contains(u"Ese ejercicio está cerrado"_s)) << asked.notice.toStdString();
    }
    // The refusal is whole: the first year keeps its closing entries and stays closed.
    const ClosingOutcome refused = run(remove);
    ASSERT_TRUE(refused.refusal);
    EXPECT_TRUE(year().isClosed());
    // Opens the next year again, so the same request can now succeed.
    exec(u"update ejerc set idcierre = 0 where id = ?"_s, {next});

    // Removed with the closing entry.
    const ClosingOutcome removed = run(remove);
    ASSERT_FALSE(removed.refusal) << removed.refusal->toStdString();
    EXPECT_TRUE(removed.report.endsWith(u"(3)El asiento de Apertura del ejercicio siguiente ha sido borrado\r\n"_s));
    EXPECT_EQ(count(u"select count(*) from asientos where idej = ?"_s, {next}), 0);
    EXPECT_EQ(count(u"select count(*) from pases where idasi = ?"_s, {opening}), 0);
}

// A random book: the closing entries leave every account at zero and the next year's opening
// entry carries the final balances, computed here from the generated lines alone. The lines go
// in through prepared statements, so a book of the big company's shape stays quick to build.
void ClosingTest::closeRandomBook(int accountsPerGroup, int entries, unsigned seed)
{
    // A fixed seed gives the same book on every run, so a failure can be repeated.
    std::mt19937 random(seed);
    QStringList codes;
    std::map<QString, qint64> balance; // debit positive, from the generated lines only
    {
        auto tr = begin();
        db::Statement account = tr.prepare(u"insert into cuentas (cod, cuenta, imp, clase) values (?, ?, 1, 0)"_s);
        // Three groups of posting accounts: 1.2 and 2.1 lie outside Group and 4.3 lies inside it.
        // The four-digit suffix makes k = 7 under "00010002" into "000100020007", and each
        // account's name is its code.
        for (const char *prefix : {"00010002", "00020001", "00040003"})
            for (int k = 1; k <= accountsPerGroup; ++k) {
                const QString code = QString::fromLatin1(prefix) + u"%1"_s.arg(k, 4, 10, QLatin1Char('0'));
                account.execute({code, code});
                codes << code;
            }
        db::Statement entry = tr.prepare(u"insert into asientos (idej, num, clas, fecha, descrip, idtip) "
                                         "values (?, ?, 0, ?, ?, 0) returning id"_s);
        db::Statement insertLine = tr.prepare(u"insert into pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, "
                                              "clas, nconcep) values (?, ?, ?, ?, ?, ?, '', ?, 0, 0)"_s);
        for (int e = 0; e < entries; ++e) {
            // 2024 has 366 days, so an offset of 0 to 365 always falls inside the year.
            const QDate date = QDate(2024, 1, 1).addDays(int(random() % 366));
            // Each entry has 2 to 6 lines: n - 1 random ones and a last one that balances them.
            const int n = 2 + int(random() % 5);
            QList<std::pair<QString, qint64>> lines; // debit positive
            qint64 sum = 0;
            for (int i = 1; i < n; ++i) {
                // Each amount is between 1 and 5000000 cents with a random sign, where a positive
                // sign means debit.
                const qint64 amount = (1 + qint64(random() % 5000000)) * (random() % 2 == 0 ? 1 : -1);
                lines.append({codes[int(random() % codes.size())], amount});
                sum += amount;
            }
            // A zero sum would make a zero balancing line, so the entry is skipped and its number
            // is left unused.
            if (sum == 0)
                continue;
            lines.append({codes[int(random() % codes.size())], -sum});
            // Number 1 belongs to the hand example, so the generated entries start at 2.
            entry.execute({m_year, e + 2, date, u"Movimiento %1"_s.arg(e)});
            ASSERT_TRUE(entry.next());
            const qint64 entryId = entry.integer(0);
            int nro = 0;
            for (const auto &[code, amount] : lines) {
                // The sign chooses the side, and imp is always stored as a positive amount.
                insertLine.execute(
                    {entryId, m_year, ++nro, code, amount > 0 ? u"D"_s : u"C"_s, amount > 0 ? amount : -amount, date});
                balance[code] += amount;
            }
        }
        tr.commit();
    }
    // The hand example's lines are in the book too.
    for (const auto &[code, amount] : {std::pair{Ventas, -100000}, std::pair{Gastos, 30000}, std::pair{Caja, 70000}})
        balance[code] += amount;

    ASSERT_FALSE(run(both()).refusal);
    EXPECT_EQ(count(u"select count(*) from (select cod from pases where idej = ? group by cod "
                    "having sum(iif(dh = 'D', imp, -imp)) <> 0)"_s,
                    {m_year}),
              0);

    std::map<QString, qint64> expected;
    // The closing moves every balance inside Group to Result; the other accounts keep their own
    // balance.
    for (const auto &[code, amount] : balance) {
        if (code.startsWith(Group))
            expected[Result] += amount;
        else
            expected[code] += amount;
    }
    // Accounts that end at zero get no opening line, so they are dropped before the maps are
    // compared.
    std::erase_if(expected, [](const auto &item) { return item.second == 0; });
    ASSERT_GT(expected.size(), size_t(accountsPerGroup)); // the book reaches most accounts

    std::map<QString, qint64> opened;
    {
        auto tr = begin();
        const int next = AddFiscalYear(tr, u"Ejercicio 2025"_s, QDate(2025, 1, 1), QDate(2025, 12, 31));
        const int opening = CreateOpeningEntry(tr, next, QDate(2025, 1, 1), year().idcierre);
        db::Statement s = tr.query(u"select cod, dh, imp from pases where idasi = ?"_s, {opening});
        // Sums each code's opening lines with debits positive, so the result compares directly
        // with `expected`.
        while (s.next())
            opened[s.text(0)] += s.text(1) == u"D" ? s.integer(2) : -s.integer(2);
        tr.commit();
    }
    EXPECT_EQ(opened, expected);
}

TEST_F(ClosingTest, RandomBookClosesToZeroAndOpensWithTheFinalBalances)
{
    closeRandomBook(15, 120, 20241231);
}

// Thousands of accounts, as in the big company.
TEST_F(ClosingTest, RandomBookOfThousandsOfAccountsClosesAndOpens)
{
    // About three thousand accounts and eight thousand entries, which is why the lines go in
    // through prepared statements.
    closeRandomBook(1000, 8000, 20250101);
}

class ClosingWindow : public ClosingTest
{
protected:
    void SetUp() override
    {
        ClosingTest::SetUp();
        // Points the application state at the test's database. The group and result codes are
        // given in the dotted form the settings keep.
        m_state.settings.config.DatabaseName = m_params.database;
        m_state.connectCompany();
        m_state.settings.sys.CodGP = u"4"_s;
        m_state.settings.sys.CodResul = u"3.1.1"_s;
        m_state.CurrentFiscalYear = year();
    }

    void click(QWidget *w, const char *name) { QTest::mouseClick(child<QPushButton>(w, name), Qt::LeftButton); }
    void check(QWidget *w, const char *name) { child<QCheckBox>(w, name)->setChecked(true); }

    AppState m_state;
    ScriptedPrompter m_prompter;
};

TEST_F(ClosingWindow, MakesBothEntriesThenRemovesThemInOrder)
{
    {
        TDlgCierreForm dialog(m_state, m_prompter);
        // The button caption shows the dotted code padded to a fixed width, followed by the
        // account's name.
        EXPECT_EQ(child<QPushButton>(&dialog, "LCtaGP")->text(), u"4          RESULTADOS"_s);
        EXPECT_EQ(child<QPushButton>(&dialog, "LCta")->text(), u"3.1.1      Resultado del ejercicio"_s);
        EXPECT_EQ(child<QLineEdit>(&dialog, "Edit1")->text(), u"Refundición de Cuentas de Resultado"_s);
        EXPECT_EQ(child<QDateEdit>(&dialog, "Fecha2")->date(), QDate(2024, 12, 31));
        // The result-closing date stays disabled until ch1 is checked.
        EXPECT_FALSE(child<QDateEdit>(&dialog, "Fecha1")->isEnabled());
        check(&dialog, "ch1");
        EXPECT_TRUE(child<QDateEdit>(&dialog, "Fecha1")->isEnabled());
        check(&dialog, "ch2");
        // The answer is queued before the click because the dialog asks for confirmation before it
        // acts.
        m_prompter.answerYes();
        click(&dialog, "BtAceptar");
        EXPECT_TRUE(dialog.changed());
    }
    EXPECT_EQ(m_prompter.questions(),
              QStringList{u"¿Confirma la creación del asiento de Refundición de Cuentas de Resultado y la creación "
                          "del asiento de Cierre del ejercicio?"_s});
    EXPECT_EQ(
        m_prompter.notices(),
        QStringList{u"(1)El asiento de refundición ha sido creado\r\n(2)El asiento de cierre ha sido creado\r\n"_s});
    m_state.CurrentFiscalYear = year();
    EXPECT_EQ(FiscalYearItemText(m_state.CurrentFiscalYear).section(u' ', 4, 4), u"!#"_s);
    EXPECT_EQ(lines(m_state.CurrentFiscalYear.idcierre),
              (QStringList{Caja + u" C 70000 -3"_s, Result + u" D 70000 -3"_s}));

    {
        // The result-closing entry alone cannot go while the closing entry stays.
        TDlgCierreForm dialog(m_state, m_prompter);
        // Once the year is closed, the dialog has no control for making the result-closing entry.
        EXPECT_EQ(dialog.findChild<QCheckBox *>(u"ch1"_s), nullptr);
        check(&dialog, "chBorraRefun");
        click(&dialog, "BtAceptar");
        EXPECT_FALSE(dialog.changed());
        // mid(1) skips the notice from the first dialog.
        EXPECT_EQ(m_prompter.notices().mid(1),
                  QStringList{u"El asiento de Refundición no puede borrarse mientras exista el asiento de Cierre"_s});
        EXPECT_TRUE(year().isClosed());
        check(&dialog, "chBorraCierre");
        m_prompter.answerYes();
        click(&dialog, "BtAceptar");
        EXPECT_TRUE(dialog.changed());
    }
    EXPECT_EQ(
        m_prompter.notices().mid(2),
        QStringList{u"(1)El asiento de Refundición ha sido borrado\r\n(2)El asiento de Cierre ha sido borrado\r\n"_s});
    EXPECT_EQ(year().idrefun, 0);
    EXPECT_EQ(year().idcierre, 0);
}

// Closing and removing ask first; a change of the closing entry asks about the next year's opening.
TEST_F(ClosingWindow, ConfirmationsAndTheNextYearsOpeningEntry)
{
    {
        TDlgCierreForm dialog(m_state, m_prompter);
        check(&dialog, "ch1");
        check(&dialog, "ch2");
        // A no to the confirmation leaves everything as it was, and the next click is answered
        // yes.
        m_prompter.answerNo();
        click(&dialog, "BtAceptar");
        EXPECT_FALSE(dialog.changed());
        EXPECT_FALSE(year().isClosed()); // declined: nothing made
        m_prompter.answerYes();
        click(&dialog, "BtAceptar");
        EXPECT_TRUE(dialog.changed());
    }
    int opening = 0;
    {
        auto tr = begin();
        const int next = AddFiscalYear(tr, u"Ejercicio 2025"_s, QDate(2025, 1, 1), QDate(2025, 12, 31));
        opening = CreateOpeningEntry(tr, next, QDate(2025, 1, 1), year().idcierre);
        tr.commit();
    }
    m_state.CurrentFiscalYear = year();
    // Clears what the prompter recorded, so the checks below see only the second dialog's
    // questions and notices.
    m_prompter.forgetShown();
    {
        TDlgCierreForm dialog(m_state, m_prompter);
        check(&dialog, "chBorraCierre");
        // Two answers: one for the confirmation and one for the question about the next year's
        // opening.
        m_prompter.answerYes().answerYes();
        click(&dialog, "BtAceptar");
        EXPECT_TRUE(dialog.changed());
    }
    EXPECT_EQ(
        m_prompter.questions(),
        (QStringList{u"¿Confirma el borrado del asiento de Cierre del ejercicio?"_s,
                     u"El ejercicio siguiente \"Ejercicio 2025\" (01/01/2025 - 31/12/2025) tiene un asiento de "
                     "apertura (Nº 1), hecho con el asiento de Cierre que se borra. ¿Desea borrarlo también?"_s}));
    EXPECT_EQ(m_prompter.notices(),
              QStringList{u"(2)El asiento de Cierre ha sido borrado\r\n(3)El asiento de Apertura del ejercicio "
                          "siguiente ha sido borrado\r\n"_s});
    EXPECT_EQ(count(u"select count(*) from asientos where id = ?"_s, {opening}), 0);
    EXPECT_EQ(year().idcierre, 0);
}

TEST_F(ClosingWindow, NothingCheckedOnlyRemembersTheAccounts)
{
    // The spaces around the group code are trimmed before the settings are written.
    m_state.settings.sys.CodGP = u" 4 "_s;
    TDlgCierreForm dialog(m_state, m_prompter);
    click(&dialog, "BtAceptar");
    EXPECT_FALSE(dialog.changed());
    EXPECT_TRUE(m_prompter.shown().isEmpty());
    const Settings stored = ReadSettings(SettingsPath());
    EXPECT_EQ(stored.sys.CodGP, u"4"_s);
    EXPECT_EQ(stored.sys.CodResul, u"3.1.1"_s);
    EXPECT_EQ(count(u"select count(*) from asientos"_s), 1);
}

TEST_F(ClosingWindow, DateOutsideTheYearAndLowLevelsAreRefused)
{
    TDlgCierreForm dialog(m_state, m_prompter);
    check(&dialog, "ch2");
    // The date outside the year is refused first. The second click has a valid date but a user
    // level of 4, which is refused, and the notices are expected in that order.
    child<QDateEdit>(&dialog, "Fecha2")->setDate(QDate(2025, 1, 15));
    click(&dialog, "BtAceptar");
    m_state.CurrentUserLevel = 4;
    child<QDateEdit>(&dialog, "Fecha2")->setDate(QDate(2024, 12, 31));
    click(&dialog, "BtAceptar");
    EXPECT_EQ(m_prompter.notices(),
              (QStringList{u"La fecha del asiento debe corresponder al ejercicio (01/01/2024 - 31/12/2024)"_s,
                           u"Usuario no autorizado para esta operación."_s}));
    EXPECT_FALSE(year().isClosed());
}

} // namespace

namespace {

// The demo company's 2025 is closed by the program's own closing, and 2026 opens from it.
TEST(DemoCompany, ClosedYearOpensTheCurrentYearWithItsFinalBalances)
{
    testsupport::TempWorkFolder work;
    db::ConnectionParams params;
    params.database = testsupport::copyTemplate(work.path(), u"demo0.fdb"_s);
    auto tr = db::OpenCompanyConnection(params);
    const QList<FiscalYearItem> years = LoadFiscalYearList(tr);
    // The demo company has two years, listed in order: the closed one first, then the current one.
    ASSERT_EQ(years.size(), 2);
    const FiscalYear &closed = years[0].year;
    const FiscalYear &current = years[1].year;
    EXPECT_GT(closed.idrefun, 0);
    EXPECT_GT(closed.idcierre, 0);
    EXPECT_FALSE(current.isClosed());
    // Every account of 2025 ends at zero, its closing entries included.
    EXPECT_EQ(testsupport::rows(tr.query(u"select cod from pases where idej = ? group by cod "
                                         "having sum(iif(dh = 'D', imp, -imp)) <> 0"_s,
                                         {closed.id})),
              QStringList());
    // 2026's first entry reverses the closing entry line by line.
    EXPECT_EQ(testsupport::rows(tr.query(u"select a.num, a.clas, p.cod, p.dh, p.imp from asientos a "
                                         "join pases p on p.idasi = a.id where a.idej = ? and a.num = 1 "
                                         "order by p.nro"_s,
                                         {current.id})),
              (QStringList{u"1|-1|0001000100010001|D|150000000"_s, u"1|-1|0001000100010002|D|850000000"_s,
                           u"1|-1|0001000100060001|D|300000000"_s, u"1|-1|0003000100010001|C|1000000000"_s,
                           u"1|-1|0003000100010004|C|300000000"_s}));
    // The demo company's templates, listed in id order.
    EXPECT_EQ(testsupport::rows(tr.query(u"select descrip from tipasi order by id"_s)),
              (QStringList{u"Sueldos y cargas sociales"_s, u"Gastos bancarios"_s}));
    // Entries typed on the templates keep their template and consistent totals.
    EXPECT_EQ(testsupport::rows(tr.query(u"select count(*) from asientos a where a.idtip > 0 and a.npas = "
                                         "(select count(*) from pases p where p.idasi = a.id)"_s)),
              QStringList{u"24"_s});
}

} // namespace
