#include "reports/reportframe.h"

#include "app/ui/wincolor.h"
#include "reports/engine/band.h"
#include "reports/engine/bandreport.h"
#include "reports/engine/pagesettings.h"

#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;
using report::Band;
using report::ItemStyle;

namespace {

// About 60 × 40 screen pixels at 96 dpi.
const QSize LogoSize(160, 106);
constexpr int Gap = 10;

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

int ReportFrame::lineHeight(ReportFont font) const
{
    return int(std::lround(m_conf.fontSize[int(font)] * 25.4 / 72.0 * 10 * 1.45));
}

void ReportFrame::buildPageHeader()
{
    Band &h = m_report.pageHeader;
    int textLeft = 0;
    int logoBottom = 0;
    if (m_conf.IncLogo && !m_company.logo.isEmpty() && QFileInfo::exists(m_company.logo)) {
        const QImage logo(m_company.logo);
        if (!logo.isNull()) {
            h.addImage(QRect(QPoint(0, 0), LogoSize), logo);
            textLeft = LogoSize.width() + Gap;
            logoBottom = LogoSize.height();
        }
    }
    const int pageNumberWidth = 400;
    const int textWidth = m_width - textLeft - pageNumberWidth;
    const ItemStyle title = style(ReportFont::Titulo);
    ItemStyle subtitle = title;
    subtitle.font.setPointSizeF(std::max(1.0, title.font.pointSizeF() - 2));
    int y = 0;
    h.addText(QRect(textLeft, y, textWidth, lineHeight(ReportFont::Titulo)), m_conf.Titulo, title);
    y += lineHeight(ReportFont::Titulo);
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
        h.addField(QRect(m_width - pageNumberWidth, 0, pageNumberWidth - 2, lineHeight(ReportFont::Pagina)),
                   [&r] { return u"Página "_s + QString::number(r.state().pageNumber); }, style(ReportFont::Pagina),
                   Qt::AlignRight | Qt::AlignVCenter);
    }
    y = std::max(y, logoBottom) + Gap;

    // The company band: four labels and under each its value.
    const ItemStyle empre = style(ReportFont::Empre);
    const int line = lineHeight(ReportFont::Empre);
    ItemStyle box;
    box.fill = ColorFromWin(m_conf.ClrFondoEmpre);
    h.addBox(QRect(0, y, m_width, 2 * line + Gap), box);
    const QString address = QStringList{m_company.domicilio, m_company.codpostal, m_company.ciudad}.join(
        m_options.addressSeparator);
    const QString values[] = {m_company.nombre, address, m_company.cuit, m_company.ingbrut};
    const int widths[] = {m_width * 35 / 100, m_width * 35 / 100, m_width * 15 / 100, 0};
    int x = Gap;
    for (int i = 0; i < 4; ++i) {
        const int w = i < 3 ? widths[i] - Gap : m_width - x - Gap;
        h.addText(QRect(x, y + Gap / 2, w, line), m_options.companyLabels.value(i), empre);
        h.addText(QRect(x, y + Gap / 2 + line, w, line), values[i], empre);
        x += i < 3 ? widths[i] : 0;
    }
    h.height = y + 2 * line + Gap + Gap / 2;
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
    auto count = m_options.countLine;
    f.addField(QRect(0, Gap / 2, m_width, line), [count, printed] { return (count ? count() : QString()) + printed; },
               body);
    f.addText(QRect(0, Gap / 2 + line, m_width, line), m_conf.Textpie, body);
    f.height = 2 * line + Gap;
}

Band &ReportFrame::columnHeader(int height)
{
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
    auto own = std::move(band.beforePrint);
    band.beforePrint = [this, &band, own = std::move(own), first, second] {
        if (own && !own())
            return false;
        band.background = m_second ? second : first;
        m_second = !m_second;
        return true;
    };
}

void ReportFrame::decorateTotals(Band &band) const
{
    band.background = ColorFromWin(m_conf.ColorFondoTotal);
}
