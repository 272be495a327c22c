#pragma once

#include "reports/queryreportform.h"
#include "reports/ui/reportoptionsdialog.h"

#include <QDialog>

struct AppState;
class Prompter;
class ReportSettings;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QTimer;

// "Definición de Informes": picks a report definition of the subject, describes it, opens the
// manager and prints the chosen definition to any output, staying open between runs.
class TDlgComproFrm : public QDialog
{
    Q_OBJECT

public:
    TDlgComproFrm(AppState &state, ReportSettings &settings, Prompter &prompter, QuerySubject subject,
                  QWidget *parent = nullptr);

    void btEdEmpreClick();
    void chkFiltroClick();
    void chkOrdenClick();
    void lb1Click();
    // Makes the report of the selected definition and sends it to the output; false when
    // nothing was output.
    bool run(ReportOutput output);
    void BtConfigurarClick();
    // Gives the focus back to the list unless one of the three texts has it.
    void Timer1Timer();
    QTimer *focusTimer() const { return m_Timer1; }

    const QuerySubject &subject() const { return m_subject; }

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void refill(const QString &select);
    void refreshDescriptions();
    QString selectedName() const;

    AppState &m_state;
    ReportSettings &m_settings;
    Prompter &m_prompter;
    QuerySubject m_subject;
    QListWidget *m_lb1;
    QPlainTextEdit *m_mColumns, *m_mFilterDescrip, *m_mOrderDescrip;
    QLabel *m_LFilter, *m_lOrder;
    QCheckBox *m_chkFiltro, *m_chkOrden;
    QLineEdit *m_EdTitulo, *m_EdSubtitulo, *m_EdPie;
    QTimer *m_Timer1;
};
