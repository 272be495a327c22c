/*
 * Fills the account browser's ledger-entry link table with two callbacks. One opens the right
 * editor for changing an entry and the other deletes an entry after asking. Both callbacks get the
 * application state and prompter as arguments when they are called, so the lambdas capture
 * nothing.
 */
#include "entries/ui/ledgerentrywindows.h"

#include "accounts/ui/chooseaccount.h"
#include "accounts/ui/ledgerentrylinks.h"
#include "base/appstate.h"
#include "base/permissions.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "entries/journalentry.h"
#include "entries/templateentry.h"
#include "entries/ui/tedasi2form.h"
#include "entries/ui/tedasicfrm.h"

void ConnectLedgerEntryWindows()
{
    LedgerEntryLinks &links = LedgerEntryWindows();
    links.change = [](AppState &state, Prompter &prompter, QWidget *parent, int entryId) {
        // An entry typed on a template changes in the template editor, when its lines fit the slots.
        bool onTemplate = false;
        // A failed read of the entry ends the call with false before any editor opens.
        if (!StoreRunner(state.company, prompter).operation([&](db::Transaction &tr) {
                onTemplate = OpensInTemplateEditor(tr, entryId);
            }))
            return false;
        if (onTemplate) {
            // Only the template route checks the user level here; the other route passes the level
            // on to ChangeFromLedger.
            if (!Allowed(state.CurrentUserLevel, Command::ChangeEntry)) {
                prompter.showNotice(UnauthorizedMessage());
                return false;
            }
            TEdAsi2Form editor(state, prompter, TEdAsi2Form::Mode::Change, 0, entryId, 0, parent);
            // True only when the template editor loads and the user accepts it.
            return editor.load() && editor.exec() == QDialog::Accepted;
        }
        // The chooser captures the state and the prompter by reference, plus the parent pointer,
        // for ChangeFromLedger to use.
        const AccountChooser chooser = [&state, &prompter, parent](const QString &search) {
            return ChooseAccount(state, prompter, parent, search);
        };
        return TEdAsiCFrm::ChangeFromLedger(state.company, prompter, state.CurrentUserLevel, entryId, parent, chooser);
    };
    links.remove = [](AppState &state, Prompter &prompter, int entryId, int number, const QString &description) {
        return DeleteEntryAsked(state.company, prompter, state.CurrentUserLevel, entryId, number, description);
    };
}
