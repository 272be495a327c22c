#pragma once

#include "entries/ui/entrygrid.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class Prompter;
namespace db {
class Company;
}

// A small chooser of posting accounts: a search box "Buscar Cuenta" over a list of matches.
// Enter or a double click chooses.
class AccountSearchDialog : public QDialog
{
    Q_OBJECT

public:
    AccountSearchDialog(db::Company &company, Prompter &prompter, const QString &search, QWidget *parent = nullptr);
    std::optional<Account> chosen() const;

    // The chooser the entry editors use until they are given another one.
    static AccountChooser chooser(db::Company &company, Prompter &prompter, QWidget *parent);

private:
    void refill();

    db::Company &m_company;
    Prompter &m_prompter;
    QLineEdit *m_edit;
    QListWidget *m_list;
    QList<Account> m_accounts;
};
