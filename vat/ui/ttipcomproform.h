#pragma once

#include "vat/ttipcompro.h"

#include <QDialog>

struct AppState;
class Prompter;
class QComboBox;
class QLineEdit;
class QListWidget;

// "Tipos de Comprobantes": the additional voucher types of one side, normal and of simple
// imputation. Rows are added or replaced, never removed, so a type keeps its number.
class TTipComproForm : public QDialog
{
    Q_OBJECT

public:
    TTipComproForm(AppState &state, Prompter &prompter, bool sales, QWidget *parent = nullptr);

    // Loads the side's types into the lists; false when the company could not be read.
    bool FormShow();

    void BtnAddClick();
    void BtnReplaceClick();
    void BtnAdd1Click();
    void SpeedButton4Click();
    void BtnOkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Tab
    {
        bool simple = false;
        QList<QListWidget *> lists; // parallel columns, number first
        QLineEdit *nro = nullptr;
        QLineEdit *tipo = nullptr;
        QLineEdit *txt = nullptr;
        QComboBox *concepts = nullptr; // simple imputation only
    };

    QWidget *buildTab(Tab &tab, const QString &title, const QStringList &listNames, const QStringList &captions,
                      const QStringList &editNames, const QStringList &buttonNames);
    QList<AdditionalType> &rows(const Tab &tab);
    void fillLists(Tab &tab);
    void selectRow(Tab &tab, int row);
    void editRows(Tab &tab, bool replace);

    AppState &m_state;
    Prompter &m_prompter;
    bool m_sales;
    bool m_loaded = false;
    TTipCompro m_types;
    Tab m_normal;
    Tab m_simple;
};
