#pragma once

#include "reports/ui/reportoptionsdialog.h"

namespace db { class Company; }
class Prompter;
class ReportForm;
class QString;
class QWidget;

// Sends a report to its output. The preview shows the first pages while the rest are being
// laid out and keeps the pages after the report form is gone; printing and PDF show a wait
// window. A database error ends the command with its text. False when nothing was output.
// `reportKey` (the report.ini section) names the file the PDF dialog proposes.
bool RunReport(ReportForm &form, ReportOutput output, const QString &reportKey, const db::Company &company,
               Prompter &prompter, QWidget *parent = nullptr);
