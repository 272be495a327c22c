/*
 * Sends a ReportForm to one of four outputs inside a single database transaction. RunReport wraps
 * the work in a StoreRunner, opens a connection, lets the form prepare on it and begins the
 * transaction that every output uses. Preview streams pages into its window while they are laid
 * out. Excel and PDF ask for a file in the data folder and write behind a wait window. Printing
 * lays out the whole document before printing it. Each path returns false when it is cancelled,
 * produces nothing or fails.
 */
#include "reports/ui/runreport.h"

#include "base/prompter.h"
#include "base/storerunner.h"
#include "base/workfolder.h"
#include "db/company.h"
#include "db/transaction.h"
#include "reports/engine/pagedocument.h"
#include "reports/engine/pageoutput.h"
#include "reports/exportfilename.h"
#include "reports/reportexport.h"
#include "reports/reportform.h"
#include "reports/reportpdf.h"
#include "reports/ui/tfrmpreview.h"
#include "reports/ui/tgaugeform.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// Lays the report out behind the wait window; false when cancelled.
bool generateWaiting(ReportForm &form, db::Transaction &tr, report::PageDocument &document, QWidget *parent)
{
    TGaugeForm gauge(u"Espere por favor..."_s, u"Generando informe..."_s, parent);
    gauge.show();
    // Only a Finished result counts as success. The gauge's control lets its window cancel the
    // layout.
    return form.generate(tr, document, gauge.reportControl()) == report::BandReport::Result::Finished;
}

bool preview(ReportForm &form, db::Transaction &tr, const QString &printerName, Prompter &prompter, QWidget *parent)
{
    // Held by a shared pointer so that the preview window can keep the pages after this function
    // and the form are gone.
    auto document = std::make_shared<report::PageDocument>();
    // The QPointer turns null if the user closes the window while the report is still being laid
    // out.
    QPointer<TfrmPreview> window = new TfrmPreview(document, prompter, parent);
    window->setPrinterName(printerName);
    window->show();
    report::BandReport::Control control;
    // Returning false from the progress callback stops the layout; this happens once the window
    // has been closed.
    control.progress = [&window, &document](const report::BandReport::Progress &) {
        if (!window)
            return false;
        // The last page is still being filled.
        window->pagesAvailable(std::max(0, document->pageCount() - 1), false);
        // Lets the window repaint, and lets the user close it, while generation is still running.
        QCoreApplication::processEvents();
        return !window.isNull();
    };
    const bool finished = form.generate(tr, *document, control) == report::BandReport::Result::Finished;
    // A window closed during layout ends the command with no message.
    if (!window)
        return false;
    // If the report is empty and has a message, the window is closed and the message shown
    // instead. A report without a message leaves an empty preview open.
    if (document->isEmpty() && !form.emptyMessage().isEmpty()) {
        window->close();
        prompter.showNotice(form.emptyMessage());
        return false;
    }
    // Generation is over, so every page, the last one included, is now final.
    window->pagesAvailable(document->pageCount(), true);
    return finished;
}

const QString SheetFilter = u"Documento Excel (*.xlsx);;Documento Excel 97-2003 (*.xls)"_s;

// Asks for the worksheet file; empty when cancelled.
QString askSheetFile(const QString &name, Prompter &prompter)
{
    const QString file = prompter.saveFileName(u"Exportar a Excel"_s, QDir(DataDir()).filePath(name), SheetFilter);
    // A cancelled dialog returns the empty string unchanged; otherwise WithSheetExtension settles
    // the file's extension.
    return file.isEmpty() ? file : WithSheetExtension(file);
}

// The worksheet of the report, written behind the wait window, which may cancel it; a
// cancelled or failed export leaves no file.
bool ExportSpreadsheet(ReportForm &form, db::Transaction &tr, const QString &reportKey, Prompter &prompter,
                       QWidget *parent)
{
    // Reports without a worksheet layout export nothing.
    if (!form.hasSheet())
        return false;
    const QString file = askSheetFile(ExportFileName(reportKey, u"xlsx"_s), prompter);
    if (file.isEmpty())
        return false;
    TGaugeForm gauge(u"Espere por favor..."_s, u"Exportando informe..."_s, parent);
    gauge.setProgressVisible(false);
    gauge.show();
    bool cancelled = false;
    const QString error = ExportReportToSpreadsheet(
        form, tr, file,
        [&gauge](qint64) {
            QCoreApplication::processEvents();
            return !gauge.cancelled();
        },
        &cancelled);
    gauge.hide();
    if (!error.isEmpty()) {
        prompter.showError(error);
        return false;
    }
    // A cancelled export returns false without showing any message.
    if (cancelled)
        return false;
    prompter.showNotice(u"Se guardó el informe: "_s + file);
    return true;
}

