/*
 * Deletes the current fiscal year's journal entries, either those between two dates or all of
 * them, after a permission check and a yes/no confirmation. The constructor builds the form, with
 * the date range preset to the year's own start and end, and installs this dialog as event filter
 * on every control. BtAceptarClick checks the range, permission and confirmation, in that order,
 * and then runs the deletion in one store operation. It reports the outcome and closes the dialog:
 * accepted when the entries were deleted, rejected otherwise.
 */
#include "entries/ui/tfdlgborrar.h"

#include "base/appstate.h"
#include "base/permissions.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "entries/journalentry.h"
#include "widgets/widgethelpers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

TFDlgBorrar::TFDlgBorrar(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setObjectName(u"FDlgBorrar"_s);
    setWindowTitle(u"BORRAR ASIENTOS"_s);
    auto *form = new QFormLayout(this);
    form->addRow(new QLabel(u"Eliminar los asientos del ejercicio "_s + QString::number(state.CurrentFiscalYear.id)));
    // The range starts as the whole current year, so the user only narrows it.
    const DateRangeRows dates = AddDateRangeRows(form, state.CurrentFiscalYear.fech1, state.CurrentFiscalYear.fech2,
                                                 "Fecha1", "Fecha2", state.DateLanguage);
    m_desde = dates.from;
    m_hasta = dates.to;
    m_sinLimite = new QCheckBox(u"Sin limite de fechas"_s);
    m_sinLimite->setObjectName(u"chSinLimite"_s);
    form->addRow(m_sinLimite);
    auto *buttons = new QHBoxLayout;
    auto *ok = new QPushButton(u"Aceptar"_s);
    ok->setObjectName(u"BtAceptar"_s);
    auto *cancel = new QPushButton(u"Cancelar"_s);
    cancel->setObjectName(u"BtCancelar"_s);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &TFDlgBorrar::BtAceptarClick);
    // The filter goes on the buttons too, so Up and Down keep moving the focus wherever it is.
    for (QWidget *w : {static_cast<QWidget *>(m_desde), static_cast<QWidget *>(m_hasta),
                       static_cast<QWidget *>(m_sinLimite), static_cast<QWidget *>(ok), static_cast<QWidget *>(cancel)})
        w->installEventFilter(this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFDlgBorrar::BtAceptarClick()
{
    if (!m_sinLimite->isChecked()) {
        // The range is checked only when it limits the deletion. A refused range leaves the dialog
        // open for correction, without the outcome notice.
        if (const std::optional<QString> refusal = PeriodRefusal(m_desde->date(), m_hasta->date())) {
            m_prompter.showNotice(*refusal);
            return false;
        }
    }
    bool done = false;
    // A refused permission leaves `done` false, so the failure notice below follows and the dialog
    // is rejected.
    if (!Allowed(m_state.CurrentUserLevel, Command::DeleteEntryRange)) {
        m_prompter.showNotice(UnauthorizedMessage());
    } else {
        const QString f = u"dd/MM/yyyy"_s;
        const QString question = u"Ud. pidió borrar los asientos del ejercicio desde la fecha "_s
            + m_desde->date().toString(f) + u" hasta la fecha "_s + m_hasta->date().toString(f) + u"\r\n\r\n"_s
            + u"Por favor Confirme"_s;
        if (ConfirmYesNo(m_prompter, question)) {
            // Both values are read before the operation so the lambda captures fixed inputs. With
            // "Sin limite" checked no bounds are passed, and the whole year's entries go.
            const int yearId = m_state.CurrentFiscalYear.id;
            const bool all = m_sinLimite->isChecked();
            done = StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) {
                return DeleteEntryRange(tr, yearId, all ? std::nullopt : std::optional(m_desde->date()),
                                        all ? std::nullopt : std::optional(m_hasta->date()));
            });
        }
    }
    // A declined confirmation also reaches here and reports failure.
    m_prompter.showNotice(done ? u"Operación realizada con éxito"_s : u"La Operación no se pudo finalizar con éxito"_s);
    done ? accept() : reject();
    return done;
}

bool TFDlgBorrar::eventFilter(QObject *watched, QEvent *event)
{
    // Up and Down move between the controls, also out of the date fields.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            // Returning true consumes the key, so a date field never gets it to step its value.
            key == Qt::Key_Down ? focusNextChild() : focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
