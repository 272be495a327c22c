/*
 * Test base that gives each test a company with fiscal year 2024 and a customer and a provider
 * holding the company's own CUIT. Vouchers go straight into asientos and pases, so a test controls
 * every coded line. SetUp must run before addVoucher, which falls back on m_year, and m_num
 * numbers entries across every call.
 */
#pragma once

#include "accounts/accountcodes.h"
#include "base/helpers.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "vatfixture.h"

#include <QDate>
#include <QList>
#include <QString>

// A company with the year 2024, a customer and a provider of valid CUIT, and vouchers stored
// as rows and coded lines, so each test shapes exactly the voucher it needs.
class TaxFixture : public VatFixture
{
protected:
    // One coded line: the code's last character is its side and its first two digits are its
    // concept number.
    struct Line
    {
        QString code; // 12 characters
        qint64 amount;
        QString regime = {};
    };
    struct Header
    {
        int clas = 2;
        int type = 1;
        // Also the default for nro2, which the voucher takes when nro2 is left null.
        QString nro = QStringLiteral("000200000345");
        QString nro2 = {};
        QDate date = QDate(2024, 3, 5);
        QString concepto = {};
        QString party = {};   // dotted; the customer or the provider by default
        // Stored as idtip -1; other vouchers get 0.
        bool special = false; // typed in the special voucher window
        int year = 0;         // the fixture's year when 0
    };

    void SetUp() override
    {
        VatFixture::SetUp();
        db::Transaction tr = begin();
        m_year = AddFiscalYear(tr, QStringLiteral("Ejercicio 2024"), QDate(2024, 1, 1), QDate(2024, 12, 31));
        // The two default parties get the same CUIT as the company set below.
        tr.exec(QStringLiteral("update cuentas set doc = '30-50001091-2' where cod in (?, ?)"),
                {DottedToCode(QStringLiteral("2.1.8.1")), DottedToCode(QStringLiteral("1.1.8.1"))});
        tr.exec(QStringLiteral("update empresa set cuit = '30-50001091-2'"));
        tr.commit();
    }

    static int march() { return MonthIndexOfDate(QDate(2024, 3, 1)); }

    int addVoucher(const Header &h, const QList<Line> &lines) const
    {
        const QString party = DottedToCode(!h.party.isEmpty() ? h.party
                                               : h.clas == 2  ? QStringLiteral("1.1.8.1")
                                                              : QStringLiteral("2.1.8.1"));
        const int year = h.year != 0 ? h.year : m_year;
        db::Transaction tr = begin();
        const int id = int(db::LastInsertedId(
            tr,
            QStringLiteral("insert into asientos (idej, num, idtip, clas, fecha, fechav, descrip, concepto, codprov, "
                           "mes, tipo, nro, nro2) values (?, ?, ?, ?, ?, ?, 'comprobante', ?, ?, ?, ?, ?, ?)"),
            {year, ++m_num, h.special ? -1 : 0, h.clas, h.date, h.date, h.concepto, party, MonthIndexOfDate(h.date),
             QString::number(h.type), h.nro, h.nro2.isNull() ? h.nro : h.nro2}));
        for (const Line &l : lines)
            tr.exec(QStringLiteral("insert into pases (idasi, idej, cod, dh, imp, ivadata, nconcep, clas, fecha) "
                                   "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, year, party, l.code.right(1), l.amount,
                     l.code + QStringLiteral("|1.1.8.1|det|") + QString::number(l.amount) + QStringLiteral("||")
                         + l.regime + QStringLiteral("|"),
                     l.code.left(2).toInt(), h.clas, h.date});
        tr.commit();
        return id;
    }

    // Total 121.00, net 100.00 and VAT 21.00 at 21 %.
    static QList<Line> invoiceLines()
    {
        // Amounts in cents. Concept 0 is the total on debit, concept 2 the net and concept 3 the
        // VAT, both on credit.
        return {{QStringLiteral("00000000000D"), 12100},
                {QStringLiteral("02100000000C"), 10000},
                {QStringLiteral("03110210010C"), 2100}};
    }

    int m_year = 0;
    // Mutable because addVoucher is const yet gives each entry the next num, starting at 1.
    mutable int m_num = 0;
};
