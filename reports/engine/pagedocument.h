#pragma once

#include "reports/engine/itemstyle.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

namespace report {

// Document units: tenths of a millimetre, the same on screen, paper and PDF.
constexpr int UnitsPerMm = 10;

enum class ItemKind : quint8 { Text, Line, Box, Image };

// One positioned item, kept small because a long report holds millions of them: the text
// lives in its page's UTF-8 buffer and the look in the document's style table.
struct PageItem
{
    qint16 x = 0, y = 0, w = 0, h = 0; // a line runs from (x, y) to (x + w, y + h)
    quint16 style = 0;                 // style id, or image id for an image
    ItemKind kind = ItemKind::Text;
    quint8 flags = 0;
    quint32 textOffset = 0;
    quint32 textLength = 0;

    enum Flag : quint8 {
        AlignLeft = 0,
        AlignHCenter = 1,
        AlignRight = 2,
        HorizontalMask = 3,
        AlignTop = 0,
        AlignVCenter = 4,
        AlignBottom = 8,
        VerticalMask = 12,
        PageFields = 16, // the text holds {page} / {pages}, filled in when shown
    };

    QRect rect() const { return QRect(x, y, w, h); }
};

struct Page
{
    QSize size; // units, as the page is seen (width × height)
    int number = 1;
    std::vector<PageItem> items;
    QByteArray text;
};

// The laid-out pages of a report: what the preview shows, the printer prints and the PDF holds.
// Page numbers are stored per page; the total ("{pages}") is only known once the document is
// complete, so texts that need it are filled in when shown, never when laid out.
class PageDocument
{
public:
    enum class Numbering { Continue, Keep };

    int pageCount() const { return int(m_pages.size()); }
    bool isEmpty() const { return m_pages.empty(); }
    const Page &page(int index) const { return m_pages.at(size_t(index)); }
    // The number of the last page; what "{pages}" shows.
    int lastPageNumber() const { return m_pages.empty() ? 0 : m_pages.back().number; }

    int addPage(QSize size, int number);
    // Frees the spare capacity of a finished page.
    void compactPage(int index);
    // Frees a page's items once it is written out; the page stays, empty, with its number.
    void discardPage(int index);

    quint16 styleId(const ItemStyle &style);
    const ItemStyle &style(quint16 id) const { return m_styles.at(id); }
    int styleCount() const { return int(m_styles.size()); }
    quint16 imageId(const QImage &image);
    const QImage &image(quint16 id) const { return m_images.at(id); }

    void addText(int page, const QRect &rect, QStringView text, quint16 style,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, bool pageFields = false);
    void addLine(int page, QPoint from, QPoint to, quint16 style);
    void addBox(int page, const QRect &rect, quint16 style);
    void addImage(int page, const QRect &rect, quint16 image);

    // The text as shown: page fields filled in.
    QString itemText(const Page &page, const PageItem &item) const;
    static Qt::Alignment alignment(const PageItem &item);

    // Adds the other document's pages after these (composite documents). With Continue the
    // added pages are numbered on from this document's last page.
    void append(const PageDocument &other, Numbering numbering = Numbering::Continue);
    // Numbers the pages first, first + 1, ...
    void renumber(int first);
    void clear();

    // One line per page and per item, for golden files: "1 T 200 150 1000 40 L text".
    QString dump() const;

private:
    PageItem &push(int page, ItemKind kind, const QRect &rect, quint16 style);

    std::vector<Page> m_pages;
    QList<ItemStyle> m_styles;
    QHash<ItemStyle, quint16> m_styleIds;
    QList<QImage> m_images;
    QHash<qint64, quint16> m_imageIds;
};

} // namespace report
