/*
 * Fills JournalFixture's company in a copy of the template database: header data and account
 * range, a twelve-account chart, the 2024 fiscal year, and eight entries with their lines. It then
 * links the year to its result-closing and closing entries. m_state is loaded from the same
 * transaction before the commit.
 */
#include "reports/tests/journalfixture.h"

#include "db/statement.h"
#include "entries/fiscalyear.h"

using namespace Qt::StringLiterals;

void JournalFixture::SetUp()
{
    m_state.company.setParams({testsupport::copyTemplate(m_work.path())});
    auto tr = begin();
    tr.exec(u"update empresa set nombre = 'Diario S.R.L.', domicilio = 'Calle 2', codpostal = '2000', "
            "ciudad = 'Rosario', cuit = '30-87654321-0', ingbrut = '921-654321-0', desdecuenta = '0001', "
            "hastacuenta = '00040002'"_s);
    const struct
    {
        const char16_t *cod, *name;
        int imp, clase;
    } accounts[] = {
        {u"0001", u"ACTIVO", 0, 0},          {u"00010001", u"Caja", 1, 0},    {u"00010002", u"Banco", 1, 0},
        {u"00010003", u"Cliente Uno", 1, 2}, {u"0002", u"PASIVO", 0, 0},      {u"00020001", u"Proveedor Uno", 1, 1},
        {u"0003", u"PATRIMONIO", 0, 0},      {u"00030001", u"Capital", 1, 0}, {u"00030002", u"Resultado", 1, 0},
        {u"0004", u"RESULTADOS", 0, 0},      {u"00040001", u"Ventas", 1, 0},  {u"00040002", u"Gastos", 1, 0},
    };
    for (const auto &a : accounts)
        tr.exec(u"insert into cuentas (cod, cuenta, imp, clase) values (?, ?, ?, ?)"_s,
                {QString::fromUtf16(a.cod), QString::fromUtf16(a.name), a.imp, a.clase});
    // LastInsertedId returns the new year's id, which every entry and line below carries.
    m_year = int(db::LastInsertedId(tr, u"insert into ejerc (fech1, fech2, descrip) values (?, ?, 'Ejercicio 2024')"_s,
                                    {QDate(2024, 1, 1), QDate(2024, 12, 31)}));

    struct Line
    {
        const char16_t *cod;
        const char *dh;
        qint64 imp;
    };
    struct Entry
    {
        int num, clas;
        QDate date;
        const char16_t *descrip;
        int nconcep;
        std::vector<Line> lines;
    };
    // Amounts are in hundredths, so 100000 is the 1.000 of the header's listing. Every entry
    // balances: the closing entry has 202345 on each side. Caja's 100000 + 10000 - 5000 + 12345 =
    // 117345 is exactly what the closing entry credits to it.
    const Entry entries[] = {
        {1,
         -1,
         {2024, 1, 1},
         u"Asiento de Apertura",
         -1,
         {{u"00010001", "D", 100000}, {u"00010002", "D", 50000}, {u"00030001", "C", 150000}}},
        {2, 0, {2024, 1, 31}, u"Venta de enero", 0, {{u"00010001", "D", 10000}, {u"00040001", "C", 10000}}},
        {3, 1, {2024, 2, 1}, u"Compra a Proveedor Uno", 0, {{u"00040002", "D", 20000}, {u"00020001", "C", 20000}}},
        {3, 2, {2024, 2, 1}, u"Venta a Cliente Uno", 0, {{u"00010003", "D", 30000}, {u"00040001", "C", 30000}}},
        {4, 0, {2024, 11, 30}, u"Depósito", 0, {{u"00010002", "D", 5000}, {u"00010001", "C", 5000}}},
        {5, 0, {2024, 12, 1}, u"Venta de diciembre", 0, {{u"00010001", "D", 12345}, {u"00040001", "C", 12345}}},
        {6,
         0,
         {2024, 12, 31},
         u"Refundición de Cuentas de Resultado",
         -2,
         {{u"00040001", "D", 52345}, {u"00040002", "C", 20000}, {u"00030002", "C", 32345}}},
        {7,
         0,
         {2024, 12, 31},
         u"Asiento de Cierre",
         -3,
         {{u"00030001", "D", 150000},
          {u"00020001", "D", 20000},
          {u"00030002", "D", 32345},
          {u"00010001", "C", 117345},
          {u"00010002", "C", 55000},
          {u"00010003", "C", 30000}}},
    };
    int k = 0;
    for (const Entry &e : entries) {
        const int id = int(
            db::LastInsertedId(tr, u"insert into asientos (idej, num, clas, fecha, descrip) values (?, ?, ?, ?, ?)"_s,
                               {m_year, e.num, e.clas, e.date, QString::fromUtf16(e.descrip)}));
        // k runs from 1 to 8, so m_entry[k] is the id of the k-th entry above, and index 0 stays
        // 0.
        m_entry[++k] = id;
        // nro restarts at 1 in each entry and also forms the line's detail: Línea 1, Línea 2 and
        // so on.
        int nro = 0;
        for (const Line &l : e.lines)
            tr.exec(u"insert into pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep) "
                    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {id, m_year, ++nro, QString::fromUtf16(l.cod), QString::fromLatin1(l.dh), l.imp,
                     u"Línea "_s + QString::number(nro), e.date, e.clas, e.nconcep});
    }
    // Entries 7 and 8 are the result-closing and closing entries; entry 7 moves Ventas' 52345 into
    // Gastos' 20000 and Resultado's 32345.
    tr.exec(u"update ejerc set idrefun = ?, idcierre = ? where id = ?"_s, {m_entry[7], m_entry[8], m_year});
    m_state.companyData = LoadCompanyData(tr);
    m_state.CurrentFiscalYear = LoadFiscalYear(tr, m_year);
    tr.commit();
}
