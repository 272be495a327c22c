#pragma once

#include <QString>
#include <optional>

class Prompter;
namespace db {
class Company;
class Transaction;
} // namespace db

// Import lots: everything one import run stores carries the run's lot number (column nlote of
// asientos and pases), and lotesimp keeps which entries the lot stored and how they looked, so
// that the last lot can be removed as a whole without touching anything else.

inline const QString ConfImportFileName = QStringLiteral("confimport.txt");

struct ImportSettings
{
    int lastLot = 0;       // ultimolote
    QString configuration; // the text import's column configuration
};

// The company's last lot and column configuration; a company without one takes the first line of
// confimport.txt in `folder` (the last configuration saved on this computer).
ImportSettings LoadImportSettings(db::Transaction &tr, const QString &folder);
// Stores the configuration in the company (the caller commits) and rewrites confimport.txt in
// `folder` in one step. Gives the file's error, if any; the company row is written regardless.
std::optional<QString> SaveImportSettings(db::Transaction &tr, const QString &configuration, const QString &folder);

// Takes the next lot number for a run and records it as ultimolote, in the caller's transaction
// (which holds the company row until it ends, so two workstations never share a lot): one above
// both the recorded last lot and any lot found in the entries.
int ReserveImportLot(db::Transaction &tr);
// Marks a stored entry and its lines as the lot's, and remembers how the entry looks now.
void RecordLotEntry(db::Transaction &tr, int lot, int entryId);
// A digest of what a person could change in an entry: header and lines.
QString EntryFingerprint(db::Transaction &tr, int entryId);

struct LotContent
{
    int lot = 0;
    int removable = 0; // stored by the lot and unchanged since, in an open year
    int kept = 0;      // carrying the lot's number, but edited, copied or in a closed year
};
LotContent LastLotContent(db::Transaction &tr);
// Deletes the removable entries of the lot with their lines; gives how many.
int DeleteImportLot(db::Transaction &tr, int lot);

// The main window's "Eliminar último lote importado": reads the lot, asks with no transaction
// open, deletes in a transaction of its own what is removable then, tells the result (or the
// database's error). Gives the company's last lot as read.
int DeleteLastImportLot(db::Company &company, Prompter &prompter);
