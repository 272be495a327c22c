#pragma once

#include "base/prompter.h"

class QWidget;

// The editor's dialogs as message boxes (OK and Cancel for questions) and the file dialog.
class MessageBoxPrompter : public Prompter
{
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr) : m_parent(parent) { }
    void setParent(QWidget *parent) { m_parent = parent; }

    bool confirmYesNo(const QString &question) override;
    void showNotice(const QString &text) override;
    void showError(const QString &text) override;
    std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &initial = {}) override;
    // An empty folder opens where the last file was chosen.
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString chooseFolder(const QString &caption, const QString &folder) override;

private:
    QWidget *m_parent;
    QString m_folder;
};
