/*
 * Tests the TMenuFrm main window end to end inside a temporary work folder: first start and the
 * demo company, fiscal year editing, commands refused by user level, company verification, daily
 * copies, log-in, the browsers in the central area, the closing entry, remembered geometry and the
 * year reopened for each company. The MainWindow fixture holds the shared AppState and a
 * ScriptedPrompter that records notices, errors and questions instead of showing them. Tests first
 * write settings with remember(), then call start(), then drive commands and buttons. Modal
 * dialogs are answered by handlers that testsupport::whenModal registers before the command that
 * opens them is triggered.
 */
#include "accounts/ui/accountlistmodel.h"
#include "accounts/ui/tbrctasfrm.h"
#include "base/appstate.h"
#include "base/inifile.h"
#include "base/permissions.h"
#include "base/settings.h"
#include "base/users.h"
#include "base/workfolder.h"
#include "company/dailycopy.h"
#include "company/ui/tdlgconectform.h"
#include "db/statement.h"
#include "entries/ui/tbrasifrm.h"
#include "entries/ui/tdlgcierreform.h"
#include "entries/ui/tdlgmovefrm.h"
#include "entries/ui/ttipasiform.h"
#include "shell/tmenufrm.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class MainWindow : public ::testing::Test
{
protected:
    // Opens the main window as a user of this level, on the company the settings remember.
    void start(int level = 0)
    {
        // start can run more than once in a test. make_unique builds the new window before the old
        // one is destroyed on assignment, and both windows share m_state and m_prompter.
        m_window = std::make_unique<TMenuFrm>(m_state, m_prompter);
        // Counts how often the window offers a chart of accounts, so tests can tell whether a
        // company without one triggered the offer.
        m_window->setChartOffer([this] {
            ++m_chartOffers;
            return 0;
        });
        // Stands in for the log-in dialog: it writes the chosen level and a user name into the
        // shared state and reports success.
        m_window->setLogInDialog([this, level](TMenuFrm *) {
            m_state.CurrentUserLevel = level;
            m_state.CurrentUserName = QStringLiteral("Operador1");
            return true;
        });
        m_window->show();
        // A fatal assertion here returns only from start(), and the calling test goes on.
        ASSERT_TRUE(m_window->FormShow());
    }

    void remember(const QString &companyFile)
    {
        // Writes both CompanyFile and DatabaseName to the settings file, so the next start() opens
        // this company.
        Settings s;
        s.config.CompanyFile = companyFile;
        s.config.DatabaseName = companyFile;
        QString error;
        ASSERT_TRUE(WriteSettings(SettingsPath(), s, &error)) << error.toStdString();
    }

    template<typename T> T *child(const char *name)
    {
        T *w = m_window->findChild<T *>(QString::fromLatin1(name));
        // Records a failure but still returns null, so a wrong name usually also fails on the next
        // dereference.
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    QListWidget *years() { return child<QListWidget>("EjList"); }
    void click(const char *button) { QTest::mouseClick(child<QPushButton>(button), Qt::LeftButton); }

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    ScriptedPrompter m_prompter;
    // Members are destroyed in reverse order: the window goes first, before the prompter and state
    // it uses, and the work folder last.
    std::unique_ptr<TMenuFrm> m_window;
    int m_chartOffers = 0;
};

TEST_F(MainWindow, FirstStartOpensAFreshDemoCompany)
{
    start();
    // With no settings yet, the first start creates demo.nb3 in DataDir and remembers it.
    const QString demo = QDir(DataDir()).filePath(QStringLiteral("demo.nb3"));
    EXPECT_TRUE(QFile::exists(demo));
    EXPECT_EQ(m_state.settings.config.CompanyFile, demo);

    IniFile ini;
    ASSERT_TRUE(ini.load(SettingsPath()));
    // The same company path is written under both "Base_0" and "Base0".
    EXPECT_EQ(ini.value(QStringLiteral("Config"), QStringLiteral("Base_0")), demo);
    EXPECT_EQ(ini.value(QStringLiteral("Config"), QStringLiteral("Base0")), demo);
    EXPECT_EQ(ini.value(QStringLiteral("SysConfig"), QStringLiteral("FontAsientos")), QStringLiteral("Tahoma"));

    EXPECT_EQ(child<QLabel>("Lempre1")->text(), QStringLiteral("EMPRESA DEMO S.A."));
    EXPECT_EQ(child<QLabel>("LSuc1")->text(), QStringLiteral("001"));
    // The closed 2025 ("!#": both closing entries) and 2026.
    ASSERT_EQ(years()->count(), 2);
    EXPECT_TRUE(years()->item(0)->text().contains(QStringLiteral("!#"))) << years()->item(0)->text().toStdString();
    EXPECT_TRUE(m_state.hasFiscalYear());
    // The title is "NUBO3 [company file][first year's text without surrounding spaces]".
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("NUBO3 [%1][%2]").arg(demo, years()->item(0)->text().trimmed()));
    EXPECT_TRUE(m_prompter.errors().isEmpty()) << m_prompter.errors().join(u'\n').toStdString();
    EXPECT_EQ(m_chartOffers, 0); // the demo has its chart
}

