/*
 * Drives the text-file import dialog through its widgets as a user would: column numbers are typed
 * into the column boxes, the purchase side is chosen, a file is opened through the fixture's
 * prompter, and the rows are verified and imported. The ImportWindow fixture builds on
 * ImportFixture with helpers that find widgets by object name, retype line edits with key events
 * and write CRLF files into the work folder. Every test shows the dialog and waits for it to be
 * exposed before touching it. It then checks the labels and tables the dialog fills, the rows
 * stored in the database and the files left in the work folder.
 */
#include "base/workfolder.h"
#include "importfixture.h"
#include "interchange/importlots.h"
#include "interchange/ui/tdlgimportxtform.h"
#include "testsupport/screenfit.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ImportWindow : public ImportFixture
{
protected:
    // Searches every descendant of w by object name. A missing widget records a non-fatal failure
    // carrying the name, and the null pointer is still returned to the caller.
    template<class T> T *child(TDlgImporTxtForm &w, const char *name)
    {
        T *c = w.findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Clearing first makes the typed text replace what the box holds instead of being added to it.
    // keyClicks sends key events, so the dialog reacts as it would to typing rather than to
    // setText.
    void type(TDlgImporTxtForm &w, const char *box, const QString &text)
    {
        QLineEdit *e = child<QLineEdit>(w, box);
        e->clear();
        QTest::keyClicks(e, text);
    }
    // Types only the ten fields paired below, so the other column boxes keep whatever the dialog
    // showed; typeEveryColumn covers all ImportFieldCount fields.
    void typeSampleColumns(TDlgImporTxtForm &w)
    {
        const ColumnConfiguration sample = sampleConfiguration();
        for (const auto &[field, box] : {std::pair{FieldFecha, "EdColFecha"},
                                         {FieldLetra, "EdColLetra"},
                                         {FieldSucursal, "EdColSuc"},
                                         {FieldNumero, "EdColNum"},
                                         {FieldCuit, "EdColCuit"},
                                         {FieldAlicuota, "EdColAlic"},
                                         {FieldCliente, "EdColCli"},
                                         {FieldNeto, "EdColNeto"},
                                         {FieldIva, "EdColIva"},
                                         {FieldTotal, "EdColTot"}})
            type(w, box, QString::number(sample[field].column));
    }
    // Every column box, in field order, as the sample configuration has it.
    void typeEveryColumn(TDlgImporTxtForm &w)
    {
        // Indexed by field number, so the names must follow field order and there must be at least
        // ImportFieldCount of them.
        const char *columns[] = {"EdColFecha", "EdColLetra", "EdColSuc",  "EdColNum", "edColNum2",
                                 "EdColCuit",  "EdColRes",   "EdColAlic", "EdColCli", "EdColNeto",
                                 "EdColIva",   "EdColInt",   "edColPerc", "EdColExe", "EdColTot"};
        const ColumnConfiguration sample = sampleConfiguration();
        for (int f = 0; f < ImportFieldCount; ++f)
            type(w, columns[f], QString::number(sample.fields[f].column));
    }
    // A file that is absent or cannot be read yields "(missing)", so comparing the result with an
    // empty QByteArray also proves the file exists.
    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }
    // Always writes ventas.txt in the work folder, so a second call replaces the first file. Lines
    // are joined with CRLF, the last one ends with CRLF too, and toLatin1 keeps one byte per
    // character.
    QString writeFile(const QStringList &lines)
    {
        const QString path = m_work.file(u"ventas.txt"_s);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(lines.join(u"\r\n"_s).toLatin1() + "\r\n");
        return path;
    }
};

