#pragma once

#include "reports/engine/bandreport.h"
#include "reports/engine/functionsource.h"
#include "reports/engine/pagedocument.h"

#include <QStringList>
#include <vector>

// Small reports on a 100 × 100 mm page with 10 mm margins: the body runs from 100 to 900
// units, a page header of 100 and a page footer of 100 leave 600 units for the flow.
namespace reporttest {

struct Row
{
    QString group;
    QString name;
    int amount;
};

inline report::ItemStyle bodyStyle()
{
    report::ItemStyle style;
    style.font = report::ReportFont(QStringLiteral("DejaVu Sans"), 8);
    return style;
}

// A list of rows as a data source; `current` is the row the fields read.
class Rows
{
public:
    explicit Rows(std::vector<Row> rows) : m_rows(std::move(rows)) { }
    const Row &current() const { return m_rows[m_index]; }
    report::FunctionSource source()
    {
        m_index = size_t(-1);
        return report::FunctionSource([this] { return ++m_index < m_rows.size(); }, qint64(m_rows.size()));
    }

private:
    std::vector<Row> m_rows;
    size_t m_index = size_t(-1);
};

inline std::vector<Row> numberedRows(int count, int perGroup = 1000000)
{
    std::vector<Row> rows;
    for (int i = 1; i <= count; ++i)
        rows.push_back({QStringLiteral("G%1").arg((i - 1) / perGroup + 1), QStringLiteral("fila %1").arg(i), i});
    return rows;
}

// A report with page header "Encabezado", page footer "Página {page} de {pages}" and a
// detail line showing the row's name, `detailHeight` units high.
inline void frame(report::BandReport &r, Rows &rows, int detailHeight = 70)
{
    r.layout.size = QSize(1000, 1000);
    r.layout.margins = QMargins(100, 100, 100, 100);
    r.pageHeader.height = 100;
    r.pageHeader.addText(QRect(0, 0, 800, 50), QStringLiteral("Encabezado"), bodyStyle());
    r.pageFooter.height = 100;
    r.pageFooter
        .addText(QRect(0, 0, 800, 50), QStringLiteral("Página {page} de {pages}"), bodyStyle(),
                 Qt::AlignRight | Qt::AlignVCenter)
        .pageFields = true;
    r.detail.height = detailHeight;
    r.detail.addField(
        QRect(0, 0, 800, detailHeight), [&rows] { return rows.current().name; }, bodyStyle());
}

// Lays the report out over all the rows.
inline report::PageDocument generate(report::BandReport &r, Rows &rows)
{
    report::PageDocument doc;
    auto source = rows.source();
    r.generate(source, doc);
    return doc;
}

// The shown texts of one page (1-based), in order.
inline QStringList pageTexts(const report::PageDocument &doc, int page)
{
    QStringList texts;
    const report::Page &p = doc.page(page - 1);
    for (const report::PageItem &item : p.items)
        if (item.kind == report::ItemKind::Text)
            texts.append(doc.itemText(p, item));
    return texts;
}

// The top of the item showing this text on a page, or -1.
inline int textTop(const report::PageDocument &doc, int page, const QString &text)
{
    const report::Page &p = doc.page(page - 1);
    for (const report::PageItem &item : p.items)
        if (item.kind == report::ItemKind::Text && doc.itemText(p, item) == text)
            return item.y;
    return -1;
}

} // namespace reporttest
