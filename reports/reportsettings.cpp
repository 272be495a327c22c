/*
 * Reads and writes one report's tReportConf in the ini section named by the report key. A save
 * first loads the whole file, so the other sections are written back unchanged around the new
 * record.
 */
#include "reports/reportsettings.h"

#include "base/inifile.h"
#include "base/workfolder.h"

#include <QDir>

QString ReportIniPath()
{
    return QDir(WorkFolder()).filePath(QStringLiteral("report.ini"));
}

void ReportSettings::LoadReportSettings(const QString &reportKey)
{
    key = reportKey;
    IniFile ini;
    // The load result is not checked here, unlike in SaveReportSettings.
    ini.load(m_path);
    conf = ReadReportConf(ini, reportKey);
}

bool ReportSettings::SaveReportSettings(const QString &reportKey, QString *error)
{
    IniFile ini;
    // A failed load returns before saving, so an unreadable file is never replaced by a file
    // holding only this section.
    if (!ini.load(m_path, error))
        return false;
    WriteReportConf(ini, reportKey, conf);
    return ini.save(m_path, error);
}

void ReportSettings::LoadReportTexts(const QString &reportKey, QString &title, QString &subtitle, QString &legend)
{
    LoadReportSettings(reportKey);
    title = conf.Titulo;
    subtitle = conf.subtitulo;
    legend = conf.Textpie;
}

bool ReportSettings::SaveReportTexts(const QString &reportKey, const QString &title, const QString &subtitle,
                                     const QString &legend, QString *error)
{
    conf.Titulo = title;
    conf.subtitulo = subtitle;
    conf.Textpie = legend;
    return SaveReportSettings(reportKey, error);
}
