#pragma once

#include "reports/engine/pagerenderer.h"

#include <QWidget>
#include <memory>

namespace report {
class PageDocument;
}

// One page of a document at a zoom, drawn by the same renderer as the printer.
class PreviewPageView : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewPageView(std::shared_ptr<const report::PageDocument> document, QWidget *parent = nullptr);

    void showPage(int index, qreal zoomPercent);
    int pageIndex() const { return m_page; }
    // Screen pixels per document unit at 100 %: real size on this screen.
    qreal pixelsPerUnitAt100() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::shared_ptr<const report::PageDocument> m_document;
    report::PageRenderer m_renderer;
    int m_page = -1;
    qreal m_pixelsPerUnit = 1;
};
