#pragma once

#include <QDialog>

struct AppState;
struct NewCompany;
class CompanyFields;
class Prompter;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// "Crear una Nueva Empresa": the new company's data, its file and an optional first fiscal year.
class TNewBookFrm : public QDialog
{
    Q_OBJECT

public:
    TNewBookFrm(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    // The "&Nueva..." command: on success the new company is the current one (CompanyFile and
    // DatabaseName) and heads the local company list. True when a company was created.
    static bool Run(AppState &state, Prompter &prompter, QWidget *parent);

    NewCompany newCompany() const;

private:
    void EdNomExit();
    void BtLogoClick();
    void BtRutaClick();
    void BtAceptarClick();
    void refresh();
    bool eventFilter(QObject *watched, QEvent *event) override;

    AppState &m_state;
    Prompter &m_prompter;
    QString m_folder;
    QString m_logo;
    CompanyFields *m_fields;
    QPushButton *m_BtLogo;
    QLabel *m_ImgLogo;
    QLineEdit *m_EdFile;
    QLabel *m_LFull;
    QPushButton *m_BtRuta;
    QCheckBox *m_ChEjercicio;
    QWidget *m_pEjercicio;
    QLineEdit *m_EdDescrip;
    QDateEdit *m_EdFech1;
    QDateEdit *m_EdFech2;
    QPushButton *m_BtAceptar;
};
