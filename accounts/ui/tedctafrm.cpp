/*
 * Edits entries of the chart of accounts, both group and posting accounts. In Add mode each change
 * to the code runs EdCodigoChange. It enables Aceptar only for a non-empty code that has no
 * existing name, and it shows the path and CheckNewAccount's verdict. When the company has a fixed
 * depth (nivel), that method also forces the kind. In Change mode setAccount loads a row, and
 * three hidden gestures unlock more: clicking the code label allows a new code, double-clicking
 * the path unlocks the kind, and double-clicking the adjust label shows "Quitar Nivel". The event
 * filter limits code typing to digits and dots within the level limits. Saving builds an
 * AccountForm for SaveAccount.
 */
#include "accounts/ui/tedctafrm.h"

#include "accounts/accountcodes.h"
#include "accounts/accountlist.h"
#include "accounts/accountlookups.h"
#include "accounts/accountsave.h"
#include "accounts/chartrules.h"
#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TEdCtaFrm::TEdCtaFrm(AppState &state, Prompter &prompter, Mode mode, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter), m_mode(mode)
{
    setObjectName(u"TEdCtaFrm"_s);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    m_LCodigo = new QLabel(u"Código :"_s, this);
    m_LCodigo->setObjectName(u"LCodigo"_s);
    m_EdCodigo = new QLineEdit(this);
    m_EdCodigo->setObjectName(u"EdCodigo"_s);
    m_LCodigoFijo = new QLabel(this);
    m_LCodigoFijo->setObjectName(u"LCodigoFijo"_s);
    auto *codeRow = new QHBoxLayout;
    codeRow->addWidget(m_EdCodigo);
    codeRow->addWidget(m_LCodigoFijo);
    grid->addWidget(m_LCodigo, 0, 0);
    grid->addLayout(codeRow, 0, 1);
    m_EdCuenta = new QLineEdit(this);
    m_EdCuenta->setObjectName(u"EdCuenta"_s);
    m_EdCuenta->setMinimumWidth(320);
    grid->addWidget(new QLabel(u"Cuenta :"_s, this), 1, 0);
    grid->addWidget(m_EdCuenta, 1, 1);
    m_LAjuste = new QLabel(u"Indice ajuste :"_s, this);
    m_LAjuste->setObjectName(u"LAjuste"_s);
    m_EdAjuste = new QSpinBox(this);
    m_EdAjuste->setObjectName(u"EdAjuste"_s);
    m_EdAjuste->setRange(0, 4);
    grid->addWidget(m_LAjuste, 2, 0);
    grid->addWidget(m_EdAjuste, 2, 1, Qt::AlignLeft);
    layout->addLayout(grid);
    m_LPath = new QLabel(this);
    m_LPath->setObjectName(u"LPath"_s);
    m_LPath->setWordWrap(true);
    layout->addWidget(m_LPath);
    m_LResult = new QLabel(this);
    m_LResult->setObjectName(u"LResult"_s);
    layout->addWidget(m_LResult);
    m_LPregunta = new QLabel(u"Que tipo de cuenta desea crear?"_s, this);
    m_LPregunta->setObjectName(u"LPregunta"_s);
    layout->addWidget(m_LPregunta);
    auto *kind = new QHBoxLayout;
    m_rbGrupo = new QRadioButton(u"Cuenta de grupo"_s, this);
    m_rbGrupo->setObjectName(u"rbGrupo"_s);
    m_rbGrupo->setChecked(true);
    m_rbImputable = new QRadioButton(u"Cuenta imputable"_s, this);
    m_rbImputable->setObjectName(u"rbImputable"_s);
    m_LToken = new QLabel(u"ID"_s, this);
    m_EdToken = new QLineEdit(this);
    m_EdToken->setObjectName(u"EdToken"_s);
    m_EdToken->setMaxLength(5);
    m_EdToken->setMaximumWidth(70);
    kind->addWidget(m_rbGrupo);
    kind->addWidget(m_rbImputable);
    kind->addStretch(1);
    kind->addWidget(m_LToken);
    kind->addWidget(m_EdToken);
    layout->addLayout(kind);
    auto *buttons = new QHBoxLayout;
    m_BtQuitarNivel = new QPushButton(u"Quitar Nivel"_s, this);
    m_BtQuitarNivel->setObjectName(u"BtQuitarNivel"_s);
    // Shown only by double-clicking the adjust label in Change mode.
    m_BtQuitarNivel->hide();
    m_BtAceptar = new QPushButton(u"Aceptar"_s, this);
    m_BtAceptar->setObjectName(u"BtAceptar"_s);
    m_BtCerrar = new QPushButton(u"Cerrar"_s, this);
    m_BtCerrar->setObjectName(u"BtCerrar"_s);
    for (QPushButton *b : {m_BtQuitarNivel, m_BtAceptar, m_BtCerrar})
        b->setAutoDefault(false);
    buttons->addWidget(m_BtQuitarNivel);
    buttons->addStretch(1);
    buttons->addWidget(m_BtAceptar);
    buttons->addWidget(m_BtCerrar);
    layout->addLayout(buttons);

    connect(m_EdCodigo, &QLineEdit::textChanged, this, &TEdCtaFrm::EdCodigoChange);
    connect(m_rbGrupo, &QRadioButton::toggled, this, &TEdCtaFrm::kindChanged);
    connect(m_BtAceptar, &QPushButton::clicked, this, &TEdCtaFrm::BtAceptarClick);
    connect(m_BtCerrar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_BtQuitarNivel, &QPushButton::clicked, this, &TEdCtaFrm::BtQuitarNivelClick);
    // The filter on the code edit limits keys. The three labels get it for the hidden gestures of
    // Change mode.
    m_EdCodigo->installEventFilter(this);
    for (QWidget *w :
         {static_cast<QWidget *>(m_LCodigo), static_cast<QWidget *>(m_LPath), static_cast<QWidget *>(m_LAjuste)})
        w->installEventFilter(this);

    const bool adding = m_mode == Mode::Add;
    m_LPregunta->setVisible(adding);
    m_EdCodigo->setVisible(adding);
    m_LCodigoFijo->setVisible(!adding);
    // In Change mode the kind is fixed unless the path label is double-clicked.
    m_rbGrupo->setEnabled(adding);
    m_rbImputable->setEnabled(adding);
    // Group is checked at this point, so the ID field starts hidden and empty.
    kindChanged();
    (adding ? static_cast<QWidget *>(m_EdCodigo) : m_EdCuenta)->setFocus();
    // Runs once on the empty code so that Aceptar starts disabled and the labels start blank.
    if (adding)
        EdCodigoChange();
}

