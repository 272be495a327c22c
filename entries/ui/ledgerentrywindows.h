#pragma once

// Gives the account browser the journal's windows for a ledger line's entry.
void ConnectLedgerEntryWindows();
