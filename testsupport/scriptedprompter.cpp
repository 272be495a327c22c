/*
 * Implements the test prompter. Each question records what was shown and then pops the next queued
 * answer, while notices and errors are only recorded. take requires answers to be used in strict
 * queue order, with the next one matching the kind asked. queue appends an answer and returns the
 * prompter, so answers can be chained.
 */
#include "testsupport/scriptedprompter.h"

namespace {

// Readable names for the exception texts; the final "?" is reached only by values outside the
// enumeration.
const char *kindName(ScriptedPrompter::Kind kind)
{
    switch (kind) {
    case ScriptedPrompter::Kind::YesNo: return "a yes/no question";
    case ScriptedPrompter::Kind::Notice: return "a notice";
    case ScriptedPrompter::Kind::Error: return "an error";
    case ScriptedPrompter::Kind::Text: return "a text";
    case ScriptedPrompter::Kind::OpenFile: return "a file to open";
    case ScriptedPrompter::Kind::SaveFile: return "a file to save";
    case ScriptedPrompter::Kind::Folder: return "a folder";
    }
    return "?";
}

} // namespace

ScriptedPrompter &ScriptedPrompter::queue(Kind kind, const QString &path, bool yes)
{
    m_answers.append({kind, path, yes});
    return *this;
}

ScriptedPrompter::Answer ScriptedPrompter::take(Kind kind, const QString &text)
{
    // Recorded before any check, so a prompt that throws still appears in shown() for the test to
    // report.
    m_shown.append({kind, text});
    if (m_answers.isEmpty())
        throw UnexpectedPrompt(std::string("no answer queued for ") + kindName(kind) + ": " + text.toStdString());
    // A kind mismatch throws without taking the answer, so the queue stays as it was.
    if (m_answers.first().kind != kind)
        throw UnexpectedPrompt(std::string("asked for ") + kindName(kind) + " (" + text.toStdString()
                               + ") but the next answer is for " + kindName(m_answers.first().kind));
    return m_answers.takeFirst();
}

bool ScriptedPrompter::confirmYesNo(const QString &message)
{
    return take(Kind::YesNo, message).yes;
}

void ScriptedPrompter::showNotice(const QString &message)
{
    // Notices and errors need no answer and never throw, so a test does not have to queue anything
    // for them.
    m_shown.append({Kind::Notice, message});
}

void ScriptedPrompter::showError(const QString &message)
{
    m_shown.append({Kind::Error, message});
}

std::optional<QString> ScriptedPrompter::askText(const QString &, const QString &prompt, const QString &)
{
    const Answer answer = take(Kind::Text, prompt);
    // answerText(nullopt) queues yes=false, which comes back here as a cancelled prompt; otherwise
    // the stored path carries the text, even when it is empty.
    if (!answer.yes)
        return std::nullopt;
    return answer.path;
}

QString ScriptedPrompter::openFileName(const QString &caption, const QString &, const QString &)
{
    // An empty queued path is returned unchanged, and callers read it as a cancelled dialog.
    return take(Kind::OpenFile, caption).path;
}

QString ScriptedPrompter::saveFileName(const QString &caption, const QString &, const QString &)
{
    return take(Kind::SaveFile, caption).path;
}

QString ScriptedPrompter::chooseFolder(const QString &caption, const QString &)
{
    return take(Kind::Folder, caption).path;
}

QStringList ScriptedPrompter::texts(Kind kind) const
{
    QStringList list;
    for (const Shown &s : m_shown)
        if (s.kind == kind)
            list.append(s.text);
    return list;
}

QStringList ScriptedPrompter::messages() const
{
    QStringList list;
    for (const Shown &s : m_shown)
        if (s.kind == Kind::YesNo || s.kind == Kind::Notice || s.kind == Kind::Error || s.kind == Kind::Text)
            list.append(s.text);
    return list;
}
