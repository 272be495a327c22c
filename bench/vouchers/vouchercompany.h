#pragma once

#include "vat/voucher.h"

#include <QString>

namespace db {
class Transaction;
}

// A company of many vouchers for the voucher benchmarks, stored through the voucher core.

// A copy of the template with the standard chart, the year 2024 and twenty providers and
// twenty customers. Gives the year's id. Throws db::Error on failure.
int PrepareVoucherCompany(const QString &templatePath, const QString &path);

// The i-th voucher of the set: purchases and sales alternate over the providers and customers,
// with two taxed groups and a perception, calculated back from a total.
Voucher BenchVoucher(int i, int yearId);
