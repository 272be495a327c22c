/*
 * Report setup dialog. One tab holds the printing options, printer, paper size, orientation and
 * margins. The other has one button per report font element, which opens TFontSelectForm. FormShow
 * reloads the report record and the settings, then fills the controls from the record. Font
 * choices go into the in-memory record as soon as the chooser is accepted, while readControls
 * copies the first tab back only on Aceptar. BtAceptarClick then saves the report section and the
 * settings file, and closes the dialog only when both succeed. FontElements and m_fontButtons are
 * both indexed in ReportFont order.
 */
#include "reports/ui/tfrmpapel2.h"

#include "base/prompter.h"
#include "base/settings.h"
#include "base/wincolor.h"
#include "money/numbermask.h"
#include "reports/engine/papertype.h"
#include "reports/reportframe.h"
#include "reports/reportsettings.h"
#include "reports/ui/temiprintercombobox.h"
#include "reports/ui/tfontselectform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Display pattern passed to FormatNumberMask for the paper width and length fields.
const char16_t *const MeasureMask = u" ,0.##;- ,0.##";

// One row per ReportFont value, in the same order: the button's object name, the label above it
// and the chooser's title. The array is sized by ReportFontCount, so a new font element needs a
// row here.
const struct
{
    const char *name;
    const char16_t *button, *caption;
} FontElements[ReportFontCount] = {
    {"BtTitulo", u"Título (tipo de letra) ", u"Título"},
    {"BtPagina", u"Numeración de página (tipo de letra)", u"Numeración de página"},
    {"BtEmpresa", u"Datos de la empresa (Letra y color de fondo)", u"Datos de la empresa"},
    {"BtEncabezado", u"Encabezado de columnas (Letra y color fondo)", u"Encabezado de columnas"},
    {"BtCuerpo", u"Cuerpo del informe (Letra y color de fondo)", u"Cuerpo del informe"},
    {"BtTotales", u"Totales del informe (Letra y color de fondo)", u"Totales del informe"},
};

// The background colour an element has in the record, or nullptr (title and page number).
int *background(tReportConf &c, ReportFont font)
{
    // The body maps only to its first background; FontButtonClick handles the second one
    // separately.
    switch (font) {
    case ReportFont::Empre: return &c.ClrFondoEmpre;
    case ReportFont::Enca: return &c.ClrFondoEnca;
    case ReportFont::Cuerpo: return &c.ColorFondoCuerpo1;
    case ReportFont::Total: return &c.ColorFondoTotal;
    default: return nullptr;
    }
}

