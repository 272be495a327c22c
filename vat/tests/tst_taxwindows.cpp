/*
 * Tests the tax export dialog, the number-gap form and the command-line export against a company
 * database that the fixture fills with vouchers. The tests find widgets by object name through
 * child<>, set the month, press the generate buttons, and then compare the panes' text with the
 * bytes written under the results folder. TaxWindows points the shared state at the fixture's data
 * folder, company file and fiscal year before any window is built. TaxCommand adds a runner that
 * captures the command line's output and error streams as strings, so the command's files,
 * messages and statuses can be checked against what the dialog writes.
 */
#include "base/companypaths.h"
#include "base/users.h"
#include "base/workfolder.h"
#include "company/commandline.h"
#include "taxfixture.h"
#include "testsupport/screenfit.h"
#include "vat/taxfiles.h"
#include "vat/ui/tdlgivafrm.h"
#include "vat/ui/tfaltaform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>

using namespace Qt::StringLiterals;

namespace {

using testsupport::child;

// A disabled button fails the test and the click is skipped; the button name goes into the failure
// message so it is clear which button was not ready.
void click(QWidget *w, const QString &name)
{
    auto *button = child<QPushButton>(w, name);
    ASSERT_TRUE(button->isEnabled()) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

// A file that cannot be opened reads as "missing", so it never matches an expected empty file.
// RET_IB.txt below must exist and be empty, which is a different result from being absent.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing");
}

class TaxWindows : public TaxFixture
{
protected:
    // The base SetUp must run first, because the company, its database name and m_year all come
    // from the fixture.
    void SetUp() override
    {
        TaxFixture::SetUp();
        m_state.DataDir = DataDir();
        m_state.CompanyFile() = m_state.company.databaseName();
        m_state.CurrentFiscalYear.id = m_year;
        m_state.companyData.cuit = u"30-50001091-2"_s;
    }
    // Callers append subpaths such as "SiFeRe/2024-03/" directly, so the returned path is used as
    // if it already ends in a separator.
    QString results() const { return ResultsFolder(m_state.settings.config.CompanyFile, m_state.DataDir, false); }
    QString text(QWidget *w, const QString &name) const { return child<QPlainTextEdit>(w, name)->toPlainText(); }
};

} // namespace

