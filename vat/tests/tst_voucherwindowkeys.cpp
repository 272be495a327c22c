#include "accounts/accountcodes.h"
#include "accounts/accountsave.h"
#include "base/appstate.h"
#include "base/companydata.h"
#include "base/helpers.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "testsupport/modalscript.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"
#include "vat/ui/tcompro1form.h"
#include "vat/ui/tcompro2form.h"
#include "vat/ui/vouchertypebox.h"
#include "vat/voucher.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using testsupport::child;

// The voucher windows on the demo company, driven with the keys an accountant uses.
class DemoVoucherWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_state.company.setParams({testsupport::copyTemplate(m_work.path(), u"demo0.fdb"_s)});
        db::Transaction tr = m_state.company.operation();
        db::Statement s = tr.query(u"select id from ejerc where fech1 = ?"_s, {QDate(2026, 1, 1)});
        ASSERT_TRUE(s.next());
        m_year = int(s.integer(0));
        m_state.CurrentFiscalYear = LoadFiscalYear(tr, m_year);
        m_state.companyData = LoadCompanyData(tr);
    }

    // Every column of the header and of each line, NULL told apart from an empty text.
    QStringList stored(int id) const
    {
        db::Transaction tr = m_state.company.operation();
        QStringList out;
        for (const QString &sql :
             {u"select * from asientos where id = ?"_s, u"select * from pases where idasi = ? order by id"_s}) {
            db::Statement s = tr.query(sql, {id});
            while (s.next()) {
                QStringList columns;
                for (int c = 0; c < s.columnCount(); ++c)
                    columns << s.columnName(c) + u'=' + (s.isNull(c) ? u"NULL"_s : u'\'' + s.text(c) + u'\'');
                out << columns.join(u' ');
            }
        }
        return out;
    }
    int voucherId(const QString &type, const QString &nro) const
    {
        db::Transaction tr = m_state.company.operation();
        db::Statement s = tr.query(u"select id from asientos where clas in (1, 2) and tipo = ? and nro = ?"_s,
                                   {type, nro});
        return s.next() ? int(s.integer(0)) : 0;
    }
    QString column(int id, const QString &name) const
    {
        db::Transaction tr = m_state.company.operation();
        db::Statement s = tr.query(u"select "_s + name + u" from asientos where id = ?"_s, {id});
        return s.next() ? s.text(0) : QString();
    }

    // The window the entry browser opens for a stored voucher, shown and holding the focus.
    std::unique_ptr<QDialog> open(int id)
    {
        db::Transaction tr = m_state.company.operation();
        db::Statement s = tr.query(u"select clas, coalesce(idtip, 0) from asientos where id = ?"_s, {id});
        EXPECT_TRUE(s.next());
        const bool sales = s.integer(0) == 2;
        std::unique_ptr<QDialog> w;
        if (s.integer(1) < 0)
            w = std::make_unique<TCompro1Form>(m_state, m_prompter, sales, m_year, id);
        else
            w = std::make_unique<TCompro2Form>(m_state, m_prompter, sales, m_year, id);
        activate(w.get());
        return w;
    }
    static void activate(QWidget *w)
    {
        w->show();
        QApplication::setActiveWindow(w);
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    }
    static void press(Qt::Key key, int times = 1, Qt::KeyboardModifiers modifiers = {})
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    static void type(const QString &text) { QTest::keyClicks(QApplication::focusWidget(), text); }

    static QString focused()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
    // The party picker's two dialogs answered from the keyboard: the search text, then the first
    // account found.
    static testsupport::ModalScript pickParty(const QString &search)
    {
        return testsupport::ModalScript({
            [search](QWidget *modal) {
                auto *box = child<QLineEdit>(modal, u"Edit1"_s);
                QTest::keyClicks(box, search);
                QTest::keyClick(box, Qt::Key_Return);
            },
            [](QWidget *modal) { QTest::keyClick(child<QTableView>(modal, u"DBGrid1"_s), Qt::Key_Return); },
        });
    }
    // A voucher type chosen in the open list: Alt+Down, the arrows, Enter.
    static void chooseTypeInList(QWidget *w, int downs)
    {
        auto *box = child<QComboBox>(w, u"cbTipoCom"_s);
        ASSERT_EQ(focused(), u"cbTipoCom");
        press(Qt::Key_Down, 1, Qt::AltModifier);
        ASSERT_TRUE(box->view()->isVisible());
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(box->view(), Qt::Key_Down);
        QTest::keyClick(box->view(), Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    QString nroOf(int id) const { return column(id, u"nro"_s); }
    // Each stored line as "account side amount" in the order stored.
    QStringList linesOf(int id) const
    {
        db::Transaction tr = m_state.company.operation();
        db::Statement s = tr.query(u"select cod, dh, cast(imp as bigint) from pases where idasi = ? order by id"_s,
                                   {id});
        QStringList out;
        while (s.next())
            out << CodeToDotted(s.text(0)) + u' ' + s.text(1) + u' ' + s.text(2);
        return out;
    }

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    ScriptedPrompter m_prompter;
    int m_year = 0;
};

// A voucher of each kind of the demo opened, left with Tab and saved with "Guardar" stores exactly
// what it had: its VAT month, due date, an empty gross-income record and a NULL reference among them.
TEST_F(DemoVoucherWindows, OpenedTabbedAndSavedUnchangedStoreWhatTheyHad)
{
    // A December voucher of the March book, and one whose due date is not its date.
    const int december = voucherId(u"1"_s, u"000500002231"_s);
    ASSERT_GT(december, 0);
    EXPECT_EQ(column(december, u"mes"_s).toInt(), MonthIndex(3, 2026));
    EXPECT_EQ(column(december, u"fechav"_s), u"21/01/2026");

    // A stored empty gross-income record, and a special voucher made of an invoice's lines.
    const int invoice = voucherId(u"1"_s, u"000400090389"_s);
    ASSERT_GT(invoice, 0);
    {
        db::Transaction tr = m_state.company.operation();
        tr.exec(u"update asientos set concepto = '' where id = ?"_s, {invoice});
        Voucher v = LoadVoucher(tr, invoice);
        v.id = v.num = 0;
        v.storedLineIds.clear();
        v.special = true;
        v.number += 1000;
        const TaxGroup g = v.groups[0];
        SpecialRow net, vat;
        static_cast<VoucherRow &>(net) = g.net;
        net.choice = 2;
        static_cast<VoucherRow &>(vat) = g.vat;
        vat.choice = 3 + g.ratePosition;
        v.specialRows = {net, vat};
        ASSERT_EQ(SaveNewVoucher(tr, v), std::nullopt);
        tr.commit();
    }

    const struct
    {
        const char *what;
        const char16_t *where;
    } cases[] = {
        {"FAC-A 0005-00002231", u"tipo = '1' and nro = '000500002231'"},
        {"FAC-A 0004-00090389", u"tipo = '1' and nro = '000400090389'"},
        {"purchase credit note", u"clas = 1 and tipo = '3'"},
        {"sale credit note", u"clas = 2 and tipo = '8'"},
        {"gross-income perception", u"concepto starting with 'P'"},
        {"gross-income withholding", u"concepto starting with 'R' and tipo = '1'"},
        {"VAT-withholding certificate", u"tipo = '201'"},
        {"gross-income certificate", u"tipo = '202'"},
        {"ticket range", u"tipo = '82' and nro2 > nro"},
        {"no reference", u"ref is null"},
        {"empty gross-income record", u"concepto = ''"},
        {"special voucher", u"idtip < 0"},
    };
    for (const auto &c : cases) {
        const int id = [&] {
            db::Transaction tr = m_state.company.operation();
            db::Statement s = tr.query(u"select first 1 id from asientos where clas in (1, 2) and "_s
                                       + QString::fromUtf16(c.where) + u" order by num"_s);
            return s.next() ? int(s.integer(0)) : 0;
        }();
        ASSERT_GT(id, 0) << c.what;
        const QStringList before = stored(id);
        std::unique_ptr<QDialog> w = open(id);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), u"EdFecha") << c.what;
        press(Qt::Key_Tab, 3);
        QTest::mouseClick(child<QPushButton>(w.get(), u"BtAceptar"_s), Qt::LeftButton);
        ASSERT_EQ(w->result(), QDialog::Accepted) << c.what << m_prompter.messages().join(u'\n').toStdString();
        EXPECT_EQ(stored(id), before) << c.what;
    }
    EXPECT_TRUE(m_prompter.messages().isEmpty()) << m_prompter.messages().join(u'\n').toStdString();
}