// Creates a named spin box with the given inclusive range.
QSpinBox *spin(const char *name, int min, int max, QWidget *parent)
{
    auto *s = new QSpinBox(parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(min, max);
    return s;
}

QString measureText(double mm)
{
    // Formats millimetres for the width and length fields; readMeasure parses the text back.
    return FormatNumberMask(DoubleToDecimalText(mm), MeasureMask);
}

// Reads "1.234,5" or "210.5"; false when it is no number.
bool readMeasure(const QString &text, double &mm)
{
    // Spaces are dropped first. A comma then marks the decimal, so "1.234,5" becomes "1234.5", or
    // 1234.5. Without a comma, dots stay decimal points, so "210.5" reads as 210.5.
    QString t = text.trimmed().remove(u' ');
    if (t.contains(u','))
        t = t.remove(u'.').replace(u',', u'.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (ok)
        mm = value;
    return ok;
}

} // namespace

// Every widget is built and connected first; FormShow at the end loads the record, so each control
// exists before it is filled.
TFrmPapel2::TFrmPapel2(ReportSettings &report, Settings &settings, const QString &settingsPath, Prompter &prompter,
                       QWidget *parent)
    : QDialog(parent), m_report(report), m_settings(settings), m_settingsPath(settingsPath), m_prompter(prompter)
{
    setObjectName(u"TFrmPapel2"_s);
    setWindowTitle(u"Preparar informe"_s);
    setModal(true);

    m_PageControl1 = new QTabWidget(this);
    m_PageControl1->setObjectName(u"PageControl1"_s);

    auto *options = new QWidget;
    options->setObjectName(u"TabOpciones"_s);
    m_CbLogo = new QCheckBox(u"Imprimir logo de la Empresa"_s, options);
    m_CbLogo->setObjectName(u"CbLogo"_s);
    m_CbNumerar = new QCheckBox(u"Numerar páginas comenzando con el Nº "_s, options);
    m_CbNumerar->setObjectName(u"CbNumerar"_s);
    m_EdPagina = spin("EdPagina", 0, 9999, options);
    m_CbFecha = new QCheckBox(u"Imprimir fecha y hora de impresión"_s, options);
    m_CbFecha->setObjectName(u"CbFecha"_s);
    // The page-number field is enabled only while numbering is ticked.
    connect(m_CbNumerar, &QCheckBox::toggled, m_EdPagina, &QWidget::setEnabled);

    auto *printerBox = new QGroupBox(u"IMPRESORA"_s, options);
    printerBox->setObjectName(u"GbImpresora"_s);
    m_CbPredeterminada = new QCheckBox(u"Impresora predeterminada"_s, printerBox);
    m_CbPredeterminada->setObjectName(u"CbPredeterminada"_s);
    m_CbImpresora = new TEmiPrinterComboBox(printerBox);
    m_CbImpresora->setObjectName(u"CbImpresora"_s);
    // Ticking the default-printer box locks the combo and selects the system default printer by
    // name. If that name is not listed, the previous selection remains.
    connect(m_CbPredeterminada, &QCheckBox::toggled, this, [this](bool on) {
        m_CbImpresora->setEnabled(!on);
        if (on) {
            const int i = m_CbImpresora->findText(QPrinterInfo::defaultPrinterName());
            if (i >= 0)
                m_CbImpresora->setCurrentIndex(i);
        }
    });
    auto *printerLayout = new QVBoxLayout(printerBox);
    printerLayout->addWidget(m_CbPredeterminada);
    printerLayout->addWidget(m_CbImpresora);

    auto *paperBox = new QGroupBox(u"PAPEL"_s, options);
    paperBox->setObjectName(u"GbPapel"_s);
    auto *features = new QGroupBox(u"Características"_s, paperBox);
    m_CbPapel = new QComboBox(features);
    m_CbPapel->setObjectName(u"CbPapel"_s);
    m_CbPapel->addItems(report::PaperCaptions());
    m_EdAncho = new QLineEdit(features);
    m_EdAncho->setObjectName(u"EdAncho"_s);
    m_EdLargo = new QLineEdit(features);
    m_EdLargo->setObjectName(u"EdLargo"_s);
    // textEdited fires only on user typing, not on the setText calls in fillControls, so loading
    // stored sizes does not switch the paper type to custom.
    connect(m_EdAncho, &QLineEdit::textEdited, this, [this] { EdMedidaChange(); });
    connect(m_EdLargo, &QLineEdit::textEdited, this, [this] { EdMedidaChange(); });
    auto *orientation = new QGroupBox(u"Orientación"_s, features);
    m_RbVertical = new QRadioButton(u"Vertical"_s, orientation);
    m_RbVertical->setObjectName(u"RbVertical"_s);
    m_RbHorizontal = new QRadioButton(u"Horizontal"_s, orientation);
    m_RbHorizontal->setObjectName(u"RbHorizontal"_s);
    auto *orientationLayout = new QHBoxLayout(orientation);
    orientationLayout->addWidget(m_RbVertical);
    orientationLayout->addWidget(m_RbHorizontal);
    auto *featuresLayout = new QFormLayout(features);
    featuresLayout->addRow(m_CbPapel);
    featuresLayout->addRow(u"Ancho (mm)"_s, m_EdAncho);
    featuresLayout->addRow(u"Largo (mm)"_s, m_EdLargo);
    featuresLayout->addRow(orientation);

    auto *margins = new QGroupBox(u"Márgenes"_s, paperBox);
    // Margins are whole millimetres from 0 to 999; fillControls rounds the stored values to fit.
    m_EdSuperior = spin("EdSuperior", 0, 999, margins);
    m_EdInferior = spin("EdInferior", 0, 999, margins);
    m_EdIzquierdo = spin("EdIzquierdo", 0, 999, margins);
    m_EdDerecho = spin("EdDerecho", 0, 999, margins);
    auto *marginsLayout = new QFormLayout(margins);
    marginsLayout->addRow(u"Superior"_s, m_EdSuperior);
    marginsLayout->addRow(u"Inferior"_s, m_EdInferior);
    marginsLayout->addRow(u"Izquierdo"_s, m_EdIzquierdo);
    marginsLayout->addRow(u"Derecho"_s, m_EdDerecho);
    auto *paperLayout = new QHBoxLayout(paperBox);
    paperLayout->addWidget(features, 1);
    paperLayout->addWidget(margins);

    auto *numbering = new QHBoxLayout;
    numbering->addWidget(m_CbNumerar);
    numbering->addWidget(m_EdPagina);
    numbering->addStretch();
    auto *optionsLayout = new QVBoxLayout(options);
    optionsLayout->addWidget(m_CbLogo);
    optionsLayout->addLayout(numbering);
    optionsLayout->addWidget(m_CbFecha);
    optionsLayout->addWidget(printerBox);
    optionsLayout->addWidget(paperBox);
    m_PageControl1->addTab(options, u"Opciones de impresión"_s);

    auto *fonts = new QWidget;
    fonts->setObjectName(u"TabLetras"_s);
    auto *fontsLayout = new QVBoxLayout(fonts);
    for (int i = 0; i < ReportFontCount; ++i) {
        auto *label = new QLabel(QString::fromUtf16(FontElements[i].button), fonts);
        auto *button = new QPushButton(fonts);
        button->setObjectName(QString::fromLatin1(FontElements[i].name));
        button->setMinimumHeight(32);
        // Each button captures its own index, so a click opens the chooser for that element.
        connect(button, &QPushButton::clicked, this, [this, i] { FontButtonClick(ReportFont(i)); });
        // Buttons are kept by index so that showFontButton can restyle them later.
        m_fontButtons[size_t(i)] = button;
        fontsLayout->addWidget(label);
        fontsLayout->addWidget(button);
    }
    fontsLayout->addStretch();
    m_PageControl1->addTab(fonts, u"Tipos de letra"_s);

    auto *buttons = new QDialogButtonBox(this);
    auto *aceptar = buttons->addButton(u"Aceptar"_s, QDialogButtonBox::AcceptRole);
    aceptar->setObjectName(u"BtAceptar"_s);
    auto *cancelar = buttons->addButton(u"Cancelar"_s, QDialogButtonBox::RejectRole);
    cancelar->setObjectName(u"BtCancelar"_s);
    // Aceptar goes to BtAceptarClick rather than straight to accept, so a failed save keeps the
    // dialog open.
    connect(aceptar, &QPushButton::clicked, this, &TFrmPapel2::BtAceptarClick);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_PageControl1);
    layout->addWidget(buttons);

    FormShow();
}

