/*
 * Lets the user pick one posting account by typing a search text. Each change of the text reruns
 * the search in a store operation and refills the list, making the first match current. chosen()
 * maps the list's current row back to the account kept in m_accounts. chooser() wraps the whole
 * modal round trip as the AccountChooser that the entry grid calls.
 */
#include "entries/ui/accountsearchdialog.h"

#include "accounts/accountcodes.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "entries/postingaccounts.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AccountSearchDialog::AccountSearchDialog(db::Company &company, Prompter &prompter, const QString &search,
                                         QWidget *parent)
    : QDialog(parent), m_company(company), m_prompter(prompter)
{
    setObjectName(u"AccountSearchDialog"_s);
    setWindowTitle(u"Buscar Cuenta"_s);
    auto *v = new QVBoxLayout(this);
    m_edit = new QLineEdit(search);
    m_edit->setObjectName(u"EdBuscar"_s);
    m_list = new QListWidget;
    m_list->setObjectName(u"LbCuentas"_s);
    v->addWidget(m_edit);
    v->addWidget(m_list, 1);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(u"Aceptar"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Cancelar"_s);
    v->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_edit, &QLineEdit::textChanged, this, &AccountSearchDialog::refill);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    refill();
    resize(480, 420);
}

void AccountSearchDialog::refill()
{
    // When the store operation fails, the list is emptied rather than left showing the previous
    // search's matches.
    if (!StoreRunner(m_company, m_prompter).operation([&](db::Transaction &tr) {
            m_accounts = SearchPostingAccounts(tr, m_edit->text());
        }))
        m_accounts.clear();
    m_list->clear();
    for (const Account &a : std::as_const(m_accounts))
        m_list->addItem(CodeToDotted(a.code).leftJustified(14) + a.name);
    // An empty result leaves no current row, so chosen() then gives nothing.
    m_list->setCurrentRow(m_accounts.isEmpty() ? -1 : 0);
}

std::optional<Account> AccountSearchDialog::chosen() const
{
    const int row = m_list->currentRow();
    // No current row, or a row past the stored matches, gives no account.
    if (row < 0 || row >= m_accounts.size())
        return std::nullopt;
    return m_accounts[row];
}

AccountChooser AccountSearchDialog::chooser(db::Company &company, Prompter &prompter, QWidget *parent)
{
    // company and prompter are captured by reference, so they must outlive every call of the
    // returned chooser.
    return [&company, &prompter, parent](const QString &search) -> std::optional<Account> {
        AccountSearchDialog dialog(company, prompter, search, parent);
        // Cancel gives nothing. Accepting with no row selected also gives nothing, through
        // chosen().
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.chosen();
    };
}
