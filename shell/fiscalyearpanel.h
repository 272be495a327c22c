#pragma once

#include "base/permissions.h"

#include <QFrame>

struct AppState;
class Prompter;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class StoreRunner;

// The main window's side panel "EJERCICIOS": the company's fiscal years with their "active"
// boxes, the current year, and the small form that adds, changes and deletes a year.
class FiscalYearPanel : public QFrame
{
    Q_OBJECT

public:
    FiscalYearPanel(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    // 1 closes the panel to a thin strip; a wider width opens it.
    void setPanelWidth(int width);
    bool isOpen() const { return width() > 30; }

    // Reads the list again, keeping the selected row; throws db::Error.
    void loadList();
    // Makes the selected item the current year (loads it into the state) and shows it.
    void selectCurrentItem();
    // Loads the year with that id into the state; throws db::Error.
    void selectFiscalYear(int id);
    int count() const;
    int selectedYearId() const;
    QString selectedText() const;
    // Selects the year last used in this company, when the list has it.
    void selectRememberedYear();
    // Selects the first year when none is selected; gives whether one is.
    bool ensureSelection();
    void rememberSelection();
    bool anyActive() const;
    void showCurrentYear(const QString &text);
    QString currentYearText() const;
    QListWidget *list() const { return m_ejList; }

    // Commands
    void BtAgregarClick();
    void btModifClick();
    void btBorrarClick();
    void btOkClick();
    void btCancelClick();

Q_SIGNALS:
    // A year became current: the year commands and the caption follow.
    void yearSelected();
    // The browsers show another year now.
    void browsersStale();
    // The years changed: the company panel is read again.
    void companyStale();
    void closeRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void EjListClick();
    void EjListClickCheck(QListWidgetItem *item);
    bool authorized(Command command);
    StoreRunner runner() const;

    AppState &m_state;
    Prompter &m_prompter;
    QWidget *m_sideContents;
    QListWidget *m_ejList;
    QLabel *m_currEj;
    QFrame *m_pEj;
    QLabel *m_pTop;
    QLineEdit *m_edDescrip;
    QDateEdit *m_edFech1;
    QDateEdit *m_edFech2;
    QCheckBox *m_chGenApe;
    int m_rememberedIndex = -1;
    bool m_loadingList = false;
    bool m_checkClicked = false; // the click that follows a check-box click changes no year
};
