#pragma once

namespace db {
class Transaction;
}

namespace demo {

// The first quarter of purchase and sale vouchers, stored as the voucher window stores them,
// with the providers and customers they name.
void AddVouchers(db::Transaction &tr);

} // namespace demo
