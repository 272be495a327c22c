/*
 * Exercises the package generator dialog and the package import dialog against a company holding
 * three entries. The fixture points the state's company file and data folder at the test database
 * and work folder. It then stores one balanced entry on the 10th of January, February and March.
 * Tests generate a package, either by calling BtAceptarClick or by pressing keys, and hand the
 * file to the importer through the prompter. They then check the notices, the counts shown, the
 * entries stored, the date filter and the refusal of a damaged file.
 */
#include "entries/journalentry.h"
#include "importfixture.h"
#include "interchange/entrypackage.h"
#include "interchange/ui/tfdlginfmin.h"
#include "interchange/ui/timportpackform.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class PackageWindows : public ImportFixture
{
protected:
    void SetUp() override
    {
        // The base SetUp runs first, so the state and database exist before they are changed here.
        ImportFixture::SetUp();
        m_state.CompanyFile() = m_state.company.databaseName();
        m_state.DataDir = m_work.path();
        for (int month = 1; month <= 3; ++month) {
            JournalEntry e;
            e.yearId = m_state.CurrentFiscalYear.id;
            e.fecha = QDate(2024, month, 10);
            e.descrip = u"Asiento "_s + QString::number(month);
            e.lines = {{1, u"1.1.1.1"_s, {}, Cents(1000 * month), Cents(0)},
                       {2, u"4.1.1.1"_s, {}, Cents(0), Cents(1000 * month)}};
            db::Transaction tr = begin();
            // An empty optional means AddEntry accepted the entry; each month commits its own
            // transaction.
            EXPECT_EQ(AddEntry(tr, e), std::nullopt);
            tr.commit();
        }
    }
};

TEST_F(PackageWindows, GenerateAMonthlyPackageAndImportIt)
{
    TFDlgInfMin gen(m_state, m_prompter);
    gen.findChild<QRadioButton *>(u"rgmode3"_s)->click();
    ASSERT_TRUE(gen.BtAceptarClick());
    ASSERT_EQ(m_prompter.notices().size(), 1);
    EXPECT_TRUE(m_prompter.notices()[0].startsWith(u"El paquete se ha generado correctamente en: \r\n"_s));
    // Three entries of two lines each give six lines.
    EXPECT_TRUE(
        m_prompter.notices()[0].endsWith(u"Cantidad de asientos generados: 3\r\nCantidad de Pases generados: 6"_s));
    EXPECT_TRUE(gen.lastFile().endsWith(u"/Paquetes/"_s + QString::number(m_state.CurrentFiscalYear.id)
                                        + u"4-010124-311224.PAQ"_s))
        << gen.lastFile().toStdString();
    ASSERT_TRUE(QFile::exists(gen.lastFile()));

    TImportPackForm imp(m_state, m_prompter);
    m_prompter.answerOpenFile(gen.lastFile());
    imp.findChild<QPushButton *>(u"btnPaquete"_s)->click();
    // Choosing a readable package enables Importar.
    ASSERT_TRUE(imp.findChild<QPushButton *>(u"btnImportar"_s)->isEnabled());
    imp.findChild<QPushButton *>(u"btnVerificar"_s)->click();
    EXPECT_EQ(imp.findChild<QLabel *>(u"lresult"_s)->text(),
              u"Comprobantes correctos: 3,  Comprobantes con error: 0"_s);
    EXPECT_EQ(count(u"select count(*) from asientos"_s), 3); // verifying stores nothing
    imp.findChild<QPushButton *>(u"btnImportar"_s)->click();
    EXPECT_EQ(imp.findChild<QLabel *>(u"lresult"_s)->text(),
              u"Comprobantes correctos: 3,  Comprobantes con error: 0,  Comprobantes importados: 3"_s);
    // Only rows with a lot are counted, which leaves out the three entries stored by SetUp, so
    // these three are the imported copies.
    EXPECT_EQ(count(u"select count(*) from asientos where nlote > 0"_s), 3);
    // The state's last lot agrees with ultimolote in empresa.
    EXPECT_EQ(m_state.LastImportLot, count(u"select ultimolote from empresa"_s));
    EXPECT_TRUE(imp.imported());
}

