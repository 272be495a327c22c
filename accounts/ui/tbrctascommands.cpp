/*
 * Implements the account browser's button handlers. Commands first check the user's level through
 * authorized(), run their reads and writes through runner(), and after any accepted change call
 * afterChange(), which closes the browser's connection and reloads the list on the code that was
 * current. Ledger entries are changed or deleted by the journal's windows through
 * LedgerEntryWindows(). Searches go over the list model's keys and keep the last text for "find
 * next". While a party editor is open, m_oneEditor makes addParty() and BtModificarClick() return
 * at once.
 */
#include "accounts/ui/tbrctasfrm.h"

#include "accounts/accountcodes.h"
#include "accounts/accountdetails.h"
#include "accounts/accountlookups.h"
#include "accounts/chartrules.h"
#include "accounts/operationtypes.h"
#include "accounts/ui/accountdetailpane.h"
#include "accounts/ui/accountlistmodel.h"
#include "accounts/ui/ledgerentrylinks.h"
#include "accounts/ui/tdlgabrevform.h"
#include "accounts/ui/tdlgctasform.h"
#include "accounts/ui/tdlgnewplanform.h"
#include "accounts/ui/tedcta2frm.h"
#include "accounts/ui/tedctafrm.h"
#include "base/appstate.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "widgets/widgethelpers.h"

#include <QComboBox>
#include <QTableView>

// The account browser's commands: adding, changing and deleting accounts, searching, the processes.

using namespace Qt::StringLiterals;

bool TBrCtasFrm::authorized(Command command)
{
    // Decided by the current user's level; a refusal shows a notice and gives false.
    if (Allowed(m_state.CurrentUserLevel, command))
        return true;
    ShowNotice(m_prompter, UnauthorizedMessage());
    return false;
}

StoreRunner TBrCtasFrm::runner() const
{
    return StoreRunner(m_state.company, m_prompter);
}

void TBrCtasFrm::reportError(const QString &message)
{
    m_prompter.showError(message);
}

void TBrCtasFrm::afterChange()
{
    // The change was committed on another connection: our read-committed list reopens to see it.
    const QString remembered = currentRow() ? currentRow()->cod : QString();
    closeConnection();
    LoadAccountList(remembered);
}

void TBrCtasFrm::BtModAsiClick()
{
    const std::optional<AccountDetailPane::LedgerEntry> entry = m_details->currentLedgerEntry();
    // Without a selected ledger line there is nothing to change.
    if (!entry)
        return;
    // The list reloads only when the journal's window reports a change.
    if (LedgerEntryWindows().change(m_state, m_prompter, this, int(entry->id)))
        afterChange();
}

void TBrCtasFrm::BtBorAsiClick()
{
    const std::optional<AccountDetailPane::LedgerEntry> entry = m_details->currentLedgerEntry();
    if (!entry)
        return;
    if (LedgerEntryWindows().remove(m_state, m_prompter, int(entry->id), entry->number, entry->description))
        afterChange();
}

void TBrCtasFrm::BtAgregarClick()
{
    if (!authorized(Command::AddAccount))
        return;
    TEdCtaFrm editor(m_state, m_prompter, TEdCtaFrm::Mode::Add, this);
    editor.setWindowTitle(u"Agregar Cuenta"_s);
    // With a current row, the proposed code is the next free one after it; a failed read leaves
    // without opening the editor.
    if (const AccountRow *row = currentRow()) {
        QString next;
        if (!runner().operation([&](db::Transaction &tr) { next = NextFreeCode(tr, row->cod); }))
            return;
        editor.setCode(next);
        // Preset to posting when the current row is posting or its code is deeper than level 3.
        editor.setPosting(row->imp != 0 || CodeLevel(row->cod) > 3);
    }
    if (editor.exec() == QDialog::Accepted)
        afterChange();
}

void TBrCtasFrm::BtProveedorClick()
{
    addParty(1);
}

void TBrCtasFrm::BtClienteClick()
{
    addParty(2);
}

void TBrCtasFrm::addParty(int clase)
{
    if (m_oneEditor || !authorized(Command::AddAccount))
        return;
    TEdCta2Frm editor(m_state, m_prompter, TEdCta2Frm::Mode::Add, clase, this);
    editor.setWindowTitle(clase == 1 ? u"Agregar Proveedor"_s : u"Agregar Cliente"_s);
    // A failed code read aborts before the flag is set or the editor shows.
    if (!runner().operation([&](db::Transaction &tr) { editor.setCode(NextFreeCodeOfClass(tr, clase)); }))
        return;
    // Set only around the modal run, so a second party editor can't open over it.
    m_oneEditor = true;
    const int result = editor.exec();
    m_oneEditor = false;
    if (result == QDialog::Accepted)
        afterChange();
}

