/*
 * Drives the voucher window TCompro1Form with keys and clicks. F2 starts a new voucher, typed
 * fields fill its header, and amounts go into rows whose kind is chosen in the cb combos. F12 or
 * BtAceptarClick saves, and a second window opened on the stored id must show the same choices and
 * store the same lines when accepted. The tests cover the activity code check, accounts taken from
 * the party's concept list, the browser's month as the start date, the rate, operation type and
 * due date kept across reopening, and the regime, jurisdiction and certificate that withholding
 * and perception rows require.
 */
#include "vat/tests/voucherwindowfixture.h"

namespace voucherwindowtests {

TEST_F(VoucherWindow, SpecialVoucherStoredAndReopenedRowByRow)
{
    // The list is stored as text on party account 2.1.8.1. The test then expects entry 2's account
    // on the net row and entry 3's on the 21 % row.
    ConceptList list;
    list.entries[2] = {u'D', DottedToCode(u"1.1.6.1"_s)};
    list.entries[3] = {u'D', DottedToCode(u"1.1.4.3"_s)};
    exec(u"update cuentas set codlist = ? where cod = ?"_s, {list.text(), DottedToCode(u"2.1.8.1"_s)});

    // A five-digit activity is refused with a notice and the window is not accepted; six digits
    // are saved. Each pass builds a new window and forgets earlier prompts, so notices belong to
    // that pass.
    for (const QString &activities : {u"12345"_s, u"123456"_s}) {
        SCOPED_TRACE(activities.toStdString());
        m_state.companyData.Actividades = activities;
        m_prompter.forgetShown();
        TCompro1Form w(m_state, m_prompter, false, m_year, 0);
        w.show();
        w.setPartyPicker(pickingVarios);
        EXPECT_EQ(w.windowTitle(), u"COMPROBANTES 1");
        QTest::keyClick(&w, Qt::Key_F2);
        typeEnter(&w, u"EdFecha"_s, u"05032024"_s);
        typeEnter(&w, u"EdFact"_s, u"7"_s);
        // Amounts take a decimal comma; the total 121,00 is the net 100 plus the VAT 21 typed
        // below.
        typeEnter(&w, u"EdImp0"_s, u"121,00"_s);
        child<QComboBox>(&w, u"cb1"_s)->setCurrentIndex(2); // "Neto Grav"
        typeEnter(&w, u"EdImp1"_s, u"100"_s);
        child<QComboBox>(&w, u"cb2"_s)->setCurrentIndex(3); // "IVA 21%"
        typeEnter(&w, u"EdImp2"_s, u"21"_s);
        QTest::keyClick(&w, Qt::Key_F12);
        if (activities.size() != 6) {
            EXPECT_EQ(m_prompter.notices(), QStringList{u"La Actividad 12345 no es correcta"_s});
            EXPECT_NE(w.result(), QDialog::Accepted);
            continue;
        }
        EXPECT_EQ(m_prompter.messages(), QStringList());
        ASSERT_EQ(w.result(), QDialog::Accepted);
        const int id = w.voucher().id;
        const QStringList lines = storedLines(id);
        ASSERT_EQ(lines.size(), 3);
        // Sections 0 to 2 of a stored line are its account, side and amount in cents: 100 is
        // stored as 10000 and 21 as 2100.
        EXPECT_EQ(lines[1].section(u',', 0, 2), DottedToCode(u"1.1.6.1"_s) + u",D,10000"_s);
        EXPECT_EQ(lines[2].section(u',', 0, 2), DottedToCode(u"1.1.4.3"_s) + u",D,2100"_s);
        EXPECT_EQ(count(u"select idtip from asientos where id = ?"_s, {id}), -1);

        // Reopening by id must restore the combo choices, with cb3 left at 0, and show each amount
        // with two decimals.
        TCompro1Form back(m_state, m_prompter, false, m_year, id);
        EXPECT_EQ(child<QComboBox>(&back, u"cb1"_s)->currentIndex(), 2);
        EXPECT_EQ(child<QComboBox>(&back, u"cb2"_s)->currentIndex(), 3);
        EXPECT_EQ(child<QComboBox>(&back, u"cb3"_s)->currentIndex(), 0);
        EXPECT_EQ(field(&back, u"EdImp1"_s), u"100,00");
        EXPECT_EQ(field(&back, u"EdImp2"_s), u"21,00");
        EXPECT_EQ(field(&back, u"EdImp0"_s), u"121,00");
        // Accepting the reopened window unchanged must store exactly the lines first saved.
        back.BtAceptarClick();
        ASSERT_EQ(back.result(), QDialog::Accepted);
        EXPECT_EQ(storedLines(id), lines);
    }
}

// The browser's F3 opens a new purchase window after each one saved, until one is cancelled;
// its change command opens the voucher again in the same window.
TEST_F(VoucherWindow, ASpecialVoucherStartsInTheBrowsersMonthTheFirstTime)
{
    {
        db::Transaction tr = begin();
        // Loads the fiscal year into the shared state; the transaction ends with the block.
        m_state.CurrentFiscalYear = LoadFiscalYear(tr, m_year);
    }
    m_state.companyData.Actividades = u"123456"_s;
    // With cbMesIdx 6 the new voucher's date is expected to be 1 June 2024, the first day of that
    // month.
    m_state.settings.sys.cbMesIdx = 6;
    TBrAsiFrm browser(m_state, m_prompter, 0);
    browser.show();
    browser.FormShow();
    QTest::mouseDClick(child<QLabel>(&browser, u"pAgregar"_s), Qt::LeftButton);
    QDate date;
    // Answers the modal window the click opens: it reads the date and rejects the window, so the
    // test neither blocks nor saves anything.
    testsupport::ModalScript addSpecial({
        [&](QWidget *modal) {
            date = child<QDateEdit>(modal, u"EdFecha"_s)->date();
            static_cast<QDialog *>(modal)->reject();
        },
    });
    child<QPushButton>(&browser, u"BtCompraEsp"_s)->click();
    // done() shows the scripted step ran, meaning a modal window did open.
    EXPECT_TRUE(addSpecial.done());
    EXPECT_EQ(date, QDate(2024, 6, 1));
}

// "Ver Codlist" shows after a double click on the totals panel and lists the concept list in use.
TEST_F(VoucherWindow, SpecialWindowKeepsRateOperationTypeAndTheRowsAccounts)
{
    exec(u"insert into tipoper (tip, descrip) values ('C', 'Compra de mercaderías')"_s);
    // The party account gets porib 250 and the newest operation type. After F2 these show as
    // "2,50" and the type's description, so porib is kept in hundredths.
    exec(u"update cuentas set porib = 250, idtipoper = (select max(id) from tipoper) where cod = ?"_s,
         {DottedToCode(u"2.1.8.1"_s)});
    // The trailing blank does not stop the save.
    m_state.companyData.Actividades = u"464999 "_s;
    TCompro1Form w(m_state, m_prompter, false, m_year, 0);
    w.show();
    // Each call of the picker returns the next code: the party at F2, then row 1's account when
    // lCta1 is clicked, then row 2's when lCta2 is. After these three calls it returns nullopt.
    QStringList answers = {u"2.1.8.1"_s, u"4.2.2.1"_s, u"1.1.4.3"_s};
    w.setPartyPicker([&answers](int, const QString &) -> std::optional<Account> {
        if (answers.isEmpty())
            return std::nullopt;
        Account a;
        a.code = DottedToCode(answers.takeFirst());
        return a;
    });
    QTest::keyClick(&w, Qt::Key_F2);
    EXPECT_EQ(field(&w, u"EdPorIB"_s), u"2,50");
    EXPECT_EQ(child<QPushButton>(&w, u"LTipOper"_s)->text(), u"Compra de mercaderías");
    typeEnter(&w, u"EdFecha"_s, u"05032024"_s);
    typeEnter(&w, u"Edsuc"_s, u"3"_s);
    typeEnter(&w, u"EdFact"_s, u"77"_s);
    // btnRefresh rebuilds the description. Branch 3 and number 77 give "A0003" and "00000077"
    // after "FAC-", followed by the party's name.
    QTest::mouseClick(child<QPushButton>(&w, u"btnRefresh"_s), Qt::LeftButton);
    EXPECT_EQ(field(&w, u"EdDesignAsi"_s), u"FAC-A000300000077 Proveedores Varios");
    // btnzero sets the due date to DayZero, stored as 1899-12-30 as checked below.
    QTest::mouseClick(child<QPushButton>(&w, u"btnzero"_s), Qt::LeftButton);
    EXPECT_EQ(child<QDateEdit>(&w, u"EdFechav"_s)->date(), DayZero());
    // The typed 3,5 overrides the party's 2,50 and is stored as 350.
    typeEnter(&w, u"EdPorIB"_s, u"3,5"_s);

    typeEnter(&w, u"EdImp0"_s, u"121,00"_s);
    chooseItem(child<QComboBox>(&w, u"cb1"_s), 2); // "Neto Grav"
    // Before its account is picked, row 1 shows "..." and takes the debit side.
    EXPECT_EQ(child<QPushButton>(&w, u"lCta1"_s)->text(), u"...");
    EXPECT_EQ(child<QPushButton>(&w, u"dc1"_s)->text(), u"D");
    QTest::mouseClick(child<QPushButton>(&w, u"lCta1"_s), Qt::LeftButton);
    EXPECT_EQ(child<QPushButton>(&w, u"lCta1"_s)->text(), u"4.2.2.1  Gastos Varios");
    typeEnter(&w, u"EdImp1"_s, u"100"_s);
    chooseItem(child<QComboBox>(&w, u"cb2"_s), 3); // "IVA 21%"
    QTest::mouseClick(child<QPushButton>(&w, u"lCta2"_s), Qt::LeftButton);
    typeEnter(&w, u"EdImp2"_s, u"21"_s);
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(m_prompter.messages(), QStringList());
    ASSERT_EQ(w.result(), QDialog::Accepted);
    const int id = w.voucher().id;
    // porib in hundredths, the operation type id and the due date, joined by commas.
    EXPECT_EQ(
        text(u"select cast(porib as integer) || ',' || idtipop || ',' || fechav from asientos where id = ?"_s, {id}),
        u"350,"_s + text(u"select max(id) from tipoper"_s) + u",1899-12-30"_s);
    const QStringList lines = storedLines(id);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].section(u',', 0, 2), DottedToCode(u"4.2.2.1"_s) + u",D,10000"_s);
    EXPECT_EQ(lines[2].section(u',', 0, 2), DottedToCode(u"1.1.4.3"_s) + u",D,2100"_s);

    // Reopened, a row's side turned shows and is stored; its account stays.
    TCompro1Form back(m_state, m_prompter, false, m_year, id);
    EXPECT_EQ(child<QPushButton>(&back, u"lCta1"_s)->text(), u"4.2.2.1  Gastos Varios");
    EXPECT_EQ(field(&back, u"EdPorIB"_s), u"3,50");
    // dc2 turns row 2 to credit. dc1 is clicked twice, showing C in between and ending back on D,
    // so only row 2's side changes.
    QTest::mouseClick(child<QPushButton>(&back, u"dc2"_s), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(&back, u"dc1"_s), Qt::LeftButton);
    EXPECT_EQ(child<QPushButton>(&back, u"dc1"_s)->text(), u"C");
    QTest::mouseClick(child<QPushButton>(&back, u"dc1"_s), Qt::LeftButton);
    typeEnter(&back, u"EdImp0"_s, u"79,00"_s); // 100 - 21: the VAT now on the credit side
    back.BtAceptarClick();
    ASSERT_EQ(back.result(), QDialog::Accepted);
    const QStringList changed = storedLines(id);
    ASSERT_EQ(changed.size(), 3);
    // Both rows keep their accounts after reopening; only row 2's side differs.
    EXPECT_EQ(changed[1].section(u',', 0, 2), DottedToCode(u"4.2.2.1"_s) + u",D,10000"_s);
    EXPECT_EQ(changed[2].section(u',', 0, 2), DottedToCode(u"1.1.4.3"_s) + u",C,2100"_s);
}

