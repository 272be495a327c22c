/*
 * Implements the yes/no offer of a standard chart of accounts and the OfferDefaultChart functions
 * that use it. The dialog gives 4 levels unless the hidden 5-level choice is revealed by a
 * double-click on its background and then selected. OfferDefaultChart first asks the database
 * whether a chart is needed, then asks for the level count, and only then inserts the chart and
 * commits in a second transaction.
 */
#include "accounts/ui/tdlgnewplanform.h"

#include "accounts/standardchart.h"
#include "db/company.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDlgNewPlanForm::TDlgNewPlanForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TDlgNewPlanForm"_s);
    setWindowTitle(u"Plan de Cuentas"_s);
    setModal(true);

    m_LMensaje = new QLabel(u"Desea que se genere en forma automática un plan de cuentas estandar con las cuentas "
                            u"mínimas necesarias para Compras y Ventas?"_s,
                            this);
    m_LMensaje->setObjectName(u"LMensaje"_s);
    m_LMensaje->setWordWrap(true);
    m_LMensaje->setMinimumWidth(360);

    m_rb4Niveles = new QRadioButton(u"De 4 niveles"_s, this);
    m_rb4Niveles->setObjectName(u"rb4Niveles"_s);
    m_rb4Niveles->setChecked(true);
    // 4 levels is checked while both buttons are hidden, so a user who never reveals them gets 4.
    m_rb4Niveles->hide();
    m_rb5Niveles = new QRadioButton(u"De 5 niveles"_s, this);
    m_rb5Niveles->setObjectName(u"rb5Niveles"_s);
    m_rb5Niveles->hide();
    // The hidden choice keeps its room, so showing it does not squeeze the message.
    for (QRadioButton *button : {m_rb4Niveles, m_rb5Niveles}) {
        QSizePolicy policy = button->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button->setSizePolicy(policy);
    }

    m_BtSi = new QPushButton(u"Si"_s, this);
    m_BtSi->setObjectName(u"BtSi"_s);
    m_BtSi->setDefault(true);
    connect(m_BtSi, &QPushButton::clicked, this, &QDialog::accept);
    m_BtNo = new QPushButton(u"No"_s, this);
    m_BtNo->setObjectName(u"BtNo"_s);
    connect(m_BtNo, &QPushButton::clicked, this, &QDialog::reject);

    auto *levels = new QHBoxLayout;
    levels->addWidget(m_rb4Niveles);
    levels->addWidget(m_rb5Niveles);
    levels->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_BtSi);
    buttons->addWidget(m_BtNo);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_LMensaje);
    layout->addLayout(levels);
    layout->addLayout(buttons);
}

int TDlgNewPlanForm::levels() const
{
    return m_rb5Niveles->isChecked() ? 5 : 4;
}

void TDlgNewPlanForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_rb4Niveles->show();
    m_rb5Niveles->show();
    // The base handler still receives the double-click after the buttons are shown.
    QDialog::mouseDoubleClickEvent(event);
}

bool OfferDefaultChart(const db::Company &company, bool force, QWidget *parent)
{
    return OfferDefaultChart(company, force, [parent] {
        TDlgNewPlanForm dialog(parent);
        // 0 is the "declined" value that the std::function overload expects from chooseLevels.
        return dialog.exec() == QDialog::Accepted ? dialog.levels() : 0;
    });
}

bool OfferDefaultChart(const db::Company &company, bool force, const std::function<int()> &chooseLevels)
{
    {
        db::Transaction tr = company.operation();
        if (!NeedsDefaultChart(tr, force))
            return false;
    }
    const int levels = chooseLevels();
    // Declining, or a chooser that returns 0, creates nothing and reports false.
    if (levels == 0)
        return false;
    db::Transaction tr = company.operation();
    InsertStandardChart(tr, levels);
    // true is returned only after the commit has run; if InsertStandardChart throws, neither the
    // commit nor the return is reached.
    tr.commit();
    return true;
}