// The due date and the VAT month follow the date only when the accountant changes it.
TEST_F(DemoVoucherWindows, DueDateAndMonthFollowTheDateOnlyWhenItChanges)
{
    const int id = voucherId(u"1"_s, u"000400090389"_s);
    ASSERT_GT(id, 0);
    const QDate date(2026, 1, 3);
    const QDate due(2026, 2, 2);
    const int month = column(id, u"mes"_s).toInt();
    const struct
    {
        const char16_t *typed;
        QDate date, due;
        int month;
    } cases[] = {
        {u"", date, due, month},                                                    // Tab only
        {u"03012026", date, due, month},                                            // the same date again
        {u"15032026", QDate(2026, 3, 15), QDate(2026, 3, 15), MonthIndex(3, 2026)}, // another date
    };
    for (const auto &c : cases) {
        std::unique_ptr<QDialog> w = open(id);
        ASSERT_EQ(child<QDateEdit>(w.get(), u"EdFecha"_s)->date(), date);
        ASSERT_EQ(child<QDateEdit>(w.get(), u"EdFechav"_s)->date(), due);
        type(QString::fromUtf16(c.typed));
        press(Qt::Key_Tab, 3);
        EXPECT_EQ(child<QDateEdit>(w.get(), u"EdFecha"_s)->date(), c.date) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(child<QDateEdit>(w.get(), u"EdFechav"_s)->date(), c.due) << QString::fromUtf16(c.typed).toStdString();
        EXPECT_EQ(MonthIndexOfDate(child<QDateEdit>(w.get(), u"EdMes"_s)->date()), c.month)
            << QString::fromUtf16(c.typed).toStdString();
    }
}

