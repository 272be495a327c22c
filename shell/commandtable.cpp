/*
 * Declares the main window's menus, separators and commands as one ordered table of CommandRow
 * values and turns it into Qt menus, actions and toolbar buttons. build walks the rows in order
 * and keeps each created menu by its key, so later rows can name it as their parent. Every action
 * keeps a pointer to its row, which drives later enabling, visibility and the authorization check
 * made when a command fires. Rows marked as needing a year start disabled and follow
 * enableForYear, rows with a level run their handler only when the authorize callback accepts that
 * level, and hidden rows appear after showHidden.
 */
#include "shell/commandtable.h"

#include "shell/maincommands.h"

#include <QAction>
#include <QKeySequence>
#include <QMenuBar>
#include <QToolBar>
#include <QWidget>

namespace {

using C = Command;
using M = MainCommands;
// Named values for the needsYear argument, so each row reads as needing an open year or as always
// available.
constexpr bool Year = true;
constexpr bool Always = false;

constexpr CommandRow menu(const char *parent, const char *key, const char *caption, bool needsYear = Always)
{
    CommandRow row;
    row.kind = CommandRow::Kind::Menu;
    row.menu = parent;
    row.name = key;
    row.caption = caption;
    row.needsYear = needsYear;
    return row;
}

constexpr CommandRow separator(const char *in)
{
    CommandRow row;
    row.kind = CommandRow::Kind::Separator;
    row.menu = in;
    return row;
}

// level, when given, is the permission asked of the authorize callback each time the command
// fires.
constexpr CommandRow command(const char *in, const char *name, const char *caption, CommandRow::Handler handler,
                             bool needsYear, std::optional<Command> level = {})
{
    CommandRow row;
    row.menu = in;
    row.name = name;
    row.caption = caption;
    row.handler = handler;
    row.needsYear = needsYear;
    row.level = level;
    return row;
}

// Order matters here. A menu row must come before every row that names it as parent, and a row's
// place in this table is its place in its menu.
const CommandRow Rows[] = {
    menu(nullptr, "empresa", "&Empresa"),
    command("empresa", "FileNew1", "&Nueva...", &M::FileNew1Click, Always, C::NewCompany).onButton("btnAdd"),
    command("empresa", "FileOpen1", "&Abrir...", &M::FileOpen1Click, Always).onButton("btnOpen"),
    separator("empresa"),
    command("empresa", "FileExit1", "&Salir", &M::FileExit1Click, Always),

    menu(nullptr, "conta", "&Contabilidad"),
    command("conta", "AccAccounts1", "&Cuentas...", &M::AccAccounts1Click, Always).onButton("btnCtas"),
    command("conta", "AccEntry1", "&Asientos...", &M::AccEntry1Click, Year).onButton("btnAsientos"),
    command("conta", "AsientosTipo1", "Asientos &Tipo...", &M::AsientosTipo1Click, Always).onButton("btnTipo"),
    command("conta", "Generarasientodecierre1", "Asientos de Cierre...", &M::Generarasientodecierre1Click, Year,
            C::ClosingEntries),
    command("conta", "Moverdatos1", "Mover datos entre ejercicios...", &M::Moverdatos1Click, Always,
            C::MoveEntriesBetweenYears),
    menu("conta", "packages", "Paquetes de asientos", Year),
    command("packages", "Generate1", "&Generar...", &M::Generate1Click, Year).onButton("btnGenPack"),
    command("packages", "Import1", "I&mportar...", &M::Import1Click, Year, C::ImportEntryPackage).onButton("btnImport"),
    menu("conta", "reports", "Informes", Year),
    command("reports", "ReportAccounts1", "&Plan de Cuentas...", &M::ReportAccounts1Click, Year),
    command("reports", "ReportBalance1", "&Balance...", &M::ReportBalance1Click, Year),
    command("reports", "InfoDiario1", "&Diario...", &M::InfoDiario1Click, Year),
    command("reports", "ReportGlobal1", "Diario Resumido...", &M::ReportGlobal1Click, Year),
    command("reports", "ReportLedger1", "&Mayor...", &M::ReportLedger1Click, Year),
    command("reports", "ReportDigest1", "Sumas y Saldos...", &M::ReportDigest1Click, Year),
    command("reports", "AnlisisdeCuenta1", "Análisis de Cuenta...", &M::AnlisisdeCuenta1Click, Year),

    // Purchases and sales each have their billing concepts: their toolbar buttons say whose.
    menu(nullptr, "compras", "C&ompras", Year),
    command("compras", "Configuration1", "Conceptos de &Facturación...", &M::Configuration1Click, Year,
            C::BillingConcepts)
        .onButton("btnConfig1", "Conceptos Compras"),
    command("compras", "TipComproC", "Tipos de Comprobantes", &M::TipComproCClick, Year, C::VoucherTypes)
        .hiddenUntilAsked(),
    command("compras", "Providers1", "&Proveedores...", &M::Providers1Click, Year).onButton("btnProv"),
    command("compras", "iposdeoperacin1", "Tipos de operación...", &M::iposdeoperacin1Click, Year, C::OperationTypes),
    command("compras", "Purchases1", "&Asientos de Compras...", &M::Purchases1Click, Year).onButton("btnCompras"),
    command("compras", "LibroIVA1", "&Libro IVA Compras...", &M::LibroIVA1Click, Year),
    // The generator opens for every level; its manager is what needs the level.
    menu("compras", "comprasReports", "Informes"),
    command("comprasReports", "Compras2", "Compras...", &M::Compras2Click, Year),
    command("comprasReports", "Providers2", "P&roveedores...", &M::Providers2Click, Year),

    menu(nullptr, "ventas", "&Ventas", Year),
    command("ventas", "Configuration2", "Conceptos de &Facturación...", &M::Configuration2Click, Year,
            C::BillingConcepts)
        .onButton("btnConfig2", "Conceptos Ventas"),
    command("ventas", "TipComproV", "Tipos de Comprobantes", &M::TipComproVClick, Year, C::VoucherTypes)
        .hiddenUntilAsked(),
    command("ventas", "Customers1", "&Clientes...", &M::Customers1Click, Year).onButton("btnCli"),
    command("ventas", "iposdeOperacin2", "Tipos de Operación...", &M::iposdeOperacin2Click, Year, C::OperationTypes),
    command("ventas", "Sales1", "&Asientos de Ventas...", &M::Sales1Click, Year).onButton("btnVentas"),
    command("ventas", "IVAVentas1", "&Libro IVA Ventas...", &M::IVAVentas1Click, Year),
    command("ventas", "ReportVat1", "&Posición IVA...", &M::ReportVat1Click, Year),
    menu("ventas", "ventasReports", "Informes"),
    command("ventasReports", "ReportSales1", "Ventas...", &M::ReportSales1Click, Year),
    command("ventasReports", "Customers2", "C&lientes...", &M::Customers2Click, Year),
    command("ventas", "Discontinuidad1", "&Discontinuidad de Comprobantes...", &M::Discontinuidad1Click, Year),

    menu(nullptr, "util", "&Utilidades"),
    command("util", "UtilCopy1", "&Copiar datos entre Empresas...", &M::UtilCopy1Click, Always,
            C::CopyBetweenCompanies),
    command("util", "UtilBackupCopy1", "Crear respaldo...", &M::UtilBackupCopy1Click, Always),
    command("util", "UtilBackup1", "Recuperar Respaldo...", &M::UtilBackup1Click, Always, C::RestoreBackup),
    // Only reads the company, as "Crear respaldo..." does: open to every level.
    command("util", "Verificarlaempresa1", "Verificar la empresa", &M::Verificarlaempresa1Click, Always),
    separator("util"),
    command("util", "Importar2", "Importar desde planilla Excel...", &M::Importar2Click, Year),
    command("util", "ImportarFacturasElectrnicas1", "Importar Facturas Electrónicas",
            &M::ImportarFacturasElectrnicas1Click, Year),
    command("util", "EliminarUltimoLoteImportado1", "Eliminar último lote importado",
            &M::EliminarUltimoLoteImportado1Click, Always, C::DeleteLastImportLot),
    command("util", "Exportar1", "Exportar para aplicativos varios...", &M::Exportar1Click, Year, C::ExportTaxFiles),
    separator("util"),
    command("util", "Usuarios1", "&Usuarios...", &M::Usuarios1Click, Always, C::EditUsers),
    command("util", "FilePass1", "C&ontraseñas...", &M::FilePass1Click, Always, C::ChangePasswords),
    command("util", "BorrarAsientos1", "Borrar Asientos...", &M::BorrarAsientos1Click, Year, C::DeleteEntryRange),
    command("util", "Preferencias1", "Preferencias...", &M::Preferencias1Click, Always).onButton("btnOpt"),
    command("util", "AplicarCorrectivo1", "Aplicar Correctivo", &M::AplicarCorrectivo1Click, Always,
            C::ApplyCorrective),

    menu(nullptr, "ayuda", "&Ayuda"),
    command("ayuda", "HelpContent1", "Ver &Manual", &M::HelpContent1Click, Always),
    // Questions go to a web service that this installation does not have.
    command("ayuda", "Comentarios1", "Hacer Consultas", nullptr, Always).onButton("btnComent"),
    command("ayuda", "HelpAbout1", "Acerca de NUBO3...", &M::HelpAbout1Click, Always).onButton("btnNubo"),
};

} // namespace

