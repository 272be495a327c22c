/*
 * Builds the frame the program's reports share onto a BandReport. The page header holds an
 * optional logo, the title, the subtitle, an optional extra line, the page number and a shaded
 * company band; the page footer holds the count line, the print date and the footer text. The
 * constructor builds header and footer at once, so columnHeader, decorateBody and decorateTotals
 * are called afterwards on bands the report adds. Styles and line heights come from the settings'
 * per-font entries, indexed by ReportFont. decorateBody's hook refers back to the frame, which
 * must therefore live until the report has generated.
 */
#include "reports/reportframe.h"

#include "base/wincolor.h"
#include "reports/engine/band.h"
#include "reports/engine/bandreport.h"
#include "reports/engine/pagesettings.h"
#include "reports/engine/textmeasure.h"

#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::StringLiterals;
using report::Band;
using report::ItemStyle;

namespace {

// About 60 × 40 screen pixels at 96 dpi.
const QSize LogoSize(160, 106);
constexpr int Gap = 10;

// Widths of the company band's four columns (name, address, CUIT, gross-income number): 35,
// 35, 15 and 15 % of the band while each text fits. Otherwise the two numbers take the room
// they need (never more than 30 % each), and what one of name and address leaves over goes
// to the other; a text that still does not fit is wrapped.
std::array<int, 4> companyColumns(int width, const std::array<qreal, 4> &needed)
{
    // Traced with width 1000: start at 350, 350, 150 and 150. Numbers needing 100 and 200 become
    // 150 (never below the default) and 200 (never above 300). Name and address split the
    // remaining 650 as 325 each. If the name needs 200 and the address 500, the name gives 125 of
    // its slack to the address, ending at 200, 450, 150 and 200.
    std::array<int, 4> w{width * 35 / 100, width * 35 / 100, width * 15 / 100, 0};
    // The last column takes the rounding remainder, so the four widths add up to width, and the
    // moves below keep that sum.
    w[3] = width - w[0] - w[1] - w[2];
    for (int i : {2, 3})
        w[size_t(i)] = std::clamp(int(std::ceil(needed[size_t(i)])), w[size_t(i)], width * 30 / 100);
    const int rest = width - w[2] - w[3];
    w[0] = rest / 2;
    w[1] = rest - w[0];
    for (size_t i : {0u, 1u}) {
        const size_t other = 1 - i;
        // A column can give the smaller of its own slack and the other's shortfall; a negative
        // value means it gives nothing.
        const int spare = std::min(w[i] - int(std::ceil(needed[i])), int(std::ceil(needed[other])) - w[other]);
        if (spare > 0) {
            w[i] -= spare;
            w[other] += spare;
        }
    }
    return w;
}

} // namespace

report::PageSettings PageSettingsOf(const tReportConf &c)
{
    report::PageSettings s;
    s.widthMm = c.ancho;
    s.lengthMm = c.largo;
    s.marginTopMm = c.margenSup;
    s.marginBottomMm = c.margenInf;
    s.marginLeftMm = c.margenIzq;
    s.marginRightMm = c.margenDer;
    s.printerIndex = c.PrnIndex;
    s.printerName = c.PrnName;
    s.orientation = c.Orientacion;
    s.paper = c.TipoPapel;
    return s;
}

void ApplyPageSettings(report::BandReport &report, const tReportConf &conf)
{
    report::ApplyPageSettings(report, PageSettingsOf(conf));
}

ReportFrame::ReportFrame(report::BandReport &report, const tReportConf &conf, const CompanyData &company,
                         Options options)
    : m_report(report), m_conf(conf), m_company(company), m_options(std::move(options))
{
    // Without a print time the current time is taken once, so every page footer shows the same
    // moment.
    if (!m_options.printedAt.isValid())
        m_options.printedAt = QDateTime::currentDateTime();
    m_width = report.bodyWidth();
    m_report.firstPageNumber = conf.Pagina;
    buildPageHeader();
    buildPageFooter();
}

