#include "vat/ui/tdlgivafrm.h"

#include "base/appstate.h"
#include "base/companypaths.h"
#include "base/helpers.h"
#include "base/prompter.h"
#include "widgets/screenplace.h"
#include "base/storerunner.h"
#include "vat/taxfiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QTextBlock>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString kTitle = u"Generar archivos texto para exportar al aplicativo "_s;

QPushButton *button(const QString &caption, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QDateEdit *monthEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QDateEdit(QDate::currentDate(), parent);
    edit->setObjectName(name);
    edit->setDisplayFormat(u"MM/yyyy"_s);
    return edit;
}

// A read-only pane under its caption; `header` heads a detail pane in a fixed-pitch font.
QPlainTextEdit *pane(const QString &caption, const QString &name, QWidget *parent, QGridLayout *grid, int row,
                     int column, const QString &header = {}, int columnSpan = 1)
{
    auto *box = new QGroupBox(caption, parent);
    auto *layout = new QVBoxLayout(box);
    auto *edit = new QPlainTextEdit(box);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Five panes share a small screen's height: each keeps room for two records and scrolls.
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(2);
    edit->setMinimumHeight(QFontMetrics(edit->font()).lineSpacing() * 2
                           + edit->horizontalScrollBar()->sizeHint().height() + 2 * edit->frameWidth() + 4);
    if (!header.isEmpty()) {
        // The header is as wide as the records: it scrolls with them instead of widening the dialog.
        auto *head = new QLabel(header, box);
        head->setFont(edit->font());
        head->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        const int charWidth = std::max(1, QFontMetrics(edit->font()).horizontalAdvance(u'0'));
        QObject::connect(edit->horizontalScrollBar(), &QScrollBar::valueChanged, head,
                         [head, header, charWidth](int value) { head->setText(header.mid(value / charWidth)); });
        layout->addWidget(head);
    }
    layout->addWidget(edit);
    grid->addWidget(box, row, column, 1, columnSpan);
    return edit;
}

void fill(QPlainTextEdit *pane, const QStringList &lines)
{
    pane->setPlainText(lines.join(u'\n'));
}

int monthIndex(const QDateEdit *edit)
{
    return MonthIndexOfDate(edit->date());
}

} // namespace

TDlgIVAFrm::TDlgIVAFrm(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(u"TDlgIVAFrm"_s);
    setWindowTitle(u"EXPORTAR"_s);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(u"PageControl1"_s);
    m_tabs->addTab(buildPurchasesSalesTab(), u"Compras y Ventas"_s);
    m_tabs->addTab(buildWithholdingTab(u"IB"_s, u"SiFeRe "_s, u"Retenciones IB (Ventas)"_s,
                                       u"Percepciones IB (Compras)"_s,
                                       u" NRO  FECHA       JUR  CUIT         CONSTANCIA   TIPO COMPR-ORIGEN      IMPORTE"_s,
                                       u" NRO  FECHA       JUR  CUIT         CONSTANCIA   TIPO COMPR-ORIGEN      IMPORTE"_s,
                                       m_EdMesIB, m_ib, &TDlgIVAFrm::GenerateGrossIncomeFiles),
                   u"SiFeRe"_s);
    m_tabs->addTab(buildWithholdingTab(u"IVA"_s, u"SIAP - IVA"_s, u"Retenciones IVA (Ventas)"_s,
                                       u"Percepciones IVA (Compras)"_s,
                                       u" NRO  REGIM   CUIT           FECHA       CERTIFICADO           IMPORTE"_s,
                                       u" NRO  REGIM   CUIT           FECHA           FACTURA           IMPORTE"_s,
                                       m_EdMesIVA, m_iva, &TDlgIVAFrm::GenerateVatWithholdingFiles),
                   u"SIAP - IVA"_s);
    layout->addWidget(m_tabs, 1);
    auto *bottom = new QHBoxLayout;
    m_LMensaje = new QLabel(this);
    m_LMensaje->setObjectName(u"LMensaje"_s);
    m_LMensaje->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_LMensaje->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bottom->addWidget(m_LMensaje, 1);
    QPushButton *exit = button(u"Salir"_s, u"BtSalir"_s, this);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    bottom->addWidget(exit);
    layout->addLayout(bottom);
    resize(1240, 680);
    KeepOnScreen(this);
}

