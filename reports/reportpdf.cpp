/*
 * Lays the form out into a page document while a PDF stream writes pages from inside the progress
 * callback. The file is finished only when generation ran to the end with no write error and with
 * pages.
 */
#include "reports/reportpdf.h"

#include "reports/engine/pagedocument.h"
#include "reports/engine/pageoutput.h"
#include "reports/reportform.h"

QString WriteReportPdf(ReportForm &form, db::Transaction &tr, const QString &fileName,
                       const report::BandReport::Control &control, bool *empty, bool *cancelled)
{
    report::PageDocument document;
    report::PdfStream pdf(fileName, form.conf().Titulo);
    QString error;
    report::BandReport::Control streaming = control;
    // The caller's refusal cancels first. Otherwise the page in progress is written, and a write
    // error also stops generation and becomes the returned message.
    streaming.progress = [&](const report::BandReport::Progress &p) {
        if (control.progress && !control.progress(p))
            return false;
        // The last page is still being filled.
        error = pdf.write(document, document.pageCount() - 1);
        return error.isEmpty();
    };
    const bool finished = form.generate(tr, document, streaming) == report::BandReport::Result::Finished;
    if (empty)
        *empty = document.isEmpty();
    if (cancelled)
        *cancelled = !finished && error.isEmpty();
    if (!error.isEmpty() || !finished || document.isEmpty())
        return error;
    return pdf.finish(document);
}
