/*
 * Runs the four connection steps in order: subsystems, ledger entry windows, voucher windows,
 * entry printing.
 */
#include "shell/connectwindows.h"

#include "company/subsystems.h"
#include "entries/ui/ledgerentrywindows.h"
#include "reports/ui/reportcommands.h"
#include "vat/ui/voucherlinks.h"

void ConnectWindows()
{
    ConnectSubsystems();
    ConnectLedgerEntryWindows();
    ConnectVoucherWindows();
    ConnectEntryPrinting();
}
