#pragma once

// Hands the lower subsystems what the higher ones do for them (account codes kept in concept
// lists, voucher texts and templates). Every program calls it once on start; again is harmless.
void ConnectSubsystems();
