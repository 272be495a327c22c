/*
 * Widget tests for the shell dialogs: BGR colour integers, the font chooser, the preferences form,
 * the password dialog in log-in and change modes, and the users dialog. Controls are found by
 * object name and driven with QTest mouse and key events, so the object names are part of what is
 * tested. A dialog that opens modally is scripted through whenModal before the click or call that
 * opens it, and a ScriptedPrompter records the questions, notices and errors the forms raise and
 * supplies yes or no answers. Fixtures write the settings or users file into a TempWorkFolder
 * first, so each test can compare the stored file afterwards.
 */
#include "base/inifile.h"
#include "base/settings.h"
#include "base/users.h"
#include "base/wincolor.h"
#include "reports/ui/tfontselectform.h"
#include "shell/tedpassform.h"
#include "shell/tedusersfrm.h"
#include "shell/toptionsform.h"
#include "testsupport/filehelpers.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/tablecase.h"
#include "testsupport/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Looks a control up by object name among all descendants; on a miss it records a non-fatal
// failure naming it and returns nullptr.
template<class T> T *child(const QWidget &window, const QString &name)
{
    T *found = window.findChild<T *>(name);
    if (!found)
        ADD_FAILURE() << "no control " << name.toStdString();
    return found;
}

// One key event per character: keyClicks cannot send accented letters.
void typeText(QWidget *target, const QString &text)
{
    // Key_unknown with the character as event text lets the widget insert that text, accented
    // letters included.
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Select all then Delete empties the box through the keyboard before typing, so the text is
// replaced rather than appended to.
void replaceText(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    typeText(edit, text);
}

using testsupport::whenModal;

// A radio button reacts on its indicator and text, not on the empty width the layout gives it.
void clickRadio(QRadioButton *button)
{
    // x = 8 lands on the indicator at the left edge; y is the vertical middle of the button.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// The password dialog checks its button once a second: the test has that check run now.
void runTimer(QWidget &form)
{
    // Setting the interval to 0 makes the next timeout fire on the next pass of the event loop;
    // the spy waits for it for up to 1000 ms. The ASSERT only returns from this helper, so the
    // caller carries on.
    auto *timer = form.findChild<QTimer *>(u"Timer1"_s);
    ASSERT_NE(timer, nullptr);
    QSignalSpy fired(timer, &QTimer::timeout);
    timer->setInterval(0);
    EXPECT_TRUE(fired.wait(1000));
}

// Prefers one of three known families and otherwise takes the last installed one; with no fonts
// installed it returns an empty string.
QString pickFamily()
{
    const QStringList families = QFontDatabase::families();
    for (const QString &wanted : {u"DejaVu Serif"_s, u"DejaVu Sans Mono"_s, u"Liberation Serif"_s})
        if (families.contains(wanted))
            return wanted;
    return families.isEmpty() ? QString() : families.last();
}

// Chooses a family, size 12 and red in the font chooser, then "Aceptar".
void chooseFontIn(TFontSelectForm &chooser, const QString &family)
{
    auto *fonts = child<QListWidget>(chooser, u"LbFonts"_s);
    fonts->setCurrentItem(fonts->findItems(family, Qt::MatchExactly).value(0));
    auto *sizes = child<QListWidget>(chooser, u"LbSizes"_s);
    sizes->setCurrentItem(sizes->findItems(u"12"_s, Qt::MatchExactly).value(0));
    auto *colors = child<QComboBox>(chooser, u"CbColor"_s);
    colors->setCurrentIndex(colors->findText(u"Rojo"_s));
    QTest::mouseClick(child<QPushButton>(chooser, u"BtAceptar"_s), Qt::LeftButton);
}

} // namespace

// Windows colour integers hold red in the low byte and blue in the high byte: 0x800000 has blue
// 0x80, 255 is pure red, and (0x12, 0x34, 0x56) packs to 0x563412. 8388608 is 0x800000 in decimal
// and converts back unchanged.
TEST(WinColor, WindowsIntegersAreBGR)
{
    EXPECT_EQ(ColorFromWin(0x800000), QColor(0, 0, 0x80));
    EXPECT_EQ(ColorFromWin(255), QColor(255, 0, 0));
    EXPECT_EQ(ColorToWin(QColor(0x12, 0x34, 0x56)), 0x563412);
    EXPECT_EQ(ColorToWin(ColorFromWin(8388608)), 8388608);
}

// With no size list given, the chooser offers sizes 4 to 14 and starts on the family, size and
// colour it was given; 0x800000 shows as "Azul marino" in the colour box.
TEST(TFontSelectForm, OffersTheSizesAndStartsOnTheCurrentFont)
{
    const QString family = pickFamily();
    TFontSelectForm chooser(u"Pantalla Cuentas"_s, {family, 9, ColorFromWin(0x800000)});
    EXPECT_EQ(chooser.windowTitle(), u"Pantalla Cuentas");
    auto *sizes = child<QListWidget>(chooser, u"LbSizes"_s);
    QStringList sizeTexts;
    for (int i = 0; i < sizes->count(); ++i)
        sizeTexts << sizes->item(i)->text();
    EXPECT_EQ(
        sizeTexts,
        (QStringList{u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s}));
    const TFontSelectForm::Choice choice = chooser.choice();
    EXPECT_EQ(choice.family, family);
    EXPECT_EQ(choice.size, 9);
    EXPECT_EQ(choice.color, ColorFromWin(0x800000));
    EXPECT_EQ(child<QComboBox>(chooser, u"CbColor"_s)->currentText(), u"Azul marino");
    EXPECT_GT(child<QListWidget>(chooser, u"LbStyles"_s)->count(), 0);
}

// The second case also passes a size list without 13 and a style of 1; the first has style -1 and
// the default sizes.
TEST(TFontSelectForm, AceptarWithoutAChoiceKeepsTheCurrentFont)
{
    // Fonts not installed here, as a settings file of another machine names them, and a size
    // the list does not offer.
    const struct
    {
        const char16_t *family;
        int size, style;
        QList<int> sizes;
    } cases[] = {
        {u"Tahoma", 9, -1, {}},
        {u"Arial", 13, 1, {6, 7, 8, 9, 10, 11, 12, 14}},
    };
    for (const auto &c : cases) {
        TFontSelectForm::Choice current{QString::fromUtf16(c.family), c.size, ColorFromWin(0x800000)};
        current.style = c.style;
        TFontSelectForm chooser(u"Título"_s, current, nullptr, c.sizes);
        // Focus changes only take effect in a shown, active window, so both are done before
        // tabbing into the lists.
        chooser.show();
        QApplication::setActiveWindow(&chooser);
        // Tabbing into the lists makes their first items current: that is no choice.
        for (const char16_t *name : {u"LbSizes", u"LbFonts"})
            child<QListWidget>(chooser, QString::fromUtf16(name))->setFocus(Qt::TabFocusReason);
        // Confirms that tabbing really made an item current, so Aceptar is tested against a
        // selection the user never made.
        ASSERT_NE(child<QListWidget>(chooser, u"LbFonts"_s)->currentItem(), nullptr);
        QTest::mouseClick(child<QPushButton>(chooser, u"BtAceptar"_s), Qt::LeftButton);
        EXPECT_EQ(chooser.result(), QDialog::Accepted);
        const TFontSelectForm::Choice choice = chooser.choice();
        EXPECT_EQ(choice.family, current.family);
        EXPECT_EQ(choice.size, c.size);
        EXPECT_EQ(choice.color, current.color);
    }
}

// Writes default settings with a company file before each test, keeps the exact bytes for later
// comparison, and starts the in-memory settings equal to the file.
class TOptionsFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Settings defaults;
        defaults.config.CompanyFile = u"/datos/a.nb3"_s;
        QString error;
        ASSERT_TRUE(WriteSettings(path, defaults, &error)) << error.toStdString();
        before = readBytes(path);
        settings = defaults; // the running program wrote what it holds
    }

    // Members are built in declaration order, so the temporary folder exists before path calls
    // SettingsPath() below.
    testsupport::TempWorkFolder folder;
    const QString path = SettingsPath();
    QByteArray before;
    Settings settings;
    ScriptedPrompter prompter;
};

