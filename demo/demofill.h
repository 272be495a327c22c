#pragma once

#include <QString>
#include <optional>

class QDate;
namespace db {
class Transaction;
}

namespace demo {

// A part of the demo company entered through the program's own core instead of SQL, so the demo
// holds exactly what the windows would store. Runs inside the fill's one transaction; throws
// (db::Error, or std::runtime_error with the reason) when its part cannot be stored.
using FillStep = void (*)(db::Transaction &tr);

// The id of the fiscal year that starts on `start`; throws when the demo has none.
int YearStarting(db::Transaction &tr, const QDate &start);
// Throws with the core's refusal, when there is one.
void Require(const std::optional<QString> &refusal);

} // namespace demo