void TBrCtasFrm::BtModificarClick()
{
    if (m_oneEditor || !authorized(Command::ChangeAccount))
        return;
    const AccountRow *current = currentRow();
    if (!current)
        return;
    const AccountRow row = *current;
    int result = QDialog::Rejected;
    // Class 0 uses the general editor, 1 and 2 the party editor with its data; any other class
    // opens nothing and result stays Rejected.
    if (row.clase == 0) {
        TEdCtaFrm editor(m_state, m_prompter, TEdCtaFrm::Mode::Change, this);
        editor.setWindowTitle(u"Modificar Cuenta"_s);
        editor.setAccount(row);
        result = editor.exec();
    } else if (row.clase == 1 || row.clase == 2) {
        TEdCta2Frm editor(m_state, m_prompter, TEdCta2Frm::Mode::Change, row.clase, this);
        editor.setWindowTitle(row.clase == 1 ? u"Modificar Proveedor"_s : u"Modificar Cliente"_s);
        // The party data is read on m_tr1, so nothing opens when it is null or the read fails.
        if (!m_tr1 || !runner().run([&] { editor.setAccount(row, LoadPartyData(*m_tr1, row.id)); }))
            return;
        m_oneEditor = true;
        result = editor.exec();
        m_oneEditor = false;
    }
    if (result == QDialog::Accepted)
        afterChange();
}

void TBrCtasFrm::BtBorrarClick()
{
    if (!authorized(Command::DeleteAccount))
        return;
    const AccountRow *current = currentRow();
    if (!current)
        return;
    const AccountRow row = *current;
    // The core's rule answers before the question, then again inside the deleting operation.
    if (!runner().operation([&](db::Transaction &tr) { return DeletionRefusal(tr, row.cod); }))
        return;
    // The question shows the trimmed code and the account's name.
    if (!ConfirmYesNo(m_prompter, u"Quiere borrar la cuenta ["_s + row.cod.trimmed() + u' ' + row.cuenta + u"]?"_s))
        return;
    // The deletion runs in its own operation; only a success reloads.
    if (runner().operation([&](db::Transaction &tr) { return DeleteAccount(tr, row.cod); }))
        afterChange();
}

void TBrCtasFrm::search(int from, bool byCode, const QString &text)
{
    // Kept for BtSiguienteClick(), along with the field searched.
    m_lastSearch = text;
    m_lastSearchByCode = byCode;
    int row = -1;
    if (!runner().run([&] {
            row = m_model->find(from, byCode ? AccountListModel::Field::Code : AccountListModel::Field::Name, text);
        }))
        return;
    if (row >= 0)
        selectRow(row);
    else
        ShowNotice(m_prompter, NotFoundMessage(text));
    RefreshAccountDetails();
}

void TBrCtasFrm::BtPorCodigoClick()
{
    const std::optional<QString> text = m_prompter.askText(u"CUENTAS"_s, u"Introduzca el código a localizar"_s);
    // Cancelled or empty input starts no search.
    if (text && !text->isEmpty())
        search(0, true, *text);
}

void TBrCtasFrm::BtPorNombreClick()
{
    const std::optional<QString> text = m_prompter.askText(u"CUENTAS"_s,
                                                           u"Introduzca el nombre de la cuenta a localizar"_s);
    if (text && !text->isEmpty())
        search(0, false, *text);
}

void TBrCtasFrm::BtSiguienteClick()
{
    // With no previous search the new text is asked for, and it is searched by the field that
    // m_lastSearchByCode already holds.
    if (m_lastSearch.isEmpty()) {
        const std::optional<QString> text = m_prompter.askText(u"CUENTAS"_s, u"Buscar siguiente"_s);
        if (!text || text->isEmpty())
            return;
        m_lastSearch = *text;
    }
    const QModelIndex index = m_DBGrid1->currentIndex();
    // Starting after the current row keeps the same match from being found again; with no current
    // index the search starts at row 0.
    search(index.isValid() ? index.row() + 1 : 0, m_lastSearchByCode, m_lastSearch);
}

void TBrCtasFrm::BtProcesosClick()
{
    TDlgAbrevForm dialog(this);
    // Nothing runs unless the dialog is accepted and generating tokens is chosen.
    if (dialog.exec() != QDialog::Accepted || !dialog.generateTokens())
        return;
    if (!runner().operation([&](db::Transaction &tr) {
            GenerateTokens(tr, dialog.overwrite(), dialog.classLetters(), dialog.start());
        }))
        return;
    afterChange();
    ShowNotice(m_prompter, u"Proceso(s) terminado(s)"_s);
}

void TBrCtasFrm::BtPlanBasicoClick()
{
    // Refused once the list holds more than one row.
    if (m_model->rowCount() > 1) {
        ShowNotice(m_prompter,
                   u"esta opción solo está disponible al iniciar una nueva empresa y antes de crear cuentas "
                   u"manualmente. Si lo desea puede borrar las cuentas creadas e intentarlo nuevamente"_s);
        return;
    }
    // The result of run() is ignored: the filters are reset and the list reloads either way.
    runner().run([this] { OfferDefaultChart(m_state.company, true, this); });
    m_cbTipo->setCurrentIndex(0);
    m_cbSeccion->setCurrentIndex(0);
    afterChange();
}

void TBrCtasFrm::RangoAjusteClick()
{
    // Setting the adjustment ranges needs its own permission.
    if (!authorized(Command::SetAdjustmentIndex))
        return;
    TDlgCtasForm dialog(m_state, m_prompter, this);
    if (dialog.exec() == QDialog::Accepted)
        afterChange();
}
