/*
 * Chains a search-text box into the account browser in selection mode, then copies the chosen row
 * into an Account; ChooseParty is the same picker with posting fixed to 1.
 */
#include "accounts/ui/chooseaccount.h"

#include "accounts/accountcodes.h"
#include "accounts/ui/tbrctasfrm.h"
#include "accounts/ui/tbuscarfrm.h"
#include "base/appstate.h"

#include <QTabWidget>

using namespace Qt::StringLiterals;

std::optional<Account> ChooseAccount(AppState &state, Prompter &prompter, QWidget *parent, const QString &startCode,
                                     int posting, int kind)
{
    TBuscarFrm box(u"Buscar Cuenta"_s, parent);
    // Cancelling the search box returns before the browser is built.
    if (box.exec() != QDialog::Accepted)
        return std::nullopt;

    TBrCtasFrm::Options options;
    options.mode = TBrCtasFrm::Mode::Selection;
    // The browser is scoped to the current fiscal year.
    options.selector = state.CurrentFiscalYear.id;
    options.posting = posting;
    options.kind = kind;
    options.search = box.text().toUpper();
    options.startCode = startCode;
    TBrCtasFrm picker(state, prompter, options, parent);
    picker.FormShow();
    // An accepted picker with no current row also gives nothing.
    if (picker.exec() != QDialog::Accepted || !picker.currentRow())
        return std::nullopt;
    const AccountRow &row = *picker.currentRow();
    Account account;
    account.id = row.id;
    // The dotted code is turned into its stored form.
    account.code = DottedToCode(row.cod);
    account.name = row.cuenta;
    // Posting when imp is non-zero.
    account.posting = row.imp != 0;
    account.clase = row.clase;
    account.ajus = row.aju;
    account.token = row.token;
    return account;
}

std::optional<Account> ChooseParty(AppState &state, Prompter &prompter, QWidget *parent, int kind,
                                   const QString &startCode)
{
    return ChooseAccount(state, prompter, parent, startCode, 1, kind);
}
