#pragma once

#include <QString>

// The editor's dialogs, behind an interface so that tests give the answers.
class SiapPrompter
{
public:
    virtual ~SiapPrompter() = default;
    // OK and Cancel; true on OK.
    virtual bool confirm(const QString &question) = 0;
    virtual void notice(const QString &text) = 0;
    // The information file to open, or empty when the user cancels.
    virtual QString openFileName() = 0;
};
