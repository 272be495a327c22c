#pragma once

#include <QDialog>

struct AppState;
class Prompter;
class QButtonGroup;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QWidget;

// "GENERAR PAQUETE DE ASIENTOS": writes the selected year's entries, or their summary, as a
// package file in the company's "Paquetes" folder.
class TFDlgInfMin : public QDialog
{
    Q_OBJECT

public:
    TFDlgInfMin(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    // Writes the package and reports it; true when a package with lines was written.
    bool BtAceptarClick();
    QString lastFile() const { return m_file; }

protected:
    // Up and Down walk the controls; F2 and F3 go to the dates, F8 toggles "Sin límite de Fecha ".
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showKind();

    AppState &m_state;
    Prompter &m_prompter;
    QButtonGroup *m_rgmode;
    QDateEdit *m_desde;
    QDateEdit *m_hasta;
    QCheckBox *m_sinLimite;
    QCheckBox *m_plan;
    QLineEdit *m_primeras;
    QCheckBox *m_apertura;
    QCheckBox *m_refun;
    QCheckBox *m_cierre;
    QWidget *m_monthly;
    QString m_file;
};
