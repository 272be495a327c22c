#pragma once

#include <QString>

// The file name the export dialogs propose for a report, by its report.ini key: "Cuentas",
// "Balance", "Diario", "Diario Resumido", "Mayor", "Sumas y Saldos", "informeCompras" (likewise the other report-generator keys), otherwise
// "Informe",
// with the extension ("pdf", "xlsx", "xls").
QString ExportFileName(const QString &reportKey, const QString &extension);
