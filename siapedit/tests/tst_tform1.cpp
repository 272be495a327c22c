/*
 * Drives the TForm1 editor window through its named child widgets with QTest mouse and key events.
 * The ScriptedPrompter given to the form supplies the chosen files and the answers to its
 * questions, each queued before the action that asks, and records the messages, questions and
 * notices it shows. Each test gets a new form, shown and active, and a fresh temporary folder of
 * fixture copies, and TearDown fails if any queued answer went unused. Field formatting is checked
 * as focus enters and leaves each field. Saves are compared byte for byte with the fixtures.
 */
#include "fixturefiles.h"
#include "siapedit/tform1.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

class TForm1Test : public ::testing::Test
{
protected:
    testsupport::TempWorkFolder folder;
    // Declared before form so that it is destroyed after the form that holds a reference to it.
    ScriptedPrompter prompter;
    std::unique_ptr<TForm1> form;

    void SetUp() override
    {
        form = std::make_unique<TForm1>(prompter);
        form->show();
        QApplication::setActiveWindow(form.get());
        // Waits for activation so that focus changes and key events reach the intended widgets.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override { EXPECT_EQ(prompter.pendingAnswers(), 0) << "unused answers"; }

    // Reports a failure naming a missing control and returns null.
    template<class W> W *child(const QString &name)
    {
        W *w = form->findChild<W *>(name);
        if (!w)
            ADD_FAILURE() << "no control " << name.toStdString();
        return w;
    }
    // The fixture pair of a mode copied under the given names; returns the first.
    QString copyPair(const QString &vouchers, const QString &rates, const QString &as1, const QString &as2)
    {
        EXPECT_TRUE(QFile::copy(fixture(vouchers), folder.file(as1)));
        EXPECT_TRUE(QFile::copy(fixture(rates), folder.file(as2)));
        return folder.file(as1);
    }
    QString salesPair()
    {
        return copyPair(u"VENTAS.txt"_s, u"VENTAS_ALICUOTAS.txt"_s, u"VENTAS.txt"_s, u"VENTAS_ALICUOTAS.txt"_s);
    }
    QString purchasesPair()
    {
        return copyPair(u"COMPRAS.txt"_s, u"COMPRAS_ALICUOTAS.txt"_s, u"COMPRAS.txt"_s, u"COMPRAS_ALICUOTAS.txt"_s);
    }

    void click(const QString &name) { QTest::mouseClick(child<QAbstractButton>(name), Qt::LeftButton); }
    // The file answer must be queued before BtnOpen is clicked, because the click asks the
    // prompter for a file.
    void open(const QString &file)
    {
        prompter.answerOpenFile(file);
        click(u"BtnOpen"_s);
    }
    QListView *list() { return child<QListView>(u"ListBox1"_s); }
    int rows() { return list()->model()->rowCount(); }
    // Clicks the row's centre inside the viewport, so selection takes the same mouse path a user's
    // click would.
    void selectRow(int row)
    {
        QListView *view = list();
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QString text(const QString &name) { return child<QLineEdit>(name)->text(); }
    QString label(const QString &name) { return child<QLabel>(name)->text(); }
    // Clicks into the field, selects what it holds and types, one key event per character.
    void type(const QString &name, const QString &typed)
    {
        QLineEdit *edit = child<QLineEdit>(name);
        QTest::mouseClick(edit, Qt::LeftButton);
        // Ctrl+A selects the current text, so the typed characters replace it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        for (QChar c : typed)
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    // Visibility relative to the form, so a widget hidden only by its panel counts as hidden.
    bool visible(const QString &name) { return child<QWidget>(name)->isVisibleTo(form.get()); }
    bool tabVisible(const QString &tabs, int index) { return child<QTabWidget>(tabs)->isTabVisible(index); }
};

} // namespace

// Before any open: save disabled, status and tabs hidden, and the edit fields preset with their
// defaults.
TEST_F(TForm1Test, StartsWithNothingOpen)
{
    EXPECT_EQ(form->windowTitle(), u"EDITOR DE COMPRAS Y VENTAS PARA EL SIAP"_s);
    EXPECT_FALSE(child<QAbstractButton>(u"btnSave"_s)->isEnabled());
    EXPECT_TRUE(child<QAbstractButton>(u"btnExit"_s)->isEnabled());
    EXPECT_FALSE(visible(u"pStatus"_s));
    EXPECT_FALSE(tabVisible(u"PageControl1"_s, 0));
    EXPECT_FALSE(tabVisible(u"PageControl1"_s, 1));
    EXPECT_EQ(text(u"EdV17"_s), u"PES"_s);
    EXPECT_EQ(text(u"EdC18"_s), u"0001000000"_s);
    EXPECT_EQ(text(u"EdV19"_s), u"1"_s);
    EXPECT_EQ(text(u"EdAlicuotaC1"_s), u"0005"_s);
    EXPECT_EQ(child<QComboBox>(u"cbTipoComprobante"_s)->currentText(), u"001  FACTURA A"_s);
}

TEST_F(TForm1Test, TheChosenFileNameDecidesThePair)
{
    // The fixture pair of a mode copied under the names on disk, then one name chosen.
    const struct
    {
        const char *mode;
        const char *onDisk[2];
        const char *chosen;
        const char16_t *result;
    } cases[] = {
        {"VENTAS", {"ventas.txt", "ventas_alicuotas.txt"}, "ventas.txt", u"Registro Ventas"},
        {"COMPRAS", {"COMPRAS.TXT", "compras_alicuotas.txt"}, "COMPRAS.TXT", u"Registro Compras"},
        {"VENTAS", {"VENTAS2.TXT", "VENTAS_ALICUOTAS.txt"}, "VENTAS2.TXT", u"El archivo seleccionado no es válido"},
    };
    for (const auto &c : cases) {
        testsupport::TempWorkFolder pairFolder;
        const QString mode = QLatin1String(c.mode);
        ASSERT_TRUE(QFile::copy(fixture(mode + u".txt"_s), pairFolder.file(QLatin1String(c.onDisk[0]))));
        ASSERT_TRUE(QFile::copy(fixture(mode + u"_ALICUOTAS.txt"_s), pairFolder.file(QLatin1String(c.onDisk[1]))));
        // Clears earlier messages so that last() refers to this case only.
        prompter.forgetShown();
        // After a successful open save is enabled, so the next open asks about unsaved work; the
        // Yes lets it go on.
        if (child<QAbstractButton>(u"btnSave"_s)->isEnabled())
            prompter.answerYes();
        open(pairFolder.file(QLatin1String(c.chosen)));
        const QString result = QString::fromUtf16(c.result);
        if (result.startsWith(u"Registro"_s)) {
            EXPECT_EQ(label(u"lRegistroTitulo"_s), result) << c.chosen;
            EXPECT_EQ(label(u"lArchivo2"_s), pairFolder.file(QLatin1String(c.onDisk[1]))) << c.chosen;
            EXPECT_TRUE(visible(u"pStatus"_s));
        } else {
            EXPECT_EQ(prompter.messages().last(), result) << c.chosen;
        }
    }
}

// What `siapedit <file>` does: the pair opens without asking for a file.
TEST_F(TForm1Test, AFileFromTheCommandLineOpensWithItsRates)
{
    const QString vouchers = purchasesPair();
    // openFile skips the file prompt but still finds the rate partner, and shows no message.
    ASSERT_TRUE(form->openFile(vouchers));
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(label(u"lRegistroTitulo"_s), u"Registro Compras");
    EXPECT_EQ(label(u"lArchivo2"_s), folder.file(u"COMPRAS_ALICUOTAS.txt"_s));
    EXPECT_TRUE(visible(u"pStatus"_s));
    EXPECT_TRUE(child<QAbstractButton>(u"btnSave"_s)->isEnabled());
    EXPECT_TRUE(prompter.messages().isEmpty());

    // a file that is not there is told, and what was open stays
    EXPECT_FALSE(form->openFile(folder.file(u"VENTAS.txt"_s)));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_EQ(rows(), 3);
}

// A missing rate file yields one message that names it, and nothing is loaded.
TEST_F(TForm1Test, AMissingRateFileShowsTheFileError)
{
    ASSERT_TRUE(QFile::copy(fixture(u"VENTAS.txt"_s), folder.file(u"VENTAS.txt"_s)));
    open(folder.file(u"VENTAS.txt"_s));
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(prompter.messages()[0].contains(u"VENTAS_ALICUOTAS.txt"_s)) << prompter.messages()[0].toStdString();
    EXPECT_FALSE(child<QAbstractButton>(u"btnSave"_s)->isEnabled());
    EXPECT_EQ(rows(), 0);
}

TEST_F(TForm1Test, OpeningAndSavingLeavesBothFilesByteForByte)
{
    for (const QString &first : {salesPair(), purchasesPair()}) {
        open(first);
        // The sales fixture holds 5 vouchers and the purchases fixture 3.
        ASSERT_EQ(rows(), first.endsWith(u"VENTAS.txt"_s) ? 5 : 3);
        // Saving also closes the pair: save disabled, panels and tabs hidden, and the list
        // emptied.
        click(u"btnSave"_s);
        EXPECT_FALSE(child<QAbstractButton>(u"btnSave"_s)->isEnabled());
        EXPECT_FALSE(visible(u"pStatus"_s));
        EXPECT_FALSE(visible(u"pArchivos"_s));
        EXPECT_FALSE(tabVisible(u"PageControl1"_s, 0) || tabVisible(u"PageControl1"_s, 1));
        EXPECT_EQ(rows(), 0);
        // Works for both modes because each path ends in ".txt" once, giving VENTAS_ALICUOTAS.txt
        // or COMPRAS_ALICUOTAS.txt.
        const QString rates = QString(first).replace(u".txt"_s, u"_ALICUOTAS.txt"_s);
        EXPECT_EQ(form->findChild<QStatusBar *>(u"StatusBar"_s)->currentMessage(),
                  u"Archivos guardados: "_s + QDir::toNativeSeparators(first) + u" y "_s
                      + QDir::toNativeSeparators(rates));
    }
    for (const QString &name :
         {u"VENTAS.txt"_s, u"VENTAS_ALICUOTAS.txt"_s, u"COMPRAS.txt"_s, u"COMPRAS_ALICUOTAS.txt"_s})
        EXPECT_EQ(fileBytes(folder.file(name)), fileBytes(fixture(name))) << name.toStdString();
}

TEST_F(TForm1Test, SelectingAVoucherShowsItsRateRecords)
{
    open(salesPair());
    EXPECT_TRUE(tabVisible(u"PageControl1"_s, 0));
    EXPECT_FALSE(tabVisible(u"PageControl1"_s, 1));
    const struct
    {
        int row;
        bool group, second;
        const char16_t *rates, *rate1;
    } cases[] = {
        {1, true, true, u"1 y 2", u"10.5%"},
        {2, false, false, u"-", nullptr},
        {0, true, false, u"0", u"21%"},
        {4, true, false, u"3", u"21%"}, // its code 0007 is not in the list
    };
    for (const auto &c : cases) {
        selectRow(c.row);
        // lLinea shows row + 1 padded to four digits, e.g. row 1 → 0002; the "000" prefix fits
        // single-digit rows only.
        EXPECT_EQ(label(u"lLinea"_s), u"000%1"_s.arg(c.row + 1)) << c.row;
        EXPECT_EQ(label(u"lRegistro"_s), QString::number(c.row)) << c.row;
        // Rate line indices are joined with "y", and "-" is shown when the voucher has no rate
        // line.
        EXPECT_EQ(label(u"lAlicuotas"_s), QString::fromUtf16(c.rates)) << c.row;
        EXPECT_EQ(visible(u"gbAlicuotasV"_s), c.group) << c.row;
        EXPECT_EQ(tabVisible(u"pcAlicuotasV"_s, 1), c.second) << c.row;
        if (c.rate1) {
            EXPECT_EQ(child<QComboBox>(u"cbAlicuotaV1"_s)->currentText(), QString::fromUtf16(c.rate1)) << c.row;
        }
        EXPECT_TRUE(child<QAbstractButton>(u"BtnUpdate"_s)->isEnabled());
    }
    // Row 4's rate code 0007 is kept in the edit field even though the combo shows 21%.
    EXPECT_EQ(text(u"EdAlicuotaV1"_s), u"0007"_s);
    EXPECT_EQ(text(u"EdV8"_s), u"LOPEZ ANA                     "_s);
}

TEST_F(TForm1Test, FieldsOnEnteringAndLeaving)
{
    open(purchasesPair());
    selectRow(2);
    // Formatting happens when focus leaves a field: EdC9 keeps "12,34" until EdC24 is entered,
    // then stores the 15-digit cents.
    type(u"EdC9"_s, u"12,34"_s);
    EXPECT_EQ(text(u"EdC9"_s), u"12,34"_s);
    type(u"EdC24"_s, u"CORREDOR ÑUÑOA"_s);
    EXPECT_EQ(text(u"EdC9"_s), u"000000000001234"_s);
    type(u"EdC5"_s, u"ABC123"_s);
    // Text fields are padded on leaving: EdC24 to 30 characters and EdC5 to 16.
    EXPECT_EQ(text(u"EdC24"_s), u"CORREDOR ÑUÑOA                "_s);
    QTest::mouseClick(child<QLineEdit>(u"EdC10"_s), Qt::LeftButton);
    EXPECT_EQ(text(u"EdC5"_s), u"ABC123          "_s);
    // Entering an amount field shows it as a decimal with a comma.
    EXPECT_EQ(text(u"EdC10"_s), u"0,00"_s);
}

TEST_F(TForm1Test, AmountsAndDatesAreTakenAsTypedAndUntouchedFieldsKeepWhatTheyHeld)
{
    open(purchasesPair());
    selectRow(0);
    const struct
    {
        const char16_t *typed, *stored;
    } cases[] = {
        {u"12,30", u"000000000001230"},
        {u"12.30", u"000000000001230"},
        {u"1.234,56", u"000000000123456"},
    };
    for (const auto &c : cases) {
        type(u"EdC11"_s, QString::fromUtf16(c.typed));
        QTest::mouseClick(child<QLineEdit>(u"EdC24"_s), Qt::LeftButton);
        EXPECT_EQ(text(u"EdC11"_s), QString::fromUtf16(c.stored)) << QString::fromUtf16(c.typed).toStdString();
    }
    // Entered again, it shows the amount the way it was typed.
    QTest::mouseClick(child<QLineEdit>(u"EdC11"_s), Qt::LeftButton);
    // Entering the field again shows the amount in the form it was last typed.
    EXPECT_EQ(text(u"EdC11"_s), u"1.234,56"_s);

    // Something that is no amount is refused with a message; the field keeps its amount.
    type(u"EdC11"_s, u"12,30,1"_s);
    QTest::mouseClick(child<QLineEdit>(u"EdC24"_s), Qt::LeftButton);
    // An invalid amount gives one notice quoting it, and the field reverts to its last stored
    // value.
    ASSERT_EQ(prompter.notices().size(), 1);
    EXPECT_TRUE(prompter.notices()[0].contains(u"12,30,1"_s)) << prompter.notices()[0].toStdString();
    EXPECT_EQ(text(u"EdC11"_s), u"000000000123456"_s);

    // A field the user only passes through keeps what the file held, even no number.
    child<QLineEdit>(u"EdC12"_s)->setText(u"   12A         "_s);
    QTest::mouseClick(child<QLineEdit>(u"EdC12"_s), Qt::LeftButton);
    QTest::mouseClick(child<QLineEdit>(u"EdC24"_s), Qt::LeftButton);
    EXPECT_EQ(text(u"EdC12"_s), u"   12A         "_s);

    // A date typed whole, with or without slashes, is the date kept.
    type(u"EdC1"_s, u"5/2/24"_s);
    QTest::mouseClick(child<QLineEdit>(u"EdC24"_s), Qt::LeftButton);
    // d/m/yy is stored as yyyymmdd.
    EXPECT_EQ(text(u"EdC1"_s), u"20240205"_s);
    // Left without a focus change; BtnUpdate still takes the 06022024 date.
    type(u"EdC1"_s, u"06022024"_s);

    type(u"EdC11"_s, u"12,30"_s);
    click(u"BtnUpdate"_s);
    // No new notice means that both the date and the amount were accepted.
    EXPECT_EQ(prompter.notices().size(), 1);
    EXPECT_EQ(list()->model()->index(0, 0).data().toString().left(8), u"20240206"_s);
    // In the purchase record, EdC11 sits at characters 134 to 148 and EdC12 at 149 to 163.
    EXPECT_EQ(list()->model()->index(0, 0).data().toString().mid(134, 15), u"000000000001230"_s);
    EXPECT_EQ(list()->model()->index(0, 0).data().toString().mid(149, 15), u"   12A         "_s);
}

TEST_F(TForm1Test, ApplyingEditsThePurchaseAndItsOwnRateLine)
{
    open(purchasesPair());
    selectRow(0);
    // Same voucher number as the next supplier's: only its own rate line is shown.
    EXPECT_EQ(label(u"lAlicuotas"_s), u"2"_s);
    EXPECT_FALSE(tabVisible(u"pcAlicuotasC"_s, 1));
    type(u"EdC8"_s, u"ÑOÑO COMERCIAL"_s);
    type(u"EdNetoC1"_s, u"200"_s);
    QComboBox *rate = child<QComboBox>(u"cbAlicuotaC1"_s);
    rate->setFocus();
    // Key_Up moves the combo from 21% to 10.5%, and the code field follows with 0004.
    QTest::keyClick(rate, Qt::Key_Up);
    EXPECT_EQ(rate->currentText(), u"10.5%"_s);
    EXPECT_EQ(text(u"EdAlicuotaC1"_s), u"0004"_s);
    type(u"EdImpuestoC1"_s, u"21"_s);
    click(u"BtnUpdate"_s);
    EXPECT_TRUE(prompter.messages().isEmpty()) << prompter.messages().join(u'\n').toStdString();
    // A successful update disables BtnUpdate until something is edited again.
    EXPECT_FALSE(child<QAbstractButton>(u"BtnUpdate"_s)->isEnabled());
    click(u"btnSave"_s);
    for (const QString &name : {u"COMPRAS.txt"_s, u"COMPRAS_ALICUOTAS.txt"_s})
        EXPECT_EQ(fileBytes(folder.file(name)), fileBytes(fixture(u"aplicado/"_s + name))) << name.toStdString();
}

TEST_F(TForm1Test, ATooLongRecordIsRefused)
{
    open(salesPair());
    selectRow(0);
    const QString before = list()->model()->index(0, 0).data().toString();
    type(u"EdV4"_s, u"123456789012345678901"_s);
    click(u"BtnUpdate"_s);
    ASSERT_EQ(prompter.messages().size(), 1);
    EXPECT_TRUE(
        prompter.messages()[0].startsWith(u"longitud registro correcta=266. longitud del registro generado=267\r\n"_s))
        << prompter.messages()[0].toStdString();
    // 68 characters of heading and line end, followed by the 267-character record itself.
    EXPECT_EQ(prompter.messages()[0].size(), 68 + 267);
    EXPECT_EQ(list()->model()->index(0, 0).data().toString(), before);
    EXPECT_TRUE(child<QAbstractButton>(u"BtnUpdate"_s)->isEnabled());
}

TEST_F(TForm1Test, DeletingTheLastVoucherSelectsTheNewLast)
{
    const QString first = salesPair();
    open(first);
    selectRow(4);
    // The first delete is answered No and keeps 5 rows; the second is answered Yes.
    prompter.answerNo().answerYes();
    click(u"BtnDel"_s);
    EXPECT_EQ(rows(), 5);
    click(u"BtnDel"_s);
    EXPECT_EQ(prompter.messages(),
              (QStringList{u"Quiere eliminar el registro actual?"_s, u"Quiere eliminar el registro actual?"_s}));
    EXPECT_EQ(rows(), 4);
    // The selection moves to the new last row, 3, with its line label and fields.
    EXPECT_EQ(list()->currentIndex().row(), 3);
    EXPECT_EQ(label(u"lLinea"_s), u"0004"_s);
    EXPECT_EQ(text(u"EdV8"_s), u"MUÑOZ JOSE                    "_s);
    click(u"btnSave"_s);
    // Its rate line went with it; the stray line with its key stays.
    EXPECT_EQ(fileBytes(folder.file(u"VENTAS_ALICUOTAS.txt"_s)).count("\r\n"), 5);
}

TEST_F(TForm1Test, DeletingAVoucherType)
{
    open(salesPair());
    selectRow(3);
    EXPECT_FALSE(visible(u"pEliminar"_s));
    // The checkbox reveals the delete-by-type panel; BtnEliminar then removes the type shown in
    // the combo, 001 by default.
    click(u"chEliminar"_s);
    ASSERT_TRUE(visible(u"pEliminar"_s));
    click(u"BtnEliminar"_s);
    EXPECT_EQ(prompter.messages(),
              QStringList{u"Se eliminaron 3 registros de comprobantes y 4 registros de alicuotas."_s});
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(list()->currentIndex().row(), 1);
    // After removing type 001, the selection sits on the second remaining row, of type 011.
    EXPECT_EQ(text(u"EdV2"_s), u"011"_s);
}

TEST_F(TForm1Test, LeavingUnsavedWorkAsks)
{
    open(salesPair());
    prompter.answerNo();
    open(purchasesPair());
    EXPECT_EQ(prompter.messages(), QStringList{u"Quiere abrir otro archivo sin guardar el que está abierto?"_s});
    EXPECT_EQ(label(u"lRegistroTitulo"_s), u"Registro Ventas"_s);
    // Drops the file answer that the refused open never used, so TearDown does not report it.
    prompter.dropAnswers();

    prompter.answerNo().answerYes();
    // The first exit is answered No and the form stays; the second is answered Yes and it closes.
    click(u"btnExit"_s);
    EXPECT_TRUE(form->isVisible());
    click(u"btnExit"_s);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(prompter.messages().last(), u"Quiere salir sin guardar?"_s);
}

// 100 KB of random bytes under a voucher file's name: the editor says so, the user may cancel,
// and a pair opened anyway and saved unchanged is left as it was.
TEST_F(TForm1Test, AFileOfTheWrongWidthIsReportedAndNeverRewrittenUnchanged)
{
    const QString vouchers = salesPair();
    QByteArray random = testsupport::randomBytes(100 * 1024, 31);
    random.replace('\r', 'x').replace('\n', 'y');
    random.insert(300, "\r\n");
    {
        QFile file(vouchers);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(random);
    }
    const QString question = u"El archivo \""_s + QDir::toNativeSeparators(vouchers)
        + u"\" no tiene el formato esperado: la línea 1 tiene "_s;

    prompter.answerOpenFile(vouchers).answerNo();
    click(u"BtnOpen"_s);
    const QStringList asked = prompter.questions();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(question)) << asked[0].toStdString();
    EXPECT_TRUE(asked[0].contains(u" caracteres y deben ser 266."_s)) << asked[0].toStdString();
    // Answering No to the width question opens nothing.
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(child<QAbstractButton>(u"btnSave"_s)->isEnabled());

    prompter.answerOpenFile(vouchers).answerYes();
    click(u"BtnOpen"_s);
    EXPECT_EQ(rows(), 2);
    click(u"btnSave"_s);
    EXPECT_FALSE(child<QAbstractButton>(u"btnSave"_s)->isEnabled());
    // Opened anyway and saved without edits, neither file is rewritten.
    EXPECT_EQ(fileBytes(vouchers), random);
    EXPECT_EQ(fileBytes(folder.file(u"VENTAS_ALICUOTAS.txt"_s)), fileBytes(fixture(u"VENTAS_ALICUOTAS.txt"_s)));
}
