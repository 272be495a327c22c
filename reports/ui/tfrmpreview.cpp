/*
 * Top-level preview window for a paged report that may still be growing while it is shown.
 * pagesAvailable is called as pages arrive and when generation finishes, and it updates the page
 * ranges, the total and the status bar. The toolbar drives page navigation through goToPage, and
 * zoom through setZoom, with refit handling the fit-to-page and fit-to-width modes. It also prints
 * a page range and copy count through m_print. PreviewPageView draws the current page. Key presses
 * on the scroll area, its viewport and the view pass through handleKey, and viewport resizes
 * trigger refit. The window deletes itself on close, emitting closing first.
 */
#include "reports/ui/tfrmpreview.h"

#include "base/prompter.h"
#include "reports/engine/pagedocument.h"
#include "reports/engine/pageoutput.h"
#include "reports/ui/previewpageview.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

// m_print defaults to report::PrintDocument. BtImprimirClick calls it and treats a non-empty
// returned string as an error.
TfrmPreview::TfrmPreview(std::shared_ptr<const report::PageDocument> document, Prompter &prompter, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), m_document(std::move(document)), m_prompter(prompter),
      m_print([](const report::PageDocument &doc, const report::PrintOptions &options) {
          return report::PrintDocument(doc, options);
      })
{
    setObjectName(QStringLiteral("TfrmPreview"));
    setWindowTitle(QStringLiteral("Vista previa"));
    // The window frees itself when closed; the closing signal tells holders before that happens.
    setAttribute(Qt::WA_DeleteOnClose);

    auto *bar = new QHBoxLayout;
    bar->addStretch(); // stretch on both sides keeps the toolbar centred
    m_BtPrimera = button(QStringLiteral("BtPrimera"), QStringLiteral("primer página"), QStyle::SP_MediaSkipBackward);
    m_BtAnterior = button(QStringLiteral("BtAnterior"), QStringLiteral("página previa"), QStyle::SP_MediaSeekBackward);
    m_BtSiguiente = button(QStringLiteral("BtSiguiente"), QStringLiteral("página siguiente"),
                           QStyle::SP_MediaSeekForward);
    m_BtUltima = button(QStringLiteral("BtUltima"), QStringLiteral("última página"), QStyle::SP_MediaSkipForward);
    // The page and print-range spins start at 1..1 until pagesAvailable widens them.
    m_SpinPagina = spin(QStringLiteral("SpinPagina"), 1, 1);
    m_LTotal = new QLabel(QStringLiteral("0"), this);
    m_LTotal->setObjectName(QStringLiteral("LTotal"));
    // The 10 to 300 percent range matches the bounds that refit applies.
    m_SpinZoom = spin(QStringLiteral("SpinZoom"), 10, 300);
    m_SpinZoom->setSuffix(QStringLiteral(" %"));
    m_BtVistaCompleta = button(QStringLiteral("BtVistaCompleta"), QStringLiteral("vista completa"),
                               QStyle::SP_TitleBarNormalButton, QStringLiteral("Completa"));
    m_BtVista100 = button(QStringLiteral("BtVista100"), QStringLiteral("vista 100%"), QStyle::SP_TitleBarNormalButton,
                          QStringLiteral("100%"));
    m_BtVistaAncho = button(QStringLiteral("BtVistaAncho"), QStringLiteral("vista ajustada al ancho"),
                            QStyle::SP_TitleBarNormalButton, QStringLiteral("Ancho"));
    m_SpinDesde = spin(QStringLiteral("SpinDesde"), 1, 1);
    m_SpinHasta = spin(QStringLiteral("SpinHasta"), 1, 1);
    m_SpinCopias = spin(QStringLiteral("SpinCopias"), 1, 999);
    // The hint is left empty because setPrinterName sets the tooltip.
    m_BtImprimir = button(QStringLiteral("BtImprimir"), QString(), QStyle::SP_DialogSaveButton,
                          QStringLiteral("Imprimir"));
    m_BtCerrar = button(QStringLiteral("BtCerrar"), QStringLiteral("Cerrar la vista previa"),
                        QStyle::SP_DialogCloseButton, QStringLiteral("Cerrar"));
    const auto label = [this](const QString &text) { return new QLabel(text, this); };
    for (QWidget *w : std::initializer_list<QWidget *>{m_BtPrimera,
                                                       m_BtAnterior,
                                                       label(QStringLiteral("Pág.")),
                                                       m_SpinPagina,
                                                       label(QStringLiteral("de")),
                                                       m_LTotal,
                                                       m_BtSiguiente,
                                                       m_BtUltima,
                                                       label(QStringLiteral("Vista")),
                                                       m_SpinZoom,
                                                       m_BtVistaCompleta,
                                                       m_BtVista100,
                                                       m_BtVistaAncho,
                                                       label(QStringLiteral("de pág.")),
                                                       m_SpinDesde,
                                                       label(QStringLiteral("a pág.")),
                                                       m_SpinHasta,
                                                       label(QStringLiteral("Copias")),
                                                       m_SpinCopias,
                                                       m_BtImprimir,
                                                       m_BtCerrar})
        bar->addWidget(w);
    bar->addStretch();

    m_view = new PreviewPageView(m_document, this);
    m_ScrollBox = new QScrollArea(this);
    m_ScrollBox->setObjectName(QStringLiteral("ScrollBox"));
    m_ScrollBox->setWidget(m_view);
    m_ScrollBox->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_ScrollBox->setBackgroundRole(QPalette::Dark);
    // Filters on the scroll area, its viewport and the page view catch keys whichever of them has
    // focus. The viewport filter also sees the resizes that drive refit.
    m_ScrollBox->installEventFilter(this);
    m_ScrollBox->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);

    m_StatusBar = new QStatusBar(this);
    m_StatusBar->setObjectName(QStringLiteral("StatusBar"));
    m_StatusBar->setSizeGripEnabled(false);
    m_StatusBar->showMessage(QStringLiteral("Generando informe, por favor espere..."));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(m_ScrollBox, 1);
    layout->addWidget(m_StatusBar);

    connect(m_BtPrimera, &QToolButton::clicked, this, &TfrmPreview::BtPrimeraClick);
    connect(m_BtAnterior, &QToolButton::clicked, this, &TfrmPreview::BtAnteriorClick);
    connect(m_BtSiguiente, &QToolButton::clicked, this, &TfrmPreview::BtSiguienteClick);
    connect(m_BtUltima, &QToolButton::clicked, this, &TfrmPreview::BtUltimaClick);
    connect(m_BtVistaCompleta, &QToolButton::clicked, this, &TfrmPreview::BtVistaCompletaClick);
    connect(m_BtVista100, &QToolButton::clicked, this, &TfrmPreview::BtVista100Click);
    connect(m_BtVistaAncho, &QToolButton::clicked, this, &TfrmPreview::BtVistaAnchoClick);
    connect(m_BtImprimir, &QToolButton::clicked, this, &TfrmPreview::BtImprimirClick);
    connect(m_BtCerrar, &QToolButton::clicked, this, &QWidget::close);
    connect(m_SpinPagina, &QSpinBox::valueChanged, this, [this](int page) { goToPage(page); });
    // Typing a zoom value switches to fixed mode.
    connect(m_SpinZoom, &QSpinBox::valueChanged, this, [this](int percent) { setZoom(percent, ZoomMode::Fixed); });

    setPrinterName(QString());
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        resize(screen->availableSize() * 4 / 5);
    // setValue triggers setZoom(100, Fixed), so the fit-to-width mode is set only afterwards. In
    // the other order the window would start in fixed zoom.
    m_SpinZoom->setValue(100);
    m_zoomMode = ZoomMode::FitWidth;
    // With zero pages the ranges become 1..1, the total shows 0 and printing is disabled.
    pagesAvailable(0, false);
    m_StatusBar->showMessage(QStringLiteral("Generando informe, por favor espere..."));
}