void TFrmPapel2::FormShow()
{
    // Reloads the section from storage, which discards any unsaved edits held in the record.
    m_report.LoadReportSettings(m_report.key);
    m_settings = ReadSettings(m_settingsPath);
    // Sizes are clamped before the buttons show them, so the buttons display sizes within range.
    ClampFontSizes(m_report.conf);
    fillControls();
}

void TFrmPapel2::fillControls()
{
    const tReportConf &c = m_report.conf;
    m_CbLogo->setChecked(c.IncLogo);
    m_CbNumerar->setChecked(c.Numerar);
    // Set directly because toggled fires only when the checked state changes; an unchanged box
    // would otherwise leave the field's enabled state wrong.
    m_EdPagina->setEnabled(c.Numerar);
    m_EdPagina->setValue(c.Pagina);
    m_CbFecha->setChecked(c.IncFecha);
    // An out-of-range printer index leaves the combo on whatever it already showed.
    if (c.PrnIndex >= 0 && c.PrnIndex < m_CbImpresora->count())
        m_CbImpresora->setCurrentIndex(c.PrnIndex);
    // A paper type outside the list clears the selection to -1.
    m_CbPapel->setCurrentIndex(c.TipoPapel >= 0 && c.TipoPapel < m_CbPapel->count() ? c.TipoPapel : -1);
    m_EdAncho->setText(measureText(c.ancho));
    m_EdLargo->setText(measureText(c.largo));
    (c.Orientacion == 1 ? m_RbHorizontal : m_RbVertical)->setChecked(true);
    // Stored margins are doubles but are edited as whole numbers. lround rounds halves away from
    // zero, so 12.5 becomes 13, and the spin box then clamps the value to 0..999.
    m_EdSuperior->setValue(int(std::lround(c.margenSup)));
    m_EdInferior->setValue(int(std::lround(c.margenInf)));
    m_EdIzquierdo->setValue(int(std::lround(c.margenIzq)));
    m_EdDerecho->setValue(int(std::lround(c.margenDer)));
    for (int i = 0; i < ReportFontCount; ++i)
        showFontButton(ReportFont(i));
}

