#pragma once

#include "db/connection.h"

#include <QString>
#include <optional>

class Prompter;
struct AppState;

// What the user reads when a company's file is damaged: the file, what the program did not do
// because of it (`consequence`), how to get the company back, then the engine's own text.
QString DamagedCompanyMessage(const QString &file, const QString &consequence, const QString &technical);

// The engine's validation of a company: the message to show when it is damaged, or nothing.
// A file the engine cannot even open because of damage counts as damaged; any other failure to
// reach it is thrown (db::Error).
std::optional<QString> CompanyDamage(const db::ConnectionParams &params, const QString &consequence);

// "Verificar la empresa": validates the open company and says what was found. True when sound.
bool VerifyCurrentCompany(AppState &state, Prompter &prompter);
