#include "reports/engine/bandreport.h"

#include "reports/engine/pagedocument.h"

#include <QElapsedTimer>
#include <QHash>

namespace report {

// Places bands on pages: keeps each band whole, keeps the page footer's height free, starts
// pages for groups and reports progress.
class BandReport::Paginator
{
public:
    Paginator(BandReport &report, PageDocument &document, const Control &control, qint64 rowsExpected)
        : m_report(report), m_document(document), m_control(control), m_state(report.m_state),
          m_body(report.layout.body()), m_rowsExpected(rowsExpected)
    {
        m_timer.start();
    }

    bool cancelled() const { return m_cancelled; }

    void newPage()
    {
        if (m_state.pageIndex >= 0) {
            // The open groups go on: their carry lines close this page.
            for (int i = 0; i < m_openGroups; ++i)
                placeWithoutHooks(m_report.m_groups[size_t(i)]->carry);
            finishPage();
        }
        m_state.pageNumber = m_state.pageIndex < 0 ? m_report.firstPageNumber : m_state.pageNumber + 1;
        m_state.pageIndex = m_document.addPage(m_report.layout.size, m_state.pageNumber);
        m_y = m_body.top();
        m_footerHeight = m_report.pageFooter.enabled ? qMax(0, m_report.pageFooter.height) : 0;
        m_limit = m_body.top() + m_body.height() - m_footerHeight;
        printFixed(m_report.pageHeader, m_limit);
        for (int i = 0; i < m_openGroups; ++i) {
            const ReportGroup &group = *m_report.m_groups[size_t(i)];
            if (group.repeatHeader)
                placeWithoutHooks(group.header);
            placeWithoutHooks(group.carry);
        }
        m_fresh = true;
    }

    // Groups 0..count-1 have printed their headers and not yet their footers.
    void setOpenGroups(int count) { m_openGroups = count; }

    // Starts a page unless `height` more fits on this one beside the room kept for the first
    // `groups` groups.
    void keepTogether(int height, int groups)
    {
        if (m_state.pageIndex >= 0 && !m_fresh && m_y + height > m_limit - keptRoom(groups))
            newPage();
    }

    // Prints a band in the flow; returns whether its before-print let it print. `roomGroups`:
    // how many of the open groups keep their room at the foot of the page free of this band
    // (-1: all; a group's footer may fill the room its own group kept).
    bool print(Band &band, bool newPageBefore = false, int roomGroups = -1)
    {
        if (!band.enabled || (band.beforePrint && !band.beforePrint()))
            return false;
        if (roomGroups < 0)
            roomGroups = m_openGroups;
        if (band.height > 0) {
            if (m_state.pageIndex < 0)
                newPage();
            if ((m_pendingBreak || newPageBefore) && !m_fresh)
                newPage();
            m_pendingBreak = false;
            if (m_y + band.height > m_limit - keptRoom(roomGroups) && !m_fresh)
                newPage();
            // A band taller than a whole page is cut at the footer rather than looping forever.
            place(band, m_y, m_limit);
            m_y = qMin(m_y + band.height, m_limit);
            m_fresh = false;
        }
        if (band.afterPrint)
            band.afterPrint();
        for (const auto &child : band.children())
            print(*child, false, roomGroups);
        return true;
    }

    void breakAfter() { m_pendingBreak = true; }

    void finish()
    {
        if (m_state.pageIndex >= 0)
            finishPage();
        report(true);
    }

    // Between rows: progress, window events and the chance to cancel, a few times a second.
    void tick()
    {
        if (m_timer.elapsed() >= m_control.intervalMs)
            report(false);
    }

private:
    static int height(const Band &band) { return band.enabled ? qMax(0, band.height) : 0; }

    // Room kept at the foot of the page for the first `groups` open groups: their carry lines,
    // and the footers that keep with their lines.
    int keptRoom(int groups) const
    {
        int room = 0;
        for (int i = 0; i < groups; ++i) {
            const ReportGroup &group = *m_report.m_groups[size_t(i)];
            room += height(group.carry) + (group.keepFooterWithDetail ? height(group.footer) : 0);
        }
        return room;
    }

    // A repeated header or a carry line: placed where the flow is, without its hooks.
    void placeWithoutHooks(const Band &band)
    {
        if (height(band) == 0)
            return;
        place(band, m_y, m_limit);
        m_y = qMin(m_y + band.height, m_limit);
    }

    // Page header and footer: at a fixed place, never breaking the page.
    void printFixed(Band &band, int limit)
    {
        if (!band.enabled || (band.beforePrint && !band.beforePrint()))
            return;
        if (band.height > 0) {
            place(band, m_y, limit);
            m_y = qMin(m_y + band.height, limit);
        }
        if (band.afterPrint)
            band.afterPrint();
        for (const auto &child : band.children())
            printFixed(*child, limit);
    }

    void finishPage()
    {
        m_y = m_body.top() + m_body.height() - m_footerHeight;
        printFixed(m_report.pageFooter, m_body.top() + m_body.height());
        m_document.compactPage(m_state.pageIndex);
    }

