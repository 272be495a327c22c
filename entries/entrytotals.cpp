/*
 * Recomputes an entry's npas, checksum and imp from its pases rows in one update; coalesce makes
 * an entry with no lines get 0 rather than null.
 */
#include "entries/entrytotals.h"

#include "db/transaction.h"

void UpdateEntryTotals(db::Transaction &tr, int entryId)
{
    tr.exec(QStringLiteral("update asientos a set "
                           "npas = (select count(*) from pases p where p.idasi = a.id), "
                           "checksum = (select coalesce(sum(p.id), 0) from pases p where p.idasi = a.id), "
                           "imp = (select coalesce(sum(p.imp), 0) from pases p where p.idasi = a.id and p.dh = 'D') "
                           "where a.id = ?"),
            {entryId});
}