TEST_F(ImportWindow, VerifyAndImportPurchasesFromAFile)
{
    // Rows one and two are good purchases at 21 and 10,5. Row three carries the eight-digit
    // document 12345678, which the dialog flags as a wrong CUIT.
    const QString path = writeFile({
        line(u"01/03/2024"_s, u"A"_s, u"1"_s, u"10"_s, u"30500010912"_s, u""_s, u"21"_s, u"Proveedor Uno"_s,
             u"100,00"_s, u"21,00"_s, u""_s),
        line(u"02/03/2024"_s, u"A"_s, u"1"_s, u"11"_s, u"20123456786"_s, u""_s, u"10,5"_s, u"Proveedor Dos"_s,
             u"200,00"_s, u"21,00"_s, u""_s),
        line(u"02/03/2024"_s, u"A"_s, u"1"_s, u"12"_s, u"12345678"_s, u""_s, u"21"_s, u"Sin CUIT"_s, u"1"_s, u"0,21"_s,
             u""_s),
    });
    TDlgImporTxtForm w(m_state, m_prompter);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    typeEveryColumn(w);
    child<QRadioButton>(w, "rbCompra")->click();

    // The answer is set before the click because the open button asks the prompter for the file
    // while it handles the click.
    m_prompter.answerOpenFile(path);
    child<QPushButton>(w, "btnOpen")->click();
    QTableWidget *lv1 = child<QTableWidget>(w, "lv1");
    ASSERT_EQ(lv1->rowCount(), 3);
    // Row index 2 is the third line, the one with the bad document; selecting it fills the detail
    // labels for that voucher.
    lv1->selectRow(2);
    EXPECT_EQ(child<QLabel>(w, "lErrores")->text(), u" -CUIT ERRONEO "_s);
    EXPECT_EQ(child<QLabel>(w, "lValCli")->text(), u"Sin CUIT"_s);

    child<QPushButton>(w, "btnVerificar")->click();
    // The text is compared to the letter, so the two spaces after the comma are part of the
    // expected result.
    EXPECT_EQ(child<QLabel>(w, "lverifyres")->text(), u"2 comprobantes correctos,  1 comprobantes erroneos"_s);
    EXPECT_EQ(child<QTableWidget>(w, "lvOk")->rowCount(), 2);
    EXPECT_EQ(child<QTableWidget>(w, "lvErr")->rowCount(), 1);

    child<QPushButton>(w, "btnImportar")->click();
    EXPECT_EQ(child<QLabel>(w, "lresult")->text(), u"2 Registros importados  0 Registros rechazados"_s);
    // Only the two correct vouchers are stored, under the lot the dialog reports, and the shared
    // state records that lot as the last import.
    EXPECT_EQ(count(u"select count(*) from asientos where clas = 1 and nlote = ?"_s, {w.lastResult().lot}), 2);
    EXPECT_EQ(m_state.LastImportLot, w.lastResult().lot);

    // Importing again rejects both and lists them.
    child<QPushButton>(w, "btnImportar")->click();
    EXPECT_EQ(child<QLabel>(w, "lresult")->text(), u"0 Registros importados  2 Registros rechazados"_s);
    QTableWidget *rech = child<QTableWidget>(w, "lvRech");
    ASSERT_EQ(rech->rowCount(), 2);
    // The rejection reason sits in the table's last column, whatever the column count.
    EXPECT_EQ(rech->item(0, rech->columnCount() - 1)->text(), DuplicateInvoiceError);
    EXPECT_FALSE(child<QWidget>(w, "pRech")->isHidden());

    // The column configuration is saved on closing. The empresa row and the file in the work
    // folder must hold the same text, and that text must parse back to the sample configuration.
    w.close();
    const QString stored = text(u"select confimport from empresa"_s);
    EXPECT_EQ(ColumnConfiguration::parse(stored), sampleConfiguration());
    QFile f(QDir(WorkFolder()).filePath(ConfImportFileName));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(f.readAll()).trimmed(), stored);
}

TEST_F(ImportWindow, FitsASmallScreenWithItsButtonsAndSeveralPreviewRows)
{
    TDlgImporTxtForm w(m_state, m_prompter);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto *pages = child<QTabWidget>(w, "PageControl1");
    for (int p = 0; p < 2; ++p) {
        pages->setCurrentIndex(p);
        testsupport::expectFitsSmallScreen(&w);
        QTableWidget *lv1 = child<QTableWidget>(w, "lv1");
        // The check runs on both pages. For instance, rows 30 pixels high need a viewport at least
        // 150 pixels tall.
        EXPECT_GE(lv1->viewport()->height(), 5 * lv1->verticalHeader()->defaultSectionSize()) << p;
    }
    // After the loop the second page is current, and the import button must still be visible
    // there.
    EXPECT_TRUE(child<QPushButton>(w, "btnImportar")->isVisible());
}

