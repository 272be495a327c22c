#pragma once

#include "db/schemaupgrade.h"

#include <QString>
#include <optional>

struct AppState;

// Brings the company the settings name now to this program's schema before the state connects
// to it: gives the refusal to show, or nothing. The company open already was checked when it was
// opened (and its file is in use). Upgrading a server's file takes the right to apply correctives.
std::optional<QString> PrepareNamedCompany(const AppState &state, const db::UpgradeProgress &progress);

// Reads the data of the company just connected, before a year is chosen; throws db::Error.
void LoadOpenedCompany(AppState &state);

// The dates and accounts the reports start on: the current year's, or the active years' when any
// is active. Throws db::Error.
void LoadReportRanges(AppState &state, bool anyYearActive);
