/*
 * A wait dialog whose message and bar are moved either by the caller or by the callbacks that
 * reportControl hands to a report. Closing it through reject sets a flag that the progress
 * callback turns into a request to stop.
 */
#include "reports/ui/tgaugeform.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

TGaugeForm::TGaugeForm(const QString &caption, const QString &message, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TGaugeForm"));
    setWindowTitle(caption);
    auto *layout = new QVBoxLayout(this);
    m_LMensaje = new QLabel(message, this);
    m_LMensaje->setObjectName(QStringLiteral("LMensaje"));
    QFont bold = m_LMensaje->font();
    bold.setBold(true);
    m_LMensaje->setFont(bold);
    m_LMensaje->setAlignment(Qt::AlignCenter);
    m_ProgressBar1 = new QProgressBar(this);
    m_ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_BtAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    m_BtAceptar->setObjectName(QStringLiteral("BtAceptar"));
    m_BtAceptar->hide();
    connect(m_BtAceptar, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(m_LMensaje);
    layout->addWidget(m_ProgressBar1);
    layout->addWidget(m_BtAceptar, 0, Qt::AlignCenter);
    setMinimumWidth(320);
}

void TGaugeForm::setMessage(const QString &message)
{
    m_LMensaje->setText(message);
}

void TGaugeForm::setProgressVisible(bool visible)
{
    m_ProgressBar1->setVisible(visible);
}

void TGaugeForm::setProgress(qint64 value, qint64 maximum)
{
    // The bar counts in int: scale large counts to thousandths.
    if (maximum <= 0) {
        m_ProgressBar1->setRange(0, 0);
        return;
    }
    m_ProgressBar1->setRange(0, 1000);
    // Example: 250 of 1000 rows gives 250. 3000 rows when 2000 were expected gives 1500, which is
    // clamped to a full bar of 1000.
    m_ProgressBar1->setValue(int(std::clamp<qint64>(value * 1000 / maximum, 0, 1000)));
}

report::BandReport::Control TGaugeForm::reportControl()
{
    report::BandReport::Control control;
    // The lambdas keep the this pointer, so the dialog must outlive every use of the returned
    // control.
    control.progress = [this](const report::BandReport::Progress &p) {
        setProgress(p.rows, p.rowsExpected);
        // Processing events here is what lets a click on the close box reach reject while the
        // report runs. Returning false then asks the report to stop.
        QCoreApplication::processEvents();
        return !m_cancelled;
    };
    control.stage = [this](const QString &message) {
        setMessage(message);
        QCoreApplication::processEvents();
    };
    return control;
}

void TGaugeForm::reject()
{
    // Set before the base class closes the dialog, so the next progress callback already sees it.
    m_cancelled = true;
    QDialog::reject();
}
