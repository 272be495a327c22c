#pragma once

#include "entries/journalentry.h"
#include "entries/ui/entrygrid.h"

#include <QWidget>

class Prompter;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
namespace db {
class Company;
}

// The editor of generic entries opened from the entry browser: adds, changes or duplicates
// one entry of the year. In add mode it stays open for the next entry.
class TEdAsiFrm : public QWidget
{
    Q_OBJECT

public:
    enum class Mode { Add, Change, Duplicate };

    // `entryId` is the entry changed, or the one duplicated.
    TEdAsiFrm(db::Company &company, Prompter &prompter, int yearId, Mode mode, int entryId = 0,
              QWidget *parent = nullptr);

    // Reads the entry changed or duplicated, or the year's dates for a new one; false (the
    // error shown) when the company cannot be read.
    bool load();

    void setAccountChooser(AccountChooser chooser) { m_grid->setAccountChooser(std::move(chooser)); }
    EntryGrid *grid() const { return m_grid; }

    // Saves the entry on screen; false (the input kept) when refused or failed.
    bool BtnAceptarClick();

Q_SIGNALS:
    void entrySaved(int entryId);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Esc, "Cerrar"/"Cancelar" and the window's own close ask first when something was typed.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    JournalEntry readEntry() const;

    db::Company &m_company;
    Prompter &m_prompter;
    int m_yearId;
    Mode m_mode;
    int m_entryId = 0;
    int m_sourceId = 0;
    int m_classAtStart = GenericEntry;
    QString m_shownAtStart;

    QDateEdit *m_fecha1;
    QLineEdit *m_edit2;
    QLabel *m_lnas;
    EntryGrid *m_grid;
    QCheckBox *m_chApertura;
    QPushButton *m_btnAceptar;
    QPushButton *m_btnCancelar;
};