TEST_F(ImportWindow, AmountsShowAsAmountsAndTheDecimalSeparatorIsTheConfigurations)
{
    const QString path = writeFile({
        line(u"01/03/2024"_s, u"A"_s, u"1"_s, u"10"_s, u"30500010912"_s, u"RI"_s, u"21"_s, u"Cliente Uno"_s,
             u"1.000,00"_s, u"210,00"_s, u"1.210,00"_s),
        line(u"02/03/2024"_s, u"A"_s, u"1"_s, u"11"_s, u"20123456786"_s, u"RI"_s, u"21"_s, u"Cliente Dos"_s,
             u"1,000.00"_s, u"210.00"_s, u""_s),
    });
    TDlgImporTxtForm w(m_state, m_prompter);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    typeEveryColumn(w);
    m_prompter.answerOpenFile(path);
    child<QPushButton>(w, "btnOpen")->click();
    QTableWidget *lv1 = child<QTableWidget>(w, "lv1");
    ASSERT_EQ(lv1->rowCount(), 2);

    lv1->selectRow(0);
    EXPECT_EQ(child<QLabel>(w, "lErrores")->text(), QString());
    // With comma decimals, "1.000,00" reads as one thousand and is shown back in the same style.
    EXPECT_EQ(child<QLabel>(w, "lValNeto")->text(), u"1.000,00"_s);
    EXPECT_EQ(child<QLabel>(w, "lValIva")->text(), u"210,00"_s);
    EXPECT_EQ(child<QLabel>(w, "lValTot")->text(), u"1.210,00"_s);
    lv1->selectRow(1);
    // The second row's "1,000.00" does not read under comma decimals, so its net is marked wrong.
    EXPECT_EQ(child<QLabel>(w, "lErrores")->text(), u" -NETO MAL "_s);

    child<QPushButton>(w, "btnVerificar")->click();
    EXPECT_EQ(child<QLabel>(w, "lverifyres")->text(), u"1 comprobantes correctos,  1 comprobantes erroneos"_s);
    QTableWidget *ok = child<QTableWidget>(w, "lvOk");
    ASSERT_EQ(ok->rowCount(), 1);
    EXPECT_EQ(ok->item(0, 8)->text(), u"1.000,00"_s);  // NETO
    EXPECT_EQ(ok->item(0, 9)->text(), u"210,00"_s);    // IVA
    EXPECT_EQ(ok->item(0, 12)->text(), u"1.210,00"_s); // TOTAL

    // A file written with the decimal point: the configuration says so, and the other row reads.
    child<QCheckBox>(w, "chPuntoDecimal")->click();
    // Reselecting refreshes the labels under the new setting. The file leaves this row's total
    // empty, yet the label shows 1.210,00, the sum of 1,000.00 and 210.00 written with comma
    // decimals.
    lv1->selectRow(1);
    EXPECT_EQ(child<QLabel>(w, "lErrores")->text(), QString());
    EXPECT_EQ(child<QLabel>(w, "lValTot")->text(), u"1.210,00"_s);
    child<QPushButton>(w, "btnVerificar")->click();
    // The counts stay at one and one, but the rows swap. The first row, written with comma
    // decimals, is now the erroneous one, and lvOk's client column holds Cliente Dos.
    EXPECT_EQ(child<QLabel>(w, "lverifyres")->text(), u"1 comprobantes correctos,  1 comprobantes erroneos"_s);
    EXPECT_EQ(child<QTableWidget>(w, "lvOk")->item(0, 7)->text(), u"Cliente Dos"_s);
    w.close();
    // The decimal-point choice is saved with the configuration on closing, and a new dialog starts
    // with the box checked.
    EXPECT_TRUE(ColumnConfiguration::parse(text(u"select confimport from empresa"_s)).decimalPoint);

    TDlgImporTxtForm again(m_state, m_prompter);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_TRUE(child<QCheckBox>(again, "chPuntoDecimal")->isChecked());
}

