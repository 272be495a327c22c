/*
 * Runs a save callback in one operation transaction and commits only when its refusal is empty.
 */
#include "accounts/ui/storeoperation.h"

#include "app/prompter.h"
#include "db/company.h"
#include "db/dberror.h"

bool StoreOperation(const db::Company &company, Prompter &prompter,
                    const std::function<QString(db::Transaction &)> &save)
{
    try {
        auto tr = company.operation();
        const QString refusal = save(tr);
        // A refusal returns before commit() is reached.
        if (!refusal.isEmpty()) {
            ShowNotice(prompter, refusal);
            return false;
        }
        tr.commit();
    } catch (const db::Error &e) {
        prompter.showError(e.message());
        return false;
    }
    return true;
}
