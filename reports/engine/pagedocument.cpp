/*
 * Stores laid-out report pages compactly. Each item keeps a rectangle clamped to 16-bit units, a
 * kind, alignment flags and an index into shared style or image tables, and text items point into
 * a per-page UTF-8 buffer. Styles and images are deduplicated as they are registered. Append
 * merges another document by remapping its ids, and itemText fills in page fields only when the
 * text is read.
 */
#include "reports/engine/pagedocument.h"

#include <QStringBuilder>
#include <QTextStream>
#include <algorithm>
#include <limits>
#include <stdexcept>

namespace report {

namespace {

qint16 clampUnits(int v)
{
    // Values outside qint16 saturate rather than wrap: 40000 becomes 32767 and -40000 becomes
    // -32768.
    return qint16(std::clamp(v, int(std::numeric_limits<qint16>::min()), int(std::numeric_limits<qint16>::max())));
}

quint8 alignmentFlags(Qt::Alignment a)
{
    // Right wins over centre and centre over left; a mask with neither top nor bottom becomes
    // vertical centre.
    quint8 f = a & Qt::AlignRight ? PageItem::AlignRight
        : a & Qt::AlignHCenter    ? PageItem::AlignHCenter
                                  : PageItem::AlignLeft;
    f |= a & Qt::AlignTop ? PageItem::AlignTop : a & Qt::AlignBottom ? PageItem::AlignBottom : PageItem::AlignVCenter;
    return f;
}

QString colorName(const QColor &c)
{
    // An invalid colour, such as the unset fill of a plain style, prints as '-' in the dump.
    return c.isValid() ? c.name() : QStringLiteral("-");
}

} // namespace

int PageDocument::addPage(QSize size, int number)
{
    Page page;
    page.size = size;
    page.number = number;
    m_pages.push_back(std::move(page));
    return int(m_pages.size()) - 1;
}

void PageDocument::compactPage(int index)
{
    Page &page = m_pages.at(size_t(index));
    page.items.shrink_to_fit();
    page.text.squeeze();
}

void PageDocument::discardPage(int index)
{
    Page &page = m_pages.at(size_t(index));
    // The page keeps its size and number, so the indices of later pages stay valid; only its items
    // and text go.
    page.items = {};
    page.text = {};
}

quint16 PageDocument::styleId(const ItemStyle &style)
{
    if (const auto it = m_styleIds.constFind(style); it != m_styleIds.cend())
        return it.value();
    // With 65536 styles already stored, the next id would wrap to 0 in the cast below, so the
    // table stops at that size.
    if (m_styles.size() > std::numeric_limits<quint16>::max())
        throw std::length_error("too many report styles");
    const auto id = quint16(m_styles.size());
    m_styles.append(style);
    m_styleIds.insert(style, id);
    return id;
}

quint16 PageDocument::imageId(const QImage &image)
{
    // Images are matched by cacheKey: copies that share data reuse one id, while equal pixels in
    // separately built images get two.
    if (const auto it = m_imageIds.constFind(image.cacheKey()); it != m_imageIds.cend())
        return it.value();
    const auto id = quint16(m_images.size());
    m_images.append(image);
    m_imageIds.insert(image.cacheKey(), id);
    return id;
}

PageItem &PageDocument::push(int page, ItemKind kind, const QRect &rect, quint16 style)
{
    PageItem item;
    item.x = clampUnits(rect.x());
    item.y = clampUnits(rect.y());
    item.w = clampUnits(rect.width());
    item.h = clampUnits(rect.height());
    item.style = style;
    item.kind = kind;
    // The returned reference points into the vector and is valid only until the next push on the
    // same page.
    auto &items = m_pages.at(size_t(page)).items;
    items.push_back(item);
    return items.back();
}

void PageDocument::addText(int page, const QRect &rect, QStringView text, quint16 style, Qt::Alignment alignment,
                           bool pageFields)
{
    QByteArray &buffer = m_pages.at(size_t(page)).text;
    // Offsets count UTF-8 bytes: appending "Total" to a 12-byte buffer gives offset 12 and length
    // 5.
    const auto offset = quint32(buffer.size());
    buffer.append(text.toUtf8());
    PageItem &item = push(page, ItemKind::Text, rect, style);
    item.flags = alignmentFlags(alignment) | (pageFields ? PageItem::PageFields : 0);
    item.textOffset = offset;
    item.textLength = quint32(buffer.size()) - offset;
}

void PageDocument::addLine(int page, QPoint from, QPoint to, quint16 style)
{
    // A line is stored as its start point and a signed extent, so its width or height may be
    // negative.
    push(page, ItemKind::Line, QRect(from.x(), from.y(), to.x() - from.x(), to.y() - from.y()), style);
}

void PageDocument::addBox(int page, const QRect &rect, quint16 style)
{
    push(page, ItemKind::Box, rect, style);
}

void PageDocument::addImage(int page, const QRect &rect, quint16 image)
{
    push(page, ItemKind::Image, rect, image);
}

QString PageDocument::itemText(const Page &page, const PageItem &item) const
{
    QString text = QString::fromUtf8(page.text.constData() + item.textOffset, qsizetype(item.textLength));
    if (item.flags & PageItem::PageFields) {
        // The page total is read at the moment the text is read, so items placed before later
        // pages were added still show the final count.
        text.replace(QLatin1String("{pages}"), QString::number(lastPageNumber()));
        text.replace(QLatin1String("{page}"), QString::number(page.number));
    }
    return text;
}

Qt::Alignment PageDocument::alignment(const PageItem &item)
{
    Qt::Alignment a;
    // Decodes the flags written by alignmentFlags; any vertical value other than bottom or centre
    // comes back as top.
    switch (item.flags & PageItem::HorizontalMask) {
    case PageItem::AlignRight: a = Qt::AlignRight; break;
    case PageItem::AlignHCenter: a = Qt::AlignHCenter; break;
    default: a = Qt::AlignLeft; break;
    }
    switch (item.flags & PageItem::VerticalMask) {
    case PageItem::AlignBottom: return a | Qt::AlignBottom;
    case PageItem::AlignVCenter: return a | Qt::AlignVCenter;
    default: return a | Qt::AlignTop;
    }
}

void PageDocument::append(const PageDocument &other, Numbering numbering)
{
    if (&other == this) {
        // Without this copy, push_back on m_pages would invalidate the loop over other.m_pages.
        const PageDocument copy = other; // the page list grows while it is read
        append(copy, numbering);
        return;
    }
    // The other document's style and image ids are mapped to this document's ids by index, so
    // styles that already exist here reuse their ids.
    QList<quint16> styles, images;
    for (const ItemStyle &s : other.m_styles)
        styles.append(styleId(s));
    for (const QImage &image : other.m_images)
        images.append(imageId(image));
    // With Continue, appending three pages to a document that ends at page 5 numbers them 6, 7 and
    // 8; otherwise they keep their own numbers.
    int next = lastPageNumber() + 1;
    for (const Page &source : other.m_pages) {
        Page page = source;
        if (numbering == Numbering::Continue)
            page.number = next++;
        for (PageItem &item : page.items)
            item.style = item.kind == ItemKind::Image ? images.at(item.style) : styles.at(item.style);
        m_pages.push_back(std::move(page));
    }
}

void PageDocument::renumber(int first)
{
    for (Page &page : m_pages)
        page.number = first++;
}

void PageDocument::clear()
{
    m_pages.clear();
    m_styles.clear();
    m_styleIds.clear();
    m_images.clear();
    m_imageIds.clear();
}

QString PageDocument::dump() const
{
    QString out;
    QTextStream s(&out);
    for (int i = 0; i < pageCount(); ++i) {
        const Page &page = m_pages[size_t(i)];
        s << "page " << i + 1 << " number " << page.number << " size " << page.size.width() << 'x' << page.size.height()
          << '\n';
        for (const PageItem &item : page.items) {
            s << i + 1 << ' ';
            switch (item.kind) {
            case ItemKind::Text: {
                const auto h = item.flags & PageItem::HorizontalMask;
                s << "T " << item.x << ' ' << item.y << ' ' << item.w << ' ' << item.h << ' '
                  << (h == PageItem::AlignRight         ? 'R'
                          : h == PageItem::AlignHCenter ? 'C'
                                                        : 'L')
                  << ' ' << itemText(page, item);
                break;
            }
            case ItemKind::Line:
                s << "L " << item.x << ' ' << item.y << ' ' << item.x + item.w << ' ' << item.y + item.h << ' '
                  << colorName(style(item.style).color);
                break;
            case ItemKind::Box:
                s << "B " << item.x << ' ' << item.y << ' ' << item.w << ' ' << item.h << ' '
                  << colorName(style(item.style).fill);
                break;
            case ItemKind::Image: s << "I " << item.x << ' ' << item.y << ' ' << item.w << ' ' << item.h; break;
            }
            s << '\n';
        }
    }
    return out;
}

} // namespace report
