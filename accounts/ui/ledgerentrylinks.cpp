#include "accounts/ui/ledgerentrylinks.h"

LedgerEntryLinks &LedgerEntryWindows()
{
    // One shared instance, created on first use; every caller gets the same links.
    static LedgerEntryLinks links;
    return links;
}