// A concept chosen from the keyboard puts the focus on its amount with the amount selected, so
// the amount typed replaces it.
TEST_F(DemoVoucherWindows, AnAmountTypedAfterChoosingAConceptIsTheAmountTyped)
{
    TCompro2Form w(m_state, m_prompter, true, m_year, 0, 3);
    w.setAccountPicker([](int, const QString &) -> std::optional<Account> {
        Account a;
        a.code = DottedToCode(u"1.1.8.7"_s);
        return a;
    });
    activate(&w);
    press(Qt::Key_F2);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), u"EdImpTotal");
    type(u"1210,00"_s);
    press(Qt::Key_Return);
    w.Recalculate();
    auto *box = child<QComboBox>(&w, u"cb1Grav1"_s);
    box->setFocus();
    press(Qt::Key_Down, 1, Qt::AltModifier);
    ASSERT_TRUE(box->view()->isVisible());
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Down);
    QTest::keyClick(box->view(), Qt::Key_Return);
    ASSERT_EQ(box->currentText(), u"Ret.IVA");
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.Recalculate();
    ASSERT_EQ(QApplication::focusWidget()->objectName(), u"EdImp1Concept1");
    type(u"150,00"_s);
    EXPECT_EQ(child<QLineEdit>(&w, u"EdImp1Concept1"_s)->text(), u"150,00");
    press(Qt::Key_Tab);
    w.Recalculate();
    EXPECT_EQ(child<QLineEdit>(&w, u"EdImp1Concept1"_s)->text(), u"150,00");
    EXPECT_EQ(w.voucher().concepts[0].amount, Cents(15000));
    EXPECT_EQ(w.voucher().total.amount, Cents(121000));
}

