#pragma once

#include "reports/engine/bandreport.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The wait window of long operations: a caption, a bold message line and a progress bar.
// Closing it asks the operation to stop.
class TGaugeForm : public QDialog
{
    Q_OBJECT

public:
    explicit TGaugeForm(const QString &caption, const QString &message, QWidget *parent = nullptr);

    void setMessage(const QString &message);
    void setProgressVisible(bool visible);
    void setProgress(qint64 value, qint64 maximum);
    bool cancelled() const { return m_cancelled; }

    // Progress for a report: moves the bar, lets window events run, stops when closed.
    report::BandReport::Control reportControl();

protected:
    void reject() override;

private:
    QLabel *m_LMensaje;
    QProgressBar *m_ProgressBar1;
    QPushButton *m_BtAceptar;
    bool m_cancelled = false;
};
