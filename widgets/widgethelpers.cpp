/*
 * Builds dialog pieces in the program's manner: named objects, push buttons with autoDefault off
 * so Enter stays with the fields, and date pickers whose format follows the date language. Their
 * calendar month labels are replaced with MonthAbbrev. SetTabOrderByLayout walks a window's
 * layouts recursively, collecting the controls that take Tab, and chains them in that order.
 * AddDateRangeRows builds two pickers with SetupDatePicker and adds them as form rows.
 */
#include "widgets/widgethelpers.h"

#include "base/helpers.h"
#include "widgets/dateedit.h"

#include <QAbstractButton>
#include <QAction>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// QCalendarWidget offers no way to name the months, so its month button and menu are relabelled
// after it has written the locale's names.
void relabelMonths(QCalendarWidget *calendar)
{
    // The month button is found by Qt's internal object name; if it is not there, nothing is
    // relabelled.
    auto *button = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
    if (!button)
        return;
    button->setText(MonthAbbrev(calendar->monthShown()));
    if (QMenu *menu = button->menu()) {
        const QList<QAction *> actions = menu->actions();
        // qMin keeps the loop inside a menu with fewer than 12 actions; action month-1 gets
        // month's abbreviation.
        for (int month = 1; month <= qMin<int>(12, actions.size()); ++month)
            actions[month - 1]->setText(MonthAbbrev(month));
    }
}

// The controls that take Tab under a layout, in the layout's order.
void collectTabStops(QLayout *layout, QList<QWidget *> &stops)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        // A nested layout is walked where it sits, so its controls keep their place in the order.
        if (QLayout *inner = item->layout()) {
            collectTabStops(inner, stops);
        } else if (QWidget *w = item->widget()) {
            // A widget with its own layout, such as a panel, is entered, but a button with a
            // layout counts as one stop. Other widgets count only if their focus policy includes
            // TabFocus, as Qt::TabFocus and Qt::StrongFocus do.
            if (w->layout() && !qobject_cast<QAbstractButton *>(w))
                collectTabStops(w->layout(), stops);
            else if (w->focusPolicy() & Qt::TabFocus)
                stops.append(w);
        }
    }
}

} // namespace

void SetTabOrderByLayout(QWidget *window)
{
    QList<QWidget *> stops;
    if (window->layout())
        collectTabStops(window->layout(), stops);
    // Stops A, B, C give setTabOrder(A, B) then (B, C); with fewer than two stops nothing changes.
    for (qsizetype i = 1; i < stops.size(); ++i)
        QWidget::setTabOrder(stops[i - 1], stops[i]);
}

void SetupDatePicker(QDateEdit *picker, const QString &dateLanguage)
{
    // Only exactly "spa" gives day first; any other value, including an empty one, gives
    // MM/dd/yyyy.
    const bool spanish = dateLanguage == u"spa";
    picker->setDisplayFormat(spanish ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("MM/dd/yyyy"));
    picker->setCalendarPopup(true);
    QCalendarWidget *calendar = picker->calendarWidget();
    if (spanish)
        calendar->setLocale(QLocale(QLocale::Spanish, QLocale::Argentina));
    // Labels are set now and after every page change. The connection is queued so it runs after
    // the calendar has written its own names for the new page.
    relabelMonths(calendar);
    QObject::connect(
        calendar, &QCalendarWidget::currentPageChanged, calendar, [calendar] { relabelMonths(calendar); },
        Qt::QueuedConnection);
}

void FillComboFromWords(const QString &text, QComboBox *box)
{
    // Cleared first, so the words replace the items rather than add to them.
    box->clear();
    box->addItems(SplitText(u' ', text));
}

OkCancelRow MakeOkCancelRow(QDialog *dialog, const char *okName, const char *cancelName)
{
    OkCancelRow r;
    r.ok = new QPushButton(QStringLiteral("Aceptar"), dialog);
    r.ok->setObjectName(QString::fromLatin1(okName));
    // ok is left unconnected; the caller decides what it does, while cancel rejects the dialog
    // here.
    r.ok->setAutoDefault(false);
    r.cancel = new QPushButton(QStringLiteral("Cancelar"), dialog);
    r.cancel->setObjectName(QString::fromLatin1(cancelName));
    r.cancel->setAutoDefault(false);
    QObject::connect(r.cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    r.row = new QHBoxLayout;
    r.row->addStretch();
    r.row->addWidget(r.ok);
    r.row->addWidget(r.cancel);
    return r;
}

QLabel *MakeHeading(const QString &text, QWidget *parent)
{
    auto *heading = new QLabel(text, parent);
    heading->setObjectName(QStringLiteral("pTitle"));
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

QString NotFoundMessage(const QString &searched)
{
    return QStringLiteral("No se encontró \"%1\".").arg(searched);
}

QPushButton *MakeButton(QWidget *parent, const char *name, const QString &text)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

QPlainTextEdit *MakeMemo(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QString::fromLatin1(name));
    m->setReadOnly(true);
    return m;
}

DateRangeRows AddDateRangeRows(QFormLayout *form, const QDate &from, const QDate &to, const char *fromName,
                               const char *toName, const QString &dateLanguage)
{
    // The fields are created without a parent; adding them to the form gives them one.
    const DateRangeRows rows{new DateEdit(from), new DateEdit(to)};
    rows.from->setObjectName(QString::fromLatin1(fromName));
    rows.to->setObjectName(QString::fromLatin1(toName));
    for (QDateEdit *d : {rows.from, rows.to})
        SetupDatePicker(d, dateLanguage);
    form->addRow(QStringLiteral("Desde la fecha:"), rows.from);
    form->addRow(QStringLiteral("Hasta la fecha:"), rows.to);
    return rows;
}