// A new provider's first purchase is booked to the provider, not to the concept list's total.
TEST_F(DemoVoucherWindows, ANewProvidersFirstPurchaseIsBookedToTheProvider)
{
    {
        db::Transaction tr = m_state.company.operation();
        PartyForm form;
        form.code = u"2.1.8.11"_s;
        form.name = u"Insumos Patagonia"_s;
        form.doc = u"30500010912"_s;
        ASSERT_EQ(SaveParty(tr, form), std::nullopt);
        tr.commit();
    }
    TCompro2Form w(m_state, m_prompter, false, m_year, 0);
    w.setAccountPicker([](int, const QString &) -> std::optional<Account> {
        Account a;
        a.code = DottedToCode(u"2.1.8.11"_s);
        return a;
    });
    activate(&w);
    type(u"10032026"_s);
    press(Qt::Key_F2);
    EXPECT_TRUE(child<QPushButton>(&w, u"lCtaTotal"_s)->text().startsWith(u"2.1.8.11 "_s))
        << child<QPushButton>(&w, u"lCtaTotal"_s)->text().toStdString();
    type(u"121,00"_s);
    press(Qt::Key_Return);
    w.Recalculate();
    child<QLineEdit>(&w, u"Edsuc"_s)->setText(u"0003"_s);
    child<QLineEdit>(&w, u"EdFact"_s)->setText(u"00000077"_s);
    press(Qt::Key_F12);
    ASSERT_EQ(w.result(), QDialog::Accepted) << m_prompter.messages().join(u'\n').toStdString();
    db::Transaction tr = m_state.company.operation();
    db::Statement s = tr.query(u"select a.codprov, p.cod, p.dh from asientos a join pases p on p.idasi = a.id "
                               "where a.id = ? and p.nconcep = 0"_s,
                               {w.voucher().id});
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), DottedToCode(u"2.1.8.11"_s));
    EXPECT_EQ(s.text(1), DottedToCode(u"2.1.8.11"_s));
    EXPECT_EQ(s.text(2), u"C");
}