ItemStyle ReportFrame::style(ReportFont font) const
{
    const int i = int(font);
    const FontStyleFlags flags = FontStyleOf(m_conf.fontStyle[i]);
    ItemStyle s;
    s.font = report::ReportFont(m_conf.fontName[i], m_conf.fontSize[i], flags.bold, flags.italic, flags.underline);
    s.color = ColorFromWin(m_conf.fontColor[i]);
    return s;
}

int ReportFrame::lineHeight(const tReportConf &conf, ReportFont font)
{
    // Points are converted to millimetres (×25.4/72), then multiplied by 10 and by 1.45. A
    // 10-point font gives 10 × 0.3528 × 10 × 1.45 ≈ 51.
    return int(std::lround(conf.fontSize[int(font)] * 25.4 / 72.0 * 10 * 1.45));
}

void ReportFrame::buildPageHeader()
{
    Band &h = m_report.pageHeader;
    int textLeft = 0;
    int logoBottom = 0;
    // The logo is drawn only when it is asked for, set, present on disk and loadable; otherwise
    // the texts start at the left edge and no height is kept for it.
    if (m_conf.IncLogo && !m_company.logo.isEmpty() && QFileInfo::exists(m_company.logo)) {
        const QImage logo(m_company.logo);
        if (!logo.isNull()) {
            h.addImage(QRect(QPoint(0, 0), LogoSize), logo);
            textLeft = LogoSize.width() + Gap;
            logoBottom = LogoSize.height();
        }
    }
    // 400 units on the right stay clear of the title texts whether or not pages are numbered.
    const int pageNumberWidth = 400;
    const int textWidth = m_width - textLeft - pageNumberWidth;
    const ItemStyle title = style(ReportFont::Titulo);
    ItemStyle subtitle = title;
    subtitle.font.setPointSizeF(std::max(1.0, title.font.pointSizeF() - 2));
    int y = 0;
    h.addText(QRect(textLeft, y, textWidth, lineHeight(ReportFont::Titulo)), m_conf.Titulo, title);
    y += lineHeight(ReportFont::Titulo);
    // The subtitle line is the title's line scaled by (size − 2)/size to match its smaller font,
    // so a title line of 72 at size 14 gives 72 × 12/14 ≈ 62; the max keeps a size of 0 from
    // dividing by zero.
    const int subtitleHeight = int(std::lround(lineHeight(ReportFont::Titulo) * (m_conf.size(ReportFont::Titulo) - 2.0)
                                               / std::max(1, m_conf.size(ReportFont::Titulo))));
    h.addText(QRect(textLeft, y, textWidth, subtitleHeight), m_conf.subtitulo, subtitle);
    y += subtitleHeight;
    if (!m_options.headerLine.isEmpty()) {
        h.addText(QRect(textLeft, y, textWidth, subtitleHeight), m_options.headerLine, subtitle);
        y += subtitleHeight;
    }
    if (m_conf.Numerar) {
        const report::BandReport &r = m_report;
        // The page number is read from the report's state each time a page header prints.
        h.addField(
            QRect(m_width - pageNumberWidth, 0, pageNumberWidth - 2, lineHeight(ReportFont::Pagina)),
            [&r] { return u"Página "_s + QString::number(r.state().pageNumber); }, style(ReportFont::Pagina),
            Qt::AlignRight | Qt::AlignVCenter);
    }
    y = std::max(y, logoBottom) + Gap;

    // The company band: four labels and under each its value, wrapped to its column so that
    // a long address shows whole.
    const ItemStyle empre = style(ReportFont::Empre);
    const int line = lineHeight(ReportFont::Empre);
    const QString address = QStringList{m_company.domicilio, m_company.codpostal, m_company.ciudad}.join(
        m_options.addressSeparator);
    const QString values[] = {m_company.nombre, address, m_company.cuit, m_company.ingbrut};
    // Texts start Gap into the band and keep Gap from the next column (the last one from the
    // band's edge); they are wrapped a little short of that, since the printer's metrics may
    // differ from these by a hair.
    const auto room = [](size_t i) { return i < 3 ? Gap : 2 * Gap; };
    std::array<qreal, 4> needed;
    for (size_t i = 0; i < 4; ++i)
        needed[i] = std::max(report::TextWidth(empre.font, m_options.companyLabels.value(int(i))),
                             report::TextWidth(empre.font, values[i]))
            + room(i) + Gap / 2;
    const std::array<int, 4> widths = companyColumns(m_width, needed);
    QStringList lines[4];
    QRect columns[4];
    qsizetype rows = 1;
    // x starts at Gap and advances by each column's full width; rows ends as the longest wrapped
    // value's line count.
    for (size_t i = 0, x = Gap; i < 4; x += size_t(widths[i++])) {
        columns[i] = QRect(int(x), y + Gap / 2, widths[i] - room(i), line);
        lines[i] = report::WrapText(empre.font, values[i], columns[i].width() - Gap / 2);
        rows = std::max(rows, lines[i].size());
    }
    ItemStyle box;
    box.fill = ColorFromWin(m_conf.ClrFondoEmpre);
    // The shaded box covers the label line, the value lines below it and one Gap.
    h.addBox(QRect(0, y, m_width, int(rows + 1) * line + Gap), box);
    for (int i = 0; i < 4; ++i) {
        h.addText(columns[i], m_options.companyLabels.value(i), empre);
        for (qsizetype row = 0; row < lines[i].size(); ++row)
            h.addText(columns[i].translated(0, int(row + 1) * line), lines[i][row], empre);
    }
    h.height = y + int(rows + 1) * line + Gap + Gap / 2;
}