// Three vouchers: a plain sale, a purchase (clas 1), and a sale whose 11-digit number should be
// rejected into the error pane rather than written out.
TEST_F(TaxWindows, PurchasesAndSalesTabWritesItsFourFiles)
{
    addVoucher({}, invoiceLines());
    addVoucher({.clas = 1}, invoiceLines());
    addVoucher({.nro = u"00020000034"_s}, invoiceLines());
    TDlgIVAFrm dialog(m_state, m_prompter);
    dialog.show();
    child<QDateEdit>(&dialog, u"EdPeriodo"_s)->setDate(QDate(2024, 3, 20));
    // Turning prorating on should make the prorating combo visible, with "Global" as its default.
    child<QCheckBox>(&dialog, u"ChProrratear"_s)->setChecked(true);
    EXPECT_TRUE(child<QComboBox>(&dialog, u"CbProrrateo"_s)->isVisible());
    EXPECT_EQ(child<QComboBox>(&dialog, u"CbProrrateo"_s)->currentText(), u"Global"_s);
    click(&dialog, u"BtGenerar"_s);

    // Output goes into a subfolder named by the year and month of the period, so 20 March 2024
    // gives 2024-03.
    const QString folder = results() + u"Compras-Ventas/2024-03"_s;
    ASSERT_EQ(m_prompter.notices(), QStringList{u"Archivos generados en la carpeta: "_s + folder});
    const QString sale = text(&dialog, u"MVentas"_s);
    EXPECT_EQ(sale.size(), 266);
    // Each file holds the pane's text in Latin-1, with CRLF closing the record.
    EXPECT_EQ(bytesOf(folder + u"/VENTAS.txt"_s), sale.toLatin1() + "\r\n");
    EXPECT_EQ(bytesOf(folder + u"/VENTAS_ALICUOTAS.txt"_s), text(&dialog, u"MVentasAlic"_s).toLatin1() + "\r\n");
    const QString purchase = text(&dialog, u"MCompras"_s);
    // Offset 239 is the 15-character credit field of the purchase record; under global prorating
    // it is all zeros.
    EXPECT_EQ(purchase.mid(239, 15), u"000000000000000"_s) << "the credit is prorated globally";
    EXPECT_EQ(bytesOf(folder + u"/COMPRAS.txt"_s), purchase.toLatin1() + "\r\n");
    // One aliquot record of 84 characters plus the 2-byte CRLF.
    EXPECT_EQ(bytesOf(folder + u"/COMPRAS_ALICUOTAS.txt"_s).size(), 84 + 2);
    EXPECT_TRUE(text(&dialog, u"MErroneos"_s).startsWith(u"VENTAS Nº:00020000034 (Nro.Compr Mal) "_s));
    // The rejected sale is counted as erroneous, so only 1 of the 2 sales is correct.
    EXPECT_TRUE(child<QLabel>(&dialog, u"LContVentas"_s)->text().startsWith(u"Correctos: 1\nErroneos: 1\nTotal: 2"_s));
    EXPECT_TRUE(child<QLabel>(&dialog, u"LContCompras"_s)->text().contains(u"IVA Crédito Fis: 21,00"_s));

    // The caret's line shows in the message line, cut to 120 characters.
    auto *pane = child<QPlainTextEdit>(&dialog, u"MVentas"_s);
    // Position 5 is on the first record, so the message label should show that record's first 120
    // characters.
    QTextCursor caret = pane->textCursor();
    caret.setPosition(5);
    pane->setTextCursor(caret);
    EXPECT_EQ(child<QLabel>(&dialog, u"LMensaje"_s)->text(), sale.left(120));
    // Filled, with the counters and a long message line, each tab fits a small screen.
    auto *tabs = child<QTabWidget>(&dialog, u"PageControl1"_s);
    // Every tab is checked while the panes, counters and message line are full, which is when the
    // dialog is at its largest.
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        testsupport::expectFitsSmallScreen(&dialog);
    }
    tabs->setCurrentIndex(0);
    // The detail header scrolls with its records.
    auto *detail = child<QPlainTextEdit>(&dialog, u"MVentasDet"_s);
    // Once the detail pane is scrolled fully to the right, its header label no longer starts with
    // the first column title, which shows that the header scrolled along with the records.
    detail->horizontalScrollBar()->setValue(detail->horizontalScrollBar()->maximum());
    EXPECT_FALSE(detail->parentWidget()->findChild<QLabel *>()->text().startsWith(u"COMPROBANTE"_s));

    // "Por Comprobante": each purchase carries its credit.
    child<QComboBox>(&dialog, u"CbProrrateo"_s)->setCurrentIndex(1);
    // The second generate call rewrites the panes with the new mode. The 21,00 credit now appears
    // in its own field as 2100, with two implied decimals.
    click(&dialog, u"BtGenerar"_s);
    EXPECT_EQ(text(&dialog, u"MCompras"_s).mid(239, 15), u"000000000002100"_s);
}

// April has no vouchers, so each generate path should only report "No hay datos".
TEST_F(TaxWindows, AMonthWithoutVouchersWritesNothing)
{
    TDlgIVAFrm dialog(m_state, m_prompter);
    dialog.show();
    child<QDateEdit>(&dialog, u"EdPeriodo"_s)->setDate(QDate(2024, 4, 1));
    click(&dialog, u"BtGenerar"_s);
    child<QDateEdit>(&dialog, u"EdMesIB"_s)->setDate(QDate(2024, 4, 1));
    click(&dialog, u"BtGenerarIB"_s);
    child<QDateEdit>(&dialog, u"EdMesIVA"_s)->setDate(QDate(2024, 4, 1));
    click(&dialog, u"BtGenerarIVA"_s);
    // Enter in the month field generates too, and never closes the dialog.
    auto *period = child<QDateEdit>(&dialog, u"EdPeriodo"_s);
    period->setFocus();
    // This is the fourth generation, so four identical notices are expected. The dialog stays
    // open, and no results folder is created at all.
    QTest::keyClick(period, Qt::Key_Return);
    EXPECT_EQ(m_prompter.notices(), QStringList(4, u"No hay datos"_s));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(QDir(results()).exists());
}

