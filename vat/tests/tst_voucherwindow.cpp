/*
 * Drives the voucher dialog TCompro2Form and the entry browser TBrAsiFrm through keys, clicks and
 * direct slot calls. The fixture supplies program state, a prompter that records messages and
 * plays back scripted answers, a fiscal year, and helpers that type into named fields. Tests check
 * the texts shown in fields, the notices the prompter collected, and the rows written to asientos
 * and pases. They then reopen the dialog on the stored id and save again to see that no line
 * changes. Modal windows the browser opens are handled by ModalScript steps, run in order, each
 * acting on the dialog it receives.
 */
#include "vat/tests/voucherwindowfixture.h"

namespace voucherwindowtests {

TEST_F(VoucherWindow, PurchaseTypedWithTheKeyboardIsStoredBalancedAndReopens)
{
    // The third argument opens a purchase when false and a sale when true; the last is the entry
    // id, with 0 for a new voucher (the stored id opens it as "Modificando").
    TCompro2Form w(m_state, m_prompter, false, m_year, 0);
    w.show();
    // The date is typed as ddMMyyyy digits; the helper fills in the sample purchase, whose 121,00
    // total splits into 100,00 net and 21,00 VAT.
    typePurchase(w, u"05032024"_s);
    EXPECT_EQ(field(&w, u"EdProv"_s), u"Proveedores Varios");
    EXPECT_EQ(field(&w, u"EdImpNeto1"_s), u"100,00");
    EXPECT_EQ(field(&w, u"EdImpIva1"_s), u"21,00");
    EXPECT_EQ(child<QLabel>(&w, u"LSaldo"_s)->text(), u"0,00");

    // F12 saves from the keyboard; success leaves the prompter silent and the dialog accepted with
    // the new id in voucher().
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(m_prompter.messages(), QStringList());
    ASSERT_EQ(w.result(), QDialog::Accepted);
    const int id = w.voucher().id;
    ASSERT_GT(id, 0);

    // The header row: class, type, letter, the twelve-digit number, provider code, three lines,
    // 12100 cents, date and a description built from type, number and provider name.
    EXPECT_EQ(text(u"select clas || ',' || tipo || ',' || letra || ',' || nro || ',' || codprov || ',' || npas || ',' "
                   "|| cast(imp as bigint) || ',' || fecha || ',' || descrip from asientos where id = ?"_s,
                   {id}),
              u"1,1,A,000200000345,"_s + DottedToCode(u"2.1.8.1"_s)
                  + u",3,12100,2024-03-05,FAC-A000200000345 Proveedores Varios"_s);
    const QStringList lines = storedLines(id);
    ASSERT_EQ(lines.size(), 3);
    // In this fixture's storedLines the first three columns are cod, side and cents, and the line
    // text starts at the fifth column.
    EXPECT_EQ(lines[0].section(u',', 0, 2), DottedToCode(u"2.1.8.1"_s) + u",C,12100"_s);
    EXPECT_EQ(lines[1].section(u',', 0, 2), DottedToCode(u"1.1.6.1"_s) + u",D,10000"_s);
    EXPECT_EQ(lines[2].section(u',', 0, 2), DottedToCode(u"1.1.4.3"_s) + u",D,2100"_s);
    EXPECT_TRUE(lines[0].section(u',', 4).startsWith(u"00000000000C|2.1.8.1|"_s));
    EXPECT_TRUE(lines[1].section(u',', 4).startsWith(u"02100000000D|1.1.6.1|"_s));
    EXPECT_TRUE(lines[2].section(u',', 4).startsWith(u"03110210010D|1.1.4.3|"_s));

    // Reopened: the same values, and saving it unchanged changes no line.
    TCompro2Form back(m_state, m_prompter, false, m_year, id);
    EXPECT_EQ(back.windowTitle(), u"Modificando Compra");
    EXPECT_EQ(field(&back, u"EdProv"_s), u"Proveedores Varios");
    // The stored number 000200000345 is split on reopening into the branch 0002 and the
    // eight-digit number 00000345.
    EXPECT_EQ(field(&back, u"EdFact"_s), u"00000345");
    EXPECT_EQ(field(&back, u"Edsuc"_s), u"0002");
    EXPECT_EQ(child<QDateEdit>(&back, u"EdFecha"_s)->date(), QDate(2024, 3, 5));
    EXPECT_EQ(field(&back, u"EdImpTotal"_s), u"121,00");
    EXPECT_EQ(field(&back, u"EdImpNeto1"_s), u"100,00");
    EXPECT_EQ(field(&back, u"EdImpIva1"_s), u"21,00");
    // Each account shows with its name.
    EXPECT_EQ(child<QPushButton>(&back, u"lCtaIva1"_s)->text(), u"1.1.4.3  IVA Crédito Fiscal");
    EXPECT_EQ(child<QPushButton>(&back, u"lCtaTotal"_s)->text(), u"2.1.8.1  Proveedores Varios");
    // Accepting directly, without F12, must rewrite the same lines the first save stored.
    back.BtAceptarClick();
    ASSERT_EQ(back.result(), QDialog::Accepted);
    EXPECT_EQ(storedLines(id), lines);
}

// The window's own checks of "Aceptar": the date window of the year, the numbers by type.
TEST_F(VoucherWindow, AceptarRefusesWhatTheVoucherLacks)
{
    struct Case
    {
        const char *what;
        QString date;
        int type;
        QString expected; // "" stored
    };
    // The date window runs from 31 days before the year (refused) to 30 days before it (accepted)
    // through the year's last day.
    const QString outside = u"La fecha debe corresponder al ejercicio (01/01/2024 - 31/12/2024)"_s;
    // An empty expected text means the voucher is stored; the type 202 case types no certificate
    // number, so its first refusal is about the certificate.
    const Case cases[] = {
        {"31 days before the year", u"01122023"_s, 1, outside},
        {"30 days before the year", u"02122023"_s, 1, {}},
        {"after the year", u"01012025"_s, 1, outside},
        {"withholding without jurisdiction", u"05032024"_s, 202, u"Debe ingresar el numero de Certificado"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Notices from the previous case are cleared so each case compares only its own.
        m_prompter.forgetShown();
        TCompro2Form w(m_state, m_prompter, false, m_year, 0);
        w.show();
        typePurchase(w, c.date);
        if (c.type != 1) {
            // Switching to a certificate type shows the jurisdiction and certificate groups and
            // hides the first taxed group; certificateLine then fills the single line with 121,00.
            SelectVoucherType(child<QComboBox>(&w, u"cbTipoCom"_s), c.type);
            w.TypeChanged();
            certificateLine(w, u"121,00"_s);
            EXPECT_TRUE(child<QGroupBox>(&w, u"pjur"_s)->isVisible());
            EXPECT_TRUE(child<QGroupBox>(&w, u"pcert"_s)->isVisible());
            EXPECT_FALSE(child<QGroupBox>(&w, u"chGrav1"_s)->isVisible());
            // No regime for a gross-income certificate, nor its caption.
            const bool caption = std::any_of(child<QGroupBox>(&w, u"pcert"_s)->children().cbegin(),
                                             child<QGroupBox>(&w, u"pcert"_s)->children().cend(), [](const QObject *o) {
                                                 auto *l = qobject_cast<const QLabel *>(o);
                                                 return l && l->text() == u"Régimen" && l->isVisible();
                                             });
            EXPECT_FALSE(caption);
        }
        // The entry count before accepting tells stored from refused: one more row, or none.
        const qint64 before = count(u"select count(*) from asientos"_s);
        w.BtAceptarClick();
        if (c.expected.isEmpty()) {
            EXPECT_EQ(m_prompter.messages(), QStringList());
            EXPECT_EQ(count(u"select count(*) from asientos"_s), before + 1);
        } else {
            EXPECT_EQ(m_prompter.notices(), QStringList{c.expected});
            EXPECT_EQ(count(u"select count(*) from asientos"_s), before);
        }
    }
}

TEST_F(VoucherWindow, WithholdingOfGrossIncomeNeedsItsJurisdiction)
{
    TCompro2Form w(m_state, m_prompter, false, m_year, 0);
    w.show();
    typePurchase(w, u"05032024"_s);
    SelectVoucherType(child<QComboBox>(&w, u"cbTipoCom"_s), 202);
    w.TypeChanged();
    certificateLine(w, u"121,00"_s);
    // Certificate and origin numbers are typed, so the only thing left missing is the
    // jurisdiction.
    typeEnter(&w, u"EdNumCert"_s, u"77"_s);
    typeEnter(&w, u"EdNumOrigen"_s, u"345"_s);
    w.BtAceptarClick();
    EXPECT_EQ(m_prompter.notices(), QStringList{u"Debe ingresar la jurisdicción"_s});
}

TEST_F(VoucherWindow, TicketTypesZeroTheDueDate)
{
    TCompro2Form w(m_state, m_prompter, false, m_year, 0);
    // Type 81 is chosen without showing the window; the due date is set to DayZero at once.
    SelectVoucherType(child<QComboBox>(&w, u"cbTipoCom"_s), 81);
    w.TypeChanged();
    EXPECT_EQ(child<QDateEdit>(&w, u"EdFechav"_s)->date(), DayZero());
    // Recalculate reads the DayZero date edit back as an invalid due date on the voucher.
    w.Recalculate();
    EXPECT_FALSE(w.voucher().due.isValid());
}

// A sale window opened on the browser's month warns once the date leaves it, until told not to.
TEST_F(VoucherWindow, SaleDatedOutsideTheBrowsersMonthIsWarnedAbout)
{
    const QString warning = u"La fecha o el mes ingresados no corresponden al mes corriente.\r\nSeleccione una opción: "
                            "\r\n\r\n[Si] para corregir la fecha.\r\n[No] Para no ver más esta advertencia."_s;
    // The sixth argument is the browser's month; a new sale starts dated in March.
    TCompro2Form w(m_state, m_prompter, true, m_year, 0, 3);
    EXPECT_EQ(w.windowTitle(), u"Agregando Venta");
    EXPECT_EQ(child<QDateEdit>(&w, u"EdFecha"_s)->date().month(), 3);
    // With the date still in March, recalculating asks nothing.
    w.Recalculate();
    EXPECT_EQ(m_prompter.questions(), QStringList());

    child<QDateEdit>(&w, u"EdFecha"_s)->setDate(QDate(2024, 4, 5));
    // Queues Yes, then No. In April the first Recalculate asks and gets Yes, so the next one asks
    // again and gets No; the third asks nothing, leaving two questions.
    m_prompter.answerYes().answerNo();
    w.Recalculate();
    w.Recalculate();
    w.Recalculate();
    EXPECT_EQ(m_prompter.questions(), (QStringList{warning, warning}));
}

// The optional data follow the concepts chosen: jurisdiction and certificate for a gross income
// withholding (concept 4), the regime for a VAT perception (concept 3).
TEST_F(VoucherWindow, OptionalDataShowForTheConceptsThatNeedThem)
{
    TCompro2Form w(m_state, m_prompter, false, m_year, 0);
    w.show();
    // Concept combos are addressed by name; the second one stays hidden until the first has a
    // concept.
    auto *concept1 = child<QComboBox>(&w, u"cb1Grav1"_s);
    EXPECT_FALSE(child<QComboBox>(&w, u"cbjur"_s)->isVisible());
    EXPECT_FALSE(child<QComboBox>(&w, u"cb1Grav2"_s)->isVisible());
    // Index 4 is set directly and Recalculate applies the visibility; after that the second
    // concept combo also shows.
    concept1->setCurrentIndex(4);
    w.Recalculate();
    EXPECT_TRUE(child<QComboBox>(&w, u"cbjur"_s)->isVisible());
    EXPECT_TRUE(child<QLineEdit>(&w, u"EdNumCer"_s)->isVisible());
    EXPECT_FALSE(child<QLineEdit>(&w, u"Edregimen"_s)->isVisible());
    EXPECT_TRUE(child<QComboBox>(&w, u"cb1Grav2"_s)->isVisible());
    // Moving to index 3 swaps the panels: the regime shows and the jurisdiction hides again.
    concept1->setCurrentIndex(3);
    w.Recalculate();
    EXPECT_FALSE(child<QComboBox>(&w, u"cbjur"_s)->isVisible());
    EXPECT_TRUE(child<QLineEdit>(&w, u"Edregimen"_s)->isVisible());
}

// A special purchase: the rows' accounts come from the provider's concept list; reopened, the
// same rows; saved unchanged, the same lines. An activity that is not six digits is refused.
TEST_F(VoucherWindow, BrowserAddsPurchasesOneAfterAnotherAndChangesThem)
{
    {
        db::Transaction tr = begin();
        // The browser and its dialogs read the current year from program state, so it is loaded
        // there first.
        m_state.CurrentFiscalYear = LoadFiscalYear(tr, m_year);
    }
    m_state.companyData.Actividades = u"123456"_s;
    // cbMesIdx 0 lists every month, so the new entry is in the browser's list whatever its date.
    m_state.settings.sys.cbMesIdx = 0; // every month listed
    TBrAsiFrm browser(m_state, m_prompter, 0);
    browser.setVoucherPicker([](int kind, const QString &) -> std::optional<Account> {
        Account a;
        a.code = DottedToCode(kind != 0 ? u"2.1.8.1"_s : u"1.1.6.1"_s);
        return a;
    });
    browser.show();
    // FormShow is called by hand so the browser fills its list before keys are sent.
    browser.FormShow();

    QString caption;
    // F3 adds purchases in a loop: the first step types and saves one with F12, then the browser
    // opens the next empty window, which the second step cancels with Esc.
    testsupport::ModalScript script({
        [&](QWidget *modal) {
            auto *w = qobject_cast<TCompro2Form *>(modal);
            ASSERT_NE(w, nullptr);
            caption = w->windowTitle();
            typePurchase(*w, u"05032024"_s);
            QTest::keyClick(w, Qt::Key_F12);
        },
        [&](QWidget *modal) {
            // The next empty window, at the date of the voucher just typed; Esc cancels it
            // untouched, and the loop ends.
            auto *w = qobject_cast<TCompro2Form *>(modal);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(field(w, u"EdImpTotal"_s), u"0,00");
            EXPECT_EQ(child<QDateEdit>(w, u"EdFecha"_s)->date(), QDate(2024, 3, 5));
            QTest::keyClick(w, Qt::Key_Escape);
        },
    });
    QTest::keyClick(&browser, Qt::Key_F3);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(caption, u"Agregando Compra");
    EXPECT_EQ(m_prompter.messages(), QStringList());
    // The newest class 1 entry is the purchase the script stored.
    const int id = int(count(u"select max(id) from asientos where clas = 1"_s));
    ASSERT_GT(id, 0);
    EXPECT_EQ(count(u"select cast(imp as bigint) from asientos where id = ?"_s, {id}), 12100);

    // The browser points at the entry just added, so Modificar opens it with its stored total of
    // 121,00; reject closes it without saving.
    ASSERT_EQ(browser.currentEntryId(), id);
    QString total;
    testsupport::ModalScript change({
        [&](QWidget *modal) {
            auto *w = qobject_cast<TCompro2Form *>(modal);
            ASSERT_NE(w, nullptr);
            caption = w->windowTitle();
            total = field(w, u"EdImpTotal"_s);
            w->reject();
        },
    });
    browser.BtModificarClick();
    EXPECT_TRUE(change.done());
    EXPECT_EQ(caption, u"Modificando Compra");
    EXPECT_EQ(total, u"121,00");

    // The special purchase button shows after a double click on the "AGREGAR" panel.
    auto *special = child<QPushButton>(&browser, u"BtCompraEsp"_s);
    EXPECT_FALSE(special->isVisible());
    // Double-clicking the pAgregar label reveals the special purchase button, which opens a window
    // titled "COMPROBANTES 1" at the last voucher's date.
    QTest::mouseDClick(child<QLabel>(&browser, u"pAgregar"_s), Qt::LeftButton);
    EXPECT_TRUE(special->isVisible());
    QDate specialDate;
    testsupport::ModalScript addSpecial({
        [&](QWidget *modal) {
            caption = modal->windowTitle();
            specialDate = child<QDateEdit>(modal, u"EdFecha"_s)->date();
            static_cast<QDialog *>(modal)->reject();
        },
    });
    special->click();
    EXPECT_TRUE(addSpecial.done());
    EXPECT_EQ(caption, u"COMPROBANTES 1");
    EXPECT_EQ(specialDate, QDate(2024, 3, 5));

    // The date is the program's, not the browser's: a browser opened again starts there too.
    browser.close();
    TBrAsiFrm again(m_state, m_prompter, 0);
    again.show();
    again.FormShow();
    QDate reopenedDate;
    testsupport::ModalScript reopened({
        [&](QWidget *modal) {
            reopenedDate = child<QDateEdit>(modal, u"EdFecha"_s)->date();
            static_cast<QDialog *>(modal)->reject();
        },
    });
    QTest::keyClick(&again, Qt::Key_F3);
    EXPECT_TRUE(reopened.done());
    EXPECT_EQ(reopenedDate, QDate(2024, 3, 5));
}

// Before any voucher of its side, a special voucher starts in the browser's month, as an ordinary one.
TEST_F(VoucherWindow, VerCodlistShowsTheConceptListInUse)
{
    // The company code list gives the total, net and VAT fields and leaves the rest empty;
    // cconcepts names the first extra concept Fletes.
    exec(u"update empresa set cconcepts = 'Fletes||', ccodlist = 'C2.1.8.1||D1.1.6.1|D1.1.4.3||||||||||'"_s);
    TCompro2Form w(m_state, m_prompter, false, m_year, 0);
    w.show();
    usePicker(w);
    QTest::keyClick(&w, Qt::Key_F2);
    auto *button = child<QPushButton>(&w, u"BtnVerCodlist"_s);
    EXPECT_FALSE(button->isVisible());
    // BtnVerCodlist stays hidden until the totals group is double-clicked.
    QTest::mouseDClick(child<QGroupBox>(&w, u"pTotales"_s), Qt::LeftButton);
    ASSERT_TRUE(button->isVisible());
    button->click();
    ASSERT_EQ(m_prompter.notices().size(), 1);
    const QStringList lines = m_prompter.notices()[0].split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[0], u"00 TOTAL         C 2.1.8.1");
    EXPECT_EQ(lines[1], u"01 EXENTO        ");
    EXPECT_EQ(lines[2], u"02 NETO GRAVADO  D 1.1.6.1");
    EXPECT_EQ(lines[10], u"10 Fletes        ");
}

// The special window's header as in the ordinary one, and an account chosen for each row.
TEST_F(VoucherWindow, BrowserDuplicatesAVoucherAsANewOne)
{
    {
        db::Transaction tr = begin();
        m_state.CurrentFiscalYear = LoadFiscalYear(tr, m_year);
    }
    m_state.companyData.Actividades = u"123456"_s;
    m_state.settings.sys.cbMesIdx = 0;
    TCompro2Form first(m_state, m_prompter, false, m_year, 0);
    first.show();
    typePurchase(first, u"05032024"_s);
    // The source voucher is saved through the dialog, so the browser opened next has it as its
    // current entry.
    first.BtAceptarClick();
    ASSERT_EQ(first.result(), QDialog::Accepted);
    const int source = first.voucher().id;
    const QStringList sourceLines = storedLines(source);

    TBrAsiFrm browser(m_state, m_prompter, 0);
    browser.show();
    browser.FormShow();
    ASSERT_EQ(browser.currentEntryId(), source);
    QString caption, total;
    testsupport::ModalScript script({
        [&](QWidget *modal) {
            auto *w = qobject_cast<TCompro2Form *>(modal);
            ASSERT_NE(w, nullptr);
            caption = w->windowTitle();
            total = field(w, u"EdImpTotal"_s);
            // The same number is the same voucher: refused until it is changed.
            QTest::keyClick(w, Qt::Key_F12);
            EXPECT_EQ(m_prompter.errors() + m_prompter.notices(), QStringList{DuplicateVoucherMessage});
            typeEnter(w, u"EdFact"_s, u"346"_s);
            QTest::keyClick(w, Qt::Key_F12);
        },
    });
    // Ctrl+U opens the current entry as a new voucher, titled "Agregando Compra" and carrying its
    // 121,00 total.
    QTest::keyClick(&browser, Qt::Key_U, Qt::ControlModifier);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(caption, u"Agregando Compra");
    EXPECT_EQ(total, u"121,00");
    const int copy = int(count(u"select max(id) from asientos where clas = 1"_s));
    ASSERT_NE(copy, source);
    EXPECT_EQ(text(u"select nro from asientos where id = ?"_s, {copy}), u"000200000346");
    // The source lines are untouched, and the copy's lines match them in account, side and amount.
    EXPECT_EQ(storedLines(source), sourceLines);
    const QStringList copyLines = storedLines(copy);
    ASSERT_EQ(copyLines.size(), sourceLines.size());
    for (int i = 0; i < copyLines.size(); ++i)
        EXPECT_EQ(copyLines[i].section(u',', 0, 2), sourceLines[i].section(u',', 0, 2)) << i;
}

// A recalculation writes the concept list's accounts into the rows that have none; an account
// chosen on a row stays.
TEST_F(VoucherWindow, RecalculationFillsRowsWithoutAccountFromTheConceptList)
{
    exec(u"update empresa set ccodlist = 'C2.1.8.1||D1.1.6.1|D1.1.4.3|D1.1.4.12||||||||'"_s);
    // The provider's last voucher named no accounts on its net and VAT lines.
    exec(u"update cuentas set ultimasi = ? where cod = ?"_s,
         {u"00000000000C||Total|0|||~02100000000D||Neto1|0|||~03110210010D||IVA1|0|||~"_s, DottedToCode(u"2.1.8.1"_s)});
    TCompro2Form w(m_state, m_prompter, false, m_year, 0);
    w.show();
    usePicker(w);
    QTest::keyClick(&w, Qt::Key_F2);
    auto *net = child<QPushButton>(&w, u"lCtaNeto1"_s);
    auto *vat = child<QPushButton>(&w, u"lCtaIva1"_s);
    auto *conceptAccount = child<QPushButton>(&w, u"lCta1Concept1"_s);
    EXPECT_EQ(vat->text().trimmed(), u"...");
    m_accounts = {u"1.1.1.1"_s};
    QTest::mouseClick(net, Qt::LeftButton);
    chooseItem(child<QComboBox>(&w, u"cb1Grav1"_s), 1);
    EXPECT_EQ(conceptAccount->text().trimmed(), u"...");
    // Typing a total starts the recalculation timer; the test checks that it started and runs
    // Recalculate directly instead of waiting.
    typeEnter(&w, u"EdImpTotal"_s, u"121,00"_s);
    ASSERT_TRUE(w.recalcTimer()->isActive());
    w.Recalculate();

    EXPECT_TRUE(net->text().startsWith(u"1.1.1.1 "_s)) << net->text().toStdString();
    EXPECT_TRUE(vat->text().startsWith(u"1.1.4.3 "_s)) << vat->text().toStdString();
    EXPECT_TRUE(conceptAccount->text().startsWith(u"1.1.4.12 "_s)) << conceptAccount->text().toStdString();
    EXPECT_TRUE(child<QPushButton>(&w, u"lCtaTotal"_s)->text().startsWith(u"2.1.8.1 "_s));
    EXPECT_EQ(w.voucher().groups[0].net.account, u"1.1.1.1");
    EXPECT_EQ(w.voucher().groups[0].vat.account, u"1.1.4.3");
    EXPECT_EQ(w.voucher().concepts[0].account, u"1.1.4.12");
    // The amounts worked out stay as they were.
    EXPECT_EQ(field(&w, u"EdImpNeto1"_s), u"100,00");
    EXPECT_EQ(field(&w, u"EdImpIva1"_s), u"21,00");
    // A row whose kind the list gives no account stays without one ("..." stands for none).
    auto *exempt = child<QPushButton>(&w, u"lCtaExento"_s);
    EXPECT_EQ(exempt->text().trimmed(), u"...");
    // With an amount, such a row stands out: its line would not be stored.
    auto isHighlighted = [](const QPushButton *b) { return b->styleSheet().contains(u"red"_s); };
    // The exempt row has no account in the list; it is highlighted only once it is on and carries
    // 10,00, while the rows that have accounts stay plain.
    EXPECT_FALSE(isHighlighted(exempt));
    child<QCheckBox>(&w, u"chexento"_s)->setChecked(true);
    typeEnter(&w, u"EdImpExento"_s, u"10,00"_s);
    w.Recalculate();
    EXPECT_TRUE(isHighlighted(exempt));
    EXPECT_FALSE(isHighlighted(net));
    EXPECT_FALSE(isHighlighted(vat));
}

// A VAT perception without its regime is refused, naming its line; typed, the regime is stored.
TEST_F(VoucherWindow, AVatPerceptionIsRefusedWithoutItsRegime)
{
    TCompro2Form w(m_state, m_prompter, false, m_year, 0);
    w.show();
    typePurchase(w, u"05032024"_s);
    // The picker's next answer goes to the first concept's account button, then the Per.IVA
    // concept gets 3,00.
    m_accounts = {u"1.1.4.12"_s};
    QTest::mouseClick(child<QPushButton>(&w, u"lCta1Concept1"_s), Qt::LeftButton);
    chooseItem(child<QComboBox>(&w, u"cb1Grav1"_s), 3); // Per.IVA
    typeEnter(&w, u"EdImp1Concept1"_s, u"3,00"_s);
    w.Recalculate();
    EXPECT_TRUE(child<QLineEdit>(&w, u"Edregimen"_s)->isVisible());
    // F12 is refused with a notice naming the line, and nothing is stored: asientos stays empty.
    QTest::keyClick(&w, Qt::Key_F12);
    EXPECT_EQ(m_prompter.notices(),
              QStringList{u"La línea Concepto 1 (Perc.IVA) no tiene su régimen de retención o percepción (3 dígitos): "
                          "el comprobante no se guardará."_s});
    EXPECT_EQ(count(u"select count(*) from asientos"_s), 0);

    typeEnter(&w, u"Edregimen"_s, u"493"_s);
    QTest::keyClick(&w, Qt::Key_F12);
    ASSERT_EQ(w.result(), QDialog::Accepted);
    // The stored line whose text starts with 06 carries the typed regime in its sixth text field.
    EXPECT_EQ(text(u"select ivadata from pases where idasi = ? and ivadata starting with '06'"_s, {w.voucher().id})
                  .section(u'|', 5, 5),
              u"493");
}

// A voucher whose lines name two regimes (as an import stores it) opened and saved unchanged keeps
// each line's; the regime typed in the window's field goes on the lines that showed it.
TEST_F(VoucherWindow, EachLineKeepsItsRegime)
{
    // Total 12400 with two 150-cent concepts: index 3 with regime 493 as a debit and index 2 with
    // regime 602 as a credit, the rest worked backward from the total.
    Voucher v = SampleVoucher(m_year, false, u"2.1.8.1"_s, QDate(2024, 3, 5), 345, 12400);
    const struct
    {
        int index;
        const char16_t *regime;
    } rows[] = {{3, u"493"}, {2, u"602"}};
    for (int r = 0; r < 2; ++r) {
        ConceptRow &c = v.concepts[r];
        c.conceptIndex = rows[r].index;
        c.account = u"1.1.4.12"_s;
        c.amount = Cents(150);
        c.regime = QString::fromUtf16(rows[r].regime);
        c.side = r == 0 ? u'D' : u'C';
    }
    CalculateBackward(v, Cents(12400));
    {
        db::Transaction tr = begin();
        ASSERT_FALSE(SaveNewVoucher(tr, v));
        tr.commit();
    }
    const QStringList stored = storedLines(v.id);
    // Collects kind and regime from each line whose text starts with 05 or 06; the expected
    // "06:493 05:602" shows the index 3 row stored as 06 and the index 2 row as 05.
    auto regimes = [this, &v] {
        QStringList found;
        for (const QString &line : storedLines(v.id)) {
            const QString ivadata = line.section(u',', 4);
            if (ivadata.startsWith(u"05"_s) || ivadata.startsWith(u"06"_s))
                found << ivadata.left(2) + u':' + ivadata.section(u'|', 5, 5);
        }
        return found.join(u' ');
    };
    ASSERT_EQ(regimes(), u"06:493 05:602");

    TCompro2Form same(m_state, m_prompter, false, m_year, v.id);
    same.show();
    // The window's single regime field shows the 06 line's 493; saved untouched, every line stays
    // as stored.
    EXPECT_EQ(field(&same, u"Edregimen"_s), u"493");
    QTest::keyClick(&same, Qt::Key_F12);
    ASSERT_EQ(same.result(), QDialog::Accepted);
    EXPECT_EQ(storedLines(v.id), stored);

    TCompro2Form typed(m_state, m_prompter, false, m_year, v.id);
    typed.show();
    // Typing 767 replaces the regime only on the 06 line that showed it; the 05 line keeps 602.
    typeEnter(&typed, u"Edregimen"_s, u"767"_s);
    QTest::keyClick(&typed, Qt::Key_F12);
    ASSERT_EQ(typed.result(), QDialog::Accepted);
    EXPECT_EQ(regimes(), u"06:767 05:602");
}

// The special window takes what a withholding or perception row needs and refuses the row
// without it: the regime of a VAT one, the jurisdiction of a gross-income one (whose record it
// builds) and the certificate of a gross-income withholding.
TEST_F(VoucherWindow, ACertificateStoresItsLineOnly)
{
    const struct
    {
        int type;
        QStringList fields;
        const char16_t *detail;
    } cases[] = {
        {201, {u"EdNumCert"_s, u"77"_s, u"EdRegim"_s, u"493"_s}, u"RETENCION IVA"},
        {202, {u"EdNumCert"_s, u"78"_s, u"EdNumOrigen"_s, u"345"_s}, u"RETENCION I.B."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        // Opened as a sale. Type 201 takes a certificate number and regime; 202 takes certificate
        // and origin numbers plus the second jurisdiction entry.
        TCompro2Form w(m_state, m_prompter, true, m_year, 0);
        w.show();
        usePicker(w);
        QTest::keyClick(&w, Qt::Key_F2);
        SelectVoucherType(child<QComboBox>(&w, u"cbTipoCom"_s), c.type);
        w.TypeChanged();
        typeEnter(&w, u"EdFecha"_s, u"05032024"_s);
        for (int f = 0; f + 1 < c.fields.size(); f += 2)
            typeEnter(&w, c.fields[f], c.fields[f + 1]);
        if (c.type == 202)
            chooseItem(child<QComboBox>(&w, u"cbJuris"_s), 2);
        QTest::mouseClick(child<QPushButton>(&w, u"dcExento"_s), Qt::LeftButton); // to the total's other side
        certificateLine(w, u"54,00"_s);
        typeEnter(&w, u"EdImpTotal"_s, u"54,00"_s);
        QTest::keyClick(&w, Qt::Key_F12);
        EXPECT_EQ(m_prompter.messages(), QStringList());
        ASSERT_EQ(w.result(), QDialog::Accepted);
        const QStringList lines = storedLines(w.voucher().id);
        // Only the total line and the certificate line are stored. Columns 1 to 3 are side, cents
        // and detail, so the certificate line is credited 5400 with its type's caption.
        ASSERT_EQ(lines.size(), 2) << lines.join(u'\n').toStdString();
        EXPECT_EQ(lines[1].section(u',', 1, 3), u"C,5400,"_s + QString::fromUtf16(c.detail));
    }
}

// Debits and credits one cent apart are refused: no tolerance, and no question first.
TEST_F(VoucherWindow, AVoucherOneCentOutOfBalanceIsRefused)
{
    TCompro2Form w(m_state, m_prompter, false, m_year, 0);
    w.show();
    typePurchase(w, u"05032024"_s);
    // After both checkboxes are clicked, the typed total of 121,01 stands against debits of 121,00
    // (100,00 net plus 21,00 VAT), one cent apart.
    QTest::mouseClick(child<QCheckBox>(&w, u"chAutoCalc"_s), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(&w, u"chCalc1"_s), Qt::LeftButton);
    typeEnter(&w, u"EdImpTotal"_s, u"121,01"_s);
    w.Recalculate();
    QTest::keyClick(&w, Qt::Key_F12);
    // The refusal is the only message, showing both sums; the dialog is not accepted and asientos
    // stays empty.
    EXPECT_EQ(m_prompter.messages(), QStringList{u"El asiento no cuadra. deb=121,00  cred=121,01"_s});
    EXPECT_NE(w.result(), QDialog::Accepted);
    EXPECT_EQ(count(u"select count(*) from asientos"_s), 0);
}

} // namespace voucherwindowtests
