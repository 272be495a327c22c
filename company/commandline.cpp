/*
 * Runs nubo3 without windows. Arguments are parsed once, and help and version are printed
 * directly. --export-tax-files logs in from the users file and checks the user's rights. It then
 * prepares the company schema, reads the company's CUIT, and lets every tax application build into
 * one shared TaxPanes. A second pass prints each application's summary and reported panes, gathers
 * the files and writes them. The exit status follows CommandLineStatus. AskOnTerminal supplies
 * CommandLineIO's ask when a terminal is present.
 */
#include "company/commandline.h"

#include "base/companydata.h"
#include "base/companypaths.h"
#include "base/helpers.h"
#include "base/permissions.h"
#include "base/settings.h"
#include "base/users.h"
#include "base/workfolder.h"
#include "company/companyschema.h"
#include "db/company.h"
#include "db/dberror.h"
#include "db/transaction.h"
#include "vat/taxfiletable.h"

#include <QDir>
#include <QProcessEnvironment>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The only option ParseProgramArguments is told to treat as a command.
const QString kExport = u"--export-tax-files"_s;

// Who runs the command: the log-in of the windows, from NUBO_USER and NUBO_PASSWORD or asked on
// the terminal, when the supervisor has a password.
std::optional<LoggedUser> logIn(CommandLineIO &io)
{
    // A damaged users file does not stop the command: it is reported, and a RestrictedUser goes
    // on, whose rights Allowed then judges.
    const UsersFile file = LoadUsers(UsersPath());
    if (!file.damage.isEmpty()) {
        io.err << file.damage << Qt::endl;
        return RestrictedUser();
    }
    // With no password needed, the supervisor runs the command without any question.
    if (!PasswordRequired(file.users))
        return SupervisorUser(file.users);
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The environment wins over the terminal; without either, ask gives nothing and the command
    // fails.
    std::optional<QString> name = env.contains(u"NUBO_USER"_s) ? env.value(u"NUBO_USER"_s)
                                                               : io.ask(u"Usuario: "_s, true);
    if (!name) {
        io.err << "La empresa tiene usuarios con contraseña: indique NUBO_USER y NUBO_PASSWORD." << Qt::endl;
        return std::nullopt;
    }
    // Default names are filled into a copy only for matching; LogIn still gets the file's table
    // with the found index.
    UserTable users = file.users;
    FillDefaultNames(users);
    int index = -1;
    // The match ignores case and surrounding spaces; if two names match, the later one wins.
    for (int i = 0; i < UserCount; ++i)
        if (users[i].name.compare(name->trimmed(), Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0) {
        io.err << "Usuario desconocido: " << *name << Qt::endl;
        return std::nullopt;
    }
    const std::optional<QString> password = env.contains(u"NUBO_PASSWORD"_s) ? env.value(u"NUBO_PASSWORD"_s)
                                                                             : io.ask(u"Contraseña: "_s, false);
    // A password that could not be read counts as a wrong password.
    std::optional<LoggedUser> user = password ? LogIn(file.users, index, *password) : std::nullopt;
    if (!user)
        io.err << "Contraseña incorrecta." << Qt::endl;
    return user;
}

void print(QTextStream &out, const QString &title, const QStringList &lines)
{
    // An empty pane prints nothing, not even its title.
    if (lines.isEmpty())
        return;
    out << title << Qt::endl;
    for (const QString &line : lines)
        out << "  " << line << Qt::endl;
}

int exportTaxFiles(const QStringList &args, CommandLineIO &io)
{
    // args[0] is the option itself, then company, month and an optional folder: three or four in
    // all.
    if (args.size() < 3 || args.size() > 4) {
        io.err << CommandLineHelp();
        return CommandFailed;
    }
    const QString company = args[1].trimmed();
    // A month such as 2024-03 becomes 2024-03-01; anything that does not parse fails here with the
    // help text.
    const QDate month = QDate::fromString(args[2] + u"-01"_s, u"yyyy-MM-dd"_s);
    if (company.isEmpty() || !month.isValid()) {
        io.err << "Empresa o mes no válidos (mes: aaaa-mm)." << Qt::endl << CommandLineHelp();
        return CommandFailed;
    }
    // Logging in comes after the argument checks, so a bad line fails without asking anything.
    const std::optional<LoggedUser> user = logIn(io);
    if (!user)
        return CommandFailed;
    if (!Allowed(user->level, Command::ExportTaxFiles)) {
        io.err << UnauthorizedMessage() << Qt::endl;
        return CommandFailed;
    }
    const Settings settings = ReadSettings(SettingsPath());
    const db::ConnectionParams params{company, settings.database.DbUser, settings.database.DbPassword};
    // An explicit folder replaces the company's results folder.
    const QString results = args.size() == 4 ? args[3] : ResultsFolder(company, DataDir(), settings.config.SaveRemote);

    TaxPanes panes;
    try {
        SchemaCheckOptions options;
        options.workFolder = WorkFolder();
        // The schema may be upgraded on the server only for users allowed to apply correctives.
        options.mayUpgradeServer = Allowed(user->level, Command::ApplyCorrective);
        if (const std::optional<QString> refused = PrepareCompanySchema(params, options)) {
            io.err << *refused << Qt::endl;
            return CommandFailed;
        }
        TaxMonthInput input;
        input.company = params;
        input.month = MonthIndexOfDate(month);
        {
            db::Company connections;
            connections.setParams(params);
            db::Transaction tr = connections.operation();
            input.companyCuit = LoadCompanyData(tr).cuit;
            tr.commit();
        }
        // Every application builds into the same panes, inside the try, so a database error in any
        // one of them stops before files are written.
        for (const TaxApplication &application : TaxApplications())
            application.build(input, panes);
        // As the program does when it lets go of a company: the next run opens it directly.
        RememberCheckedCompany(company, WorkFolder());
    } catch (const db::Error &e) {
        io.err << e.message() << Qt::endl;
        return CommandFailed;
    }

    QList<TaxFile> files;
    int rejected = 0;
    // Each application's summary is printed even without data; only those with data add files.
    for (const TaxApplication &application : TaxApplications()) {
        io.out << application.summary(application, panes, month) << Qt::endl;
        for (const TaxPane &pane : application.panes)
            if (pane.reported)
                print(io.out, pane.caption, pane.lines(panes));
        if (application.hasData(panes))
            files << TaxFilesOf(application, TaxFilesFolder(results, application.tab, month), panes);
        rejected += application.rejected(panes);
    }
    // No files from any application means failure with status 2.
    if (files.isEmpty()) {
        io.err << NoDataMessage << Qt::endl;
        return CommandFailed;
    }
    if (const std::optional<QString> error = WriteTaxFiles(files)) {
        io.err << *error << Qt::endl;
        return CommandFailed;
    }
    for (const TaxFile &f : std::as_const(files))
        io.out << QDir::toNativeSeparators(f.path()) << Qt::endl;
    // Written files with rejected vouchers still exit with 1.
    return rejected > 0 ? CommandRejectedVouchers : CommandSucceeded;
}

} // namespace

