#pragma once

#include "reports/engine/printoptions.h"

#include <QStyle>
#include <QWidget>
#include <functional>
#include <memory>

class Prompter;
class PreviewPageView;
class QLabel;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QToolButton;
namespace report {
class PageDocument;
}

// "Vista previa": the pages of a report, shown while they are being generated, with page
// navigation, zoom and printing of a page range. It keeps the pages until it closes.
class TfrmPreview : public QWidget
{
    Q_OBJECT

public:
    // Prints the document; returns an empty text or the message to show.
    using PrintFunction = std::function<QString(const report::PageDocument &, const report::PrintOptions &)>;
    enum class ZoomMode { FitWidth, WholePage, Fixed };

    TfrmPreview(std::shared_ptr<const report::PageDocument> document, Prompter &prompter, QWidget *parent = nullptr);

    void setPrinterName(const QString &name);
    void setPrintFunction(PrintFunction print) { m_print = std::move(print); }

    // The generator tells how many pages are complete, and whether it is done.
    void pagesAvailable(int pages, bool finished);

    int currentPage() const; // 1-based
    int zoom() const;
    ZoomMode zoomMode() const { return m_zoomMode; }

    void BtPrimeraClick();
    void BtAnteriorClick();
    void BtSiguienteClick();
    void BtUltimaClick();
    void BtVistaCompletaClick();
    void BtVista100Click();
    void BtVistaAnchoClick();
    void BtImprimirClick();

Q_SIGNALS:
    void closing();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QToolButton *button(const QString &name, const QString &hint, QStyle::StandardPixmap icon,
                        const QString &text = {});
    QSpinBox *spin(const QString &name, int min, int max);
    bool handleKey(QKeyEvent *event);
    void goToPage(int page);
    void setZoom(int percent, ZoomMode mode);
    void refit();
    void showCurrent();

    std::shared_ptr<const report::PageDocument> m_document;
    Prompter &m_prompter;
    PrintFunction m_print;
    QString m_printerName;
    ZoomMode m_zoomMode = ZoomMode::FitWidth;
    int m_pages = 0;

    QToolButton *m_BtPrimera, *m_BtAnterior, *m_BtSiguiente, *m_BtUltima;
    QToolButton *m_BtVistaCompleta, *m_BtVista100, *m_BtVistaAncho, *m_BtImprimir, *m_BtCerrar;
    QSpinBox *m_SpinPagina, *m_SpinZoom, *m_SpinDesde, *m_SpinHasta, *m_SpinCopias;
    QLabel *m_LTotal;
    QScrollArea *m_ScrollBox;
    PreviewPageView *m_view;
    QStatusBar *m_StatusBar;
};
