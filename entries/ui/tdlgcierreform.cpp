/*
 * Builds and runs the dialog that makes or removes the current fiscal year's result-closing and
 * closing entries. Each of the two panels shows either the fields that generate its entry, when
 * the year's idrefun or idcierre is 0, or a single delete checkbox, so in each panel one group of
 * pointers stays null and every later method tests them before use. The two account buttons keep
 * their dotted codes in a dynamic property, apart from the text they display. On acceptance,
 * BtAceptarClick saves those codes to the settings, builds a ClosingRequest, checks permission and
 * refusals in one transaction, asks for confirmation, and then runs the closing in a second
 * transaction.
 */
#include "entries/ui/tdlgcierreform.h"

#include "accounts/accountcodes.h"
#include "accounts/accountlookups.h"
#include "accounts/ui/chooseaccount.h"
#include "base/appstate.h"
#include "base/permissions.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/transaction.h"
#include "entries/closing.h"
#include "widgets/dateedit.h"
#include "widgets/widgethelpers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Name of the dynamic property that holds each account button's dotted code; showAccount writes it
// and buttonCode reads it, so the code stays apart from whatever text the button shows.
const char *CodeProperty = "dottedCode";

QString buttonCode(const QPushButton *button)
{
    // An unset property reads back as an empty string.
    return button->property(CodeProperty).toString().trimmed();
}

} // namespace

TDlgCierreForm::TDlgCierreForm(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(u"DlgCierreForm"_s);
    setWindowTitle(u"Generación de Asientos de Cierre"_s);
    const FiscalYear &year = state.CurrentFiscalYear;
    auto *layout = new QVBoxLayout(this);

    auto *refun = new QGroupBox;
    auto *refunForm = new QFormLayout(refun);
    // No result-closing entry exists yet (idrefun is 0), so the panel offers to generate one,
    // dated by default at the year's end date fech2 and using the accounts from the system
    // settings.
    if (year.idrefun == 0) {
        m_ch1 = new QCheckBox(u"Generar Asiento de Refundición de Cuentas de Resultado"_s);
        m_ch1->setObjectName(u"ch1"_s);
        m_fecha1 = new DateEdit(year.fech2);
        m_fecha1->setObjectName(u"Fecha1"_s);
        SetupDatePicker(m_fecha1, state.DateLanguage);
        m_edit1 = new QLineEdit(u"Refundición de Cuentas de Resultado"_s);
        m_edit1->setObjectName(u"Edit1"_s);
        m_lctaGP = new QPushButton;
        m_lctaGP->setObjectName(u"LCtaGP"_s);
        m_lcta = new QPushButton;
        m_lcta->setObjectName(u"LCta"_s);
        refunForm->addRow(m_ch1);
        refunForm->addRow(u"Fecha:"_s, m_fecha1);
        refunForm->addRow(u"Descripción:"_s, m_edit1);
        refunForm->addRow(u"Cuenta de grupo Resultados"_s, m_lctaGP);
        refunForm->addRow(u"Cuenta Resultado del Ejercicio"_s, m_lcta);
        showAccount(m_lctaGP, state.settings.sys.CodGP);
        showAccount(m_lcta, state.settings.sys.CodResul);
        connect(m_ch1, &QCheckBox::toggled, this, &TDlgCierreForm::enablePanels);
        // A group account is not a posting account: the group picker offers every account.
        connect(m_lctaGP, &QPushButton::clicked, this, [this] { chooseAccount(m_lctaGP, -1); });
        // The result-of-year account is picked with 1, not the -1 that the group account uses.
        connect(m_lcta, &QPushButton::clicked, this, [this] { chooseAccount(m_lcta, 1); });
    } else {
        // The entry already exists, so deleting it is the only choice, and m_ch1 and its fields
        // stay null.
        refunForm->addRow(new QLabel(u"El asiento de Refundición de Cuentas de Resultado ya fue creado"_s));
        m_chBorraRefun = new QCheckBox(u"Borrar asiento de Refundición de Cuentas de Resultado"_s);
        m_chBorraRefun->setObjectName(u"chBorraRefun"_s);
        refunForm->addRow(m_chBorraRefun);
    }
    layout->addWidget(refun);

    auto *cierre = new QGroupBox;
    auto *cierreForm = new QFormLayout(cierre);
    // The closing entry follows the same pattern, keyed on idcierre, and needs no accounts.
    if (year.idcierre == 0) {
        m_ch2 = new QCheckBox(u"Generar Asiento de Cierre"_s);
        m_ch2->setObjectName(u"ch2"_s);
        m_fecha2 = new DateEdit(year.fech2);
        m_fecha2->setObjectName(u"Fecha2"_s);
        SetupDatePicker(m_fecha2, state.DateLanguage);
        m_edit2 = new QLineEdit(u"Asiento de Cierre"_s);
        m_edit2->setObjectName(u"Edit2"_s);
        cierreForm->addRow(m_ch2);
        cierreForm->addRow(u"Fecha:"_s, m_fecha2);
        cierreForm->addRow(u"Descripción:"_s, m_edit2);
        connect(m_ch2, &QCheckBox::toggled, this, &TDlgCierreForm::enablePanels);
    } else {
        cierreForm->addRow(new QLabel(u"El asiento de Cierre ya fue creado"_s));
        m_chBorraCierre = new QCheckBox(u"Borrar asiento de Cierre"_s);
        m_chBorraCierre->setObjectName(u"chBorraCierre"_s);
        cierreForm->addRow(m_chBorraCierre);
    }
    layout->addWidget(cierre);

    const OkCancelRow buttons = MakeOkCancelRow(this);
    layout->addLayout(buttons.row);
    connect(buttons.ok, &QPushButton::clicked, this, &TDlgCierreForm::BtAceptarClick);
    // Both checkboxes begin unchecked, so the generation fields start disabled.
    enablePanels();
}