QToolButton *TfrmPreview::button(const QString &name, const QString &hint, QStyle::StandardPixmap icon,
                                 const QString &text)
{
    auto *b = new QToolButton(this);
    b->setObjectName(name);
    b->setToolTip(hint);
    b->setFocusPolicy(Qt::NoFocus);
    // A button with text shows the text; otherwise it shows the standard icon.
    if (text.isEmpty()) {
        b->setIcon(style()->standardIcon(icon));
    } else {
        b->setText(text);
    }
    return b;
}

QSpinBox *TfrmPreview::spin(const QString &name, int min, int max)
{
    auto *s = new QSpinBox(this);
    s->setObjectName(name);
    s->setRange(min, max);
    return s;
}

void TfrmPreview::setPrinterName(const QString &name)
{
    // The name is stored for the print options and shown in the print button's tooltip.
    m_printerName = name;
    m_BtImprimir->setToolTip(QStringLiteral("Imprimir con impresora ") + name);
}

void TfrmPreview::pagesAvailable(int pages, bool finished)
{
    // True only on the step from no pages to some, which triggers the first fit and display.
    const bool first = m_pages == 0 && pages > 0;
    // Checks whether the print range ended on the last page, counted as 1 when there were none;
    // only then does it follow the new count. For example, with 3 pages and Hasta at 3, growing to
    // 5 pages moves Hasta to 5. If the user had set 2, it stays 2.
    const bool rangeWasAll = m_SpinHasta->value() == qMax(1, m_pages);
    m_pages = pages;
    const int top = qMax(1, pages);
    {
        // Blocked so that a range change that moves the value does not run goToPage and reset the
        // scroll position.
        const QSignalBlocker block(m_SpinPagina);
        m_SpinPagina->setRange(1, top);
    }
    m_SpinDesde->setRange(1, top);
    m_SpinHasta->setRange(1, top);
    if (rangeWasAll)
        m_SpinHasta->setValue(top);
    m_LTotal->setText(QString::number(pages));
    // Printing and its range are enabled only once generation has finished with at least one page.
    for (QWidget *w : {static_cast<QWidget *>(m_BtImprimir), static_cast<QWidget *>(m_SpinDesde),
                       static_cast<QWidget *>(m_SpinHasta)})
        w->setEnabled(finished && pages > 0);
    if (pages > 0)
        m_StatusBar->showMessage(finished ? QStringLiteral(" TERMINADO") : QStringLiteral(" PROCESANDO..."));
    if (finished)
        QTimer::singleShot(2000, this, [this] { m_StatusBar->showMessage(QStringLiteral(" LISTO")); });
    if (first) {
        // refit returns early in fixed mode, so showCurrent draws the first page in either case.
        refit();
        showCurrent();
    }
}

