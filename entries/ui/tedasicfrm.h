#pragma once

#include "entries/journalentry.h"
#include "entries/ui/entrygrid.h"

#include <QDialog>

class Prompter;
class QDateEdit;
class QLabel;
class QLineEdit;
namespace db {
class Company;
}

// The modal editor the ledger view opens to change one generic entry. It stores the change
// itself and closes with OK only when it did; the entry keeps its class.
class TEdAsiCFrm : public QDialog
{
    Q_OBJECT

public:
    TEdAsiCFrm(db::Company &company, Prompter &prompter, int entryId, QWidget *parent = nullptr);
    // Reads the entry; false (the error shown) when the company cannot be read.
    bool load();

    void setAccountChooser(AccountChooser chooser) { m_grid->setAccountChooser(std::move(chooser)); }

    // Guardar (F12): refuses a closed year or unbalanced lines, else stores and accepts.
    bool BtnAceptarClick();
    // Esc, "Cancelar" and the window's own close ask first when something was typed.
    void reject() override;

    // The ledger view's "change": permission, generic entries only, never the result-closing
    // or closing entry, then the editor. True when the change was stored.
    static bool ChangeFromLedger(db::Company &company, Prompter &prompter, int userLevel, int entryId,
                                 QWidget *parent = nullptr, AccountChooser chooser = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    db::Company &m_company;
    Prompter &m_prompter;
    JournalEntry m_entry;
    QString m_shownAtStart;
    QDateEdit *m_fecha1;
    QLineEdit *m_edit2;
    QLabel *m_lnas;
    EntryGrid *m_grid;
};
