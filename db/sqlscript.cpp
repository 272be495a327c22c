/*
 * Splits isql-style scripts into statements by scanning character by character. The scan skips
 * quoted text and comments and cuts at the current terminator, which SET TERM changes as the scan
 * goes. Blank statements and isql's own commands are dropped.
 */
#include "db/sqlscript.h"

#include "db/dberror.h"

#include <QRegularExpression>

namespace db {

namespace {

// Skips blanks and comments from `i`; gives where the next token starts.
qsizetype skipBlanksAndComments(const QString &s, qsizetype i)
{
    for (;;) {
        while (i < s.size() && s[i].isSpace())
            ++i;
        // A line comment ends at the newline or at the end of the text, and the next pass of the
        // loop skips the newline as a blank.
        if (s.mid(i, 2) == u"--") {
            while (i < s.size() && s[i] != u'\n')
                ++i;
        } else if (s.mid(i, 2) == u"/*") {
            const qsizetype end = s.indexOf(u"*/", i + 2);
            if (end < 0)
                throw Error(QStringLiteral("El script SQL tiene un comentario sin cerrar."));
            i = end + 2;
        } else {
            return i;
        }
    }
}

// Index just past the quoted text that starts at `i` (a doubled quote stands for itself).
qsizetype skipQuoted(const QString &s, qsizetype i)
{
    const QChar quote = s[i];
    for (++i; i < s.size(); ++i) {
        if (s[i] != quote)
            continue;
        // A doubled quote is part of the text: in 'it''s' the scan steps over both quotes and goes
        // on.
        if (i + 1 < s.size() && s[i + 1] == quote)
            ++i;
        else
            return i + 1;
    }
    throw Error(QStringLiteral("El script SQL tiene un texto entre comillas sin cerrar."));
}

bool isIsqlCommand(const QString &statement)
{
    // The pattern is anchored at the start of the statement, and COMMIT must be the whole
    // statement, so COMMIT RETAIN is kept as a statement.
    static const QRegularExpression command(
        QStringLiteral(
            "^(SET\\s+(SQL\\s+DIALECT|NAMES|BAIL|AUTODDL|ECHO|LIST|PLAN|STATS|COUNT)\\b|COMMIT(\\s+WORK)?$)"),
        QRegularExpression::CaseInsensitiveOption);
    return command.match(statement).hasMatch();
}

} // namespace

QStringList SplitSqlScript(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression input(QStringLiteral("^INPUT\\b"), QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    qsizetype i = skipBlanksAndComments(script, 0);
    while (i < script.size()) {
        const qsizetype start = i;
        qsizetype end = -1;
        while (i < script.size()) {
            const QChar c = script[i];
            if (c == u'\'' || c == u'"') {
                i = skipQuoted(script, i);
            } else if (script.mid(i, 2) == u"--" || script.mid(i, 2) == u"/*") {
                // A comment inside a statement is skipped whole so that a terminator within it
                // does not end the statement, but its text stays in the statement.
                i = skipBlanksAndComments(script, i);
            } else if (QStringView(script).mid(i).startsWith(terminator)) {
                end = i;
                i += terminator.size();
                break;
            } else {
                ++i;
            }
        }
        // When no terminator comes before the end, the rest of the script is the last statement.
        const QString statement = script.mid(start, (end < 0 ? script.size() : end) - start).trimmed();
        // Example: "SET TERM ^ ;" ends at ";" and makes "^" the terminator. Later, "SET TERM ; ^"
        // ends at "^" and brings ";" back.
        if (const auto m = setTerm.match(statement); m.hasMatch())
            terminator = m.captured(1);
        else if (input.match(statement).hasMatch())
            throw Error(QStringLiteral("El script SQL no puede incluir otros scripts (INPUT)."));
        else if (!statement.isEmpty() && !isIsqlCommand(statement))
            statements << statement;
        i = skipBlanksAndComments(script, i);
    }
    return statements;
}

} // namespace db