// The report's pages as a PDF file, written while laid out.
bool ExportReportToPdf(ReportForm &form, db::Transaction &tr, const QString &reportKey, Prompter &prompter,
                       QWidget *parent)
{
    QString pdfFile = prompter.saveFileName(
        u"Exportar a PDF"_s, QDir(DataDir()).filePath(ExportFileName(reportKey, u"pdf"_s)), u"Documento PDF (*.pdf)"_s);
    if (pdfFile.isEmpty())
        return false;
    // The check ignores case, so "informe.PDF" keeps its name and only a name without that ending
    // gets ".pdf" appended.
    if (!pdfFile.endsWith(u".pdf"_s, Qt::CaseInsensitive))
        pdfFile += u".pdf"_s;
    // Written while laid out: a long report never holds all its pages.
    TGaugeForm gauge(u"Espere por favor..."_s, u"Generando informe..."_s, parent);
    gauge.show();
    bool empty = false, cancelled = false;
    const QString error = WriteReportPdf(form, tr, pdfFile, gauge.reportControl(), &empty, &cancelled);
    if (!error.isEmpty())
        prompter.showError(error);
    else if (empty && !form.emptyMessage().isEmpty())
        prompter.showNotice(form.emptyMessage());
    // True only when the file was written without error, had pages and was not cancelled.
    return error.isEmpty() && !empty && !cancelled;
}

} // namespace

bool SaveLinesAsSpreadsheet(const QStringList &lines, const QString &reportKey, Prompter &prompter)
{
    // The proposed name is the key plus ".xlsx", not the ExportFileName used by the report
    // exports.
    const QString file = askSheetFile(reportKey + u".xlsx"_s, prompter);
    if (file.isEmpty())
        return false;
    if (const QString error = SaveLinesAsSpreadsheet(lines, file); !error.isEmpty()) {
        prompter.showError(error);
        return false;
    }
    prompter.showNotice(u"El informe se guardó en el archivo "_s + file);
    return true;
}

namespace {

bool runReport(ReportForm &form, ReportOutput output, const QString &reportKey, const db::Company &company,
               Prompter &prompter, QWidget *parent)
{
    const db::Connection connection = company.connect();
    // The form prepares on the connection before the transaction it will read through is begun.
    form.prepare(connection);
    auto tr = connection.begin();
    if (output == ReportOutput::Preview)
        return preview(form, tr, form.report.printerName, prompter, parent);
    if (output == ReportOutput::Excel)
        return ExportSpreadsheet(form, tr, reportKey, prompter, parent);
    if (output == ReportOutput::Pdf)
        return ExportReportToPdf(form, tr, reportKey, prompter, parent);
    // Printing keeps the whole document in memory and sends it only after layout has finished.
    report::PageDocument document;
    if (!generateWaiting(form, tr, document, parent))
        return false;
    if (document.isEmpty() && !form.emptyMessage().isEmpty()) {
        prompter.showNotice(form.emptyMessage());
        return false;
    }
    report::PrintOptions options;
    options.printerName = form.report.printerName;
    // The title of the form's configuration is passed along with the document and options.
    const QString error = report::PrintDocument(document, options, form.conf().Titulo);
    if (!error.isEmpty()) {
        prompter.showError(error);
        return false;
    }
    return true;
}

} // namespace

bool RunReport(ReportForm &form, ReportOutput output, const QString &reportKey, const db::Company &company,
               Prompter &prompter, QWidget *parent)
{
    bool done = false;
    // done stays false if StoreRunner stops on a database error before runReport returns.
    StoreRunner(company, prompter).run([&] { done = runReport(form, output, reportKey, company, prompter, parent); });
    return done;
}
