#pragma once

#include "accounts/operationtypes.h"

#include <QDialog>

struct AppState;
class Prompter;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Tipos de Operación": lists, adds, changes and deletes the operation types of a side, and
// lets a voucher or a party choose one.
class TOperFrm : public QDialog
{
    Q_OBJECT

public:
    TOperFrm(AppState &state, Prompter &prompter, QChar side, QWidget *parent = nullptr);

    // Lists the side's types; false when the company could not be read.
    bool FormShow();
    // The current row's type, or "No definido" when the list is empty.
    OperationType current() const;

    void btnAddClick();
    void btnEditClick();
    void btnDelClick();
    void BtOkClick();
    void BtCancelClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // Lists the types again and makes current the one with `id`, else the row `row`.
    bool reload(qint64 id, int row);
    void setSide(QChar side);
    void openPanel(const QString &title, const QString &text);

    AppState &m_state;
    Prompter &m_prompter;
    QChar m_side;
    bool m_loaded = false;
    bool m_adding = false;
    qint64 m_editedId = 0;
    QList<OperationType> m_types;
    QTableWidget *m_DBGrid1;
    QRadioButton *m_ChkCompras;
    QRadioButton *m_ChkVentas;
    QPushButton *m_btnAdd;
    QPushButton *m_btnEdit;
    QPushButton *m_btnDel;
    QGroupBox *m_Panel1;
    QLineEdit *m_Edit1;
};

// Shows the operation types of side "C" or "V" for a choice: the current row's type when
// closed with "Aceptar", otherwise id 0 and "No definido".
OperationType ChooseOperationType(AppState &state, Prompter &prompter, QWidget *parent, QChar side);