// A file that is not a database sits where the demo goes, and the remembered company does not
// exist. The window must build a working demo over the stale file, which the company name read
// back shows.
TEST_F(MainWindow, MissingCompanyFallsBackToAFreshDemo)
{
    const QString demo = QDir(DataDir()).filePath(QStringLiteral("demo.nb3"));
    QDir().mkpath(DataDir());
    {
        QFile stale(demo);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("not a database");
    }
    remember(m_work.file(QStringLiteral("borrada.nb3")));
    start();
    EXPECT_EQ(m_state.settings.config.DatabaseName, demo);
    EXPECT_EQ(child<QLabel>("Lempre1")->text(), QStringLiteral("EMPRESA DEMO S.A."));
}

// The template company has no fiscal years. The title's year part is empty, commands that need a
// year are disabled while company and backup commands stay enabled, and a chart is offered once.
TEST_F(MainWindow, CompanyWithoutYearsDisablesTheYearCommands)
{
    remember(testsupport::copyTemplate(m_work.path()));
    start();
    EXPECT_EQ(years()->count(), 0);
    EXPECT_FALSE(m_state.hasFiscalYear());
    EXPECT_TRUE(m_window->windowTitle().endsWith(QStringLiteral("[]")));
    for (const char *name : {"AccEntry1", "Providers1", "Sales1", "ReportLedger1"})
        EXPECT_FALSE(m_window->command(QString::fromLatin1(name))->isEnabled()) << name;
    for (const char *name : {"Preferencias1", "FileNew1", "FileOpen1", "UtilBackupCopy1", "UtilBackup1"})
        EXPECT_TRUE(m_window->command(QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_EQ(m_chartOffers, 1);
}

TEST_F(MainWindow, YearsAreAddedChangedAndDeleted)
{
    remember(testsupport::copyTemplate(m_work.path()));
    start();

    click("BtAgregar");
    // The ChGenApe check box stays hidden in this add form.
    EXPECT_FALSE(child<QCheckBox>("ChGenApe")->isVisible());
    child<QDateEdit>("EdFech1")->setDate(QDate(2025, 1, 1));
    child<QDateEdit>("EdFech2")->setDate(QDate(2025, 12, 31));
    // OK with no description is refused with a notice, and nothing is stored.
    click("BtOk");
    EXPECT_EQ(m_prompter.notices(), QStringList{QStringLiteral("Debe asignar un nombre al ejercicio")});
    QTest::keyClicks(child<QLineEdit>("EdDescrip"), QStringLiteral("Ejercicio 2025"));
    // The dates typed whole, the end before the start: refused, nothing stored.
    const struct
    {
        const char *field, *typed;
    } dates[] = {{"EdFech1", "01/01/2025"}, {"EdFech2", "31122024"}};
    for (const auto &d : dates) {
        auto *date = child<QDateEdit>(d.field);
        date->setFocus();
        // Ctrl+A selects the whole field, so the typed text replaces the old date instead of being
        // inserted into it.
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(date, QString::fromLatin1(d.typed));
    }
    click("BtOk");
    // The refusal quotes both dates in dd/MM/yyyy form, and the year list stays empty.
    EXPECT_EQ(m_prompter.notices().last(),
              QStringLiteral("La fecha inicial (01/01/2025) es posterior a la fecha final (31/12/2024)."));
    EXPECT_EQ(years()->count(), 0);
    child<QDateEdit>("EdFech2")->setFocus();
    QTest::keyClick(child<QDateEdit>("EdFech2"), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(child<QDateEdit>("EdFech2"), QStringLiteral("31/12/2025"));
    click("BtOk");
    ASSERT_EQ(years()->count(), 1);
    // A year's list text ends with its month range, as in "ENE/25 - DIC/25", four spaces and the
    // description.
    EXPECT_TRUE(years()->item(0)->text().endsWith(QStringLiteral("ENE/25 - DIC/25    Ejercicio 2025")));
    EXPECT_TRUE(m_state.hasFiscalYear());

    click("BtModif");
    child<QLineEdit>("EdDescrip")->setText(QStringLiteral("Ejercicio Uno"));
    click("BtOk");
    EXPECT_TRUE(years()->item(0)->text().endsWith(QStringLiteral("Ejercicio Uno")));

    {
        // Puts an entry straight into asientos for the current year, which makes the delete below
        // refuse.
        auto tr = m_state.company.operation();
        tr.exec(QStringLiteral("insert into asientos (idej, num, fecha) values (?, 1, ?)"),
                {m_state.CurrentFiscalYear.id, QDate(2025, 3, 1)});
        tr.commit();
    }
    click("BtBorrar");
    EXPECT_EQ(m_prompter.notices().last(), QStringLiteral("El ejercicio tiene movimientos, no puede ser borrado"));
    EXPECT_EQ(years()->count(), 1);
    {
        auto tr = m_state.company.operation();
        tr.exec(QStringLiteral("delete from asientos"));
        tr.commit();
    }
    // Scripts a yes for the next question, so the confirmation below goes through.
    m_prompter.answerYes();
    click("BtBorrar");
    // The question quotes the item's full text, including its "1. " prefix.
    EXPECT_EQ(
        m_prompter.questions().last(),
        QStringLiteral("Quiere borrar el ejercicio [%1]?").arg(QStringLiteral("1. ENE/25 - DIC/25    Ejercicio Uno")));
    EXPECT_EQ(years()->count(), 0);
    // With its only year deleted, the current year label is left empty.
    EXPECT_EQ(child<QLabel>("LCurrEj")->text(), QString());
}

// Two years exist. Checking the second one stores its activ flag as "+" but leaves the current
// year and the selected row as they were.
TEST_F(MainWindow, CheckMarkStoresTheFlagAndKeepsTheCurrentYear)
{
    const QString file = testsupport::copyTemplate(m_work.path());
    remember(file);
    {
        db::Company company({file});
        auto tr = company.operation();
        tr.exec(QStringLiteral("insert into ejerc (descrip, fech1, fech2) values ('A', '2025-01-01', '2025-12-31')"));
        tr.exec(QStringLiteral("insert into ejerc (descrip, fech1, fech2) values ('B', '2026-01-01', '2026-12-31')"));
        tr.commit();
    }
    start();
    ASSERT_EQ(years()->count(), 2);
    const int current = m_state.CurrentFiscalYear.id;
    years()->item(1)->setCheckState(Qt::Checked);
    // Lets any queued handling of the check-state change run before the state is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_state.CurrentFiscalYear.id, current);
    EXPECT_EQ(years()->currentRow(), 0);
    auto tr = m_state.company.operation();
    db::Statement s = tr.query(QStringLiteral("select activ from ejerc where descrip = 'B'"));
    ASSERT_TRUE(s.next());
    EXPECT_EQ(s.text(0), QStringLiteral("+"));
}

TEST_F(MainWindow, ProtectedCommandsAreRefusedBelowTheirLevel)
{
    // At level 1 the three protected commands each give one UnauthorizedMessage notice.
    start(1);
    m_window->command(QStringLiteral("Usuarios1"))->trigger();
    m_window->command(QStringLiteral("FilePass1"))->trigger();
    m_window->command(QStringLiteral("AplicarCorrectivo1"))->trigger();
    EXPECT_EQ(m_prompter.notices(), QStringList(3, UnauthorizedMessage()));

    click("BtAgregar"); // adding a year needs level 0..3
    // Adding a year is allowed at this level, so the count stays at three.
    EXPECT_EQ(m_prompter.notices().size(), 3);
}

// "Verificar la empresa" sits with the backups and is open to every level: it only reads.
TEST_F(MainWindow, VerifyingTheCompanySaysWhetherItsFileIsDamaged)
{
    // For each case a fresh template copy is made, damaged or not, then verified at level 4: a
    // sound file gives one notice, a damaged one gives one error.
    const struct
    {
        const char *name;
        bool damaged;
        const char *said;
    } cases[] = {
        {"sound", false, " fue verificada y no tiene errores."},
        {"a damaged page", true, " está dañada: la verificación de su base de datos encontró errores."},
    };
    for (const auto &c : cases) {
        const QString file = testsupport::copyTemplate(m_work.path(), QStringLiteral("demo0.fdb"),
                                                       QString::fromLatin1(c.name) + QStringLiteral(".nb3"));
        if (c.damaged) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = testsupport::damagedDatabase(f.readAll());
            f.close();
            // Writes the damaged bytes back over the copy, so the company opens on the broken
            // file.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
        remember(file);
        // Clears the in-memory settings, so this start reads the file remember() just wrote.
        m_state.settings = {};
        start(4);
        // Counts the messages already there, so only what the verify command adds is checked.
        const qsizetype before = (c.damaged ? m_prompter.errors() : m_prompter.notices()).size();
        QAction *verify = m_window->command(QStringLiteral("Verificarlaempresa1"));
        ASSERT_NE(verify, nullptr);
        EXPECT_EQ(verify->text(), QStringLiteral("Verificar la empresa"));
        // Verifying sits in the same menu as the backup command.
        EXPECT_EQ(verify->parent(), m_window->command(QStringLiteral("UtilBackup1"))->parent());
        verify->trigger();
        const QStringList shown = (c.damaged ? m_prompter.errors() : m_prompter.notices()).mid(before);
        ASSERT_EQ(shown.size(), 1) << c.name;
        EXPECT_TRUE(shown[0].startsWith(QStringLiteral("La empresa ") + file + QString::fromUtf8(c.said)))
            << c.name << ": " << shown[0].toStdString();
        // Destroys the window before the next case opens another file.
        m_window.reset();
    }
}

TEST_F(MainWindow, ReadOnlyUserCannotTouchYears)
{
    // Level 4 is refused at all three year buttons, each with one notice.
    start(4);
    click("BtAgregar");
    click("BtModif");
    click("BtBorrar");
    EXPECT_EQ(m_prompter.notices(), QStringList(3, UnauthorizedMessage()));
}

TEST_F(MainWindow, DoubleClickShowsTheVoucherTypeItems)
{
    start();
    QAction *types = m_window->command(QStringLiteral("TipComproC"));
    EXPECT_FALSE(types->isVisible());
    // A double-click on the central area, here at (600, 600), makes the voucher type commands
    // TipComproC and TipComproV visible.
    QTest::mouseDClick(m_window->centralWidget(), Qt::LeftButton, {}, QPoint(600, 600));
    EXPECT_TRUE(types->isVisible());
    EXPECT_TRUE(m_window->command(QStringLiteral("TipComproV"))->isVisible());
}

// A closed panel is 1 pixel wide. Open, it is 140 at screen widths 800 and 1000, 170 at 1200, and
// 215 at 1500 and 2560.
TEST(SidePanel, WidthRule)
{
    const struct
    {
        bool open;
        int screen, width;
    } cases[] = {
        {false, 1920, 1}, {true, 800, 140}, {true, 1000, 140}, {true, 1200, 170}, {true, 1500, 215}, {true, 2560, 215},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TMenuFrm::SidePanelWidth(c.open, c.screen), c.width) << c.screen;
}

TEST(DailyCopy, LocalCompanyIsCopiedByDayAndServerCompanyIsNot)
{
    testsupport::TempWorkFolder work;
    const QString file = testsupport::copyTemplate(work.path(), QStringLiteral("demo0.fdb"),
                                                   QStringLiteral("acme.nb3"));
    db::Company company({file});
    int closed = 0;
    // The close callback counts how many times the copy asked holders to release the connection;
    // the reopen callback does nothing.
    company.addConnectionHolder([&] { ++closed; }, [] {});
    const QString copy = MakeDailyCopy(company, work.path(), QDate(2026, 5, 9));
    EXPECT_EQ(closed, 1);
    ASSERT_FALSE(copy.isEmpty());
    EXPECT_TRUE(copy.startsWith(work.file(QStringLiteral("RESPALDOS/"))));
    EXPECT_TRUE(copy.endsWith(QStringLiteral("acme@nb3.9")));
    QFile a(file), b(copy);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_TRUE(a.readAll() == b.readAll());

    // A company on a server path gets no copy, and the function returns an empty string.
    db::Company remote({QStringLiteral("srv:/var/lib/nubo/acme.nb3")});
    EXPECT_TRUE(MakeDailyCopy(remote, work.path(), QDate(2026, 5, 9)).isEmpty());
}

} // namespace

namespace {

TEST(MainWindowLogIn, WithoutSupervisorPasswordStartsAsSupervisor)
{
    testsupport::TempWorkFolder work;
    AppState state;
    ScriptedPrompter prompter;
    TMenuFrm window(state, prompter);
    // No log-in stub is installed here. With no users file, the window starts as Supervisor at
    // level 0 and shows " Usuario: Supervisor", leading space included.
    window.setChartOffer([] { return 0; });
    window.show();
    ASSERT_TRUE(window.FormShow());
    EXPECT_EQ(state.CurrentUserLevel, 0);
    EXPECT_EQ(state.CurrentUserName, QStringLiteral("Supervisor"));
    EXPECT_EQ(window.findChild<QLabel *>(QStringLiteral("LUsr"))->text(), QStringLiteral(" Usuario: Supervisor"));
}

// A users file that exists but cannot be read as ours never opens the Supervisor's rights.
TEST(MainWindowLogIn, ADamagedUsersFileGivesOnlyTheLowestLevel)
{
    testsupport::TempWorkFolder work;
    static const char raw[] = "[Users]\r\nnamesup=Supervisor\r\npas\0\0\0\xff\xfe";
    // The data holds null bytes, so its length comes from sizeof minus the final terminator
    // instead of from the first null.
    const QByteArray damaged(raw, sizeof raw - 1);
    {
        QFile file(UsersPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    AppState state;
    ScriptedPrompter prompter;
    TMenuFrm window(state, prompter);
    window.setChartOffer([] { return 0; });
    window.show();
    // The existing comment's claim holds because the level ends at 4, the lowest: one error names
    // the file as damaged.
    ASSERT_TRUE(window.FormShow()); // no password dialog: nothing it could unlock
    ASSERT_EQ(prompter.errors().size(), 1);
    EXPECT_TRUE(prompter.errors()[0].contains(QStringLiteral("está dañado"))) << prompter.errors()[0].toStdString();
    EXPECT_EQ(state.CurrentUserLevel, 4);
    EXPECT_NE(state.CurrentUserName, QStringLiteral("Supervisor"));
    // At level 4 a command is allowed only if its refusal level is above 4.
    for (Command command : AllCommands)
        EXPECT_EQ(Allowed(state.CurrentUserLevel, command), RefusedFromLevel(command) > 4) << int(command);
    QFile file(UsersPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The damaged file is left byte for byte as written.
    EXPECT_EQ(file.readAll(), damaged) << "the damaged file is left for the supervisor to look at";
}

} // namespace

TEST_F(MainWindow, CommandsOpenOneAccountBrowserInTheCentralArea)
{
    start();
    ASSERT_TRUE(m_window->command(QStringLiteral("AccAccounts1"))->isEnabled());
    m_window->command(QStringLiteral("AccAccounts1"))->trigger();
    QPointer<TBrCtasFrm> accounts = m_window->accountBrowser();
    ASSERT_TRUE(accounts);
    EXPECT_TRUE(accounts->isVisible());
    // The account browser is placed in the pBrowsers widget of the central area.
    EXPECT_EQ(accounts->parentWidget(), child<QWidget>("pBrowsers"));
    EXPECT_EQ(accounts->findChild<QLabel *>(QStringLiteral("pTop"))->text(), QStringLiteral("TODAS LAS CUENTAS"));
    EXPECT_GT(accounts->model()->rowCount(), 10);

    ASSERT_TRUE(m_window->command(QStringLiteral("Customers1"))->isEnabled());
    m_window->command(QStringLiteral("Customers1"))->trigger();
    // Flushes deferred deletes, so the QPointer to the old browser is cleared once it is
    // destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(accounts) << "opening one browser closes the other";
    ASSERT_TRUE(m_window->accountBrowser());
    EXPECT_EQ(m_window->accountBrowser()->findChild<QLabel *>(QStringLiteral("pTop"))->text(),
              QStringLiteral("CUENTAS DE CLIENTES"));

    m_window->ReopenBrowsers(); // reopens in accounts mode
    EXPECT_EQ(m_window->accountBrowser()->findChild<QLabel *>(QStringLiteral("pTop"))->text(),
              QStringLiteral("TODAS LAS CUENTAS"));
}

namespace {

// Each command opens the entry browser, and its LTitulo label starts with the mode's title; the
// trailing spaces are part of the expected text.
TEST_F(MainWindow, PurchaseAndSaleCommandsOpenTheEntryBrowserOnTheirEntries)
{
    start();
    const struct
    {
        const char *command, *title;
    } cases[] = {
        {"Purchases1", "ASIENTOS DE COMPRAS "},
        {"Sales1", "ASIENTOS DE VENTAS "},
        {"AccEntry1", "TODOS LOS ASIENTOS "},
    };
    for (const auto &c : cases) {
        QAction *command = m_window->command(QString::fromLatin1(c.command));
        ASSERT_TRUE(command->isEnabled()) << c.command;
        command->trigger();
        // Lets the browser finish opening before its title label is looked up.
        QCoreApplication::processEvents();
        auto *title = m_window->findChild<QLabel *>(QStringLiteral("LTitulo"));
        ASSERT_NE(title, nullptr) << c.command;
        EXPECT_TRUE(title->text().startsWith(QString::fromLatin1(c.title)))
            << c.command << " " << title->text().toStdString();
    }
    EXPECT_FALSE(child<QLabel>("Lempre1")->isVisible()); // the browser covers the company panel
}

TEST_F(MainWindow, ClosingCommandMakesTheClosingEntryAndTheYearListShowsIt)
{
    start();
    // The demo's first year is closed already: its second year is closed here.
    ASSERT_EQ(years()->count(), 2);
    // Clicking the second row makes 2026 the current year.
    QTest::mouseClick(years()->viewport(), Qt::LeftButton, {}, years()->visualItemRect(years()->item(1)).center());
    ASSERT_EQ(m_state.CurrentFiscalYear.fech1, QDate(2026, 1, 1));
    // Registered before the trigger: the closing dialog gets ch2 checked and is accepted.
    testsupport::whenModal<TDlgCierreForm>([](TDlgCierreForm &dialog) {
        dialog.findChild<QCheckBox *>(QStringLiteral("ch2"))->setChecked(true);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("BtAceptar")), Qt::LeftButton);
    });
    m_prompter.answerYes();
    m_window->command(QStringLiteral("Generarasientodecierre1"))->trigger();
    EXPECT_EQ(m_prompter.questions(),
              QStringList{QStringLiteral("¿Confirma la creación del asiento de Cierre del ejercicio?")});
    // The notice ends in "\r\n" and is compared exactly. The year's text then shows " #" and
    // idcierre is set.
    EXPECT_EQ(m_prompter.notices(), QStringList{QStringLiteral("(2)El asiento de cierre ha sido creado\r\n")});
    EXPECT_GT(m_state.CurrentFiscalYear.idcierre, 0);
    ASSERT_EQ(years()->count(), 2);
    EXPECT_TRUE(years()->item(1)->text().contains(QStringLiteral(" #"))) << years()->item(1)->text().toStdString();

    // A level without the permission never sees the dialog.
    start(4);
    m_window->command(QStringLiteral("Generarasientodecierre1"))->trigger();
    EXPECT_EQ(m_prompter.notices().mid(1), QStringList{QStringLiteral("Usuario no autorizado para esta operación.")});
}

TEST_F(MainWindow, TemplateAndMoveCommandsOpenTheirWindows)
{
    start(1);
    // The template list opens on the demo's first template by name, and the move dialog lists two
    // source years; both are dismissed with reject().
    testsupport::whenModal<TTipAsiForm>([](TTipAsiForm &list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Asientos Tipo"));
        // The demo's templates, ordered by name.
        EXPECT_EQ(list.current().descrip, QStringLiteral("Gastos bancarios"));
        list.reject();
    });
    child<QToolButton>("btnTipo")->click();
    testsupport::whenModal<TDlgMoveFrm>([](TDlgMoveFrm &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Mover Asientos"));
        EXPECT_EQ(dialog.findChild<QComboBox *>(QStringLiteral("cbOrigen"))->count(), 2);
        dialog.reject();
    });
    m_window->command(QStringLiteral("Moverdatos1"))->trigger();
    // Neither window may leave any notice, error or question behind.
    EXPECT_TRUE(m_prompter.messages().isEmpty()) << m_prompter.messages().join(u'/').toStdString();

    // Moving is refused from level 2 before the dialog opens.
    start(RefusedFromLevel(Command::MoveEntriesBetweenYears));
    m_window->command(QStringLiteral("Moverdatos1"))->trigger();
    EXPECT_EQ(m_prompter.notices(), QStringList{UnauthorizedMessage()});
}

TEST_F(MainWindow, AFailedOpenLeavesTheProgramOnTheCompanyReallyOpen)
{
    start();
    const QString company = m_state.settings.config.CompanyFile;
    const QString caption = m_window->windowTitle();
    // Opens the entry browser first, so it can be checked to keep working after the failed open.
    m_window->command(QStringLiteral("AccEntry1"))->trigger();
    QCoreApplication::processEvents();
    const QString broken = m_work.file(QStringLiteral("rota.nb3"));
    {
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a database");
    }
    testsupport::whenModal<TDlgConectForm>([broken](TDlgConectForm &dialog) {
        dialog.findChild<QComboBox *>(QStringLiteral("cmLocal"))->setEditText(broken);
        QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("BtAceptar")), Qt::LeftButton);
    });
    m_window->command(QStringLiteral("FileOpen1"))->trigger();
    // Opening a file that is not a database shows one error. The company in memory, in the
    // settings file and in the title stays the old one.
    ASSERT_EQ(m_prompter.errors().size(), 1);
    EXPECT_EQ(m_state.settings.config.CompanyFile, company);
    EXPECT_EQ(ReadSettings(SettingsPath()).config.CompanyFile, company);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_window->windowTitle(), caption);
    EXPECT_EQ(child<QLabel>("Lempre1")->text(), QStringLiteral("EMPRESA DEMO S.A."));

    // The browser goes on working on the company really open.
    TBrAsiFrm *browser = m_window->entryBrowser();
    ASSERT_NE(browser, nullptr);
    // Duplicating in the browser adds no error and opens an editor, so the browser still works on
    // the old company; the editor is closed at the end.
    QTest::mouseClick(browser->findChild<QPushButton *>(QStringLiteral("BtDuplicar")), Qt::LeftButton);
    EXPECT_EQ(m_prompter.errors().size(), 1);
    ASSERT_NE(browser->editor(), nullptr);
    browser->editor()->close();
}

TEST_F(MainWindow, AnEditorOverAnUnreadableCompanyShowsTheErrorAndTheProgramLives)
{
    start();
    m_window->command(QStringLiteral("AccEntry1"))->trigger();
    QCoreApplication::processEvents();
    TBrAsiFrm *browser = m_window->entryBrowser();
    ASSERT_NE(browser, nullptr);
    // The file goes away under the open program (a broken disk, a moved file).
    db::ConnectionParams gone = m_state.company.params();
    // Points the open company at a file that does not exist.
    gone.database = m_work.file(QStringLiteral("ya-no-esta.nb3"));
    m_state.company.setParams(gone);
    // Duplicating then shows exactly one error and leaves no editor open.
    QTest::mouseClick(browser->findChild<QPushButton *>(QStringLiteral("BtDuplicar")), Qt::LeftButton);
    EXPECT_EQ(m_prompter.errors().size(), 1);
    EXPECT_EQ(browser->editor(), nullptr);
}

TEST_F(MainWindow, RemembersWhereItWasLeft)
{
    start();
    m_window->setGeometry(60, 40, 700, 500);
    const QRect left = m_window->geometry();
    // Closing writes the geometry and the not-maximized flag to the system settings.
    m_window->close();
    const tSysConfig sys = ReadSettings(SettingsPath()).sys;
    EXPECT_EQ(QRect(sys.MainLeft, sys.MainTop, sys.MainWidth, sys.MainHeight), left);
    EXPECT_FALSE(sys.MainMaximized);

    AppState again;
    TMenuFrm reopened(again, m_prompter);
    // A new window with a fresh AppState restores the saved size; only the size is compared, not
    // the position.
    reopened.showAsRemembered();
    EXPECT_EQ(reopened.geometry().size(), left.size());
    EXPECT_FALSE(reopened.isMaximized());
}

TEST_F(MainWindow, EveryToolbarButtonSaysSomethingOfItsOwn)
{
    start();
    QStringList texts;
    for (QToolButton *button : child<QToolBar>("Panel1")->findChildren<QToolButton *>()) {
        // Only buttons bound to an action and with text are compared. No two may share a text, and
        // there must be more than ten of them.
        if (button->defaultAction() && !button->text().isEmpty()) {
            EXPECT_FALSE(texts.contains(button->text())) << button->text().toStdString();
            texts << button->text();
        }
    }
    EXPECT_GT(texts.size(), 10);
}

} // namespace