int TfrmPreview::currentPage() const
{
    return m_SpinPagina->value();
}

int TfrmPreview::zoom() const
{
    return m_SpinZoom->value();
}

void TfrmPreview::goToPage(int page)
{
    // Clamps to 1..pages, or to 1 when there are none, so page 7 of 5 becomes 5. When the spin
    // needs a new value, setting it re-enters here through valueChanged with the clamped page, and
    // that call draws the page and scrolls to the top.
    page = qBound(1, page, qMax(1, m_pages));
    if (m_SpinPagina->value() != page) {
        m_SpinPagina->setValue(page); // comes back here through valueChanged
        return;
    }
    showCurrent();
    m_ScrollBox->verticalScrollBar()->setValue(0);
}

void TfrmPreview::showCurrent()
{
    // The view takes a zero-based index, and -1 when there are no pages.
    m_view->showPage(m_pages > 0 ? currentPage() - 1 : -1, zoom());
}

void TfrmPreview::setZoom(int percent, ZoomMode mode)
{
    m_zoomMode = mode;
    {
        // Blocked because the spin's valueChanged would otherwise call setZoom again with Fixed
        // and lose a fitting mode.
        const QSignalBlocker block(m_SpinZoom);
        m_SpinZoom->setValue(percent);
    }
    showCurrent();
}

