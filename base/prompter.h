#pragma once

#include <QString>
#include <optional>

// Every question, notice, text prompt and file dialog goes through a Prompter, so tests can
// answer them. Both programs share it; it needs nothing but QtCore.
// Filters use Qt's form: "Archivos Correctivos (*.sql)". An empty file or folder means cancelled.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // True only when the user chose "Si" (or OK).
    virtual bool confirmYesNo(const QString &message) = 0;
    virtual void showNotice(const QString &message) = 0;
    virtual void showError(const QString &message) = 0;
    // A line of text asked for; nothing when cancelled.
    virtual std::optional<QString> askText(const QString &caption, const QString &prompt,
                                           const QString &initial = {}) = 0;
    virtual QString openFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString chooseFolder(const QString &caption, const QString &folder) = 0;
};

inline bool ConfirmYesNo(Prompter &prompter, const QString &message)
{
    return prompter.confirmYesNo(message);
}

inline void ShowNotice(Prompter &prompter, const QString &message)
{
    prompter.showNotice(message);
}
