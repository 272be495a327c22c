#pragma once

namespace db {
class Transaction;
}

namespace demo {

// A purchase booked in March whose VAT perception names its regime, from a provider whose name needs
// Windows-1252 beyond ASCII ("Ñ"), so every file of the tax applications has a record to show.
void AddTaxFileVouchers(db::Transaction &tr);

} // namespace demo
