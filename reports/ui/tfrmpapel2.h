#pragma once

#include "reports/treportconf.h"

#include <QDialog>
#include <array>

struct Settings;
class Prompter;
class ReportSettings;
class TEmiPrinterComboBox;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// "Preparar informe": printing options, printer, paper, margins and the fonts and colours of
// the current report. Font changes go straight into the record; "Aceptar" adds the first tab
// and saves the section and nubo.ini.
class TFrmPapel2 : public QDialog
{
    Q_OBJECT

public:
    TFrmPapel2(ReportSettings &report, Settings &settings, const QString &settingsPath, Prompter &prompter,
               QWidget *parent = nullptr);

    void FormShow();
    void BtAceptarClick();
    void FontButtonClick(ReportFont font);

private:
    void fillControls();
    void readControls();
    void showFontButton(ReportFont font);
    void EdMedidaChange();

    ReportSettings &m_report;
    Settings &m_settings;
    QString m_settingsPath;
    Prompter &m_prompter;

    QTabWidget *m_PageControl1;
    QCheckBox *m_CbLogo, *m_CbNumerar, *m_CbFecha, *m_CbPredeterminada;
    QSpinBox *m_EdPagina;
    TEmiPrinterComboBox *m_CbImpresora;
    QComboBox *m_CbPapel;
    QLineEdit *m_EdAncho, *m_EdLargo;
    QRadioButton *m_RbVertical, *m_RbHorizontal;
    QSpinBox *m_EdSuperior, *m_EdInferior, *m_EdIzquierdo, *m_EdDerecho;
    std::array<QPushButton *, ReportFontCount> m_fontButtons{};
};
