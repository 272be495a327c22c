/*
 * Builds the options dialog of the account analysis: one account, chosen through a button, plus a
 * choice between a line per month of the year and a line per day of one month, typed as MM/YYYY.
 * The account's stored code lives in m_code. It is read from the dotted code in the report
 * configuration at construction, shown on the button and in the subtitle by showAccount(), and
 * written back dotted by closing(). The account search is reached through m_picker, which
 * setAccountPicker() can replace.
 */
#include "reports/ui/tdlgresctaform.h"

#include "accounts/accountcodes.h"
#include "accounts/accountlookups.h"
#include "base/appstate.h"
#include "base/prompter.h"
#include "db/transaction.h"
#include "entries/ui/accountsearchdialog.h"
#include "reports/reportsettings.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDlgResCtaForm::TDlgResCtaForm(const ReportDialogContext &context, const QString &defaultTitle, QWidget *parent)
    : ReportOptionsDialog(context, defaultTitle, parent)
{
    setObjectName(u"TDlgResCtaForm"_s);
    auto *group = new QGroupBox(u"ANALISIS DE CUENTA"_s, this);
    group->setObjectName(u"GbAnalisis"_s);
    m_BtCuenta = new QPushButton(group);
    m_BtCuenta->setObjectName(u"BtCuenta"_s);
    m_BtCuenta->setAutoDefault(false);
    m_rbMes = new QRadioButton(u"Emitir una linea por cada mes del ejercicio"_s, group);
    m_rbMes->setObjectName(u"rbMes"_s);
    m_rbMes->setChecked(true);
    m_rbDia = new QRadioButton(u"Emitir una linea por cada día del mes"_s, group);
    m_rbDia->setObjectName(u"rbDia"_s);
    m_EdMes = new QLineEdit(group);
    m_EdMes->setObjectName(u"EdMes"_s);
    // The mask admits two digits, a slash and four digits, and shows blanks as "_"; month() parses
    // that text.
    m_EdMes->setInputMask(u"99/9999;_"_s);
    m_EdMes->setMaximumWidth(90);
    m_EdMes->hide();
    auto *layout = new QVBoxLayout(group);
    layout->addWidget(new QLabel(u"Seleccione la cuenta a informar"_s, group));
    layout->addWidget(m_BtCuenta);
    layout->addWidget(m_rbMes);
    layout->addWidget(m_rbDia);
    layout->addWidget(m_EdMes);
    body()->addWidget(group);

    // The month field is visible only while "per day" is checked.
    connect(m_rbDia, &QRadioButton::toggled, m_EdMes, &QWidget::setVisible);
    connect(m_BtCuenta, &QPushButton::clicked, this, &TDlgResCtaForm::BtCuentaClick);
    // The default picker opens the account search. It gives back the chosen account's code, or
    // nothing when the search is not accepted or nothing was chosen.
    m_picker = [this]() -> std::optional<QString> {
        AccountSearchDialog search(m_context.state.company, m_context.prompter, {}, this);
        if (search.exec() != QDialog::Accepted || !search.chosen())
            return std::nullopt;
        return search.chosen()->code;
    };
    m_code = DottedToCode(m_context.report.conf.CodResCta);
    showAccount();
}

QString TDlgResCtaForm::accountText() const
{
    return m_BtCuenta->text();
}

void TDlgResCtaForm::showAccount()
{
    QString text;
    // An empty code skips the lookup, leaving the button empty and the subtitle as just "Cuenta:
    // ".
    if (!m_code.isEmpty()) {
        auto tr = m_context.state.company.operation();
        text = CodeWithName(tr, m_code);
    }
    m_BtCuenta->setText(text);
    // The subtitle is rewritten on every account change, replacing whatever was typed there.
    m_EdSubtitulo->setText(u"Cuenta: "_s + text);
}

void TDlgResCtaForm::BtCuentaClick()
{
    // A cancelled search keeps the account.
    if (const std::optional<QString> code = m_picker()) {
        m_code = *code;
        showAccount();
    }
}

QDate TDlgResCtaForm::month() const
{
    // Text like "MM/YYYY" splits into month and year, and the date is the first day of that month.
    // Blank parts read as 0, which makes the QDate invalid.
    const QStringList parts = m_EdMes->text().split(u'/');
    if (parts.size() != 2)
        return {};
    return QDate(parts[1].trimmed().toInt(), parts[0].trimmed().toInt(), 1);
}

bool TDlgResCtaForm::outputAllowed()
{
    // An empty month field is no month (day 0 of the date scale in the old program).
    if (m_rbDia->isChecked() && !month().isValid()) {
        m_context.prompter.showNotice(u"Debe introducir el mes a informar."_s);
        return false;
    }
    return true;
}

AnalysisQuery TDlgResCtaForm::query() const
{
    AnalysisQuery q;
    q.fiscalYear = m_context.state.CurrentFiscalYear.id;
    q.code = m_code;
    q.byDay = !m_rbMes->isChecked();
    // The month is sent even when lines are per month.
    q.month = month();
    return q;
}

void TDlgResCtaForm::closing()
{
    // An empty code is stored as an empty string instead of being converted to dotted form.
    m_context.report.conf.CodResCta = m_code.isEmpty() ? QString() : CodeToDotted(m_code);
    saveTexts();
}
