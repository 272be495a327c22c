/*
 * Registers two account-code users once per process. The first rewrites codes in voucher texts and
 * concept lists and refuses to delete a code still in use; the second has nothing to recode and
 * only guards template lines.
 */
#include "company/subsystems.h"

#include "accounts/codeusers.h"
#include "entries/templateentry.h"
#include "vat/conceptlist.h"
#include "vat/voucher.h"

#include <mutex>

void ConnectSubsystems()
{
    static std::once_flag once;
    // With std::call_once, later calls, even from other threads, add no duplicate users.
    std::call_once(once, [] {
        AddAccountCodeUser({[](db::Transaction &tr, const QString &from, const QString &to, int length) {
                                RecodeVoucherTexts(tr, from, to, length);
                                RecodeConceptLists(tr, from, to, length);
                            },
                            [](db::Transaction &tr, const QString &code) {
                                // The first refusal wins: remembered lines are checked only when
                                // the concept lists allow the deletion.
                                if (std::optional<QString> refusal = ConceptListDeletionRefusal(tr, code))
                                    return refusal;
                                return RememberedLinesDeletionRefusal(tr, code);
                            }});
        AddAccountCodeUser(
            {[](db::Transaction &, const QString &, const QString &, int) {},
             [](db::Transaction &tr, const QString &code) { return TemplateLinesDeletionRefusal(tr, code); }});
    });
}