std::span<const CommandRow> MainWindowCommands()
{
    return Rows;
}

// authorize is called with a row's level each time that row fires, and a false answer cancels the
// handler.
CommandSet::CommandSet(MainCommands &handlers, std::function<bool(Command)> authorize)
    : m_handlers(handlers), m_authorize(std::move(authorize))
{
}

void CommandSet::build(std::span<const CommandRow> rows, QMenuBar *bar, QToolBar *toolbar)
{
    QMap<QByteArray, QMenu *> menus;
    for (const CommandRow &row : rows) {
        // Top-level menus have no parent and go on the menu bar. A separator or command needs its
        // menu to have been created by an earlier row.
        QMenu *in = row.menu ? menus.value(row.menu) : nullptr;
        switch (row.kind) {
        case CommandRow::Kind::Menu: {
            const QString caption = QString::fromUtf8(row.caption);
            QMenu *made = in ? in->addMenu(caption) : bar->addMenu(caption);
            // Keys are row names, such as "reports", the Contabilidad submenu that later rows name
            // as parent.
            menus.insert(row.name, made);
            // Year menus are collected so build and enableForYear can switch each of them as a
            // whole, such as Compras, Ventas and the Paquetes and Informes submenus of
            // Contabilidad.
            if (row.needsYear)
                m_yearMenus << made;
            break;
        }
        case CommandRow::Kind::Separator: in->addSeparator(); break;
        case CommandRow::Kind::Command: addCommand(in, row, toolbar); break;
        }
    }
    // Disabled after the walk; they stay disabled until enableForYear(true).
    for (QMenu *menu : std::as_const(m_yearMenus))
        menu->setEnabled(false);
}