void TfrmPreview::refit()
{
    if (m_zoomMode == ZoomMode::Fixed || m_pages == 0)
        return;
    // Fits the current page's width, and for WholePage also its height, into the viewport less 24
    // pixels each way. For example, 800 px of viewport gives 776 px of room; a page 200 units wide
    // at 4 px per unit needs 800 px, so the zoom is 100 × 776 / 800 = 97 percent.
    const QSize page = m_document->page(currentPage() - 1).size;
    const QSize room = m_ScrollBox->viewport()->size() - QSize(24, 24);
    const qreal unit = m_view->pixelsPerUnitAt100();
    qreal percent = 100.0 * room.width() / (page.width() * unit);
    if (m_zoomMode == ZoomMode::WholePage)
        percent = qMin(percent, 100.0 * room.height() / (page.height() * unit));
    // Rounded down so the page does not exceed the room, then kept inside the spin's 10..300.
    setZoom(qBound(10, int(std::floor(percent)), 300), m_zoomMode);
}

void TfrmPreview::BtPrimeraClick()
{
    goToPage(1);
}
void TfrmPreview::BtAnteriorClick()
{
    goToPage(currentPage() - 1);
}
void TfrmPreview::BtSiguienteClick()
{
    goToPage(currentPage() + 1);
}
void TfrmPreview::BtUltimaClick()
{
    // With no pages m_pages is 0, which goToPage clamps to 1.
    goToPage(m_pages);
}

void TfrmPreview::BtVistaCompletaClick()
{
    // The mode is kept even when refit does nothing, such as with no pages yet, so the first pages
    // arrive already fitted.
    m_zoomMode = ZoomMode::WholePage;
    refit();
}

void TfrmPreview::BtVista100Click()
{
    setZoom(100, ZoomMode::Fixed);
}

void TfrmPreview::BtVistaAnchoClick()
{
    m_zoomMode = ZoomMode::FitWidth;
    refit();
}

void TfrmPreview::BtImprimirClick()
{
    // The print call runs synchronously, so the button is disabled during it and re-enabled
    // afterwards whatever the outcome.
    m_BtImprimir->setEnabled(false);
    report::PrintOptions options;
    options.printerName = m_printerName;
    options.fromPage = m_SpinDesde->value();
    options.toPage = m_SpinHasta->value();
    options.copies = m_SpinCopias->value();
    const QString error = m_print(*m_document, options);
    m_BtImprimir->setEnabled(true);
    if (!error.isEmpty())
        m_prompter.showError(error);
}

// Shared by keyPressEvent and the event filter; it returns true when it used the key. Arrows
// scroll 10 px sideways or 30 px up and down, and PageUp and PageDown move one page, clamped by
// goToPage.
bool TfrmPreview::handleKey(QKeyEvent *event)
{
    QScrollBar *h = m_ScrollBox->horizontalScrollBar();
    QScrollBar *v = m_ScrollBox->verticalScrollBar();
    switch (event->key()) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_PageUp: BtAnteriorClick(); return true;
    case Qt::Key_PageDown: BtSiguienteClick(); return true;
    case Qt::Key_Left: h->setValue(h->value() - 10); return true;
    case Qt::Key_Right: h->setValue(h->value() + 10); return true;
    case Qt::Key_Up: v->setValue(v->value() - 30); return true;
    case Qt::Key_Down: v->setValue(v->value() + 30); return true;
    default: return false;
    }
}

void TfrmPreview::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event))
        QWidget::keyPressEvent(event);
}

bool TfrmPreview::eventFilter(QObject *watched, QEvent *event)
{
    // The scroll area would take the arrows and page keys for its own scrolling.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent *>(event)))
        return true;
    // A zoom the user chose stays; only the fitting modes follow the room there is.
    if (watched == m_ScrollBox->viewport() && event->type() == QEvent::Resize)
        refit();
    // Any other event continues to its normal handling.
    return QWidget::eventFilter(watched, event);
}

void TfrmPreview::closeEvent(QCloseEvent *event)
{
    // closing is emitted before the base handling; because of WA_DeleteOnClose the window is
    // deleted after it closes.
    Q_EMIT closing();
    QWidget::closeEvent(event);
}
