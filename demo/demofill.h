#pragma once

namespace db { class Transaction; }

namespace demo {

// A part of the demo company entered through the program's own core instead of SQL, so the demo
// holds exactly what the windows would store. Runs inside the fill's one transaction; throws
// (db::Error, or std::runtime_error with the reason) when its part cannot be stored.
using FillStep = void (*)(db::Transaction &tr);

} // namespace demo
