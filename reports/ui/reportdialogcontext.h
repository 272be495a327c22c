#pragma once

struct AppState;
class Prompter;
class ReportSettings;

// What a report option dialog works with: the program's state (the report account range and
// period live in its company data), the current report's settings and the prompter.
struct ReportDialogContext
{
    AppState &state;
    ReportSettings &report;
    Prompter &prompter;
};
