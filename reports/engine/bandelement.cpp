/*
 * Caches an element's style id per document, keyed by the document's address and cleared whenever
 * the style changes.
 */
#include "reports/engine/bandelement.h"

#include "reports/engine/pagedocument.h"

namespace report {

void BandElement::setStyle(const ItemStyle &style)
{
    m_style = style;
    m_cachedFor = nullptr;
}

quint16 BandElement::styleId(PageDocument &document) const
{
    if (m_cachedFor != &document) {
        m_cachedId = document.styleId(m_style);
        m_cachedFor = &document;
    }
    return m_cachedId;
}

} // namespace report
