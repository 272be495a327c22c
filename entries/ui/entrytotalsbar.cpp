/*
 * Builds a right-aligned strip of three amount labels (debit sum, credit sum and their difference)
 * and refreshes their text and colour from an EntryTotals on each showTotals call.
 */
#include "entries/ui/entrytotalsbar.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

EntryTotalsBar::EntryTotalsBar(QWidget *parent) : QWidget(parent)
{
    auto *h = new QHBoxLayout(this);
    h->setContentsMargins(0, 0, 0, 0);
    // Each amount label gets an object name, a 110-pixel minimum width and right alignment, so the
    // three figures line up.
    auto named = [](const char *name) {
        auto *l = new QLabel;
        l->setObjectName(QString::fromLatin1(name));
        l->setMinimumWidth(110);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    m_ldebe = named("LDebe");
    m_lhaber = named("LHaber");
    m_lfalta = named("LFalta");
    h->addStretch();
    h->addWidget(new QLabel(u"Sumas....."_s));
    h->addWidget(m_ldebe);
    h->addWidget(m_lhaber);
    h->addSpacing(20);
    h->addWidget(new QLabel(u"Diferencia....."_s));
    h->addWidget(m_lfalta);
}

void EntryTotalsBar::showTotals(const EntryTotals &totals)
{
    m_ldebe->setText(totals.debit.toDecimalText());
    m_lhaber->setText(totals.credit.toDecimalText());
    m_lfalta->setText(totals.difference().toDecimalText());
    // Red only when the credit is strictly below the debit; equal sums, or more credit than debit,
    // show blue.
    m_lfalta->setStyleSheet(totals.credit < totals.debit ? u"color: red"_s : u"color: blue"_s);
}