// The file is edited behind the form's back; showing the form must read it into settings, except
// for the company file, which comes from memory.
TEST_F(TOptionsFormTest, ShowsTheFileOnShow)
{
    IniFile ini;
    ini.load(path);
    ini.setValue(u"SysConfig"_s, u"FontCuentas"_s, pickFamily());
    ini.setValue(u"SysConfig"_s, u"FontColorCuentas"_s, u"255"_s);
    ini.setValue(u"SysConfig"_s, u"Reenumeraras"_s, u"0"_s);
    ini.setValue(u"SysConfig"_s, u"DesdeNumero"_s, u"7"_s);
    ini.setValue(u"Config"_s, u"saveremote"_s, u"1"_s);
    ASSERT_TRUE(ini.save(path, nullptr));

    settings.config.CompanyFile = u"/abierta/b.nb3"_s;
    TOptionsForm form(settings, path, prompter);
    form.show();
    EXPECT_EQ(form.windowTitle(), u"PREFERENCIAS");
    EXPECT_EQ(settings.sys.DesdeNumero, 7) << "read on show";
    EXPECT_TRUE(settings.config.SaveRemote);
    EXPECT_EQ(settings.config.CompanyFile, u"/abierta/b.nb3") << "the open company stays";
    auto *cuentas = child<QLabel>(form, u"LCuentas"_s);
    EXPECT_EQ(cuentas->text(), pickFamily());
    // 255 read from the file is a Windows colour, so the label text is drawn pure red.
    EXPECT_EQ(cuentas->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_EQ(child<QLabel>(form, u"LAsientos"_s)->text(), u"Tahoma");
    EXPECT_FALSE(child<QCheckBox>(form, u"chReenumerar"_s)->isChecked());
    EXPECT_EQ(child<QSpinBox>(form, u"EdDesdeNumero"_s)->value(), 7);
    EXPECT_TRUE(child<QRadioButton>(form, u"rbRemoto"_s)->isChecked());
    QStringList groups;
    for (const QGroupBox *box : form.findChildren<QGroupBox *>())
        groups << box->title();
    EXPECT_EQ(groups,
              (QStringList{u"TIPOS DE LETRA"_s, u"RECALCULO DE ASIENTOS"_s, u"DONDE GUARDAR LOS RESULTADOS"_s}));
}

// Clicking the LAsientos label opens the chooser titled for that screen; the choice is applied and
// announced at once through fontsChanged.
TEST_F(TOptionsFormTest, ChangedFontThenCancelLeavesTheFileAlone)
{
    TOptionsForm form(settings, path, prompter);
    QSignalSpy repaint(&form, &TOptionsForm::fontsChanged);
    form.show();
    const QString family = pickFamily();
    QString title;
    whenModal<TFontSelectForm>([&](TFontSelectForm &chooser) {
        title = chooser.windowTitle();
        chooseFontIn(chooser, family);
    });
    QTest::mouseClick(child<QLabel>(form, u"LAsientos"_s), Qt::LeftButton);
    EXPECT_EQ(title, u"Pantalla Asientos");
    EXPECT_EQ(child<QLabel>(form, u"LAsientos"_s)->text(), family);
    EXPECT_EQ(repaint.count(), 1) << "browsers repaint at once";

    // Cancel leaves the file byte for byte as SetUp wrote it and emits fontsChanged a second time,
    // yet the chosen font stays in the settings object.
    QTest::mouseClick(child<QPushButton>(form, u"BtCancelar"_s), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(settings.sys.FontAsientos, family) << "kept in memory for the rest of the run";
    EXPECT_EQ(settings.sys.FontSizeAsientos, 12);
    EXPECT_EQ(repaint.count(), 2);
}

// Font, renumbering checkbox, start number and storage choice all change, then Aceptar writes the
// file; the company file is taken from memory and the stored settings equal the in-memory ones.
TEST_F(TOptionsFormTest, AcceptWritesEverything)
{
    TOptionsForm form(settings, path, prompter);
    form.show();
    const QString family = pickFamily();
    whenModal<TFontSelectForm>([&](TFontSelectForm &chooser) { chooseFontIn(chooser, family); });
    QTest::mouseClick(child<QLabel>(form, u"LCuentas"_s), Qt::LeftButton);
    QTest::mouseClick(child<QCheckBox>(form, u"chReenumerar"_s), Qt::LeftButton);
    auto *number = child<QSpinBox>(form, u"EdDesdeNumero"_s);
    // Selecting all first makes "50" replace the spin box value instead of being added to it.
    number->selectAll();
    QTest::keyClicks(number, u"50"_s);
    clickRadio(child<QRadioButton>(form, u"rbRemoto"_s));
    QTest::mouseClick(child<QPushButton>(form, u"BtAceptar"_s), Qt::LeftButton);

    EXPECT_EQ(form.result(), QDialog::Accepted);
    const Settings stored = ReadSettings(path);
    EXPECT_EQ(stored.sys.FontCuentas, family);
    EXPECT_EQ(stored.sys.FontSizeCuentas, 12);
    EXPECT_EQ(stored.sys.FontColorCuentas, 255);
    EXPECT_FALSE(stored.sys.Reenumeraras);
    EXPECT_EQ(stored.sys.DesdeNumero, 50);
    EXPECT_TRUE(stored.config.SaveRemote);
    EXPECT_EQ(stored.config.CompanyFile, u"/datos/a.nb3");
    EXPECT_EQ(stored, settings);
}

// The form writes to a path that is a folder, so Aceptar fails: one error goes to the prompter,
// and the form stays open with the chosen values still in settings.
TEST_F(TOptionsFormTest, WriteFailureShowsTheErrorAndStaysOpen)
{
    const QString blocked = folder.file(u"blocked"_s);
    QDir().mkpath(blocked);
    TOptionsForm form(settings, blocked, prompter);
    form.show();
    clickRadio(child<QRadioButton>(form, u"rbRemoto"_s));
    QTest::mouseClick(child<QPushButton>(form, u"BtAceptar"_s), Qt::LeftButton);
    EXPECT_EQ(prompter.errors().size(), 1);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(settings.config.SaveRemote) << "the in-memory values stay";
}

// Seven default users, with user 2's name cleared, user 3 at level 1, and passwords for users 0
// and 3, written to the users file before each test.
class TEdPassFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        users = DefaultUsers();
        users[2].name.clear();
        users[3].level = 1;
        SetPassword(users, 0, u"Jefe"_s);
        SetPassword(users, 3, u"Tres3"_s);
        QString error;
        ASSERT_TRUE(WriteUsers(UsersPath(), users, &error));
    }

    testsupport::TempWorkFolder folder;
    UserTable users;
    ScriptedPrompter prompter;
};

