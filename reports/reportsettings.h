#pragma once

#include "reports/treportconf.h"

#include <QString>

// WorkFolder()/report.ini
QString ReportIniPath();

// The current report key and its settings, as the program keeps them between a report
// command and the next: a command sets the key and loads the record before anything else.
class ReportSettings
{
public:
    explicit ReportSettings(QString path = ReportIniPath()) : m_path(std::move(path)) { }

    QString key;
    tReportConf conf;

    // Makes the key current and reads its section; a missing file or key gives the defaults.
    void LoadReportSettings(const QString &reportKey);
    // Writes the whole record to the section, keeping the file's other sections.
    bool SaveReportSettings(const QString &reportKey, QString *error = nullptr);
    // LoadReportSettings, then the title, subtitle and footer legend.
    void LoadReportTexts(const QString &reportKey, QString &title, QString &subtitle, QString &legend);
    // Stores the three texts in the record and saves the section.
    bool SaveReportTexts(const QString &reportKey, const QString &title, const QString &subtitle, const QString &legend,
                         QString *error = nullptr);

    const QString &path() const { return m_path; }

private:
    QString m_path;
};
