#pragma once

namespace db {
class Transaction;
}

// Recomputes an entry's bookkeeping fields from its lines: npas (line count), checksum (sum
// of the line ids) and imp (total of the debit lines, in cents).
void UpdateEntryTotals(db::Transaction &tr, int entryId);
