#pragma once

#include "base/settings.h"

#include <QDialog>

class Prompter;
class QCheckBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// "PREFERENCIAS": grid fonts, renumbering on opening the entries, where results go.
// Works on the program's in-memory settings and writes them to the file on "Aceptar".
class TOptionsForm : public QDialog
{
    Q_OBJECT

public:
    TOptionsForm(Settings &settings, const QString &settingsPath, Prompter &prompter, QWidget *parent = nullptr);

Q_SIGNALS:
    // The grid fonts in memory may have changed: open browsers repaint.
    void fontsChanged();

public Q_SLOTS:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void LCuentasClick();
    void LAsientosClick();
    void BtAceptarClick();
    void BtCancelarClick();
    void showSamples();

    Settings &m_settings;
    QString m_settingsPath;
    Prompter &m_prompter;
    QLabel *m_LCuentas;
    QLabel *m_LAsientos;
    QCheckBox *m_chReenumerar;
    QSpinBox *m_EdDesdeNumero;
    QRadioButton *m_rbLocal;
    QRadioButton *m_rbRemoto;
};