QWidget *TDlgIVAFrm::buildPurchasesSalesTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(u"TabCyV"_s);
    auto *layout = new QVBoxLayout(tab);
    auto *title = new QLabel(kTitle + u"COMPRAS y VENTAS (ex CITI)"_s, tab);
    layout->addWidget(title);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Período"_s, tab));
    m_EdPeriodo = monthEdit(u"EdPeriodo"_s, tab);
    m_EdPeriodo->installEventFilter(this);
    top->addWidget(m_EdPeriodo);
    QPushButton *generate = button(u"Generar"_s, u"BtGenerar"_s, tab);
    connect(generate, &QPushButton::clicked, this, &TDlgIVAFrm::GeneratePurchasesSalesFiles);
    top->addWidget(generate);
    m_ChProrratear = new QCheckBox(u"Prorratear Cred.Fisc.Computable"_s, tab);
    m_ChProrratear->setObjectName(u"ChProrratear"_s);
    top->addWidget(m_ChProrratear);
    m_CbProrrateo = new QComboBox(tab);
    m_CbProrrateo->setObjectName(u"CbProrrateo"_s);
    m_CbProrrateo->addItems({u"Global"_s, u"Por Comprobante"_s});
    m_CbProrrateo->setVisible(false);
    connect(m_ChProrratear, &QCheckBox::toggled, m_CbProrrateo, &QWidget::setVisible);
    top->addWidget(m_CbProrrateo);
    top->addStretch(1);
    layout->addLayout(top);

    const QString detailHeader =
        u"COMPROBANTE   COD  DOCUMENTO        9-TOTAL      11-EXENTO     12-PER.IVA     13-PER-OTR      14-PER-IB    "
        "15-PER-MUNI     16-IMP.INT   21-CF-COMPUT    22-OTR-TRIB    6-NETO.GRAV      8-IVA-LIQ      CIERRE"_s;
    auto *grid = new QGridLayout;
    m_cyv[0] = pane(u"Ventas"_s, u"MVentas"_s, tab, grid, 0, 0);
    m_cyv[1] = pane(u"Ventas Alicuotas"_s, u"MVentasAlic"_s, tab, grid, 0, 1);
    m_LContVentas = new QLabel(tab);
    m_LContVentas->setObjectName(u"LContVentas"_s);
    // The counters stand beside the records and their detail, so the five panes keep their height.
    grid->addWidget(m_LContVentas, 0, 2, 2, 1, Qt::AlignTop);
    m_cyv[2] = pane(u"Ventas Detalle"_s, u"MVentasDet"_s, tab, grid, 1, 0, detailHeader, 2);
    m_cyv[3] = pane(u"Compras"_s, u"MCompras"_s, tab, grid, 2, 0);
    m_cyv[4] = pane(u"Compras Alicuotas"_s, u"MComprasAlic"_s, tab, grid, 2, 1);
    m_LContCompras = new QLabel(tab);
    m_LContCompras->setObjectName(u"LContCompras"_s);
    grid->addWidget(m_LContCompras, 2, 2, 2, 1, Qt::AlignTop);
    m_cyv[5] = pane(u"Compras Detalle"_s, u"MComprasDet"_s, tab, grid, 3, 0, detailHeader, 2);
    m_cyv[6] = pane(u"Erroneos"_s, u"MErroneos"_s, tab, grid, 4, 0, {}, 3);
    // The counters keep the room of their longest line; the panes share the rest.
    const int counters = m_LContVentas->fontMetrics().horizontalAdvance(u"IVA Débito Fisc: 999999999999,99"_s);
    m_LContVentas->setMinimumWidth(counters);
    m_LContCompras->setMinimumWidth(counters);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 2);
    layout->addLayout(grid, 1);
    for (QPlainTextEdit *records : {m_cyv[0], m_cyv[3]})
        connect(records, &QPlainTextEdit::cursorPositionChanged, this, [this, records] { showCaretLine(records); });
    return tab;
}

QWidget *TDlgIVAFrm::buildWithholdingTab(const QString &suffix, const QString &application, const QString &withheld,
                                         const QString &perceived, const QString &withheldHeader,
                                         const QString &perceivedHeader, QDateEdit *&month, QPlainTextEdit **panes,
                                         void (TDlgIVAFrm::*generate)())
{
    auto *tab = new QWidget;
    tab->setObjectName(u"Tab"_s + suffix);
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(kTitle + application, tab));
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(u"Mes:"_s, tab));
    month = monthEdit(u"EdMes"_s + suffix, tab);
    top->addWidget(month);
    QPushButton *go = button(u"Generar"_s, u"BtGenerar"_s + suffix, tab);
    connect(go, &QPushButton::clicked, this, generate);
    top->addWidget(go);
    top->addStretch(1);
    layout->addLayout(top);
    auto *grid = new QGridLayout;
    panes[0] = pane(withheld, u"MRet"_s + suffix, tab, grid, 0, 0);
    panes[1] = pane(u"Detalle Retenciones"_s, u"MRetDet"_s + suffix, tab, grid, 0, 1, withheldHeader);
    panes[2] = pane(perceived, u"MPer"_s + suffix, tab, grid, 1, 0);
    panes[3] = pane(u"Detalle Percepciones"_s, u"MPerDet"_s + suffix, tab, grid, 1, 1, perceivedHeader);
    panes[4] = pane(u"Erroneos"_s, u"MErr"_s + suffix, tab, grid, 2, 0, {}, 2);
    layout->addLayout(grid, 1);
    return tab;
}

void TDlgIVAFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    for (QPlainTextEdit *p : m_cyv)
        p->clear();
}

void TDlgIVAFrm::keyPressEvent(QKeyEvent *event)
{
    // Enter never closes the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

bool TDlgIVAFrm::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in "Período" generates, as "Generar" does.
    if (watched == m_EdPeriodo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            GeneratePurchasesSalesFiles();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TDlgIVAFrm::showCaretLine(QPlainTextEdit *pane)
{
    m_LMensaje->setText(pane->textCursor().block().text().left(120));
}

QString TDlgIVAFrm::resultsFolder() const
{
    return ResultsFolder(m_state.settings.config.CompanyFile, m_state.DataDir, m_state.settings.config.SaveRemote);
}

void TDlgIVAFrm::GeneratePurchasesSalesFiles()
{
    for (QPlainTextEdit *p : m_cyv)
        p->clear();
    m_LMensaje->clear();
    m_LContVentas->clear();
    m_LContCompras->clear();
    const int month = monthIndex(m_EdPeriodo);
    const bool global = m_ChProrratear->isChecked() && m_CbProrrateo->currentIndex() == 0;
    PurchasesSalesPanes panes;
    const bool read = StoreRunner(m_state.company, m_prompter).run([&] {
        BuildPurchasesSalesPanes(m_state.company.params(), month, m_state.companyData.cuit, global, panes);
    });
    // After a database error the panes still show what was built before it; nothing is written.
    const QStringList *lines[] = {&panes.sales, &panes.salesRates, &panes.salesDetail, &panes.purchases,
                                  &panes.purchaseRates, &panes.purchaseDetail, &panes.errors};
    for (int i = 0; i < 7; ++i)
        fill(m_cyv[i], *lines[i]);
    m_LContVentas->setText(PurchasesSalesPanes::counterLines(panes.salesSums, true).join(u'\n'));
    m_LContCompras->setText(PurchasesSalesPanes::counterLines(panes.purchaseSums, false).join(u'\n'));
    if (!read)
        return;
    if (!panes.hasData()) {
        m_prompter.showNotice(NoDataMessage);
        return;
    }
    const QString folder = TaxFilesFolder(resultsFolder(), TaxTab::PurchasesSales, m_EdPeriodo->date());
    if (auto error = WriteTaxFiles(PurchasesSalesFiles(folder, panes))) {
        m_prompter.showError(*error);
        return;
    }
    m_prompter.showNotice(FilesWrittenMessage + QDir::toNativeSeparators(folder));
}

void TDlgIVAFrm::GenerateGrossIncomeFiles()
{
    const int month = monthIndex(m_EdMesIB);
    const QString folder = TaxFilesFolder(resultsFolder(), TaxTab::GrossIncome, m_EdMesIB->date());
    generateWithholdings(
        m_ib, [month](db::Transaction &tr, WithholdingPanes &panes) { BuildGrossIncomePanes(tr, month, panes); },
        [&folder](const WithholdingPanes &panes) { return GrossIncomeFiles(folder, panes); });
}

void TDlgIVAFrm::GenerateVatWithholdingFiles()
{
    const int month = monthIndex(m_EdMesIVA);
    const QString folder = TaxFilesFolder(resultsFolder(), TaxTab::VatWithholdings, m_EdMesIVA->date());
    generateWithholdings(
        m_iva, [month](db::Transaction &tr, WithholdingPanes &panes) { BuildVatWithholdingPanes(tr, month, panes); },
        [&folder](const WithholdingPanes &panes) { return VatWithholdingFiles(folder, panes); });
}

void TDlgIVAFrm::generateWithholdings(QPlainTextEdit **panes,
                                      const std::function<void(db::Transaction &, WithholdingPanes &)> &build,
                                      const std::function<QList<TaxFile>(const WithholdingPanes &)> &files)
{
    for (int i = 0; i < 5; ++i)
        panes[i]->clear();
    m_LMensaje->clear();
    WithholdingPanes built;
    const bool read =
        StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) { build(tr, built); });
    const QStringList *lines[] = {&built.withholdings, &built.withholdingDetail, &built.perceptions,
                                  &built.perceptionDetail, &built.errors};
    for (int i = 0; i < 5; ++i)
        fill(panes[i], *lines[i]);
    if (!read)
        return;
    if (!built.hasData()) {
        m_prompter.showNotice(NoDataMessage);
        return;
    }
    const QList<TaxFile> written = files(built);
    if (auto error = WriteTaxFiles(written)) {
        m_prompter.showError(*error);
        return;
    }
    if (panes == m_ib)
        m_prompter.showNotice(FilesWrittenMessage + QDir::toNativeSeparators(written[0].folder));
    else
        m_prompter.showNotice(u"Archivos generados: \nRet: "_s + QDir::toNativeSeparators(written[0].path())
                              + u"\nPer: "_s + QDir::toNativeSeparators(written[1].path()));
}
