#pragma once

#include "siapprompter.h"

class QWidget;

// The editor's dialogs as message boxes and the file dialog.
class MessageBoxPrompter : public SiapPrompter
{
public:
    explicit MessageBoxPrompter(QWidget *parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget *parent) { m_parent = parent; }

    bool confirm(const QString &question) override;
    void notice(const QString &text) override;
    QString openFileName() override;

private:
    QWidget *m_parent;
    QString m_folder;
};
