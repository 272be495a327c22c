#pragma once

#include "vat/conceptlist.h"

#include <QDialog>
#include <array>

struct AppState;
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;

// "CONCEPTOS DE FACTURACION ": the company's default account and side for every billing
// concept of one side, and the names of its three additional concepts.
class TEdConceptsForm : public QDialog
{
    Q_OBJECT

public:
    TEdConceptsForm(AppState &state, Prompter &prompter, bool sales, QWidget *parent = nullptr);

    // Shows the side's stored names and list; false when the company could not be read.
    bool FormShow();

    // Clicking a row's side: "D", or "C" when it shows "D".
    void sideClick(int kind);
    // A row's "...": the account picker; the chosen account gets the default side if it has none.
    void accountClick(int kind);
    void BtnOkClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void showRow(int kind, const QString &name);

    AppState &m_state;
    Prompter &m_prompter;
    bool m_sales;
    bool m_loaded = false;
    ConceptList m_list;
    std::array<QLabel *, ConceptKinds> m_side{};
    std::array<QLabel *, ConceptKinds> m_code{};
    std::array<QLabel *, ConceptKinds> m_name{};
    std::array<QPushButton *, ConceptKinds> m_button{};
    std::array<QLineEdit *, 3> m_names{};
};
