#pragma once

#include <QString>

namespace db {
class Transaction;
}

namespace demo {

// The demo's two templates, by name.
extern const QString SalariesTemplate;
extern const QString BankChargesTemplate;
void AddTemplates(db::Transaction &tr);

// The closed year 2025: its books, its result-closing and closing entries, and the opening
// entry of 2026 made from them. Needs the templates.
void CloseYear2025(db::Transaction &tr);

} // namespace demo
