#pragma once

#include "accounts/accountcodes.h"
#include "base/helpers.h"
#include "base/settings.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "entries/ui/tbrasifrm.h"
#include "testsupport/modalscript.h"
#include "vat/tests/samplevoucher.h"
#include "vat/tests/vatfixture.h"
#include "vat/ui/tcompro1form.h"
#include "vat/ui/tcompro2form.h"
#include "vat/ui/vouchertypebox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace voucherwindowtests {

using testsupport::child;

// The party picker answering "Proveedores Varios" (2.1.8.1), whatever was asked.
inline std::optional<Account> pickingVarios(int, const QString &)
{
    Account a;
    a.code = DottedToCode(u"2.1.8.1"_s);
    return a;
}

inline QString field(QWidget *w, const QString &name)
{
    return child<QLineEdit>(w, name)->text();
}

// The voucher windows over a fresh company, driven as an accountant drives them.
class VoucherWindow : public VatFixture
{
protected:
    void SetUp() override
    {
        VatFixture::SetUp();
        db::Transaction tr = begin();
        m_year = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
        tr.exec(u"update cuentas set doc = '30-50001091-2' where cod = ?"_s, {DottedToCode(u"2.1.8.1"_s)});
        tr.commit();
    }

    // The picker answers the party for F2 and the queued accounts for the row labels.
    void usePicker(TCompro2Form &w)
    {
        w.setAccountPicker([this](int kind, const QString &) -> std::optional<Account> {
            Account a;
            if (kind != 0) {
                a.code = DottedToCode(u"2.1.8.1"_s);
            } else {
                if (m_accounts.isEmpty())
                    return std::nullopt;
                a.code = DottedToCode(m_accounts.takeFirst());
            }
            return a;
        });
    }

    // Types into a field and leaves it with Enter, as the accountant does.
    static void typeEnter(QWidget *w, const QString &name, const QString &text)
    {
        auto *e = w->findChild<QWidget *>(name);
        ASSERT_NE(e, nullptr) << name.toStdString();
        if (auto *line = qobject_cast<QLineEdit *>(e))
            line->clear();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    // A purchase of 121.00 at 21 % typed in a new window; the window as left before "Aceptar".
    void typePurchase(TCompro2Form &w, const QString &date)
    {
        usePicker(w);
        QTest::keyClick(&w, Qt::Key_F2);
        SelectVoucherType(child<QComboBox>(&w, u"cbTipoCom"_s), 1);
        w.TypeChanged();
        typeEnter(&w, u"EdFecha"_s, date);
        typeEnter(&w, u"Edsuc"_s, u"2"_s);
        typeEnter(&w, u"EdFact"_s, u"345"_s);
        // The net and VAT accounts, chosen on their labels.
        m_accounts = {u"1.1.6.1"_s, u"1.1.4.3"_s};
        QTest::mouseClick(child<QPushButton>(&w, u"lCtaNeto1"_s), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&w, u"lCtaIva1"_s), Qt::LeftButton);
        typeEnter(&w, u"EdImpTotal"_s, u"121,00"_s);
        ASSERT_TRUE(w.recalcTimer()->isActive());
        w.Recalculate();
    }

    // A certificate's line for the whole total (a certificate has no taxed groups).
    void certificateLine(TCompro2Form &w, const QString &amount)
    {
        m_accounts = {u"1.1.4.12"_s};
        QTest::mouseClick(child<QPushButton>(&w, u"lCtaExento"_s), Qt::LeftButton);
        QTest::mouseClick(child<QCheckBox>(&w, u"chexento"_s), Qt::LeftButton);
        typeEnter(&w, u"EdImpExento"_s, amount);
    }

    // Moves a list box to an item with the arrow keys, as the accountant does.
    static void chooseItem(QComboBox *box, int index)
    {
        while (box->currentIndex() < index)
            QTest::keyClick(box, Qt::Key_Down);
    }

    QStringList storedLines(int id) const
    {
        db::Transaction tr = begin();
        db::Statement s = tr.query(u"select cod, dh, imp, detalle, ivadata from pases where idasi = ? order by nro"_s,
                                   {id});
        QStringList rows;
        while (s.next()) {
            QStringList cols;
            for (int c = 0; c < s.columnCount(); ++c)
                cols << s.text(c).trimmed();
            rows << cols.join(u',');
        }
        return rows;
    }

    int m_year = 0;
    QStringList m_accounts;
};

} // namespace voucherwindowtests