// Log-in mode has no close button, hides the confirmation box and its label, and masks the
// password. Filling the list writes the default name for user 2 back into the table.
TEST_F(TEdPassFormTest, LogInFormLooksAsItShould)
{
    TEdPassForm form(TEdPassForm::Mode::LogIn, users, QString(), prompter);
    form.show();
    EXPECT_EQ(form.windowTitle(), u"Cambiar Contraseña");
    EXPECT_FALSE(form.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(child<QLabel>(form, u"LTexto"_s)->isVisible());
    EXPECT_FALSE(child<QLineEdit>(form, u"EdPass2"_s)->isVisible());
    EXPECT_EQ(child<QLineEdit>(form, u"EdPass1"_s)->echoMode(), QLineEdit::Password);
    auto *list = child<QComboBox>(form, u"cbUsuario"_s);
    ASSERT_EQ(list->count(), 7);
    EXPECT_EQ(list->currentIndex(), 0);
    EXPECT_EQ(list->itemText(2), u"Operador2") << "empty names show their default";
    EXPECT_EQ(users[2].name, u"Operador2");
}

// Aceptar starts disabled and is only re-evaluated when the timer fires. User 0 may log in with an
// empty box, while an operator needs at least three characters.
TEST_F(TEdPassFormTest, AceptarNeedsThreeCharactersFromAnOperator)
{
    TEdPassForm form(TEdPassForm::Mode::LogIn, users, QString(), prompter);
    form.show();
    auto *aceptar = child<QPushButton>(form, u"BtAceptar"_s);
    EXPECT_FALSE(aceptar->isEnabled());
    runTimer(form);
    EXPECT_TRUE(aceptar->isEnabled()) << "the supervisor, even with an empty box";

    child<QComboBox>(form, u"cbUsuario"_s)->setCurrentIndex(3);
    auto *password = child<QLineEdit>(form, u"EdPass1"_s);
    QTest::keyClicks(password, u"ab"_s);
    runTimer(form);
    EXPECT_FALSE(aceptar->isEnabled());
    QTest::keyClick(password, Qt::Key_Return);
    EXPECT_TRUE(form.isVisible()) << "Enter does nothing while Aceptar is disabled";

    QTest::keyClicks(password, u"c"_s);
    runTimer(form);
    EXPECT_TRUE(aceptar->isEnabled());
}

// Passwords match regardless of case, a correct log-in returns that user's index, level and name,
// and Cancel or a wrong password returns nothing. Each case scripts the dialog before AskLogIn
// opens it.
TEST_F(TEdPassFormTest, AskLogIn)
{
    struct Case
    {
        const char *name;
        int user;
        QString typed;
        bool cancel;
        std::optional<int> level;
    };
    const Case cases[] = {
        {"operator 3 any case", 3, u"TRES3"_s, false, 1},
        {"supervisor", 0, u"jefe"_s, false, 0},
        {"wrong password", 3, u"tres4"_s, false, std::nullopt},
        {"another user's password", 1, u"tres3"_s, false, std::nullopt},
        {"cancelled", 0, u"jefe"_s, true, std::nullopt},
    };
    for (const Case &c : cases) {
        whenModal<TEdPassForm>([&](TEdPassForm &form) {
            child<QComboBox>(form, u"cbUsuario"_s)->setCurrentIndex(c.user);
            auto *password = child<QLineEdit>(form, u"EdPass1"_s);
            QTest::keyClicks(password, c.typed);
            runTimer(form);
            if (c.cancel)
                QTest::mouseClick(child<QPushButton>(form, u"BtCancelar"_s), Qt::LeftButton);
            else
                QTest::keyClick(password, Qt::Key_Return);
        });
        const std::optional<LoggedUser> user = TEdPassForm::AskLogIn(users, prompter);
        ASSERT_EQ(user.has_value(), c.level.has_value()) << c.name;
        if (user) {
            EXPECT_EQ(user->index, c.user) << c.name;
            EXPECT_EQ(user->level, *c.level) << c.name;
            EXPECT_EQ(user->name, users[c.user].name) << c.name;
        }
    }
}

// With no supervisor password set, AskLogIn opens no dialog and returns user 0 at level 0 as
// "Supervisor".
TEST_F(TEdPassFormTest, NoSupervisorPasswordMeansNoQuestion)
{
    SetPassword(users, 0, QString());
    const std::optional<LoggedUser> user = TEdPassForm::AskLogIn(users, prompter);
    ASSERT_TRUE(user);
    EXPECT_EQ(user->index, 0);
    EXPECT_EQ(user->level, 0);
    EXPECT_EQ(user->name, u"Supervisor");
}

// Change mode shows the confirmation box; two different passwords bring a notice and leave the
// users file byte-identical.
TEST_F(TEdPassFormTest, WrongConfirmationStoresNothing)
{
    const QByteArray before = readBytes(UsersPath());
    TEdPassForm form(TEdPassForm::Mode::Change, users, UsersPath(), prompter);
    form.show();
    EXPECT_TRUE(child<QLabel>(form, u"LTexto"_s)->isVisible());
    child<QComboBox>(form, u"cbUsuario"_s)->setCurrentIndex(2);
    typeText(child<QLineEdit>(form, u"EdPass1"_s), str(u"Año2024"));
    typeText(child<QLineEdit>(form, u"EdPass2"_s), str(u"Año2025"));
    runTimer(form);
    QTest::mouseClick(child<QPushButton>(form, u"BtAceptar"_s), Qt::LeftButton);
    EXPECT_EQ(prompter.notices(), QStringList{u"La contraseña no coincide"_s});
    EXPECT_EQ(readBytes(UsersPath()), before);
    EXPECT_TRUE(form.isVisible()) << "the typed text stays for another try";
}

// The confirmation differs from the first entry only in letter case and is still accepted. The
// stored value equals the one now in memory, and user 3's password is untouched.
TEST_F(TEdPassFormTest, ChangingAPasswordWithTheKeyboard)
{
    TEdPassForm form(TEdPassForm::Mode::Change, users, UsersPath(), prompter);
    form.show();
    QApplication::setActiveWindow(&form);
    child<QComboBox>(form, u"cbUsuario"_s)->setCurrentIndex(2);
    auto *first = child<QLineEdit>(form, u"EdPass1"_s);
    auto *second = child<QLineEdit>(form, u"EdPass2"_s);
    first->setFocus();
    typeText(first, str(u"Ñandú22"));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), second) << "Enter in the first box moves to the second";
    typeText(second, str(u"ñandú22"));
    runTimer(form);
    QTest::keyClick(second, Qt::Key_Return);

    EXPECT_EQ(prompter.notices(), QStringList{u"La nueva contraseña ha sido guardada"_s});
    EXPECT_FALSE(form.isVisible());
    const UserTable stored = ReadUsers(UsersPath());
    EXPECT_EQ(stored[2].storedPassword, users[2].storedPassword);
    EXPECT_TRUE(LogIn(stored, 2, str(u"ÑANDÚ22")));
    EXPECT_TRUE(LogIn(stored, 3, u"tres3"_s)) << "the others keep theirs";
}

