#pragma once

#include "accounts/account.h"

#include <QString>
#include <optional>

struct AppState;
class Prompter;
class QWidget;

// The account picker: asks for a search text ("Buscar Cuenta"), then shows the account
// browser in selection mode on the accounts that match. Gives the chosen account (its code in
// stored form), or nothing when the search box or the picker was cancelled.
// `posting`: 1 only posting accounts may be chosen, 0 summary ones, -1 any; `kind`: -1 all,
// 0 general, 1 providers, 2 customers; `startCode`: the account to show first.
std::optional<Account> ChooseAccount(AppState &state, Prompter &prompter, QWidget *parent,
                                     const QString &startCode = {}, int posting = 1, int kind = -1);

// The picker restricted to providers (kind 1) or customers (kind 2).
std::optional<Account> ChooseParty(AppState &state, Prompter &prompter, QWidget *parent, int kind,
                                   const QString &startCode = {});