void ReportFrame::buildPageFooter()
{
    Band &f = m_report.pageFooter;
    const ItemStyle body = style(ReportFont::Cuerpo);
    const int line = lineHeight(ReportFont::Cuerpo);
    f.background = ColorFromWin(m_conf.ColorFondoCuerpo1);
    QString printed;
    if (m_conf.IncFecha) {
        const QLocale locale;
        printed = u" - "_s + locale.toString(m_options.printedAt.date(), QLocale::ShortFormat) + u"  "_s
            + locale.toString(m_options.printedAt.time(), QLocale::LongFormat);
    }
    // The count line is called each time the footer prints, so its numbers follow the report's
    // progress, while the date text is fixed once here.
    auto count = m_options.countLine;
    // footerReserve moves both footer lines down, leaving room at the top for items the report
    // adds, such as page subtotals.
    const int top = m_options.footerReserve;
    f.addField(
        QRect(0, top + Gap / 2, m_width, line), [count, printed] { return (count ? count() : QString()) + printed; },
        body);
    f.addText(QRect(0, top + Gap / 2 + line, m_width, line), m_conf.Textpie, body);
    f.height = top + 2 * line + Gap;
}

Band &ReportFrame::columnHeader(int height)
{
    // The column header is a child band of the page header and gets the header background colour.
    Band &band = m_report.pageHeader.addChild(height);
    band.background = ColorFromWin(m_conf.ClrFondoEnca);
    return band;
}

void ReportFrame::decorateBody(Band &band)
{
    const QColor first = ColorFromWin(m_conf.ColorFondoCuerpo1);
    const QColor second = ColorFromWin(m_conf.ColorFondoCuerpo2);
    if (m_conf.Puntos) {
        ItemStyle dots;
        dots.color = ColorFromWin(m_conf.fontColor[int(ReportFont::Cuerpo)]);
        dots.lineWidth = 1;
        band.addLine(QPoint(0, band.height - 1), QPoint(m_width, band.height - 1), dots);
    }
    // A beforePrint the report already set is kept and runs first; when it rejects the band the
    // colour does not flip, so the stripes follow printed lines only.
    auto own = std::move(band.beforePrint);
    band.beforePrint = [this, &band, own = std::move(own), first, second] {
        if (own && !own())
            return false;
        // m_second flips with each printed band, so backgrounds go first, second, first, and so on
        // down the page.
        band.background = m_second ? second : first;
        m_second = !m_second;
        return true;
    };
}

void ReportFrame::decorateTotals(Band &band) const
{
    band.background = ColorFromWin(m_conf.ColorFondoTotal);
}