// The second click must replace the files, not append to them: each file still holds a single
// record.
TEST_F(TaxWindows, GeneratingTwiceWritesEveryRecordOnce)
{
    addVoucher({.clas = 1, .concepto = u"P90530500010912050324000200000345FA0000123456"_s}, invoiceLines());
    addVoucher({.clas = 1, .nro = u"000200000346"_s}, {{u"00000000000C"_s, 300}, {u"06120300000D"_s, 300, u"493"_s}});
    TDlgIVAFrm dialog(m_state, m_prompter);
    dialog.show();
    child<QDateEdit>(&dialog, u"EdMesIB"_s)->setDate(QDate(2024, 3, 1));
    click(&dialog, u"BtGenerarIB"_s);
    click(&dialog, u"BtGenerarIB"_s);
    const QString ib = results() + u"SiFeRe/2024-03/"_s;
    // In the file, the voucher's own concept string makes up the rest of the record, after the
    // company's CUIT from SetUp.
    EXPECT_EQ(bytesOf(ib + u"PER_IB.txt"_s), "90530-50001091-205/03/2024000200000345FA00001234,56\r\n");
    EXPECT_EQ(bytesOf(ib + u"RET_IB.txt"_s), "");
    // The detail pane has three lines: the record, a rule and a total.
    EXPECT_EQ(text(&dialog, u"MPerDetIB"_s).split(u'\n').size(), 3); // the record, the rule, the total

    child<QDateEdit>(&dialog, u"EdMesIVA"_s)->setDate(QDate(2024, 3, 1));
    click(&dialog, u"BtGenerarIVA"_s);
    click(&dialog, u"BtGenerarIVA"_s);
    const QString iva = results() + u"SIAP-IVA/2024-03/"_s;
    // The 300 on the perception line of the second purchase is written as 3,00.
    EXPECT_EQ(bytesOf(iva + u"PER_IVA.txt"_s), "49330-50001091-205/03/2024000200000346            3,00\r\n");
    EXPECT_EQ(m_prompter.notices().last(),
              u"Archivos generados: \nRet: "_s + iva + u"RET_IVA.txt\nPer: "_s + iva + u"PER_IVA.txt"_s);
}

// A tab that was generated earlier should keep its panes when later generations fail on the
// database.
TEST_F(TaxWindows, ADatabaseErrorIsShownAndWritesNothing)
{
    addVoucher({.clas = 1, .concepto = u"P90530500010912050324000200000345FA0000123456"_s}, invoiceLines());
    TDlgIVAFrm dialog(m_state, m_prompter);
    dialog.show();
    child<QDateEdit>(&dialog, u"EdMesIB"_s)->setDate(QDate(2024, 3, 1));
    click(&dialog, u"BtGenerarIB"_s);
    const QString perceived = text(&dialog, u"MPerIB"_s);
    ASSERT_FALSE(perceived.isEmpty());

    // The company cannot be read any more (its file went away).
    const db::ConnectionParams params = m_state.company.params();
    // The connection now points at a file that does not exist, so both generations below must fail
    // with an error and write no folder.
    m_state.company.setParams({m_work.file(u"gone.nb3"_s)});
    child<QDateEdit>(&dialog, u"EdPeriodo"_s)->setDate(QDate(2024, 3, 1));
    click(&dialog, u"BtGenerar"_s);
    child<QDateEdit>(&dialog, u"EdMesIVA"_s)->setDate(QDate(2024, 3, 1));
    click(&dialog, u"BtGenerarIVA"_s);
    // The original connection is restored after the two failing calls, so the fixture's real
    // company file is in use again.
    m_state.company.setParams(params);

    EXPECT_EQ(m_prompter.errors().size(), 2) << m_prompter.errors().join(u'\n').toStdString();
    EXPECT_FALSE(QDir(results() + u"Compras-Ventas"_s).exists());
    EXPECT_FALSE(QDir(results() + u"SIAP-IVA"_s).exists());
    // The tab generated before keeps its panes.
    EXPECT_EQ(text(&dialog, u"MPerIB"_s), perceived);
}

