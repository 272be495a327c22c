/*
 * Builds the one table of tax-authority applications that the export dialog and the command line
 * read. Purchases and sales get one TaxApplication; SiFeRe and SIAP - IVA come from a
 * WithholdingRow passed through a template bound to their TaxPanes member. Each pane is made by
 * small helpers that build on text(), and a pane carrying a TaxFileSpec is one that is written to
 * disk. TaxApplications builds the list once; TaxApplicationOf, TaxFilesFolder, TaxFilesOf and
 * WrittenNotice read from it, so pane order also sets file order and notice order.
 */
#include "vat/taxfiletable.h"

#include "db/transaction.h"

#include <QDir>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Column heads shared by the sales detail pane and the purchase detail pane.
const QString kPurchasesSalesDetail =
    u"COMPROBANTE   COD  DOCUMENTO        9-TOTAL      11-EXENTO     12-PER.IVA     13-PER-OTR      14-PER-IB    "
    "15-PER-MUNI     16-IMP.INT   21-CF-COMPUT    22-OTR-TRIB    6-NETO.GRAV      8-IVA-LIQ      CIERRE"_s;
// Heads both SiFeRe detail panes, since its withheld and perceived lines share one layout.
const QString kGrossIncomeDetail = u" NRO  FECHA       JUR  CUIT         CONSTANCIA   TIPO COMPR-ORIGEN      IMPORTE"_s;

// Base of every pane: it fills only the fields all kinds share, and the spans, header, kind and
// flags keep TaxPane's defaults unless a helper below sets them. `lines` is a plain function
// pointer, so only captureless lambdas convert to it.
TaxPane text(const QString &caption, const QString &name, int row, int column, QStringList (*lines)(const TaxPanes &),
             std::optional<TaxFileSpec> file = std::nullopt)
{
    TaxPane p;
    p.caption = caption;
    p.objectName = name;
    p.row = row;
    p.column = column;
    p.lines = lines;
    p.file = std::move(file);
    return p;
}

// A pane with no file, spanning `columnSpan` columns under a header of column heads.
TaxPane detail(const QString &caption, const QString &name, int row, int column, int columnSpan, const QString &header,
               QStringList (*lines)(const TaxPanes &))
{
    TaxPane p = text(caption, name, row, column, lines);
    p.columnSpan = columnSpan;
    p.header = header;
    return p;
}

// The rejected-voucher pane is always in column 0 with no header; `reported` makes the command
// line print it.
TaxPane errors(const QString &name, int row, int columnSpan, QStringList (*lines)(const TaxPanes &))
{
    TaxPane p = detail(u"Erroneos"_s, name, row, 0, columnSpan, {}, lines);
    p.reported = true;
    return p;
}

// Counters go in column 2 and span two rows, so they stand beside both a side's records row and
// the detail row under it.
TaxPane counters(const QString &caption, const QString &name, int row, QStringList (*lines)(const TaxPanes &))
{
    TaxPane p = text(caption, name, row, 2, lines);
    p.kind = TaxPane::Counters;
    p.rowSpan = 2;
    p.reported = true;
    return p;
}

// `caretLine` sends the caret's line to the message line; of the panes below, only VENTAS and
// COMPRAS set it.
TaxPane records(const QString &caption, const QString &name, int row, int column,
                QStringList (*lines)(const TaxPanes &), TaxFileSpec file, bool caretLine = false)
{
    TaxPane p = text(caption, name, row, column, lines, std::move(file));
    p.showsCaretLine = caretLine;
    return p;
}

// No transaction is opened here: this overload opens a connection of its own for each side.
void buildPurchasesSales(const TaxMonthInput &in, TaxPanes &p)
{
    BuildPurchasesSalesPanes(in.company, in.month, in.companyCuit, in.creditProratedGlobally, p.purchasesSales);
}

void buildGrossIncome(const TaxMonthInput &in, TaxPanes &p)
{
    // The transaction lives only for this call; whatever BuildGrossIncomePanes put into `p` stays
    // there even when a database error stops it.
    db::Transaction tr = db::OpenCompanyConnection(in.company);
    BuildGrossIncomePanes(tr, in.month, p.grossIncome);
}

void buildVatWithholdings(const TaxMonthInput &in, TaxPanes &p)
{
    db::Transaction tr = db::OpenCompanyConnection(in.company);
    BuildVatWithholdingPanes(tr, in.month, p.vatWithholdings);
}

