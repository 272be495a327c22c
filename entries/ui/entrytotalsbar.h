#pragma once

#include "entries/journalentry.h"

#include <QWidget>

class QLabel;

// The totals under an entry grid: "Sumas....." debit and credit, "Diferencia....." in red
// while the credits fall short, blue otherwise.
class EntryTotalsBar : public QWidget
{
public:
    explicit EntryTotalsBar(QWidget *parent = nullptr);
    void showTotals(const EntryTotals &totals);

private:
    QLabel *m_ldebe;
    QLabel *m_lhaber;
    QLabel *m_lfalta;
};