void CommandSet::addCommand(QMenu *menu, const CommandRow &row, QToolBar *toolbar)
{
    // Each action's object name is its row name, which is also its key in m_actions.
    auto *action = menu->addAction(QString::fromUtf8(row.caption));
    action->setObjectName(QString::fromLatin1(row.name));
    if (row.shortcut)
        action->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
    m_actions.insert(action->objectName(), action);
    // Pointers into the rows are kept, so the rows passed in must outlive the set; the static
    // table does.
    m_rows.append({action, &row});
    if (row.handler) {
        // The action is the connection's context, so the lambda goes away with it. The level is
        // checked on every trigger, not once at build time.
        QObject::connect(action, &QAction::triggered, action, [this, &row] {
            if (row.level && !m_authorize(*row.level))
                return;
            (m_handlers.*row.handler)();
        });
    }
    // A row without a handler is never enabled, since enableForYear also requires one. So "Hacer
    // Consultas" stays a disabled menu entry and button.
    action->setEnabled(row.handler != nullptr && !row.needsYear);
    action->setVisible(!row.hidden);
    // The toolbar shows the icon text, which tells apart the two "Conceptos de Facturación"
    // buttons.
    if (row.buttonText)
        action->setIconText(QString::fromUtf8(row.buttonText));
    if (row.button) {
        toolbar->addAction(action);
        // widgetForAction returns the button the toolbar has just made, and that button takes the
        // row's button name.
        toolbar->widgetForAction(action)->setObjectName(QString::fromLatin1(row.button));
    }
}

void CommandSet::enableForYear(bool year)
{
    // Only year rows change; every other row keeps the state that build gave it.
    for (const auto &[action, row] : std::as_const(m_rows)) {
        if (row->needsYear)
            action->setEnabled(year && row->handler);
    }
    for (QMenu *menu : std::as_const(m_yearMenus))
        menu->setEnabled(year);
}

void CommandSet::showHidden()
{
    // Hidden rows are only ever shown, never hidden again, and their enabled state does not
    // change.
    for (const auto &[action, row] : std::as_const(m_rows)) {
        if (row->hidden)
            action->setVisible(true);
    }
}