TaxApplication purchasesSales()
{
    TaxApplication a;
    a.tab = TaxTab::PurchasesSales;
    a.caption = u"Compras y Ventas"_s;
    a.tabName = u"TabCyV"_s;
    a.title = u"COMPRAS y VENTAS (ex CITI)"_s;
    a.monthCaption = u"Período"_s;
    a.monthName = u"EdPeriodo"_s;
    a.generateName = u"BtGenerar"_s;
    a.folder = u"Compras-Ventas"_s;
    a.asksProration = true;
    a.enterGenerates = true;
    a.clearedOnShow = true;
    // Layout: rows 0 and 2 hold a side's records, rates and counters, rows 1 and 3 its detail
    // across two columns, and row 4 the errors across three; column 0 stretches 3 to column 1's 2.
    a.columnStretches = {3, 2};
    a.panes = {
        records(
            u"Ventas"_s, u"MVentas"_s, 0, 0, [](const TaxPanes &p) { return p.purchasesSales.sales; },
            {u"VENTAS.txt"_s, TaxSide::Sales, 266, {}}, true),
        records(u"Ventas Alicuotas"_s, u"MVentasAlic"_s, 0, 1,
                [](const TaxPanes &p) { return p.purchasesSales.salesRates; },
                {u"VENTAS_ALICUOTAS.txt"_s, TaxSide::Sales, 62, {}}),
        counters(u"Ventas"_s, u"LContVentas"_s, 0,
                 [](const TaxPanes &p) { return PurchasesSalesPanes::counterLines(p.purchasesSales.salesSums, true); }),
        detail(u"Ventas Detalle"_s, u"MVentasDet"_s, 1, 0, 2, kPurchasesSalesDetail,
               [](const TaxPanes &p) { return p.purchasesSales.salesDetail; }),
        records(
            u"Compras"_s, u"MCompras"_s, 2, 0, [](const TaxPanes &p) { return p.purchasesSales.purchases; },
            {u"COMPRAS.txt"_s, TaxSide::Purchases, 325, {}}, true),
        records(u"Compras Alicuotas"_s, u"MComprasAlic"_s, 2, 1,
                [](const TaxPanes &p) { return p.purchasesSales.purchaseRates; },
                {u"COMPRAS_ALICUOTAS.txt"_s, TaxSide::Purchases, 84, {}}),
        counters(
            u"Compras"_s, u"LContCompras"_s, 2,
            [](const TaxPanes &p) { return PurchasesSalesPanes::counterLines(p.purchasesSales.purchaseSums, false); }),
        detail(u"Compras Detalle"_s, u"MComprasDet"_s, 3, 0, 2, kPurchasesSalesDetail,
               [](const TaxPanes &p) { return p.purchasesSales.purchaseDetail; }),
        errors(u"MErroneos"_s, 4, 3, [](const TaxPanes &p) { return p.purchasesSales.errors; }),
    };
    a.build = buildPurchasesSales;
    a.hasData = [](const TaxPanes &p) { return p.purchasesSales.hasData(); };
    // Counts rejected vouchers from both sides' `wrong` counters, not from the length of the
    // errors pane.
    a.rejected = [](const TaxPanes &p) {
        return p.purchasesSales.salesSums.wrong + p.purchasesSales.purchaseSums.wrong;
    };
    // For March 2024 this gives "Compras y Ventas 03/2024".
    a.summary = [](const TaxApplication &, const TaxPanes &, const QDate &month) {
        return u"Compras y Ventas "_s + month.toString(u"MM/yyyy"_s);
    };
    return a;
}

// SiFeRe and SIAP - IVA: withholdings suffered on sales, perceptions suffered on purchases.
struct WithholdingRow
{
    TaxTab tab;
    QString caption;
    QString suffix; // of the file and control names: "IB", "IVA"
    QString title;
    QString folder;
    // Record length of the RET file; perceivedWidth is that of the PER file.
    int withheldWidth;
    int perceivedWidth;
    QString withheldHeader;
    QString perceivedHeader;
    // Only SIAP - IVA sets it, so only its notice lists each file.
    bool noticeListsFiles;
    void (*build)(const TaxMonthInput &, TaxPanes &);
};