void TEdCtaFrm::setCode(const QString &dotted)
{
    m_EdCodigo->setText(dotted);
}

void TEdCtaFrm::setPosting(bool posting)
{
    (posting ? m_rbImputable : m_rbGrupo)->setChecked(true);
    // The verdict depends on the kind, so the code is checked again. A fixed company depth can
    // still override the kind just set.
    EdCodigoChange();
}

void TEdCtaFrm::setAccount(const AccountRow &row)
{
    m_code = row.cod;
    m_LCodigoFijo->setText(row.cod);
    // Clearing the edit fires EdCodigoChange, which returns early because the edit is hidden and
    // empty in Change mode.
    m_EdCodigo->clear();
    m_EdCodigo->hide();
    (row.imp != 0 ? m_rbImputable : m_rbGrupo)->setChecked(true);
    m_EdCuenta->setText(row.cuenta);
    m_EdToken->setText(row.token);
    m_EdAjuste->setValue(row.aju);
    StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        m_LPath->setText(AccountPath(tr, row.cod));
    });
}

// Trims and drops one trailing dot, e.g. " 1.2. " becomes "1.2".
QString TEdCtaFrm::codeText() const
{
    QString text = m_EdCodigo->text().trimmed();
    if (text.endsWith(u'.'))
        text.chop(1);
    return text;
}

