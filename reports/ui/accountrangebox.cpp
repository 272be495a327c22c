/*
 * A group box for choosing the start and end accounts of a report. Each bound button calls
 * m_chooser, a replaceable function that by default opens the account picker at the current code.
 * The copy buttons set one bound to the other. Ticking the full-range box by hand loads the whole
 * account range from the store. Every change to the range ends in showRange, which looks up each
 * code's name in a store transaction. setFullRange raises m_settingFull, so changing the box from
 * code never starts that load.
 */
#include "reports/ui/accountrangebox.h"

#include "accounts/accountlookups.h"
#include "accounts/ui/chooseaccount.h"
#include "base/appstate.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "db/transaction.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;

AccountRangeBox::AccountRangeBox(AppState &state, Prompter &prompter, const QString &fullRangeCaption, QWidget *parent)
    : QGroupBox(u"Rango de cuentas"_s, parent), m_state(state), m_prompter(prompter)
{
    setObjectName(u"GbRango"_s);
    // The default chooser is kept in m_chooser, so setAccountChooser can replace it later.
    m_chooser = [this, &prompter](const QString &startCode) {
        return ChooseAccount(m_state, prompter, this, startCode, -1, -1);
    };
    m_BtInicio = new QPushButton(this);
    m_BtInicio->setObjectName(u"BtInicio"_s);
    m_BtFin = new QPushButton(this);
    m_BtFin->setObjectName(u"BtFin"_s);
    for (QPushButton *b : {m_BtInicio, m_BtFin}) {
        b->setStyleSheet(u"text-align: left; font-family: monospace;"_s);
        b->setMinimumWidth(320);
    }
    m_SbCopiarInicio = new QToolButton(this);
    m_SbCopiarInicio->setObjectName(u"SbCopiarInicio"_s);
    m_SbCopiarFin = new QToolButton(this);
    m_SbCopiarFin->setObjectName(u"SbCopiarFin"_s);
    for (QToolButton *b : {m_SbCopiarInicio, m_SbCopiarFin}) {
        b->setText(u"="_s);
        b->setToolTip(u"Copiar Cuenta"_s);
    }
    m_CbRangoCompleto = new QCheckBox(fullRangeCaption, this);
    m_CbRangoCompleto->setObjectName(u"CbRangoCompleto"_s);

    auto *grid = new QGridLayout(this);
    grid->addWidget(new QLabel(u"Inicio"_s, this), 0, 0);
    grid->addWidget(m_BtInicio, 0, 1);
    grid->addWidget(m_SbCopiarInicio, 0, 2);
    grid->addWidget(new QLabel(u"Fin"_s, this), 1, 0);
    grid->addWidget(m_BtFin, 1, 1);
    grid->addWidget(m_SbCopiarFin, 1, 2);
    grid->addWidget(m_CbRangoCompleto, 2, 1);

    connect(m_BtInicio, &QPushButton::clicked, this, &AccountRangeBox::BtInicioClick);
    connect(m_BtFin, &QPushButton::clicked, this, &AccountRangeBox::BtFinClick);
    // "=" on the start row copies start into end. Any manual change unticks the full-range box,
    // because the range no longer matches the one it loaded.
    connect(m_SbCopiarInicio, &QToolButton::clicked, this, [this] {
        m_range.end = m_range.start;
        setFullRange(false);
        showRange();
    });
    connect(m_SbCopiarFin, &QToolButton::clicked, this, [this] {
        m_range.start = m_range.end;
        setFullRange(false);
        showRange();
    });
    connect(m_CbRangoCompleto, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking leaves the range alone. Only a tick by the user loads the full range, never a
        // tick made through setFullRange.
        if (!on || m_settingFull)
            return;
        StoreRunner(m_state.company, m_prompter).operation([this](db::Transaction &tr) {
            m_range = FullAccountRange(tr);
        });
        showRange();
    });
}

void AccountRangeBox::setRange(const AccountRange &range)
{
    m_range = range;
    showRange();
}

void AccountRangeBox::setFullRange(bool checked)
{
    // While the flag is up, the toggled handler returns early, so the code can tick or untick the
    // box without a store lookup.
    m_settingFull = true;
    m_CbRangoCompleto->setChecked(checked);
    m_settingFull = false;
}

bool AccountRangeBox::isFullRange() const
{
    return m_CbRangoCompleto->isChecked();
}

void AccountRangeBox::BtInicioClick()
{
    pick(m_range.start);
}

void AccountRangeBox::BtFinClick()
{
    pick(m_range.end);
}

// A cancelled choice keeps the bound it had.
void AccountRangeBox::pick(QString &bound)
{
    // bound refers to m_range.start or m_range.end, so the chosen code is written straight into
    // the range.
    const std::optional<Account> chosen = m_chooser(bound);
    if (!chosen)
        return;
    bound = chosen->code;
    setFullRange(false);
    showRange();
}

void AccountRangeBox::showRange()
{
    StoreRunner(m_state.company, m_prompter).operation([this](db::Transaction &tr) {
        // An empty bound shows a blank button instead of looking up an empty code.
        m_BtInicio->setText(m_range.start.isEmpty() ? QString() : CodeWithName(tr, m_range.start));
        m_BtFin->setText(m_range.end.isEmpty() ? QString() : CodeWithName(tr, m_range.end));
    });
}