// "Incluir Plan de Cuentas" writes the chart section; entries outside the importer's dates are
// listed beside the erroneous ones and counted apart.
TEST_F(PackageWindows, TheChartOptionAndTheEntriesOutsideTheChosenDates)
{
    TFDlgInfMin gen(m_state, m_prompter);
    // Entry by entry, the opening entry's box decides too, so it shows; the monthly kind's own do not.
    EXPECT_TRUE(gen.findChild<QCheckBox *>(u"chkApertura"_s)->isVisibleTo(&gen));
    EXPECT_FALSE(gen.findChild<QCheckBox *>(u"chkRefun"_s)->isVisibleTo(&gen));
    gen.findChild<QCheckBox *>(u"chkPlan"_s)->setChecked(true);
    ASSERT_TRUE(gen.BtAceptarClick());
    // The written file is read back directly, outside the import dialog.
    const PackageRead written = ReadPackageFile(gen.lastFile());
    ASSERT_EQ(written.fault, std::nullopt);
    EXPECT_EQ(written.package.chart.size(), 6); // 1, 1.1, 1.1.1 and 4, 4.1, 4.1.1: above Caja and Ventas
    TImportPackForm imp(m_state, m_prompter);
    m_prompter.answerOpenFile(gen.lastFile());
    imp.findChild<QPushButton *>(u"btnPaquete"_s)->click();
    // Starting at 1 February leaves January's entry out. It is listed with the erroneous ones but
    // counted on its own, not as an error.
    imp.findChild<QDateEdit *>(u"EdDesde"_s)->setDate(QDate(2024, 2, 1));
    imp.findChild<QPushButton *>(u"btnVerificar"_s)->click();
    EXPECT_EQ(imp.findChild<QLabel *>(u"lresult"_s)->text(),
              u"Comprobantes correctos: 2,  Comprobantes con error: 0,  Fuera de las fechas elegidas: 1"_s);
    auto *erroneos = imp.findChild<QListWidget *>(u"lbErroneos"_s);
    ASSERT_EQ(erroneos->count(), 1);
    EXPECT_EQ(erroneos->item(0)->text(),
              u"0 10/01/2024 0-Genérico Ap:2 Asiento 1 Omitido: Fuera de las fechas elegidas"_s);
}

TEST_F(PackageWindows, ADamagedPackageIsRefusedOnChoosing)
{
    const QString path = m_work.file(u"roto.PAQ"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The header announces nine entries, while the file holds no entry section at all.
    f.write("[General]\r\nDate1=01/01/2024\r\nDate2=31/12/2024\r\nAsientos=9\r\nPases=0\r\n");
    f.close();
    TImportPackForm imp(m_state, m_prompter);
    EXPECT_FALSE(imp.LoadPackage(path));
    ASSERT_EQ(m_prompter.notices().size(), 1);
    EXPECT_TRUE(m_prompter.notices()[0].contains(u"Asientos"_s));
    // After the refusal, Importar stays disabled.
    EXPECT_FALSE(imp.findChild<QPushButton *>(u"btnImportar"_s)->isEnabled());
}

TEST_F(PackageWindows, TheGeneratorsKeysMoveBetweenControlsAndToggleTheDateLimit)
{
    TFDlgInfMin gen(m_state, m_prompter);
    gen.show();
    // The window must be active so that key clicks reach the focused widget.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&gen));
    auto *desde = gen.findChild<QDateEdit *>(u"EdDesde"_s);
    auto *hasta = gen.findChild<QDateEdit *>(u"EdHasta"_s);
    auto *sinLimite = gen.findChild<QCheckBox *>(u"chkSinLimite"_s);
    ASSERT_TRUE(desde && hasta && sinLimite);
    // Each key goes to whatever widget has focus at that moment, as a keyboard would.
    auto key = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };

    desde->setFocus();
    desde->setDate(QDate(2024, 3, 1));
    key(Qt::Key_F3);
    EXPECT_EQ(QApplication::focusWidget(), hasta);
    key(Qt::Key_F2);
    EXPECT_EQ(QApplication::focusWidget(), desde);
    // Up and Down walk the controls; the dates stay as typed.
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), hasta);
    key(Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), sinLimite);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), desde);
    EXPECT_EQ(desde->date(), QDate(2024, 3, 1));
    // Hasta keeps the 31/12/2024 the dialog opened with.
    EXPECT_EQ(hasta->date(), QDate(2024, 12, 31));

    // F8 sets the year's bounds and locks the dates; again, unlocks them.
    key(Qt::Key_F8);
    EXPECT_TRUE(sinLimite->isChecked());
    // Desde moves to 1 January, the year's start, and both dates are locked.
    EXPECT_EQ(desde->date(), QDate(2024, 1, 1));
    EXPECT_FALSE(desde->isEnabled());
    EXPECT_FALSE(hasta->isEnabled());
    key(Qt::Key_F8);
    EXPECT_FALSE(sinLimite->isChecked());
    EXPECT_TRUE(desde->isEnabled());

    // Enter generates the package.
    key(Qt::Key_F2);
    key(Qt::Key_Return);
    ASSERT_EQ(m_prompter.notices().size(), 1);
    EXPECT_TRUE(m_prompter.notices()[0].startsWith(u"El paquete se ha generado correctamente en: \r\n"_s));
    EXPECT_EQ(gen.result(), QDialog::Accepted);
}

} // namespace
