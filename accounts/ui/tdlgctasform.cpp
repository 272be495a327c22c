/*
 * Lets the user choose a first and a last account and an adjustment index, then applies that index
 * to the range after a yes/no confirmation. Each end of the range is kept twice: as a stored code
 * in m_startCode or m_endCode, and as the text shown in its label. setEnd writes both and then
 * recomputes whether Ok is enabled. The ends start from the company's saved desdecuenta and
 * hastacuenta. Picking an end writes it back into companyData. "Todas las cuentas" loads the
 * chart's bounds and fills both ends. Every database access goes through a StoreRunner built by
 * runner().
 */
#include "accounts/ui/tdlgctasform.h"

#include "accounts/accountcodes.h"
#include "accounts/accountlookups.h"
#include "accounts/accountsave.h"
#include "accounts/ui/chooseaccount.h"
#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDlgCtasForm::TDlgCtasForm(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(u"TDlgCtasForm"_s);
    setWindowTitle(u"Modificar Rango de Cuentas"_s);
    // The default picker opens the account chooser and yields the chosen code, or nothing when the
    // chooser gives no account. setPicker can replace it.
    m_picker = [this]() -> std::optional<QString> {
        const std::optional<Account> account = ChooseAccount(m_state, m_prompter, this, {}, -1, -1);
        return account ? std::optional<QString>(account->code) : std::nullopt;
    };
    auto *layout = new QVBoxLayout(this);
    auto *group = new QGroupBox(u"Seleccione un rango de cuentas"_s, this);
    auto *grid = new QGridLayout(group);
    m_LInicio = new QLabel(group);
    m_LInicio->setObjectName(u"LInicio"_s);
    m_LInicio->setMinimumWidth(320);
    m_LFin = new QLabel(group);
    m_LFin->setObjectName(u"LFin"_s);
    m_BtInicio = new QPushButton(u"..."_s, group);
    m_BtInicio->setObjectName(u"BtInicio"_s);
    m_BtFin = new QPushButton(u"..."_s, group);
    m_BtFin->setObjectName(u"BtFin"_s);
    m_BtCopiarFin = new QPushButton(u"↓"_s, group);
    m_BtCopiarFin->setObjectName(u"BtCopiarFin"_s);
    m_BtCopiarInicio = new QPushButton(u"↑"_s, group);
    m_BtCopiarInicio->setObjectName(u"BtCopiarInicio"_s);
    grid->addWidget(new QLabel(u"Inicio"_s, group), 0, 0);
    grid->addWidget(m_LInicio, 0, 1);
    grid->addWidget(m_BtInicio, 0, 2);
    grid->addWidget(m_BtCopiarFin, 0, 3);
    grid->addWidget(new QLabel(u"Fin"_s, group), 1, 0);
    grid->addWidget(m_LFin, 1, 1);
    grid->addWidget(m_BtFin, 1, 2);
    grid->addWidget(m_BtCopiarInicio, 1, 3);
    layout->addWidget(group);
    m_chTodas = new QCheckBox(u"Todas las cuentas"_s, this);
    m_chTodas->setObjectName(u"chTodas"_s);
    layout->addWidget(m_chTodas);
    layout->addWidget(new QLabel(u"Indice de ajuste a aplicar al rango"_s, this));
    m_cbIndice = new QComboBox(this);
    m_cbIndice->setObjectName(u"cbIndice"_s);
    m_cbIndice->addItems({u"No ajustable"_s, u"Ajustable por indice 1"_s, u"Ajustable por indice 2"_s,
                          u"Ajustable por indice 3"_s, u"Ajustable por indice 4"_s});
    layout->addWidget(m_cbIndice);
    auto *buttons = new QHBoxLayout;
    m_BtOk = new QPushButton(u"Ok"_s, this);
    m_BtOk->setObjectName(u"BtOk"_s);
    m_BtCancel = new QPushButton(u"Cancel"_s, this);
    m_BtCancel->setObjectName(u"BtCancel"_s);
    buttons->addStretch(1);
    buttons->addWidget(m_BtOk);
    buttons->addWidget(m_BtCancel);
    layout->addLayout(buttons);

    connect(m_BtInicio, &QPushButton::clicked, this, &TDlgCtasForm::BtInicioClick);
    connect(m_BtFin, &QPushButton::clicked, this, &TDlgCtasForm::BtFinClick);
    // "↓" copies the start, both its code and its shown text, into the end; "↑" below copies the
    // end into the start.
    connect(m_BtCopiarFin, &QPushButton::clicked, this, [this] { setEnd(false, m_startCode, m_LInicio->text()); });
    connect(m_BtCopiarInicio, &QPushButton::clicked, this, [this] { setEnd(true, m_endCode, m_LFin->text()); });
    connect(m_chTodas, &QCheckBox::clicked, this, &TDlgCtasForm::chTodasClick);
    connect(m_BtOk, &QPushButton::clicked, this, &TDlgCtasForm::BtOkClick);
    connect(m_BtCancel, &QPushButton::clicked, this, &QDialog::reject);

    // A blank saved end is skipped, which leaves its label empty and keeps Ok disabled until that
    // end is chosen.
    runner().operation([this](db::Transaction &tr) {
        const CompanyData &d = m_state.companyData;
        if (!d.desdecuenta.trimmed().isEmpty())
            setEnd(true, d.desdecuenta.trimmed(), CodeWithName(tr, d.desdecuenta));
        if (!d.hastacuenta.trimmed().isEmpty())
            setEnd(false, d.hastacuenta.trimmed(), CodeWithName(tr, d.hastacuenta));
    });
    // setChecked does not emit clicked, so chTodasClick is called by hand to fill both ends from
    // the chart's bounds.
    m_chTodas->setChecked(m_state.settings.sys.Todascuentas);
    if (m_chTodas->isChecked())
        chTodasClick(true);
    // Needed when neither saved end was set, since setEnd is the only other caller.
    updateOk();
}