void TDlgCierreForm::enablePanels()
{
    // Each checkbox enables only its own fields; a null checkbox means its panel shows the delete
    // option instead.
    if (m_ch1)
        for (QWidget *w : std::initializer_list<QWidget *>{m_fecha1, m_edit1, m_lctaGP, m_lcta})
            w->setEnabled(m_ch1->isChecked());
    if (m_ch2)
        for (QWidget *w : std::initializer_list<QWidget *>{m_fecha2, m_edit2})
            w->setEnabled(m_ch2->isChecked());
}

void TDlgCierreForm::showAccount(QPushButton *button, const QString &dotted)
{
    // The trimmed code is stored first, so buttonCode returns it even if the name lookup fails.
    button->setProperty(CodeProperty, dotted.trimmed());
    QString name;
    // The name is looked up only for a non-empty code; an empty code leaves the button showing
    // only padding.
    if (!dotted.trimmed().isEmpty())
        StoreRunner(m_state.company, m_prompter).run([&] {
            auto tr = m_state.company.operation();
            name = AccountName(tr, DottedToCode(dotted.trimmed()));
        });
    // The code is padded to ten characters before the name, so "129" is followed by seven spaces,
    // a space and the name; a longer code is not cut.
    button->setText(dotted.trimmed().leftJustified(10) + u' ' + name);
}

void TDlgCierreForm::chooseAccount(QPushButton *button, int posting)
{
    // The picker opens at the button's current code; on cancel the button keeps its code and text.
    const std::optional<Account> chosen = ChooseAccount(m_state, m_prompter, this, DottedToCode(buttonCode(button)),
                                                        posting);
    if (chosen)
        showAccount(button, CodeToDotted(chosen->code));
}

bool TDlgCierreForm::BtAceptarClick()
{
    // Whenever the generation panel exists, both codes are saved, even when its checkbox is
    // unchecked and before the permission check; a failed write is reported but does not stop the
    // closing.
    if (m_ch1) {
        m_state.settings.sys.CodGP = buttonCode(m_lctaGP);
        m_state.settings.sys.CodResul = buttonCode(m_lcta);
        QString error;
        if (!WriteSettings(SettingsPath(), m_state.settings, &error))
            m_prompter.showError(error);
    }
    // The request is built only from checked options; a delete checkbox that was never created
    // counts as unchecked.
    ClosingRequest request;
    request.yearId = m_state.CurrentFiscalYear.id;
    if (m_ch1 && m_ch1->isChecked()) {
        request.makeResultClosing = true;
        request.resultClosingDate = m_fecha1->date();
        request.groupCode = DottedToCode(buttonCode(m_lctaGP));
        request.resultCode = DottedToCode(buttonCode(m_lcta));
    }
    if (m_ch2 && m_ch2->isChecked()) {
        request.makeClosing = true;
        request.closingDate = m_fecha2->date();
    }
    request.deleteResultClosing = m_chBorraRefun && m_chBorraRefun->isChecked();
    request.deleteClosing = m_chBorraCierre && m_chBorraCierre->isChecked();
    // When nothing is checked, the dialog closes as accepted but reports no change.
    if (!request.asksAnything()) {
        accept();
        return false;
    }
    if (!Allowed(m_state.CurrentUserLevel, Command::ClosingEntries)) {
        m_prompter.showNotice(UnauthorizedMessage());
        return false;
    }
    // Refusals come before any question: nothing is asked about what could not run.
    NextOpeningQuestion next;
    // The first transaction only checks. A refusal ends here with the dialog still open; otherwise
    // it works out what to say or ask about the next year's opening.
    if (!StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) -> std::optional<QString> {
            if (auto refusal = ClosingRefusal(tr, request))
                return refusal;
            next = AskAboutNextOpening(tr, request);
            return std::nullopt;
        }))
        return false;
    // Declining the confirmation leaves the dialog open with its input and changes nothing.
    if (!m_prompter.confirmYesNo(ClosingConfirmation(request)))
        return false;
    if (!next.notice.isEmpty())
        m_prompter.showNotice(next.notice);
    // The next-opening option is set only when there is a question and the answer is yes; the
    // notice, if there is one, is only shown.
    if (!next.question.isEmpty() && m_prompter.confirmYesNo(next.question))
        request.nextOpening = next.onYes;
    QString report;
    // The second transaction does the work; a refusal returned by RunClosing makes operation
    // report false.
    const bool done = StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
        ClosingOutcome outcome = RunClosing(tr, request);
        report = outcome.report;
        return outcome.refusal;
    });
    if (!done)
        return false; // the refusal was shown; the dialog keeps its input
    // An empty report is taken to mean nothing was made or removed, so both this method and
    // changed() then give false.
    m_changed = !report.isEmpty();
    if (m_changed)
        m_prompter.showNotice(report);
    accept();
    return m_changed;
}