TEST_F(TaxWindows, NumberGapsShownAndSaved)
{
    // Voucher numbers 1, 2, 5 and 6 leave a gap of 3 to 4, which the form reports as a count of 2.
    for (const char16_t *nro : {u"000100000001", u"000100000002", u"000100000005", u"000100000006"})
        addVoucher({.nro = QString::fromUtf16(nro)}, invoiceLines());
    TFaltaForm form(m_state, m_prompter);
    // FormShow must succeed before the form is shown; the test stops here if it fails.
    ASSERT_TRUE(form.FormShow());
    form.show();
    EXPECT_EQ(form.windowTitle(), u"DISCONTINUIDAD EN EMISION DE COMPROBANTES"_s);
    const QString expected = u"NUMEROS FALTANTES  Tipo: 1  Sucursal: 0001\n"
                             "  Desde Nro       Hasta Nro       Fecha     Cantidad\n"
                             "0001-00000003\t0001-00000004\t05/03/2024\t2"_s;
    EXPECT_EQ(text(&form, u"Memo1"_s), expected);
    const QString path = m_work.file(u"faltantes.txt"_s);
    // The save-file answer is queued before the click, so the prompter returns this path instead
    // of asking.
    m_prompter.answerSaveFile(path);
    click(&form, u"BtnTxt"_s);
    // The saved text is the memo's text with CRLF line ends and a final CRLF, read back as
    // Latin-1.
    EXPECT_EQ(QString::fromLatin1(bytesOf(path)), QString(expected).replace(u"\n"_s, u"\r\n"_s) + u"\r\n"_s);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

namespace {

class TaxCommand : public TaxWindows
{
protected:
    // The buffers are cleared, so m_out and m_err hold only this call's output. Any question the
    // command asks gets the given answer; with nullopt, no answer is given.
    int run(const QStringList &args, std::optional<QString> answer = std::nullopt)
    {
        m_out.clear();
        m_err.clear();
        QTextStream out(&m_out);
        QTextStream err(&m_err);
        CommandLineIO io{out, err, [answer](const QString &, bool) { return answer; }};
        const int status = RunCommandLine(args, io);
        // The streams are flushed before returning, so everything they buffered is in the strings
        // before the test reads them.
        out.flush();
        err.flush();
        return status;
    }
    QString m_out;
    QString m_err;
};

} // namespace

// The dialog writes all eight files into the results folder first. The command then writes into a
// separate folder, and each file must exist there and match the dialog's byte for byte.
TEST_F(TaxCommand, WritesWhatTheDialogWrites)
{
    addVoucher({}, invoiceLines());
    addVoucher({.clas = 1, .concepto = u"P90530500010912050324000200000345FA0000123456"_s},
               {{u"00000000000C"_s, 12400},
                {u"02100000000D"_s, 10000},
                {u"03110210010D"_s, 2100},
                {u"06120300000D"_s, 300, u"493"_s}});
    TDlgIVAFrm dialog(m_state, m_prompter);
    dialog.show();
    for (const char *month : {"EdPeriodo", "EdMesIB", "EdMesIVA"})
        child<QDateEdit>(&dialog, QString::fromLatin1(month))->setDate(QDate(2024, 3, 1));
    for (const char *button : {"BtGenerar", "BtGenerarIB", "BtGenerarIVA"})
        click(&dialog, QString::fromLatin1(button));

    const QString folder = m_work.file(u"lote"_s);
    ASSERT_EQ(run({u"--export-tax-files"_s, m_state.CompanyFile(), u"2024-03"_s, folder}), CommandSucceeded)
        << m_err.toStdString();
    const QStringList files = {
        u"Compras-Ventas/2024-03/VENTAS.txt"_s,  u"Compras-Ventas/2024-03/VENTAS_ALICUOTAS.txt"_s,
        u"Compras-Ventas/2024-03/COMPRAS.txt"_s, u"Compras-Ventas/2024-03/COMPRAS_ALICUOTAS.txt"_s,
        u"SiFeRe/2024-03/RET_IB.txt"_s,          u"SiFeRe/2024-03/PER_IB.txt"_s,
        u"SIAP-IVA/2024-03/RET_IVA.txt"_s,       u"SIAP-IVA/2024-03/PER_IVA.txt"_s};
    for (const QString &f : files) {
        EXPECT_NE(bytesOf(results() + f), "missing") << f.toStdString();
        EXPECT_EQ(bytesOf(folder + u'/' + f), bytesOf(results() + f)) << f.toStdString();
    }
    EXPECT_TRUE(m_out.contains(u"Correctos: 1"_s)) << m_out.toStdString();

    // Without a folder: the dialog's.
    ASSERT_EQ(run({u"--export-tax-files"_s, m_state.CompanyFile(), u"2024-03"_s}), CommandSucceeded);
    EXPECT_TRUE(m_out.contains(results() + files[0])) << m_out.toStdString();
}

// The first year now ends on 15 March and the short year starts on 16 March, so the export has to
// read vouchers from both years.
TEST_F(TaxCommand, AMonthOfTwoFiscalYearsTakesTheVouchersOfBoth)
{
    // A short year split off from 16 March: March lies in both years.
    int shortYear = 0;
    {
        db::Transaction tr = begin();
        tr.exec(u"update ejerc set fech2 = ? where id = ?"_s, {QDate(2024, 3, 15), m_year});
        shortYear = AddFiscalYear(tr, u"Ejercicio corto"_s, QDate(2024, 3, 16), QDate(2024, 12, 31));
        tr.commit();
    }
    const QList<Line> perceived = {{u"00000000000C"_s, 12400},
                                   {u"02100000000D"_s, 10000},
                                   {u"03110210010D"_s, 2100},
                                   {u"06120300000D"_s, 300, u"493"_s}};
    addVoucher({.clas = 1, .nro = u"000100000001"_s}, perceived);
    addVoucher({.clas = 1, .nro = u"000100000002"_s, .date = QDate(2024, 3, 20), .year = shortYear}, perceived);
    addVoucher({.date = QDate(2024, 3, 20), .year = shortYear}, invoiceLines());

    const QStringList files = {u"Compras-Ventas/2024-03/VENTAS.txt"_s, u"Compras-Ventas/2024-03/COMPRAS.txt"_s,
                               u"Compras-Ventas/2024-03/COMPRAS_ALICUOTAS.txt"_s, u"SIAP-IVA/2024-03/PER_IVA.txt"_s};
    // The expected record counts per file: 1 sale (short year), and 2 purchases, 2 aliquot records
    // and 2 perceptions, one of each per year.
    const int records[] = {1, 2, 2, 2};
    const QString folder = m_work.file(u"lote"_s);
    ASSERT_EQ(run({u"--export-tax-files"_s, m_state.CompanyFile(), u"2024-03"_s, folder}), CommandSucceeded)
        << m_err.toStdString();
    // The dialog, whichever of the two years is the current one.
    for (int year : {m_year, shortYear}) {
        m_state.CurrentFiscalYear.id = year;
        TDlgIVAFrm dialog(m_state, m_prompter);
        dialog.show();
        child<QDateEdit>(&dialog, u"EdPeriodo"_s)->setDate(QDate(2024, 3, 1));
        child<QDateEdit>(&dialog, u"EdMesIVA"_s)->setDate(QDate(2024, 3, 1));
        click(&dialog, u"BtGenerar"_s);
        click(&dialog, u"BtGenerarIVA"_s);
        for (int i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(files[i].toStdString());
            const QByteArray bytes = bytesOf(folder + u'/' + files[i]);
            EXPECT_EQ(bytes.count('\n'), records[i]);
            EXPECT_EQ(bytesOf(results() + files[i]), bytes) << year;
        }
    }
}

TEST_F(TaxCommand, StatusesAndLogIn)
{
    addVoucher({.nro = u"00020000034"_s}, invoiceLines());
    addVoucher({.nro = u"000200000035"_s}, invoiceLines());
    const QString company = m_state.CompanyFile();
    const QString folder = m_work.file(u"lote"_s);
    // A voucher with a bad number makes the run end with the rejected-vouchers status; the
    // rejected voucher is still reported on the output.
    EXPECT_EQ(run({u"--export-tax-files"_s, company, u"2024-03"_s, folder}), CommandRejectedVouchers);
    EXPECT_TRUE(m_out.contains(u"VENTAS Nº:00020000034 (Nro.Compr Mal) "_s)) << m_out.toStdString();
    EXPECT_EQ(run({u"--export-tax-files"_s, company, u"2024-04"_s, folder}), CommandFailed);
    EXPECT_TRUE(m_err.contains(u"No hay datos"_s));
    // Month 13 fails before any export.
    EXPECT_EQ(run({u"--export-tax-files"_s, company, u"2024-13"_s}), CommandFailed);
    EXPECT_EQ(run({u"--help"_s}), CommandSucceeded);
    EXPECT_TRUE(m_out.contains(u"--export-tax-files <empresa> <aaaa-mm> [<carpeta>]"_s));

    // Users with passwords: from the environment, else asked.
    UserTable users = DefaultUsers();
    // Once users have passwords, the command needs NUBO_USER and then a password, taken from
    // NUBO_PASSWORD or asked for.
    SetPassword(users, 0, u"Clave"_s);
    SetPassword(users, 2, u"otra"_s);
    QString error;
    ASSERT_TRUE(WriteUsers(UsersPath(), users, &error)) << error.toStdString();
    EXPECT_EQ(run({u"--export-tax-files"_s, company, u"2024-03"_s, folder}), CommandFailed);
    EXPECT_TRUE(m_err.contains(u"NUBO_USER"_s)) << m_err.toStdString();
    qputenv("NUBO_USER", "operador2");
    EXPECT_EQ(run({u"--export-tax-files"_s, company, u"2024-03"_s, folder}, u"nada"_s), CommandFailed);
    EXPECT_TRUE(m_err.contains(u"Contraseña incorrecta."_s));
    // "OTRA" is accepted for the password set as "otra", so the test expects case to be ignored in
    // the check.
    EXPECT_EQ(run({u"--export-tax-files"_s, company, u"2024-03"_s, folder}, u"OTRA"_s), CommandRejectedVouchers);
    qputenv("NUBO_PASSWORD", "otra");
    EXPECT_EQ(run({u"--export-tax-files"_s, company, u"2024-03"_s, folder}), CommandRejectedVouchers);
    // The variables are removed again so that later tests run without them.
    qunsetenv("NUBO_USER");
    qunsetenv("NUBO_PASSWORD");
}

TEST_F(TaxCommand, TheProgramNeedsNoDisplay)
{
    addVoucher({}, invoiceLines());
    QProcess nubo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // All three variables are removed, so the child process can reach no display and has no
    // platform chosen for it.
    env.remove(u"DISPLAY"_s);
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    nubo.setProcessEnvironment(env);
    const QString folder = m_work.file(u"lote"_s);
    // The embedded engine lets one process open the file: the copy is the program's alone.
    const QString company = m_work.file(u"otra.nb3"_s);
    ASSERT_TRUE(QFile::copy(m_state.CompanyFile(), company));
    nubo.start(testsupport::programDir() + u"/nubo3"_s, {u"--export-tax-files"_s, company, u"2024-03"_s, folder});
    // The test fails if the program has not finished within 60 seconds.
    ASSERT_TRUE(nubo.waitForFinished(60000));
    EXPECT_EQ(nubo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(nubo.exitCode(), CommandSucceeded) << nubo.readAllStandardError().toStdString();
    // 266 characters plus CRLF, the same sales record the dialog test checks.
    EXPECT_EQ(bytesOf(folder + u"/Compras-Ventas/2024-03/VENTAS.txt"_s).size(), 266 + 2);
}
