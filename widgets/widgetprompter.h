/*
 * Declares a Prompter implementation whose seven prompt methods all override the base interface,
 * with one stored parent widget pointer as its only state.
 */
#pragma once

#include "base/prompter.h"

class QWidget;

// The Prompter of the running program: TFDial, file dialogs and error boxes over `parent`.
class WidgetPrompter : public Prompter
{
public:
    // Only stores the pointer, and null is the default.
    explicit WidgetPrompter(QWidget *parent = nullptr) : m_parent(parent) { }

    bool confirmYesNo(const QString &message) override;
    void showNotice(const QString &message) override;
    void showError(const QString &message) override;
    // The optional return lets a caller tell a missing answer apart from an empty string.
    std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &initial = {}) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString chooseFolder(const QString &caption, const QString &folder) override;

private:
    // This class does not delete the pointer, since its destructor is implicit.
    QWidget *m_parent;
};
