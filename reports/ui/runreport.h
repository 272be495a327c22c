#pragma once

#include "reports/ui/reportoptionsdialog.h"

#include <QStringList>

namespace db {
class Company;
}
class Prompter;
class ReportForm;
class QWidget;

// Sends a report to its output. The preview shows the first pages while the rest are being
// laid out and keeps the pages after the report form is gone; printing and PDF show a wait
// window. A database error ends the command with its text. False when nothing was output.
// The worksheet (.xlsx, or .xls by the name's extension) is written by the report's sheet
// layout; a report without one exports nothing. `reportKey` (the report.ini section) names
// the file the save dialogs propose.
bool RunReport(ReportForm &form, ReportOutput output, const QString &reportKey, const db::Company &company,
               Prompter &prompter, QWidget *parent = nullptr);

// Text lines as a worksheet (cells split at "|"), under a file the user chooses; the dialog
// proposes the report key's name. False when cancelled or failed (the error was shown).
bool SaveLinesAsSpreadsheet(const QStringList &lines, const QString &reportKey, Prompter &prompter);
