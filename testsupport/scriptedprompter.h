#pragma once

#include "base/prompter.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <stdexcept>

// The Prompter of every test of both programs: answers from a queue given beforehand and records
// everything shown. A question with no queued answer of its kind throws, so a test never waits
// on a dialog.
class ScriptedPrompter : public Prompter
{
public:
    enum class Kind { YesNo, Notice, Error, Text, OpenFile, SaveFile, Folder };

    struct Shown
    {
        Kind kind;
        QString text; // the message, or the caption of a file dialog
    };

    class UnexpectedPrompt : public std::logic_error
    {
    public:
        using std::logic_error::logic_error;
    };

    ScriptedPrompter &answerYes() { return queue(Kind::YesNo, {}, true); }
    ScriptedPrompter &answerNo() { return queue(Kind::YesNo, {}, false); }
    // An empty path stands for a cancelled dialog.
    ScriptedPrompter &answerOpenFile(const QString &path) { return queue(Kind::OpenFile, path); }
    ScriptedPrompter &answerSaveFile(const QString &path) { return queue(Kind::SaveFile, path); }
    ScriptedPrompter &answerFolder(const QString &path) { return queue(Kind::Folder, path); }
    // Nothing stands for a cancelled prompt.
    ScriptedPrompter &answerText(const std::optional<QString> &text)
    {
        return queue(Kind::Text, text.value_or(QString()), text.has_value());
    }

    bool confirmYesNo(const QString &message) override;
    void showNotice(const QString &message) override;
    void showError(const QString &message) override;
    std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &initial = {}) override;
    QString openFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFileName(const QString &caption, const QString &folder, const QString &filter) override;
    QString chooseFolder(const QString &caption, const QString &folder) override;

    const QList<Shown> &shown() const { return m_shown; }
    // The texts shown of one kind, in order.
    QStringList texts(Kind kind) const;
    QStringList notices() const { return texts(Kind::Notice); }
    QStringList errors() const { return texts(Kind::Error); }
    QStringList questions() const { return texts(Kind::YesNo); }
    // The questions, notices, errors and text prompts, in order (not the file dialogs).
    QStringList messages() const;
    qsizetype pendingAnswers() const { return m_answers.size(); }
    void forgetShown() { m_shown.clear(); }
    void dropAnswers() { m_answers.clear(); }

private:
    struct Answer
    {
        Kind kind;
        QString path;
        bool yes = false;
    };

    ScriptedPrompter &queue(Kind kind, const QString &path, bool yes = false);
    Answer take(Kind kind, const QString &text);

    QList<Answer> m_answers;
    QList<Shown> m_shown;
};