void TEdCtaFrm::EdCodigoChange()
{
    // Change mode with the code edit still hidden and empty has no code to check.
    if (m_mode == Mode::Change && !m_EdCodigo->isVisible() && m_EdCodigo->text().isEmpty())
        return;
    const QString code = codeText();
    const auto error = StoreRunner::errorOf([&] {
        auto tr = m_state.company.operation();
        if (m_mode == Mode::Add)
            m_BtAceptar->setEnabled(!code.isEmpty() && AccountName(tr, code, -1).isEmpty());
        // The path is built from the trimmed text including any trailing dot, while the other
        // checks use codeText.
        m_LPath->setText(code.isEmpty() ? QString() : AccountPath(tr, m_EdCodigo->text().trimmed()));
        const int level = CodeLevel(code);
        const int nivel = m_state.companyData.nivel;
        // With a fixed depth the kind follows the level. A code at exactly nivel is posting and
        // any other code is group. For example, with nivel 4, level 4 is posting and level 3 is
        // group. Both buttons are then disabled.
        if (nivel > 0) {
            (level == nivel ? m_rbImputable : m_rbGrupo)->setChecked(true);
            m_rbGrupo->setEnabled(false);
            m_rbImputable->setEnabled(false);
        } else if (level == 1 || level == 2) {
            m_rbGrupo->setChecked(true);
        } else if (level >= 4) {
            m_rbImputable->setChecked(true);
        }
        // An empty code gives an engaged but empty refusal, so the label shows nothing rather than
        // "Ok".
        const std::optional<QString> refusal = code.isEmpty() ? std::optional<QString>(QString())
                                                              : CheckNewAccount(tr, code, m_rbImputable->isChecked());
        m_LResult->setText(refusal.value_or(u"Ok"_s));
        m_LResult->setStyleSheet(refusal ? u"color: red"_s : u"color: blue"_s);
    });
    if (error)
        m_LResult->setText(*error);
}

void TEdCtaFrm::kindChanged()
{
    const bool posting = m_rbImputable->isChecked();
    m_LToken->setVisible(posting);
    m_EdToken->setVisible(posting);
    // Switching to group clears the ID, so a group account is saved with an empty token.
    if (!posting)
        m_EdToken->clear();
}

bool TEdCtaFrm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_EdCodigo && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString text = key->text();
        // Empty or non-printable key text, such as Backspace or the arrows, goes on to the edit.
        if (text.isEmpty() || !text.at(0).isPrint())
            return false; // control keys
        const QChar c = text.at(0);
        if (c.isDigit())
            return false;
        // Any printable character that is not a digit or a dot is swallowed.
        if (c != u'.')
            return true;
        const QString typed = m_EdCodigo->text();
        const int groups = int(typed.split(u'.', Qt::SkipEmptyParts).size());
        const int nivel = m_state.companyData.nivel;
        // A dot is refused on an empty code, after another dot, when the path ends in "()", or
        // when the groups typed reach nivel or kMaxCodeLevels. For example, with nivel 3, "1.2.3"
        // has 3 groups, so a fourth dot is refused.
        const bool refused = m_LPath->text().endsWith(u"()"_s) || typed.endsWith(u'.') || typed.isEmpty()
            || (nivel > 0 && groups >= nivel) || groups >= kMaxCodeLevels;
        return refused;
    }
    if (m_mode == Mode::Change) {
        // In Change mode a click on the code label swaps the fixed label for the edit, prefilled
        // with m_code, so BtAceptarClick sends the edited text as newCode.
        if (watched == m_LCodigo && event->type() == QEvent::MouseButtonPress) {
            m_LCodigoFijo->hide();
            m_EdCodigo->setVisible(true);
            m_EdCodigo->setEnabled(true);
            m_EdCodigo->setText(m_code);
            m_EdCodigo->setFocus();
            return true;
        }
        if (watched == m_LPath && event->type() == QEvent::MouseButtonDblClick) {
            m_rbGrupo->setEnabled(true);
            m_rbImputable->setEnabled(true);
            return true;
        }
        if (watched == m_LAjuste && event->type() == QEvent::MouseButtonDblClick) {
            m_BtQuitarNivel->show();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TEdCtaFrm::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    // These navigation keys are dropped here instead of reaching QDialog's own key handling.
    case Qt::Key_PageDown: return;
    default: QDialog::keyPressEvent(event);
    }
}

void TEdCtaFrm::BtAceptarClick()
{
    AccountForm form;
    form.adding = m_mode == Mode::Add;
    form.code = form.adding ? codeText() : m_code;
    // newCode is empty in Add mode. In Change mode it is empty unless the code label was clicked,
    // which prefills the edit with m_code.
    form.newCode = form.adding ? QString() : codeText();
    form.name = m_EdCuenta->text();
    form.token = m_EdToken->text();
    form.ajus = m_EdAjuste->value();
    form.posting = m_rbImputable->isChecked();
    if (StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) { return SaveAccount(tr, form); }))
        accept();
}

void TEdCtaFrm::BtQuitarNivelClick()
{
    if (StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
            // Removes the level at the account's own code. The dialog accepts only when that
            // succeeded.
            return RemoveLevel(tr, m_code);
        }))
        accept();
}