// Each company reopens on the fiscal year last used in it.
TEST_F(MainWindow, EachCompanyReopensOnTheYearLastUsedInIt)
{
    using namespace Qt::StringLiterals;
    // Both companies are copies of the same template, each given the same two years, A and B.
    const QString first = testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"uno.nb3"_s);
    const QString second = testsupport::copyTemplate(m_work.path(), u"nubo0.fdb"_s, u"dos.nb3"_s);
    for (const QString &file : {first, second}) {
        db::Company company({file});
        auto tr = company.operation();
        tr.exec(u"insert into ejerc (descrip, fech1, fech2) values ('A', '2025-01-01', '2025-12-31')"_s);
        tr.exec(u"insert into ejerc (descrip, fech1, fech2) values ('B', '2026-01-01', '2026-12-31')"_s);
        tr.commit();
    }
    remember(first);
    start();
    ASSERT_EQ(years()->count(), 2);
    // A company with no remembered year opens on its first year, A.
    EXPECT_EQ(m_state.CurrentFiscalYear.descrip, u"A"_s);
    QListWidget *list = years();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(m_state.CurrentFiscalYear.descrip, u"B"_s);
    // Destroying the window leaves B as the year last used in the first company.
    m_window.reset();

    // The second company still opens on A; the first reopens on B, with the list row following it.
    for (const auto &[file, year] : {std::pair{second, u"A"_s}, std::pair{first, u"B"_s}}) {
        remember(file);
        start();
        EXPECT_EQ(m_state.CurrentFiscalYear.descrip, year) << file.toStdString();
        EXPECT_EQ(years()->currentRow(), year == u"B"_s ? 1 : 0);
        m_window.reset();
    }
}
