/*
 * Converts between the stored activity text and editor lines, keeping at most EditableActivities
 * codes and dropping blank lines.
 */
#include "base/activities.h"

QStringList ActivityLines(const QString &text)
{
    return text.trimmed().split(u' ', Qt::SkipEmptyParts).mid(0, EditableActivities);
}

QString ActivitiesFromLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        const QString code = line.trimmed();
        if (!code.isEmpty())
            text += code + u' ';
    }
    return text;
}
