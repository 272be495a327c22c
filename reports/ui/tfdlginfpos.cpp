/*
 * Builds the VAT position options: a VAT month, previews of that month's sales and purchases
 * totals, three credits carried over from the previous month, and a printer. Each change of month
 * reruns both totals in one store operation and refills the previews. Leaving the month field
 * fills an empty subtitle with the month. month() and credits() feed the report, storeOptions()
 * remembers the month and printer, and closing() saves the texts.
 */
#include "reports/ui/tfdlginfpos.h"

#include "base/amountreading.h"
#include "base/appstate.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "reports/reportsettings.h"
#include "reports/ui/temiprintercombobox.h"
#include "vat/conceptlist.h"
#include "vat/vatbook.h"
#include "widgets/amountedit.h"
#include "widgets/monthedit.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLineEdit *amountEdit(QWidget *parent, const char *name)
{
    auto *e = new AmountEdit(parent);
    // Starts at zero, written with a decimal comma.
    e->setText(u"0,00"_s);
    e->setObjectName(QString::fromLatin1(name));
    e->setAlignment(Qt::AlignRight);
    return e;
}

QLabel *preview(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    // Fixed-width font so the preview's columns line up under the equally fixed-width heading of
    // each box.
    l->setFont(QFont(u"DejaVu Sans Mono"_s, 8));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

TFDlgInfPos::TFDlgInfPos(const ReportDialogContext &context, QWidget *parent)
    : ReportOptionsDialog(context, u"Posición IVA"_s, parent)
{
    setObjectName(u"TFDlgInfPos"_s);
    setWindowTitle(u"Posición IVA"_s);
    // The position has no worksheet and no footer legend.
    findChild<QPushButton *>(u"BtExcel"_s)->hide();
    hideLegend();

    auto *month = new QGroupBox(u"Mes del informe"_s, this);
    m_EdMes = addVatMonthField(month);
    m_EdMes->setToolTip(u"Ingrese el mes aquí"_s);
    auto *note = new QLabel(
        u"Se Incluirán todos los comprobantes asignados al mes ingresado sin tener en cuenta sus fechas"_s, month);
    note->setWordWrap(true);
    auto *monthLayout = new QVBoxLayout(month);
    monthLayout->addWidget(m_EdMes);
    monthLayout->addWidget(note);
    body()->addWidget(month);

    auto *summaries = new QHBoxLayout;
    const struct
    {
        const char16_t *caption;
        QLabel **label;
        const char *name;
    } boxes[] = {{u"Resumen de Ventas", &m_lColsv, "lColsv"}, {u"Resumen de Compras", &m_lColsc, "lColsc"}};
    for (const auto &b : boxes) {
        auto *box = new QGroupBox(QString::fromUtf16(b.caption), this);
        auto *layout = new QVBoxLayout(box);
        auto *heading = new QLabel(u" CONCEPTOS            TOTALES"_s, box);
        heading->setFont(QFont(u"DejaVu Sans Mono"_s, 8));
        layout->addWidget(heading);
        *b.label = preview(box, b.name);
        layout->addWidget(*b.label, 1);
        summaries->addWidget(box);
    }
    body()->addLayout(summaries);

    auto *credits = new QGroupBox(u"Crédito fiscal mes anterior"_s, this);
    auto *form = new QFormLayout(credits);
    m_Ed1 = amountEdit(credits, "Ed1");
    m_Ed2 = amountEdit(credits, "Ed2");
    m_Ed3 = amountEdit(credits, "Ed3");
    form->addRow(u"Art 20 Párrafo 1º"_s, m_Ed1);
    form->addRow(u"Art 20 Párrafo 2º"_s, m_Ed2);
    form->addRow(u"Crédito fiscal Dto. 814:"_s, m_Ed3);
    body()->addWidget(credits);

    auto *printer = new QGroupBox(u"Impresora"_s, this);
    m_CbImpresora = new TEmiPrinterComboBox(printer);
    m_CbImpresora->setObjectName(u"CbImpresora"_s);
    // The stored index is applied only if it is within the printers found now; otherwise the
    // default selected by fill() stays.
    const int stored = m_context.report.conf.PrnIndex;
    if (stored >= 0 && stored < m_CbImpresora->count())
        m_CbImpresora->setCurrentIndex(stored);
    auto *printerLayout = new QVBoxLayout(printer);
    printerLayout->addWidget(m_CbImpresora);
    body()->addWidget(printer);

    // Making preview the default button lets Enter open the preview.
    if (auto *preview = findChild<QPushButton *>(u"BtVistaPrevia"_s))
        preview->setDefault(true);
    connect(m_EdMes, &QDateEdit::dateChanged, this, &TFDlgInfPos::EdMesChange);
    connect(m_EdMes, &QDateEdit::editingFinished, this, &TFDlgInfPos::EdMesExit);
    // Run once so the previews show the starting month's totals before any change.
    EdMesChange();
}

int TFDlgInfPos::month() const
{
    return MonthIndexOfDate(m_EdMes->date());
}

VatCarriedCredits TFDlgInfPos::credits() const
{
    auto read = [](const QLineEdit *e) {
        // Unreadable text counts as 0, and so does a negative amount; for example "-5,00" gives 0.
        const Cents c = ReadAmount(e->text(), AmountReading::Typed).value_or(Cents());
        return c.isNegative() ? Cents() : c;
    };
    return {read(m_Ed1), read(m_Ed2), read(m_Ed3)};
}

void TFDlgInfPos::EdMesChange()
{
    const FiscalYear &year = m_context.state.CurrentFiscalYear;
    const QDate d = m_EdMes->date();
    // Accepts dates from 30 days before the fiscal year's start up to its end; any other or
    // invalid date leaves the previews as they were.
    if (!d.isValid() || d < year.fech1.addDays(-30) || d > year.fech2)
        return;
    VatBookQuery sales, purchases;
    sales.yearId = purchases.yearId = year.id;
    sales.month = purchases.month = month();
    sales.sales = true;
    // Purchases leave out VAT and gross-income withholdings; sales keep the default filter.
    purchases.filter.vatWithholdings = purchases.filter.grossIncomeWithholdings = false;
    StoreRunner(m_context.state.company, m_context.prompter).operation([&](db::Transaction &tr) {
        // Each query is paired with its label, and the concept names are loaded for that query's
        // side.
        for (auto [q, label] : {std::pair{&sales, m_lColsv}, std::pair{&purchases, m_lColsc}}) {
            const QString totals = VatColumnTotals(tr, *q, ParseConceptNames(LoadCompanyConcepts(tr, q->sales).names));
            // Totals text shorter than 20 characters clears the preview instead of showing it.
            label->setText(totals.size() < 20 ? QString() : VatColumnPreview(totals, 7, 36));
        }
    });
}

void TFDlgInfPos::EdMesExit()
{
    // Only an empty or blank subtitle is replaced, so a subtitle the user typed survives.
    if (m_EdSubtitulo->text().trimmed().isEmpty())
        m_EdSubtitulo->setText(u"Periodo : "_s + m_EdMes->text());
}

void TFDlgInfPos::storeOptions()
{
    // The month is remembered before the printer check, so it is kept even when no printer exists.
    rememberVatMonth(m_EdMes->date());
    // Without printers the settings keep theirs.
    if (m_CbImpresora->currentIndex() < 0)
        return;
    m_context.report.conf.PrnIndex = m_CbImpresora->currentIndex();
    m_context.report.conf.PrnName = m_CbImpresora->printerName();
}

void TFDlgInfPos::closing()
{
    saveTexts();
}
