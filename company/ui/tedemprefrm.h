#pragma once

#include <QDialog>

struct AppState;
class CompanyFields;
class Prompter;
class QSpinBox;

// "Modificar Datos de la Empresa": the company's own data, stored in its empresa row.
class TEdEmpreFrm : public QDialog
{
    Q_OBJECT

public:
    TEdEmpreFrm(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    // The company-data command: on "Aceptar" the data is stored and kept in CompanyData.
    // True when it was stored.
    static bool Run(AppState &state, Prompter &prompter, QWidget *parent);

private:
    void BtAceptarClick();

    AppState &m_state;
    Prompter &m_prompter;
    CompanyFields *m_fields;
    QSpinBox *m_EdSucursal;
};