// After a credit note the party's next invoice opens as an invoice; choosing a credit-note type
// turns the rows and ticks "RESTA", choosing an invoice type again turns them back.
TEST_F(DemoVoucherWindows, TheTypeChosenGivesTheSidesAndRestaOfTheRememberedLines)
{
    // The arrows of the closed list box, as the accountant moves through the types.
    auto chooseType = [](TCompro2Form &w, int type) {
        auto *box = child<QComboBox>(&w, u"cbTipoCom"_s);
        const int target = box->findData(type);
        ASSERT_GE(target, 0);
        box->setFocus();
        while (box->currentIndex() != target)
            QTest::keyClick(box, box->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    };
    auto sidesOf = [](TCompro2Form &w) {
        QString out;
        for (const char16_t *row : {u"Total", u"Neto1", u"Iva1"})
            out += child<QPushButton>(&w, u"dc"_s + QString::fromUtf16(row))->text()
                + (child<QCheckBox>(&w, u"chResta"_s + QString::fromUtf16(row))->isChecked() ? u"1 "_s : u"0 "_s);
        return out.trimmed();
    };
    // The provider's last voucher is a credit note.
    const QString provider = [this] {
        db::Transaction tr = m_state.company.operation();
        db::Statement s = tr.query(u"select first 1 codprov from asientos where clas = 1 and tipo = '3'"_s);
        return s.next() ? CodeToDotted(s.text(0)) : QString();
    }();
    ASSERT_FALSE(provider.isEmpty());
    {
        db::Transaction tr = m_state.company.operation();
        db::Statement s = tr.query(u"select id from asientos where clas = 1 and tipo = '3' and codprov = ?"_s,
                                   {DottedToCode(provider)});
        ASSERT_TRUE(s.next());
        Voucher note = LoadVoucher(tr, int(s.integer(0)));
        ASSERT_FALSE(SaveChangedVoucher(tr, note));
        tr.commit();
    }
    TCompro2Form w(m_state, m_prompter, false, m_year, 0);
    w.setAccountPicker([provider](int, const QString &) -> std::optional<Account> {
        Account a;
        a.code = DottedToCode(provider);
        return a;
    });
    activate(&w);
    press(Qt::Key_F2);
    EXPECT_EQ(sidesOf(w), u"C0 D0 D0");
    chooseType(w, 3);
    EXPECT_EQ(sidesOf(w), u"D1 C1 C1");
    chooseType(w, 1);
    EXPECT_EQ(sidesOf(w), u"C0 D0 D0");
}

// A voucher of each side typed with keys alone: the type chosen in its list, the point of sale
// typed over the "0000" the focus lands on, the party picked in its dialogs, the total, a concept
// chosen with the arrows or by typing its name and its amount, F12.
TEST_F(DemoVoucherWindows, AnOrdinaryVoucherOfEachSideIsTypedWithKeysAlone)
{
    const struct
    {
        bool sales;
        const char16_t *party, *total;
        QList<int> conceptKeys; // arrows down, or none for the typed name
        const char16_t *conceptName, *conceptAccount;
        QStringList lines;
    } cases[] = {
        {false,
         u"papelera",
         u"1240,00",
         {5},
         u"Per.I.B.",
         u"1.1.4.17",
         {u"2.1.8.3 C 124000"_s, u"1.1.4.17 D 3000"_s, u"1.1.6.1 D 100000"_s, u"1.1.4.3 D 21000"_s}},
        {true,
         u"comercial",
         u"1180,00",
         {},
         u"Ret.I.B.",
         u"1.1.4.15",
         {u"1.1.8.3 D 118000"_s, u"1.1.4.15 D 3000"_s, u"4.1.1.1 C 100000"_s, u"2.1.3.1 C 21000"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sales ? "sale" : "purchase");
        TCompro2Form w(m_state, m_prompter, c.sales, m_year, 0, 3);
        activate(&w);
        ASSERT_EQ(focused(), u"EdFecha");
        type(u"10032026"_s);
        press(Qt::Key_Tab, 2);
        chooseTypeInList(&w, 1); // "006  FACTURA B"
        ASSERT_EQ(focused(), u"Edsuc");
        type(u"3"_s);
        EXPECT_EQ(child<QLineEdit>(&w, u"Edsuc"_s)->text(), u"3");
        press(Qt::Key_Return);
        ASSERT_EQ(focused(), u"EdFact");
        type(u"77"_s);
        press(Qt::Key_Return);
        ASSERT_EQ(focused(), u"EdFact2");
        {
            // Leaving the last number without a party asks for it.
            testsupport::ModalScript script = pickParty(QString::fromUtf16(c.party));
            press(Qt::Key_Return);
            EXPECT_TRUE(script.done());
        }
        activate(&w); // the offscreen platform gives the window back no activation of its own
        ASSERT_EQ(focused(), u"EdImpTotal");
        type(QString::fromUtf16(c.total));
        // Down the amounts to the first concept row, back to its concept box.
        press(Qt::Key_Down, 2);
        ASSERT_EQ(focused(), u"EdImp1Concept1");
        w.Recalculate();
        press(Qt::Key_Tab, 3, Qt::ShiftModifier);
        ASSERT_EQ(focused(), u"cb1Grav1");
        if (c.conceptKeys.isEmpty()) {
            type(QString::fromUtf16(c.conceptName).left(6));
        } else {
            press(Qt::Key_Down);
            EXPECT_EQ(focused(), u"cb1Grav1"); // the arrows do not leave the box
            press(Qt::Key_Down, c.conceptKeys[0] - 1);
        }
        EXPECT_EQ(child<QComboBox>(&w, u"cb1Grav1"_s)->currentText(), QString::fromUtf16(c.conceptName));
        press(Qt::Key_Return);
        ASSERT_EQ(focused(), u"EdImp1Concept1");
        type(u"30,00"_s);
        press(Qt::Key_Return);
        w.Recalculate();
        // On with Tab to the jurisdiction the gross-income concept needs, chosen by its code.
        for (int i = 0; i < 60 && focused() != u"cbjur"; ++i)
            press(Qt::Key_Tab);
        ASSERT_EQ(focused(), u"cbjur");
        type(u"913"_s);
        EXPECT_EQ(child<QComboBox>(&w, u"cbjur"_s)->currentText(), u"913 Mendoza");
        if (c.sales) { // a withholding's certificate
            press(Qt::Key_Tab);
            type(u"1"_s);
            press(Qt::Key_Tab);
            type(u"55"_s);
        }
        press(Qt::Key_F12);
        ASSERT_EQ(w.result(), QDialog::Accepted) << m_prompter.messages().join(u'\n').toStdString();
        const int id = w.voucher().id;
        EXPECT_EQ(nroOf(id), u"000300000077");
        EXPECT_EQ(column(id, u"tipo"_s), u"6");
        EXPECT_EQ(column(id, u"fecha"_s), u"10/03/2026");
        EXPECT_EQ(linesOf(id), c.lines);
    }
}

// The same in the special window: type, point of sale, number, party, total, two concepts chosen
// by typing their names, each with its amount, F12.
TEST_F(DemoVoucherWindows, ASpecialVoucherOfEachSideIsTypedWithKeysAlone)
{
    const struct
    {
        bool sales;
        const char16_t *party;
        QStringList lines;
    } cases[] = {
        {false, u"papelera", {u"2.1.8.3 C 12100"_s, u"1.1.6.1 D 10000"_s, u"1.1.4.3 D 2100"_s}},
        {true, u"comercial", {u"1.1.8.3 D 12100"_s, u"4.1.1.1 C 10000"_s, u"2.1.3.1 C 2100"_s}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sales ? "sale" : "purchase");
        TCompro1Form w(m_state, m_prompter, c.sales, m_year, 0);
        activate(&w);
        ASSERT_EQ(focused(), u"EdFecha");
        type(u"10032026"_s);
        press(Qt::Key_Tab, 3);
        chooseTypeInList(&w, 1);
        ASSERT_EQ(focused(), u"Edsuc");
        type(u"3"_s);
        press(Qt::Key_Return);
        type(u"77"_s);
        {
            testsupport::ModalScript script = pickParty(QString::fromUtf16(c.party));
            press(Qt::Key_F2);
            EXPECT_TRUE(script.done());
        }
        activate(&w); // the offscreen platform gives the window back no activation of its own
        ASSERT_EQ(focused(), u"EdImp0");
        type(u"121,00"_s);
        press(Qt::Key_Return, 3);
        const struct
        {
            const char16_t *box, *typed, *chosen, *amount, *field;
        } rows[] = {
            {u"cb1", u"neto", u"Neto Grav", u"100", u"EdImp1"},
            {u"cb2", u"IVA 2", u"IVA 21%", u"21", u"EdImp2"},
        };
        for (const auto &r : rows) {
            ASSERT_EQ(focused(), QString::fromUtf16(r.box));
            type(QString::fromUtf16(r.typed));
            EXPECT_EQ(child<QComboBox>(&w, QString::fromUtf16(r.box))->currentText(), QString::fromUtf16(r.chosen));
            press(Qt::Key_Return);
            ASSERT_EQ(focused(), QString::fromUtf16(r.field));
            type(QString::fromUtf16(r.amount));
            press(Qt::Key_Return, 3);
        }
        press(Qt::Key_F12);
        ASSERT_EQ(w.result(), QDialog::Accepted) << m_prompter.messages().join(u'\n').toStdString();
        const int id = w.voucher().id;
        EXPECT_EQ(nroOf(id), u"000300000077");
        EXPECT_EQ(column(id, u"tipo"_s), u"6");
        EXPECT_EQ(linesOf(id), c.lines);
    }
}

// Esc closes a window left as it opened; after typing, it asks first.
TEST_F(DemoVoucherWindows, EscCancelsTheWindowAskingWhenSomethingWasTyped)
{
    const QString question = u"Se perderá lo ingresado en este comprobante. ¿Sale sin guardarlo?"_s;
    for (bool special : {false, true}) {
        SCOPED_TRACE(special ? "special" : "ordinary");
        m_prompter.forgetShown();
        auto make = [&]() -> std::unique_ptr<QDialog> {
            if (special)
                return std::make_unique<TCompro1Form>(m_state, m_prompter, false, m_year, 0);
            return std::make_unique<TCompro2Form>(m_state, m_prompter, false, m_year, 0);
        };
        std::unique_ptr<QDialog> untouched = make();
        activate(untouched.get());
        press(Qt::Key_Escape);
        EXPECT_EQ(untouched->result(), QDialog::Rejected);
        EXPECT_FALSE(untouched->isVisible());
        EXPECT_EQ(m_prompter.questions(), QStringList());

        std::unique_ptr<QDialog> typed = make();
        activate(typed.get());
        press(Qt::Key_Tab, special ? 4 : 3);
        type(u"12"_s);
        m_prompter.answerNo().answerYes();
        press(Qt::Key_Escape);
        EXPECT_TRUE(typed->isVisible());
        press(Qt::Key_Escape);
        EXPECT_FALSE(typed->isVisible());
        EXPECT_EQ(m_prompter.questions(), (QStringList{question, question}));
    }
}

} // namespace