// With the supervisor selected and both boxes empty, Aceptar asks first. No keeps the dialog and
// the password; Yes removes the password so the next start logs in without asking.
TEST_F(TEdPassFormTest, BlankPasswordsNeedConfirmation)
{
    TEdPassForm form(TEdPassForm::Mode::Change, users, UsersPath(), prompter);
    form.show();
    runTimer(form);
    auto *aceptar = child<QPushButton>(form, u"BtAceptar"_s);

    prompter.answerNo();
    QTest::mouseClick(aceptar, Qt::LeftButton);
    ASSERT_EQ(prompter.questions().size(), 1);
    EXPECT_EQ(prompter.questions().first(),
              u"Ha dejado las contraseñas en blanco. Si Confirma la contraseña de Supervisor será removida y en "
              u"adelante cuando se inicie el programa no se solicitará contraseña y se accederá como usuario "
              u"Supervisor.\r\nCONFIRME"_s);
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(PasswordRequired(ReadUsers(UsersPath())));

    prompter.answerYes();
    QTest::mouseClick(aceptar, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(PasswordRequired(ReadUsers(UsersPath()))) << "the next start does not ask";
}

// Names and level choices go to the users file and to the in-memory table. The levels array lists
// the expected level for users 0 to 6 after user 5 gets level 2 and user 1 gets level 0.
TEST_F(TEdPassFormTest, UsersDialogStoresNamesAndLevels)
{
    TEdUsersFrm form(users, UsersPath(), prompter);
    form.show();
    EXPECT_EQ(form.windowTitle(), u"Modificar Usuarios");
    // The level label is padded with a leading space.
    EXPECT_EQ(child<QLabel>(form, u"LNivel0"_s)->text(), u" 0");
    EXPECT_EQ(child<QPlainTextEdit>(form, u"MemoNiveles"_s)->toPlainText().split(u'\n'), TEdUsersFrm::LevelLines());
    EXPECT_EQ(child<QComboBox>(form, u"cbNivel3"_s)->currentText(), u"1");

    replaceText(child<QLineEdit>(form, u"EdNombre0"_s), str(u"Señor Jefe"));
    replaceText(child<QLineEdit>(form, u"EdNombre5"_s), u"Caja"_s);
    child<QComboBox>(form, u"cbNivel5"_s)->setCurrentIndex(2);
    child<QComboBox>(form, u"cbNivel1"_s)->setCurrentIndex(0);
    QTest::mouseClick(child<QPushButton>(form, u"BtAceptar"_s), Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());

    const UserTable stored = ReadUsers(UsersPath());
    EXPECT_EQ(stored[0].name, str(u"Señor Jefe"));
    EXPECT_EQ(stored[5].name, u"Caja");
    const int levels[] = {0, 0, 4, 1, 4, 2, 4};
    for (int i = 0; i < UserCount; ++i)
        EXPECT_EQ(stored[i].level, levels[i]) << i;
    EXPECT_TRUE(LogIn(stored, 0, u"JEFE"_s)) << "passwords unchanged";
    EXPECT_EQ(users[5].name, u"Caja");
}
