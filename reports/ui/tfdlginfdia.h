#pragma once

#include "reports/journalqueries.h"
#include "reports/ui/reportoptionsdialog.h"

class ReportPeriodBox;
class QCheckBox;
class QComboBox;
class QSpinBox;
class QWidget;

// Options of the journal and of the summarised journal: texts, "Sumas iguales", which closing
// entries to take and the period; the summarised form adds "Asientos a generar" and the first
// number. However it closes it stores the texts, the period and the options.
class TFDlgInfDia : public ReportOptionsDialog
{
    Q_OBJECT

public:
    // Entry: one entry of the entry browser; no period and no choice of entries.
    enum class Form { Journal, Summarised, Entry };

    TFDlgInfDia(const ReportDialogContext &context, const QString &defaultTitle, Form form, int entry = 0,
                QWidget *parent = nullptr);

    JournalQuery query() const;
    bool sumasIguales() const;

    void cmAsientosChange();

protected:
    void closing() override;

private:
    Form m_form;
    int m_entry;
    QWidget *m_pSuperior;
    QComboBox *m_cmAsientos;
    QSpinBox *m_EdPrimero;
    QCheckBox *m_chSumasIguales, *m_chApertura, *m_chRefun, *m_chCierre;
    ReportPeriodBox *m_period;
};
