/*
 * Builds the company behind AccountFixture in a copy of the template database: header data, a
 * nine-account chart, fiscal years 2024 and 2025, and a few balanced pairs of lines. Everything is
 * written in one transaction, and m_state is loaded from it before the commit. ExpectGolden
 * compares a text dump with a file in the golden directory.
 */
#include "reports/tests/accountfixture.h"

#include "db/statement.h"
#include "entries/fiscalyear.h"

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

void AccountFixture::SetUp()
{
    m_state.company.setParams({testsupport::copyTemplate(m_work.path())});
    auto tr = begin();
    tr.exec(u"update empresa set nombre = 'Ejemplo S.A.', domicilio = 'Calle 1', codpostal = '1000', "
            "ciudad = 'Buenos Aires', cuit = '30-12345678-9', ingbrut = '901-123456-1'"_s);
    const struct
    {
        const char16_t *cod, *name;
        int imp, clase;
        const char16_t *token;
    } accounts[] = {
        {u"0001", u"ACTIVO", 0, 0, nullptr},
        {u"00010001", u"Caja", 1, 0, u"CAJ"},
        {u"00010002", u"Banco", 1, 0, u"BCO"},
        {u"00010003", u"Cliente Uno", 1, 2, nullptr},
        {u"0002", u"PASIVO", 0, 0, nullptr},
        {u"00020001", u"Proveedor Uno", 1, 1, nullptr},
        {u"0003", u"RESULTADOS", 0, 0, nullptr},
        {u"00030001", u"Ventas", 0, 0, nullptr},
        {u"000300010001", u"Ventas Contado", 1, 0, u"VTA"},
    };
    // A null token goes in as a null QString.
    for (const auto &a : accounts)
        tr.exec(u"insert into cuentas (cod, cuenta, imp, clase, token) values (?, ?, ?, ?, ?)"_s,
                {QString::fromUtf16(a.cod), QString::fromUtf16(a.name), a.imp, a.clase,
                 a.token ? QString::fromUtf16(a.token) : QString()});
    tr.exec(u"insert into ejerc (fech1, fech2, descrip) values (?, ?, 'Ejercicio 2024')"_s,
            {QDate(2024, 1, 1), QDate(2024, 12, 31)});
    tr.exec(u"insert into ejerc (fech1, fech2, descrip) values (?, ?, 'Ejercicio 2025')"_s,
            {QDate(2025, 1, 1), QDate(2025, 12, 31)});
    // The lower id is taken as 2024's year and the higher as 2025's; this holds while these are
    // the only years in ejerc.
    db::Statement years = tr.query(u"select min(id), max(id) from ejerc"_s);
    years.next();
    m_year = int(years.integer(0));
    const int nextYear = int(years.integer(1));
    // Each date pairs a debit with an equal credit. For Caja in 2024 this gives 123450 debit in
    // January, 5000 debit and 50000 credit in March, and 700 debit in April. The 2025 pair belongs
    // to nextYear, not to the year loaded as current.
    const struct
    {
        int year;
        QDate date;
        const char16_t *cod;
        const char *dh;
        qint64 imp;
    } lines[] = {
        {m_year, {2024, 1, 10}, u"00010001", "D", 123450}, {m_year, {2024, 1, 10}, u"000300010001", "C", 123450},
        {m_year, {2024, 1, 15}, u"00010003", "D", 10000},  {m_year, {2024, 1, 15}, u"000300010001", "C", 10000},
        {m_year, {2024, 3, 10}, u"00010002", "D", 50000},  {m_year, {2024, 3, 10}, u"00010001", "C", 50000},
        {m_year, {2024, 3, 20}, u"00010001", "D", 5000},   {m_year, {2024, 3, 20}, u"00020001", "C", 5000},
        {m_year, {2024, 4, 10}, u"00010001", "D", 700},    {m_year, {2024, 4, 10}, u"000300010001", "C", 700},
        {nextYear, {2025, 1, 5}, u"00010001", "D", 99900}, {nextYear, {2025, 1, 5}, u"000300010001", "C", 99900},
    };
    int entry = 0;
    for (const auto &l : lines)
        tr.exec(u"insert into pases (idasi, idej, cod, dh, imp, fecha) values (?, ?, ?, ?, ?, ?)"_s,
                {++entry / 2 + 1, l.year, QString::fromUtf16(l.cod), QString::fromLatin1(l.dh), l.imp, l.date});
    // The default account range covers the whole chart, and the default dates cover the 2024 year.
    tr.exec(u"update empresa set desdecuenta = '0001', hastacuenta = '000300010001', "
            "desdefecha = '2024-01-01', hastafecha = '2024-12-31'"_s);
    // Loaded inside the same transaction before the commit, so m_state sees the rows just written.
    m_state.companyData = LoadCompanyData(tr);
    m_state.CurrentFiscalYear = LoadFiscalYear(tr, m_year);
    tr.commit();
}

void ExpectGolden(const QString &name, const QString &actual)
{
    QFile file(QDir(QStringLiteral(REPORTS_GOLDEN_DIR)).filePath(name));
    if (!file.open(QIODevice::ReadOnly)) {
        QFile out(file.fileName() + u".actual"_s);
        if (out.open(QIODevice::WriteOnly))
            out.write(actual.toUtf8());
        // FAIL returns from this function, so the comparison below runs only when the golden file
        // opened.
        FAIL() << "missing golden file " << file.fileName().toStdString()
               << " (this run's dump is beside it as .actual)";
    }
    // Compares the whole text after UTF-8 decoding; the message names the file.
    EXPECT_EQ(actual, QString::fromUtf8(file.readAll())) << name.toStdString();
}