QString CommandLineHelp()
{
    return u"Uso:\n"
           "  nubo3                    abre el programa con la última empresa\n"
           "  nubo3 <empresa>          abre el programa con esa empresa (ruta o servidor:/ruta)\n"
           "  nubo3 --help             muestra esta ayuda\n"
           "  nubo3 --version          muestra la versión\n"
           "  nubo3 --export-tax-files <empresa> <aaaa-mm> [<carpeta>]\n"
           "      genera los archivos de los aplicativos del mes (Compras y Ventas, SiFeRe, SIAP - IVA)\n"
           "      en <carpeta>/Compras-Ventas/aaaa-mm, <carpeta>/SiFeRe/aaaa-mm y <carpeta>/SIAP-IVA/aaaa-mm;\n"
           "      sin <carpeta>, en la carpeta de resultados de la empresa. <empresa>: ruta o servidor:/ruta.\n"
           "      Usuario y contraseña: NUBO_USER y NUBO_PASSWORD, o se piden en la terminal.\n"
           "      Sale con 0 si todo se exportó, 1 si hubo comprobantes rechazados, 2 si no se escribió nada.\n"_s;
}

ProgramArguments ParseNuboArguments(const QStringList &arguments)
{
    return ParseProgramArguments(arguments, {kExport});
}

bool IsCommandLine(const QStringList &arguments)
{
    return ParseNuboArguments(arguments).kind != ProgramArguments::Windows;
}

int RunCommandLine(const QStringList &arguments, CommandLineIO &io)
{
    const ProgramArguments parsed = ParseNuboArguments(arguments);
    switch (parsed.kind) {
    case ProgramArguments::Help: io.out << CommandLineHelp(); return CommandSucceeded;
    case ProgramArguments::Version: io.out << VersionLine(u"nubo3"_s) << Qt::endl; return CommandSucceeded;
    case ProgramArguments::Command: return exportTaxFiles(arguments, io);
    case ProgramArguments::Wrong:
    // Windows should not reach here; it is reported together with Wrong through parsed.error.
    case ProgramArguments::Windows: break;
    }
    io.err << parsed.error << Qt::endl << CommandLineHelp();
    return CommandFailed;
}

std::optional<QString> AskOnTerminal(const QString &prompt, bool echo)
{
    // Without a terminal there is nothing to ask, so the caller asks for NUBO_USER and
    // NUBO_PASSWORD instead.
    if (!isatty(STDIN_FILENO))
        return std::nullopt;
    // The prompt goes to standard error so standard output keeps only results.
    std::cerr << prompt.toStdString() << std::flush;
    termios saved{};
    // Echo is turned off only when the terminal settings could be read, so they can be restored
    // afterwards.
    const bool hide = !echo && tcgetattr(STDIN_FILENO, &saved) == 0;
    if (hide) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    // End of input gives no answer at all, rather than an empty line.
    const bool read = bool(std::getline(std::cin, line));
    if (hide) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The newline the unechoed Enter did not show is printed here.
        std::cerr << std::endl;
    }
    if (!read)
        return std::nullopt;
    return QString::fromStdString(line);
}