    void place(const Band &band, int top, int limit)
    {
        const int page = m_state.pageIndex;
        const int left = m_body.left();
        if (band.background.isValid()) {
            QRect r(left, top, m_body.width(), qMin(band.height, limit - top));
            m_document.addBox(page, r, backgroundStyle(band.background));
        }
        for (const BandElement &e : band.elements()) {
            if (!e.visible)
                continue;
            QRect r = e.rect.translated(left, top);
            if (e.kind == BandElement::Kind::Line) {
                if (qMax(r.top(), r.bottom()) <= limit)
                    m_document.addLine(page, r.topLeft(), r.bottomRight(), e.styleId(m_document));
                continue;
            }
            if (r.top() >= limit)
                continue;
            if (r.top() + r.height() > limit)
                r.setHeight(limit - r.top());
            switch (e.kind) {
            case BandElement::Kind::Text: {
                const QString text = e.value ? e.value() : e.text;
                if (!text.isEmpty())
                    m_document.addText(page, r, text, e.styleId(m_document), e.alignment, e.pageFields);
                break;
            }
            case BandElement::Kind::Box: m_document.addBox(page, r, e.styleId(m_document)); break;
            case BandElement::Kind::Image:
                if (!e.image.isNull())
                    m_document.addImage(page, r, m_document.imageId(e.image));
                break;
            case BandElement::Kind::Line: break;
            }
        }
    }

    quint16 backgroundStyle(const QColor &color)
    {
        const QRgb key = color.rgba();
        if (const auto it = m_backgrounds.constFind(key); it != m_backgrounds.cend())
            return it.value();
        ItemStyle style;
        style.fill = color;
        const quint16 id = m_document.styleId(style);
        m_backgrounds.insert(key, id);
        return id;
    }

    void report(bool last)
    {
        m_timer.restart();
        if (m_control.progress && !m_control.progress({m_state.rows, m_rowsExpected, m_document.pageCount()}) && !last)
            m_cancelled = true;
    }

    BandReport &m_report;
    PageDocument &m_document;
    const Control &m_control;
    State &m_state;
    const QRect m_body;
    const qint64 m_rowsExpected;
    QElapsedTimer m_timer;
    QHash<QRgb, quint16> m_backgrounds;
    int m_y = 0;
    int m_limit = 0;
    int m_footerHeight = 0;
    int m_openGroups = 0;
    bool m_fresh = true; // nothing but the page header on the page yet
    bool m_pendingBreak = false;
    bool m_cancelled = false;
};

namespace {

int heightWithChildren(const Band &band)
{
    int height = band.enabled ? qMax(0, band.height) : 0;
    for (const auto &child : band.children())
        height += heightWithChildren(*child);
    return height;
}

} // namespace

BandReport::BandReport() = default;
BandReport::~BandReport() = default;

ReportGroup &BandReport::addGroup(std::function<QString()> key)
{
    auto &group = *m_groups.emplace_back(std::make_unique<ReportGroup>());
    group.key = std::move(key);
    return group;
}

BandReport::Result BandReport::generate(DataSource &source, PageDocument &document)
{
    return generate(source, document, Control());
}

BandReport::Result BandReport::generate(DataSource &source, PageDocument &document, const Control &control)
{
    m_state = State{};
    Paginator pages(*this, document, control, source.sizeHint());
    bool hasRow = source.next();
    if (!hasRow && !printIfEmpty) {
        m_state.dataEnded = true;
        return Result::Finished;
    }
    pages.newPage();
    pages.print(title);

    const size_t groupCount = m_groups.size();
    std::vector<QString> keys(groupCount), rowKeys(groupCount);
    const auto printFooters = [&](size_t downTo) {
        for (size_t i = groupCount; i-- > downTo;) {
            ReportGroup &group = *m_groups[i];
            if (pages.print(group.footer, false, int(i)) && group.newPageAfter)
                pages.breakAfter();
            pages.setOpenGroups(int(i));
        }
    };
    while (hasRow) {
        ++m_state.rows;
        for (size_t i = 0; i < groupCount; ++i)
            rowKeys[i] = m_groups[i]->key ? m_groups[i]->key() : QString();
        size_t changed = 0;
        if (m_state.rows > 1) {
            while (changed < groupCount && rowKeys[changed] == keys[changed])
                ++changed;
            printFooters(changed);
        }
        for (size_t i = changed; i < groupCount; ++i) {
            ReportGroup &group = *m_groups[i];
            if (group.repeatHeader && !group.newPageBefore)
                pages.keepTogether(heightWithChildren(group.header) + detail.height, int(i) + 1);
            pages.print(group.header, group.newPageBefore);
            pages.setOpenGroups(int(i) + 1);
        }
        keys.swap(rowKeys);
        if (onRow)
            onRow();
        pages.print(detail);
        pages.tick();
        if (pages.cancelled()) {
            pages.finish();
            return Result::Cancelled;
        }
        hasRow = source.next();
    }
    m_state.dataEnded = true;
    if (m_state.rows > 0)
        printFooters(0);
    pages.print(summary);
    m_state.summaryPrinted = true;
    pages.finish();
    return Result::Finished;
}

} // namespace report
