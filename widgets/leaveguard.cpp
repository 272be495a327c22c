/*
 * Builds one text from each field, date, list box, button and grid a window itself shows, and
 * compares it with an earlier one to decide whether to ask before closing.
 */
#include "widgets/leaveguard.h"

#include "base/prompter.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QStringList>

using namespace Qt::StringLiterals;

QString FormFingerprint(const QWidget *window)
{
    QStringList parts;
    for (const QWidget *o : window->findChildren<QWidget *>()) {
        if (o->window() != window) // a calendar's or a list box's popup
            continue;
        if (const auto *e = qobject_cast<const QLineEdit *>(o)) {
            parts << e->text();
        } else if (const auto *d = qobject_cast<const QDateEdit *>(o)) {
            parts << d->date().toString(Qt::ISODate);
        } else if (const auto *c = qobject_cast<const QComboBox *>(o)) {
            parts << QString::number(c->currentIndex());
        } else if (const auto *b = qobject_cast<const QAbstractButton *>(o)) {
            // The button's text joins its checked state, so two buttons differ even when both are
            // unchecked.
            parts << (b->isChecked() ? u"1"_s : u"0"_s) + b->text();
        } else if (const auto *v = qobject_cast<const QAbstractItemView *>(o); v && v->model()) {
            const QAbstractItemModel *m = v->model();
            // The row count comes first, so removed empty rows still change the text.
            parts << QString::number(m->rowCount());
            for (int row = 0; row < m->rowCount(); ++row)
                for (int column = 0; column < m->columnCount(); ++column)
                    parts << m->index(row, column).data().toString();
        }
    }
    // Joined with the unit separator, so one field's text cannot pass for two.
    return parts.join(u'\x1f');
}

bool MayLeaveUnsaved(Prompter &prompter, const QString &shownAtStart, const QWidget *window, const QString &question)
{
    // The question is asked only when the window differs from its start.
    return FormFingerprint(window) == shownAtStart || prompter.confirmYesNo(question);
}
