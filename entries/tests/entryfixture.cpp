/*
 * Builds the company the entry tests run against and gives EntryFixture its helpers.
 * PrepareEntryCompany adds the year and a small chart of accounts through a fresh connection and
 * commits. SetUp copies the template database into the test's temporary folder, so no two tests
 * share data. Each helper opens its own transaction with begin(), and the helpers that write
 * commit, so each call sees all work committed before it.
 */
#include "entries/tests/entryfixture.h"

#include "db/statement.h"

int PrepareEntryCompany(const db::ConnectionParams &params)
{
    auto tr = db::OpenCompanyConnection(params);
    // The returned id is what every helper later uses as m_year.
    const int year = AddFiscalYear(tr, QStringLiteral("Ejercicio 2024"), QDate(2024, 1, 1), QDate(2024, 12, 31));
    const struct
    {
        const char *cod, *name, *token;
        int imp;
    } accounts[] = {
        {"0001", "ACTIVO", "", 0},           {"00010001", "CAJA Y BANCOS", "", 0}, {"000100010001", "Caja", "CA", 1},
        {"000100010002", "Banco", "BA", 1},  {"0004", "RESULTADOS", "", 0},        {"00040001", "INGRESOS", "", 0},
        {"000400010001", "Ventas", "VE", 1}, {"00040002", "EGRESOS", "", 0},       {"000400020001", "Gastos", "", 1},
    };
    // Codes use four digits per level, so "000100010001" is 1.1.1. Only the leaves have imp 1, and
    // only Caja, Banco and Ventas carry a token.
    for (const auto &a : accounts)
        tr.exec(QStringLiteral("insert into cuentas (cod, cuenta, imp, clase, token) values (?, ?, ?, 0, ?)"),
                {QString::fromLatin1(a.cod), QString::fromUtf8(a.name), a.imp, QString::fromLatin1(a.token)});
    // The commit lets the connections that the tests open later see the chart.
    tr.commit();
    return year;
}

void EntryFixture::SetUp()
{
    m_params.database = testsupport::copyTemplate(m_work.path());
    m_year = PrepareEntryCompany(m_params);
}

int EntryFixture::addEntry(const QDate &date, const QString &descrip, qint64 cents, int clas)
{
    JournalEntry e;
    e.yearId = m_year;
    e.fecha = date;
    e.descrip = descrip;
    e.clas = clas;
    // Caja is debited and Ventas credited with the same amount, so the entry balances for any
    // `cents`.
    e.lines = {line(1, "1.1.1", cents, 0), line(2, "4.1.1", 0, cents)};
    auto tr = begin();
    // EXPECT rather than ASSERT: a refusal is reported, but the transaction is still committed and
    // e.id is returned as it stands.
    EXPECT_EQ(AddEntry(tr, e), std::nullopt);
    const int id = e.id;
    tr.commit();
    return id;
}

QStringList EntryFixture::entries()
{
    auto tr = begin();
    db::Statement s = tr.query(QStringLiteral("select num, clas, descrip, npas, checksum, imp from asientos "
                                              "where idej = ? order by num, id"),
                               {m_year});
    QStringList rows;
    while (s.next())
        rows << QStringLiteral("%1 %2 %3 %4 %5 %6")
                    .arg(s.integer(0))
                    .arg(s.integer(1))
                    .arg(s.text(2))
                    .arg(s.integer(3))
                    .arg(s.integer(4))
                    .arg(s.integer(5));
    return rows;
}

qint64 EntryFixture::count(const QString &sql, const db::Params &params)
{
    auto tr = begin();
    db::Statement s = tr.query(sql, params);
    // -1 means the query gave no row, so a count of 0 stays distinct from no answer.
    return s.next() ? s.integer(0) : -1;
}

void EntryFixture::closeYear(int idrefun, int idcierre)
{
    auto tr = begin();
    // Sets the year's entry ids directly, without RunClosing, so a test can make a year look
    // closed or open.
    tr.exec(QStringLiteral("update ejerc set idrefun = ?, idcierre = ? where id = ?"), {idrefun, idcierre, m_year});
    tr.commit();
}

FiscalYear EntryFixture::year()
{
    auto tr = begin();
    // Reads the year again on each call, so tests see changes committed since the last read.
    return LoadFiscalYear(tr, m_year);
}
