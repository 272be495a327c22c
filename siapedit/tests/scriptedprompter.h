/*
 * Stands in for the editor's dialogs in tests. Each question and notice is recorded in shown, and
 * questions and open dialogs take their answers in order from the answers and files scripts.
 */
#pragma once

#include "siapedit/siapprompter.h"

#include <QStringList>
#include <gtest/gtest.h>

// Answers the editor's dialogs from a script and records what they showed.
class ScriptedPrompter : public SiapPrompter
{
public:
    QStringList shown;
    QList<bool> answers;
    QStringList files;

    bool confirm(const QString &question) override
    {
        shown.append(question);
        if (answers.isEmpty()) {
            ADD_FAILURE() << "unexpected question: " << question.toStdString();
            // Fails the test but answers as Cancel, so the code under test can go on.
            return false;
        }
        return answers.takeFirst();
    }
    void notice(const QString &text) override { shown.append(text); }
    QString openFileName() override
    {
        if (files.isEmpty()) {
            ADD_FAILURE() << "unexpected open dialog";
            return {};
        }
        return files.takeFirst();
    }
};