// "Duplicar" on a voucher opens its window as a new voucher filled with it.
TEST_F(VoucherWindow, SpecialWindowTakesWhatAWithholdingOrPerceptionNeeds)
{
    ConceptList list;
    list.entries[2] = {u'D', DottedToCode(u"1.1.6.1"_s)};
    // The same account is set for entries 6, 7 and 8.
    for (int kind : {6, 7, 8})
        list.entries[kind] = {u'D', DottedToCode(u"1.1.4.12"_s)};
    exec(u"update cuentas set codlist = ? where cod = ?"_s, {list.text(), DottedToCode(u"2.1.8.1"_s)});
    m_state.companyData.Actividades = u"123456"_s;
    const struct
    {
        const char *what;
        int choice;
        QString refusal;
        QString regime, jurisdiction, certificate; // typed after the refusal
        QString concepto;                          // its start
    } cases[] = {
        {"VAT perception",
         10,
         u"La línea Fila 2 (Perc.IVA) no tiene su régimen de retención o percepción (3 dígitos): el comprobante no se "
         "guardará."_s,
         u"493"_s,
         {},
         {},
         {}},
        {"gross-income perception",
         12,
         u"Falta la jurisdicción de ingresos brutos (3 dígitos)."_s,
         {},
         u"905"_s,
         {},
         u"P90530500010912050324"_s},
        {"gross-income withholding",
         11,
         u"Falta la jurisdicción de ingresos brutos (3 dígitos)."_s,
         {},
         u"902"_s,
         u"77"_s,
         u"R90230500010912050324000000000077FA"_s},
    };
    // Gives the three saved vouchers the numbers 1, 2 and 3.
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        m_prompter.forgetShown();
        TCompro1Form w(m_state, m_prompter, false, m_year, 0);
        w.show();
        w.setPartyPicker(pickingVarios);
        QTest::keyClick(&w, Qt::Key_F2);
        typeEnter(&w, u"EdFecha"_s, u"05032024"_s);
        typeEnter(&w, u"EdFact"_s, QString::number(++number));
        typeEnter(&w, u"EdImp0"_s, u"103,00"_s);
        chooseItem(child<QComboBox>(&w, u"cb1"_s), 2); // "Neto Grav"
        typeEnter(&w, u"EdImp1"_s, u"100"_s);
        chooseItem(child<QComboBox>(&w, u"cb2"_s), c.choice);
        typeEnter(&w, u"EdImp2"_s, u"3"_s);
        // Choice 10 shows only the regime field, choices 11 and 12 show the jurisdiction box, and
        // choice 11 also shows the certificate number.
        EXPECT_EQ(child<QLineEdit>(&w, u"Edregimen"_s)->isVisible(), c.choice == 10);
        EXPECT_EQ(child<QComboBox>(&w, u"cbjur"_s)->isVisible(), c.choice != 10);
        EXPECT_EQ(child<QLineEdit>(&w, u"EdNumCer"_s)->isVisible(), c.choice == 11);
        QTest::keyClick(&w, Qt::Key_F12);
        // The first F12 must be refused with the case's notice and leave the window open.
        EXPECT_EQ(m_prompter.notices(), QStringList{c.refusal});
        EXPECT_NE(w.result(), QDialog::Accepted);

        if (!c.regime.isEmpty())
            typeEnter(&w, u"Edregimen"_s, c.regime);
        if (!c.jurisdiction.isEmpty()) {
            auto *box = child<QComboBox>(&w, u"cbjur"_s);
            // findData finds the item whose data is the jurisdiction code.
            chooseItem(box, box->findData(c.jurisdiction));
        }
        if (!c.certificate.isEmpty())
            typeEnter(&w, u"EdNumCer"_s, c.certificate);
        QTest::keyClick(&w, Qt::Key_F12);
        // The notices are unchanged by the second F12: the only one listed is still the first
        // refusal.
        EXPECT_EQ(m_prompter.notices(), QStringList{c.refusal});
        ASSERT_EQ(w.result(), QDialog::Accepted);
        const int id = w.voucher().id;
        const QString concepto = text(u"select coalesce(concepto, '') from asientos where id = ?"_s, {id});
        if (c.concepto.isEmpty()) {
            EXPECT_EQ(concepto, QString());
        } else {
            EXPECT_TRUE(concepto.startsWith(c.concepto)) << concepto.toStdString();
            // The stored concepto must start with the case's prefix and be 57 characters long for
            // choice 11 and 45 for choice 12.
            EXPECT_EQ(concepto.size(), c.choice == 11 ? 57 : 45);
        }
        const QStringList lines = storedLines(id);
        ASSERT_EQ(lines.size(), 3);
        // From the fifth comma-separated section on, the sixth '|' field of row 2 must equal the
        // typed regime. It is empty for both gross-income cases.
        EXPECT_EQ(lines[2].section(u',', 4).section(u'|', 5, 5), c.regime);

        // Reopened, the window shows what it took.
        TCompro1Form back(m_state, m_prompter, false, m_year, id);
        EXPECT_EQ(field(&back, u"Edregimen"_s), c.regime);
        EXPECT_EQ(child<QComboBox>(&back, u"cbjur"_s)->currentData().toString(), c.jurisdiction);
        // The certificate reopens with six zeros before the typed digits, e.g. "77" shows as
        // "00000077".
        EXPECT_EQ(field(&back, u"EdNumCer"_s), c.certificate.isEmpty() ? QString() : u"000000"_s + c.certificate);
        back.BtAceptarClick();
        ASSERT_EQ(back.result(), QDialog::Accepted);
        EXPECT_EQ(storedLines(id), lines);
    }
}

// A withholding certificate stores its total and its line, described by its kind, and no
// empty groups.
} // namespace voucherwindowtests
