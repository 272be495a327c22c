#pragma once

#include "accounts/account.h"
#include "entries/templateentry.h"

#include <QDialog>
#include <functional>
#include <optional>

struct AppState;
class Prompter;
class QLineEdit;
class QTableWidget;

// "Agregar Asiento Tipo" / "Modificar Asiento Tipo": a template's name and its lines (concept,
// side, account).
class TEdTipAsiForm : public QDialog
{
    Q_OBJECT

public:
    enum Column { ColCode = 0, ColConcept, ColSide, ColAccount };

    // `templateId` 0 adds a template.
    TEdTipAsiForm(AppState &state, Prompter &prompter, int templateId, const QString &name, QWidget *parent = nullptr);

    // The account picker (tests script it); gives the chosen account or nothing.
    using AccountPicker = std::function<std::optional<Account>(const QString &startCode)>;
    void setAccountPicker(AccountPicker pick) { m_pick = std::move(pick); }

    // Acts on the current cell as Enter or a click does: side toggled, account chosen, concept edited.
    void actOnCell();
    void BtInsertarClick();
    void BtEliminarClick();
    void moveRow(int delta);
    // Stores the template (F12 too); closes with OK only when stored.
    bool BtAceptarClick();
    // Esc, "Cancelar" and the window's own close ask first when something was typed or chosen.
    void reject() override;
    // The rows with a code, top to bottom.
    QList<TemplateLine> lines() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString cell(int row, int column) const;
    void setCell(int row, int column, const QString &text);
    void addEmptyRow();
    void giveDefaultSide(int row);
    void setAccount(int row, const QString &code);
    bool tabTo(bool next);

    AppState &m_state;
    Prompter &m_prompter;
    int m_templateId;
    QLineEdit *m_edit1;
    QTableWidget *m_grid;
    AccountPicker m_pick;
    QString m_shownAtStart;
};
