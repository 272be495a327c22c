#pragma once

// Gives the entry browser the voucher windows.
void ConnectVoucherWindows();
