/*
 * Declares the options dialog for quick-search ID generation. Callers run it and then read its
 * four choices through the const getters, which reflect the widgets as they stand when called.
 */
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "PROCESOS UTILES": the choices of the quick-search identifiers' generation.
class TDlgAbrevForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgAbrevForm(QWidget *parent = nullptr);

    bool generateTokens() const;
    bool overwrite() const;
    bool classLetters() const;
    int start() const;

private:
    QCheckBox *m_chGenerarIds;
    QRadioButton *m_rbNumerica;
    QRadioButton *m_rbLetras;
    QSpinBox *m_EdInicial;
    QCheckBox *m_chSobreescribir;
    QPushButton *m_BtAceptar;
    QPushButton *m_BtCancelar;
};
