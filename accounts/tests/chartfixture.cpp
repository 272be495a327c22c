/*
 * Gives each test its own copy of a template database in a temporary work folder. Unless levels()
 * is 0, it also commits the standard chart into that copy. The static helpers take codes in dotted
 * form and store them converted. They read the chart and every code reference back as plain texts
 * that tests can compare.
 */
#include "chartfixture.h"

#include "accounts/accountcodes.h"
#include "accounts/standardchart.h"
#include "db/statement.h"

#include <QDate>

using namespace Qt::StringLiterals;

void ChartFixture::SetUp()
{
    m_params.database = testsupport::copyTemplate(m_work.path());
    // A fixture whose levels() returns 0 starts with the template exactly as copied.
    if (levels() == 0)
        return;
    db::Transaction tr = begin();
    InsertStandardChart(tr, levels());
    tr.commit();
}

QStringList ChartFixture::accounts(db::Transaction &tr)
{
    QStringList rows;
    for (db::Statement s = tr.query(u"select cod, imp, clase, cuenta from cuentas order by cod"_s); s.next();)
        rows << CodeToDotted(s.text(0)) + u' ' + QString::number(s.integer(1)) + u' ' + QString::number(s.integer(2))
                + u' ' + s.text(3);
    return rows;
}

QStringList ChartFixture::codeReferences(db::Transaction &tr)
{
    // Nulls show as "-", so a cleared reference still yields a row.
    const char16_t *queries[] = {
        u"select 'cuenta ' || id || ' ' || cod from cuentas order by id",
        u"select 'pase ' || id || ' ' || cod from pases order by id",
        u"select 'asiento ' || id || ' ' || coalesce(codprov, '-') from asientos order by id",
        u"select 'tippase ' || id || ' ' || coalesce(cod, '-') from tippase order by id",
        u"select 'rango ' || coalesce(desdecuenta, '-') || ' ' || coalesce(hastacuenta, '-') from empresa",
    };
    QStringList rows;
    for (const char16_t *sql : queries)
        for (db::Statement s = tr.query(QString::fromUtf16(sql)); s.next();)
            rows << s.text(0);
    return rows;
}

qint64 ChartFixture::addEntry(db::Transaction &tr, const QString &partyDotted, const QStringList &lineCodes)
{
    const QString party = partyDotted.isEmpty() ? QString() : DottedToCode(partyDotted);
    // Without a party, the voucher gets clas 0 and a null codprov; with one, it gets clas 1 and
    // the party's stored code.
    const qint64 id = db::LastInsertedId(
        tr, u"insert into asientos (idej, num, clas, fecha, descrip, codprov) values (1, 1, ?, ?, 'Prueba', ?)"_s,
        {party.isEmpty() ? 0 : 1, QDate(2026, 3, 1), party.isEmpty() ? db::Value() : db::Value(party)});
    for (const QString &code : lineCodes)
        tr.exec(u"insert into pases (idasi, idej, cod, dh, imp) values (?, 1, ?, 'D', 100)"_s,
                {id, DottedToCode(code)});
    return id;
}

void ChartFixture::addTemplateLine(db::Transaction &tr, const QString &dotted)
{
    tr.exec(u"insert into tippase (idtipasi, cod, dh) values (1, ?, 'D')"_s, {DottedToCode(dotted)});
}

void ChartFixture::addAccount(db::Transaction &tr, const QString &dotted, const QString &name, bool posting)
{
    tr.exec(u"insert into cuentas (cod, cuenta, imp) values (?, ?, ?)"_s, {DottedToCode(dotted), name, int(posting)});
}

qint64 ChartFixture::count(db::Transaction &tr, const QString &sql, const db::Params &params)
{
    db::Statement s = tr.query(sql, params);
    // Gives -1 when the query yields no row, which tells that case apart from a count of zero.
    return s.next() ? s.integer(0) : -1;
}
