#pragma once

#include <QString>

// Every question, notice and file dialog goes through a Prompter, so tests can answer them.
// Filters use Qt's form: "Archivos Correctivos (*.sql)". An empty file or folder means cancelled.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // True only when the user chose "Si".
    virtual bool confirmYesNo(const QString &message) = 0;
    virtual void showNotice(const QString &message) = 0;
    virtual void showError(const QString &message) = 0;
    virtual QString openFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &folder, const QString &filter) = 0;
    virtual QString chooseFolder(const QString &caption, const QString &folder) = 0;
};

bool ConfirmYesNo(Prompter &prompter, const QString &message);
void ShowNotice(Prompter &prompter, const QString &message);
