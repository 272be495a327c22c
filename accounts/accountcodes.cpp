/*
 * Converts account codes between the stored form and the dotted form, and derives the level,
 * parent, next sibling, prefix and validity of a code. Most functions first pass their input
 * through CodeToDotted or DottedToCode, so either form may be given. IsDottedForm decides which
 * form a text is in.
 */
#include "accounts/accountcodes.h"

#include <QStringList>

using namespace Qt::StringLiterals;

// Any text shorter than one group counts as dotted even without a dot, so "12" is read as dotted
// while "0012" is stored form.
bool IsDottedForm(const QString &text)
{
    const QString trimmed = text.trimmed();
    return trimmed.size() < kCodeGroupWidth || trimmed.contains(u'.');
}

QString PadGroup(const QString &text)
{
    // Left-pads with zeros to one group: "3" becomes "0003"; a longer text keeps only its last
    // four characters.
    return (u"0000"_s + text).right(kCodeGroupWidth);
}

QString DottedToCode(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!IsDottedForm(trimmed))
        return trimmed;
    const QStringList groups = trimmed.split(u'.');
    QString code;
    // Groups past the fifth are dropped, and an empty group, as after a trailing ".", pads to
    // "0000": "1.3." gives "000100030000".
    for (qsizetype i = 0; i < groups.size() && i < kMaxCodeLevels; ++i)
        code += PadGroup(groups[i]);
    return code;
}

QString CodeToDotted(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (IsDottedForm(trimmed))
        return trimmed;
    // A stored text whose length is not a whole number of groups gives an empty string, not a
    // partial code.
    if (trimmed.size() % kCodeGroupWidth != 0)
        return {};
    QStringList groups;
    for (qsizetype at = 0; at < trimmed.size(); at += kCodeGroupWidth)
        groups << QString::number(trimmed.mid(at, kCodeGroupWidth).toInt());
    return groups.join(u'.');
}

int CodeLevel(const QString &text)
{
    if (text.trimmed().size() <= 2)
        return 1;
    // "1.3." counts two dots and gives level 3, the level of the sub-account being typed.
    return int(CodeToDotted(text).count(u'.')) + 1;
}

QString ParentCode(const QString &text)
{
    const QString dotted = CodeToDotted(text);
    const qsizetype dot = dotted.lastIndexOf(u'.');
    return dot < 0 ? QString() : dotted.left(dot);
}

QString NextSiblingCode(const QString &text)
{
    const QString dotted = CodeToDotted(text);
    if (dotted.endsWith(u'.'))
        return dotted + u'1';
    const qsizetype dot = dotted.lastIndexOf(u'.');
    // With no dot, dot is -1 and the whole text is the last group: "7" gives "8", and "1.3.12"
    // gives "1.3.13".
    return dotted.left(dot + 1) + QString::number(dotted.mid(dot + 1).toInt() + 1);
}

bool IsDottedCodeText(const QString &text)
{
    if (text.isEmpty() || !text.front().isDigit())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            // Index 0 is known to be a digit, so i - 1 is in range; two dots in a row are refused
            // but a trailing one passes.
            if (text[i - 1] == u'.')
                return false;
        } else if (!c.isDigit()) {
            return false;
        }
    }
    return true;
}

QString CodePrefixUpToLevel(const QString &dotted, int level)
{
    const QStringList groups = dotted.split(u'.');
    // The last group is not followed by a ".".
    const qsizetype followed = groups.size() - 1;
    QString code;
    // Only groups followed by a dot count: "1.3.12" at level 5 gives "00010003".
    for (qsizetype i = 0; i < followed && i < level; ++i)
        code += PadGroup(groups[i]);
    return code;
}

QString RemoveCodeLevel(const QString &dotted, int level)
{
    QStringList groups = dotted.split(u'.');
    // The last group is never removed: with "1.3.12", level 2 gives "1.12" and level 3 leaves it
    // unchanged.
    if (level >= 1 && level < groups.size())
        groups.removeAt(level - 1);
    return groups.join(u'.');
}

bool IsValidAccountCode(const QString &code)
{
    const QString dotted = CodeToDotted(code);
    if (!IsDottedCodeText(dotted) || dotted.endsWith(u'.'))
        return false;
    const QStringList groups = dotted.split(u'.');
    if (groups.size() > kMaxCodeLevels)
        return false;
    for (const QString &group : groups)
        if (group.size() > kCodeGroupWidth || group.toInt() < 1)
            return false;
    return true;
}