StoreRunner TDlgCtasForm::runner() const
{
    return StoreRunner(m_state.company, m_prompter);
}

void TDlgCtasForm::setEnd(bool start, const QString &code, const QString &shown)
{
    (start ? m_startCode : m_endCode) = code;
    (start ? m_LInicio : m_LFin)->setText(shown);
    updateOk();
}

void TDlgCtasForm::updateOk()
{
    // Ok depends on the shown labels, not on the stored codes. Both labels must be non-empty.
    m_BtOk->setEnabled(!m_LInicio->text().isEmpty() && !m_LFin->text().isEmpty());
}

void TDlgCtasForm::BtInicioClick()
{
    const std::optional<QString> code = m_picker();
    if (!code)
        return;
    // When the operation does not succeed, companyData and the checkbox are left unchanged.
    if (!runner().operation([&](db::Transaction &tr) { setEnd(true, *code, CodeWithName(tr, *code)); }))
        return;
    m_state.companyData.desdecuenta = *code;
    // A hand-picked end means the range is no longer the whole chart. setChecked does not emit
    // clicked, so the ends just chosen are not replaced.
    m_chTodas->setChecked(false);
}

void TDlgCtasForm::BtFinClick()
{
    const std::optional<QString> code = m_picker();
    if (!code)
        return;
    if (!runner().operation([&](db::Transaction &tr) { setEnd(false, *code, CodeWithName(tr, *code)); }))
        return;
    m_state.companyData.hastacuenta = *code;
    m_chTodas->setChecked(false);
}

void TDlgCtasForm::chTodasClick(bool on)
{
    // Unchecking leaves both ends as they are.
    if (!on)
        return;
    // The bounds are cached in m_state.accountBounds. If the load does not succeed, the ends keep
    // their earlier values.
    if (!runner().operation([this](db::Transaction &tr) { m_state.accountBounds = LoadAccountBounds(tr); }))
        return;
    const AccountBounds &b = m_state.accountBounds;
    // The label shows the dotted code, two spaces and the account name.
    setEnd(true, b.firstCode, CodeToDotted(b.firstCode) + u"  "_s + b.firstName);
    setEnd(false, b.lastCode, CodeToDotted(b.lastCode) + u"  "_s + b.lastName);
}

void TDlgCtasForm::BtOkClick()
{
    // The question names the index by its combo text and the range by the two shown labels.
    const QString question = u"Se marcarán como ["_s + m_cbIndice->currentText() + u"] las cuentas del rango:\r\n"_s
        + u"   Inicio: "_s + m_LInicio->text() + u"\r\n   Fin: "_s + m_LFin->text() + u"\r\n"_s;
    if (!ConfirmYesNo(m_prompter, question))
        return;
    if (runner().operation([this](db::Transaction &tr) {
            // The combo index is passed as the index: 0 is "No ajustable" and 1–4 are indices 1–4.
            SetAdjustmentIndexRange(tr, m_startCode, m_endCode, m_cbIndice->currentIndex());
        }))
        accept();
}