// `of` picks which WithholdingPanes of TaxPanes every lambda reads. As a template argument it
// keeps the lambdas captureless, so they convert to the function pointers that TaxPane and
// TaxApplication hold. With suffix "IB" the results are tab "TabIB", month field "EdMesIB" and
// files RET_IB.txt and PER_IB.txt.
template<WithholdingPanes TaxPanes::*of> TaxApplication withholdings(const WithholdingRow &w)
{
    TaxApplication a;
    a.tab = w.tab;
    a.caption = w.caption;
    a.tabName = u"Tab"_s + w.suffix;
    a.title = w.title;
    a.monthCaption = u"Mes:"_s;
    a.monthName = u"EdMes"_s + w.suffix;
    a.generateName = u"BtGenerar"_s + w.suffix;
    a.folder = w.folder;
    a.noticeListsFiles = w.noticeListsFiles;
    a.panes = {
        records(u"Retenciones "_s + w.suffix + u" (Ventas)"_s, u"MRet"_s + w.suffix, 0, 0,
                [](const TaxPanes &p) { return (p.*of).withholdings; },
                {u"RET_"_s + w.suffix + u".txt"_s, TaxSide::Sales, w.withheldWidth, u"Ret"_s}),
        detail(u"Detalle Retenciones"_s, u"MRetDet"_s + w.suffix, 0, 1, 1, w.withheldHeader,
               [](const TaxPanes &p) { return (p.*of).withholdingDetail; }),
        records(u"Percepciones "_s + w.suffix + u" (Compras)"_s, u"MPer"_s + w.suffix, 1, 0,
                [](const TaxPanes &p) { return (p.*of).perceptions; },
                {u"PER_"_s + w.suffix + u".txt"_s, TaxSide::Purchases, w.perceivedWidth, u"Per"_s}),
        detail(u"Detalle Percepciones"_s, u"MPerDet"_s + w.suffix, 1, 1, 1, w.perceivedHeader,
               [](const TaxPanes &p) { return (p.*of).perceptionDetail; }),
        errors(u"MErr"_s + w.suffix, 2, 2, [](const TaxPanes &p) { return (p.*of).errors; }),
    };
    a.build = w.build;
    a.hasData = [](const TaxPanes &p) { return (p.*of).hasData(); };
    // Here the rejected count is the number of lines in the errors pane.
    a.rejected = [](const TaxPanes &p) { return int((p.*of).errors.size()); };
    // With three withholdings and one perception: "SiFeRe: 3 retenciones, 1 percepciones".
    a.summary = [](const TaxApplication &a, const TaxPanes &p, const QDate &) {
        return a.caption
            + u": %1 retenciones, %2 percepciones"_s.arg((p.*of).withholdings.size()).arg((p.*of).perceptions.size());
    };
    return a;
}

} // namespace

const QList<TaxApplication> &TaxApplications()
{
    // A function-local static is built on the first call and lives for the whole program, so the
    // references TaxApplicationOf returns stay valid; the order is the dialog's tab order.
    static const QList<TaxApplication> applications = {
        purchasesSales(),
        withholdings<&TaxPanes::grossIncome>({TaxTab::GrossIncome, u"SiFeRe"_s, u"IB"_s, u"SiFeRe "_s, u"SiFeRe"_s, 79,
                                              51, kGrossIncomeDetail, kGrossIncomeDetail, false, buildGrossIncome}),
        withholdings<&TaxPanes::vatWithholdings>(
            {TaxTab::VatWithholdings, u"SIAP - IVA"_s, u"IVA"_s, u"SIAP - IVA"_s, u"SIAP-IVA"_s, 58, 54,
             u" NRO  REGIM   CUIT           FECHA       CERTIFICADO           IMPORTE"_s,
             u" NRO  REGIM   CUIT           FECHA           FACTURA           IMPORTE"_s, true, buildVatWithholdings}),
    };
    return applications;
}

const TaxApplication &TaxApplicationOf(TaxTab tab)
{
    for (const TaxApplication &a : TaxApplications())
        if (a.tab == tab)
            return a;
    // Each TaxTab value has a row in TaxApplications, so the loop returns before reaching this.
    Q_UNREACHABLE();
}

QString TaxFilesFolder(const QString &resultsFolder, TaxTab tab, const QDate &month)
{
    // For results folder "R", SiFeRe and March 2024 this gives "R/SiFeRe/2024-03".
    return QDir(resultsFolder).filePath(TaxApplicationOf(tab).folder + u'/' + month.toString(u"yyyy-MM"_s));
}

QList<TaxFile> TaxFilesOf(const TaxApplication &application, const QString &folder, const TaxPanes &panes)
{
    QList<TaxFile> files;
    // Files come out in pane order, so for purchases and sales that is VENTAS, VENTAS_ALICUOTAS,
    // COMPRAS, COMPRAS_ALICUOTAS.
    for (const TaxPane &p : application.panes)
        if (p.file)
            files.append({folder, p.file->name, p.lines(panes)});
    return files;
}

QString WrittenNotice(const TaxApplication &application, const QList<TaxFile> &written)
{
    // When nothing was written, value(0) gives a default TaxFile, so the message ends in an empty
    // folder.
    if (written.isEmpty() || !application.noticeListsFiles)
        return FilesWrittenMessage + QDir::toNativeSeparators(written.value(0).folder);
    QString notice = u"Archivos generados: "_s;
    for (const TaxFile &f : written) {
        // Looks up the pane whose file has the written file's name, to get the label that starts
        // its notice line.
        const auto pane = std::find_if(application.panes.cbegin(), application.panes.cend(),
                                       [&f](const TaxPane &p) { return p.file && p.file->name == f.name; });
        // Each file gets a line such as "Per: <folder>/PER_IVA.txt", in native separators.
        notice += u'\n' + pane->file->noticeLabel + u": "_s + QDir::toNativeSeparators(f.path());
    }
    return notice;
}
