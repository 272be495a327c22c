#pragma once

#include <QString>

// Texts are stored with every apostrophe as a backquote, as SqlText writes them and the older
// program's files hold them; a typed text is compared with stored ones in this form.
inline QString StoredForm(const QString &text)
{
    QString stored = text;
    return stored.replace(u'\'', u'`');
}
