#pragma once

#include <QString>
#include <functional>

namespace db { class Company; class Transaction; }
class Prompter;

// Runs one saving operation in its own transaction: commits when `save` gives no refusal;
// shows a refusal or the database's error and gives false, with nothing stored.
bool StoreOperation(const db::Company &company, Prompter &prompter,
                    const std::function<QString(db::Transaction &)> &save);