TEST_F(ImportWindow, SalesNeedTheConsumerAccount)
{
    TDlgImporTxtForm w(m_state, m_prompter);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    child<QPushButton>(w, "btnImportar")->click();
    // With the dialog as it opens, importing shows NoConsumerAccountMessage as the only notice.
    // forgetShown then clears the record so the next check sees only the new notice.
    EXPECT_EQ(m_prompter.notices(), QStringList{NoConsumerAccountMessage});
    m_prompter.forgetShown();
    // An empty path from the prompter makes opening ask for a file instead of reading one.
    m_prompter.answerOpenFile({});
    child<QPushButton>(w, "btnOpen")->click();
    EXPECT_EQ(m_prompter.notices(), QStringList{u"Debe seleccionar un archivo de comprobantes"_s});
}

TEST_F(ImportWindow, OpeningStartsTheLogAfreshInTheWorkFolder)
{
    const QString log = QDir(WorkFolder()).filePath(ImportLogFileName);
    {
        // The log is filled before the dialog exists, so an empty log afterwards shows that
        // opening truncated it.
        QFile stale(log);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("lo que dejó la corrida anterior\r\n");
    }
    const QString path = writeFile({line(u"01/03/2024"_s, u"A"_s, u"1"_s, u"10"_s, u"30500010912"_s, u""_s, u"21"_s,
                                         u"Proveedor Uno"_s, u"100,00"_s, u"21,00"_s, u""_s),
                                    line(u"01/03/2024"_s, u"A"_s, u"1"_s, u"11"_s, u"12345678"_s, u""_s, u"21"_s,
                                         u"Con DNI"_s, u"100,00"_s, u"21,00"_s, u""_s)});
    TDlgImporTxtForm w(m_state, m_prompter);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // fileBytes gives "(missing)" for an absent file, so this confirms the log was emptied rather
    // than removed.
    EXPECT_EQ(fileBytes(log), QByteArray());
    // Only the sample's ten fields are typed; the second row's document 12345678 still fails
    // verification.
    typeSampleColumns(w);
    child<QRadioButton>(w, "rbCompra")->click();
    m_prompter.answerOpenFile(path);
    child<QPushButton>(w, "btnOpen")->click();
    child<QPushButton>(w, "btnVerificar")->click();
    EXPECT_EQ(child<QLabel>(w, "lverifyres")->text(), u"1 comprobantes correctos,  1 comprobantes erroneos"_s);
    child<QPushButton>(w, "btnImportar")->click();
    EXPECT_EQ(child<QLabel>(w, "lresult")->text(), u"1 Registros importados  0 Registros rechazados"_s);
    w.close();
    // Verifying and importing add no line to it; the program folder is never written.
    EXPECT_EQ(fileBytes(log), QByteArray());
    // The two paths differ, so the absence check below does not look at the log itself.
    EXPECT_NE(QDir(m_state.ProgramDir).filePath(ImportLogFileName), log);
    EXPECT_FALSE(QFile::exists(QDir(m_state.ProgramDir).filePath(ImportLogFileName)));
    EXPECT_TRUE(m_prompter.errors().isEmpty());
}

TEST_F(ImportWindow, ALogThatCannotBeWrittenIsToldAndTheWindowStillOpens)
{
    // A folder in the log's place: the file cannot be created there.
    ASSERT_TRUE(QDir(WorkFolder()).mkdir(ImportLogFileName));
    TDlgImporTxtForm w(m_state, m_prompter);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // Exactly one error is shown, its text starting with the file name. The window still shows,
    // and the folder blocking the log is left as it was.
    ASSERT_EQ(m_prompter.errors().size(), 1);
    EXPECT_TRUE(m_prompter.errors()[0].startsWith(u"No se pudo crear logfile.txt: "_s));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(QFileInfo(QDir(WorkFolder()).filePath(ImportLogFileName)).isDir());
}

} // namespace