// Shows an element's font name and size, set in its own font, style and colour, and in its first
// background for elements that have one. Stored colours are converted with ColorFromWin.
void TFrmPapel2::showFontButton(ReportFont font)
{
    tReportConf &c = m_report.conf;
    const int i = int(font);
    QPushButton *button = m_fontButtons[size_t(i)];
    button->setText(c.fontName[size_t(i)] + u' ' + QString::number(c.fontSize[size_t(i)]));
    const FontStyleFlags flags = FontStyleOf(c.fontStyle[size_t(i)]);
    QFont f(c.fontName[size_t(i)], c.fontSize[size_t(i)]);
    f.setBold(flags.bold);
    f.setItalic(flags.italic);
    f.setUnderline(flags.underline);
    button->setFont(f);
    QString sheet = u"color: %1;"_s.arg(ColorFromWin(c.fontColor[size_t(i)]).name());
    if (const int *bg = background(c, font))
        sheet += u" background-color: %1;"_s.arg(ColorFromWin(*bg).name());
    button->setStyleSheet(sheet);
}

void TFrmPapel2::FontButtonClick(ReportFont font)
{
    tReportConf &c = m_report.conf;
    const size_t i = size_t(font);
    int *bg = background(c, font);
    // The record's style number goes to the chooser; a value of 0 or more selects its
    // numbered-style mode.
    TFontSelectForm::Choice current{c.fontName[i], c.fontSize[i], ColorFromWin(c.fontColor[i])};
    current.style = c.fontStyle[i];
    if (bg)
        current.background1 = ColorFromWin(*bg);
    // Only the body has a second background.
    if (font == ReportFont::Cuerpo)
        current.background2 = ColorFromWin(c.ColorFondoCuerpo2);
    // Only sizes the frame accepts, so a choice is never put back on the next showing.
    const FontSizeRange range = FontSizeRangeOf(font);
    QList<int> sizes;
    // For example, a range of 6 to 10 offers 6, 7, 8, 9 and 10. Size 13 is never offered.
    for (int size : {4, 5, 6, 7, 8, 9, 10, 11, 12, 14})
        if (size >= range.min && size <= range.max)
            sizes << size;
    TFontSelectForm chooser(QString::fromUtf16(FontElements[i].caption), current, this, sizes);
    // A cancelled chooser leaves the record untouched.
    if (chooser.exec() != QDialog::Accepted)
        return;
    const TFontSelectForm::Choice chosen = chooser.choice();
    // An empty family keeps the stored name, while size, colour and style are always taken.
    if (!chosen.family.isEmpty())
        c.fontName[i] = chosen.family;
    c.fontColor[i] = ColorToWin(chosen.color);
    c.fontSize[i] = chosen.size;
    c.fontStyle[i] = chosen.style;
    if (bg)
        *bg = ColorToWin(chosen.background1);
    if (font == ReportFont::Cuerpo)
        c.ColorFondoCuerpo2 = ColorToWin(chosen.background2);
    // These changes live only in m_report.conf until BtAceptarClick saves it.
    showFontButton(font);
}

void TFrmPapel2::EdMedidaChange()
{
    // Any typed width or length marks the paper as custom.
    m_CbPapel->setCurrentIndex(report::PaperCustom);
}

void TFrmPapel2::readControls()
{
    tReportConf &c = m_report.conf;
    c.IncLogo = m_CbLogo->isChecked();
    c.Numerar = m_CbNumerar->isChecked();
    c.Pagina = m_EdPagina->value();
    c.IncFecha = m_CbFecha->isChecked();
    // The printer index and name both come from the combo. TipoPapel below may be -1 when no paper
    // type is selected.
    c.PrnIndex = m_CbImpresora->currentIndex();
    c.PrnName = m_CbImpresora->currentText();
    c.Orientacion = m_RbHorizontal->isChecked() ? 1 : 0;
    c.TipoPapel = m_CbPapel->currentIndex();
    // An unreadable measure keeps the value it had.
    readMeasure(m_EdAncho->text(), c.ancho);
    readMeasure(m_EdLargo->text(), c.largo);
    c.margenSup = m_EdSuperior->value();
    c.margenInf = m_EdInferior->value();
    c.margenIzq = m_EdIzquierdo->value();
    c.margenDer = m_EdDerecho->value();
}

void TFrmPapel2::BtAceptarClick()
{
    // The first tab is read into the record before saving. Because || stops at the first failure,
    // a failed report save skips writing the settings. The error text from the failing call is
    // shown, and the dialog stays open.
    readControls();
    QString error;
    if (!m_report.SaveReportSettings(m_report.key, &error) || !WriteSettings(m_settingsPath, m_settings, &error)) {
        m_prompter.showError(error);
        return;
    }
    accept();
}
