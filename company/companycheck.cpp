/*
 * Runs the engine's validation of a company file and turns its report into what the user reads.
 * DamagedCompanyMessage is the shared text. CompanyDamage returns it only when the report marks
 * the file damaged. VerifyCurrentCompany validates the open company with the program's own
 * connections to it closed, then shows either an error or a notice.
 */
#include "company/companycheck.h"

#include "base/appstate.h"
#include "base/prompter.h"
#include "db/company.h"
#include "db/dberror.h"
#include "db/validation.h"

#include <QDir>

QString DamagedCompanyMessage(const QString &file, const QString &consequence, const QString &technical)
{
    return QStringLiteral("La empresa %1 está dañada: la verificación de su base de datos encontró errores. %2 "
                          "Recupere la empresa desde un respaldo (Utilidades, \"Recuperar Respaldo...\") o desde "
                          "una de sus copias diarias de la carpeta RESPALDOS.\n\n%3")
        .arg(QDir::toNativeSeparators(file), consequence, technical);
}

std::optional<QString> CompanyDamage(const db::ConnectionParams &params, const QString &consequence)
{
    const db::ValidationReport report = db::ValidateDatabase(params);
    if (!report.damaged)
        return std::nullopt;
    return DamagedCompanyMessage(params.database, consequence, report.technical());
}

bool VerifyCurrentCompany(AppState &state, Prompter &prompter)
{
    const db::ConnectionParams params = state.companyParams();
    // Declared outside the try so that it outlives the block in which the connections are closed.
    db::ValidationReport report;
    try {
        db::ConnectionsClosed closed(state.company); // nothing of ours holds a table the check must read
        report = db::ValidateDatabase(params);
    } catch (const db::Error &e) {
        // A failure to reach the file is not a verdict on the file itself, so it is reported on
        // its own and counts as not sound.
        prompter.showError(
            QStringLiteral("No se pudo verificar la empresa %1.\n\n%2").arg(params.database, e.message()));
        return false;
    }
    if (report.damaged) {
        prompter.showError(DamagedCompanyMessage(
            params.database,
            QStringLiteral("No siga trabajando en ella: lo que se guarde en un archivo dañado puede perderse."),
            report.technical()));
        return false;
    }
    QString notice = QStringLiteral("La empresa %1 fue verificada y no tiene errores.").arg(params.database);
    // Skipped tables still leave the company counted as sound; their names follow the notice, one
    // per line.
    if (!report.skipped.isEmpty())
        notice += QStringLiteral("\nAlgunas tablas no se verificaron porque otro puesto las estaba modificando; "
                                 "vuelva a verificarla cuando nadie esté trabajando en ella.\n\n")
            + report.skipped.join(u'\n');
    prompter.showNotice(notice);
    return true;
}
