#include "widgets/dateedit.h"

#include "base/helpers.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

DateEdit::DateEdit(QWidget *parent) : DateEdit(QDate::currentDate(), parent)
{
}

DateEdit::DateEdit(const QDate &date, QWidget *parent) : QDateEdit(date, parent)
{
    setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    lineEdit()->installEventFilter(this);
}

QValidator::State DateEdit::validate(QString &input, int &pos) const
{
    // While a date is being typed its text is not yet a date, and must not be put back.
    if (m_typing)
        return QValidator::Intermediate;
    return QDateEdit::validate(input, pos);
}

bool DateEdit::typeKey(QKeyEvent *event)
{
    const QString text = event->text();
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (m_typing)
            finishTyping();
        return false; // Enter goes on to whoever moves to the next field
    }
    if (key == Qt::Key_Escape && m_typing) {
        m_typing = false;
        m_typed.clear();
        lineEdit()->setText(textFromDateTime(dateTime()));
        return true;
    }
    if (key == Qt::Key_Backspace && m_typing) {
        m_typed.chop(1);
        showTyped();
        return true;
    }
    if (text.size() != 1 || !(text[0].isDigit() || text[0] == u'/' || text[0] == u'-' || text[0] == u'.'))
        return false;
    if (!m_typing) {
        m_typing = true;
        m_typed.clear();
    }
    m_typed += text[0] == u'-' || text[0] == u'.' ? QChar(u'/') : text[0];
    showTyped();
    if (typedWhole(m_typed))
        finishTyping();
    return true;
}

bool DateEdit::typedWhole(const QString &typed) const
{
    // Complete as soon as the year has its four digits.
    const QStringList parts = typed.split(u'/');
    return (parts.size() == 1 && typed.size() == 8) || (parts.size() == 3 && parts[2].size() == 4);
}

std::optional<QDate> DateEdit::typedValue(const QString &typed) const
{
    return TypedDate(typed);
}

void DateEdit::showTyped()
{
    // Shown only: the date field must not read a half-typed date into its sections.
    const QSignalBlocker quiet(lineEdit());
    lineEdit()->setText(m_typed);
}

void DateEdit::finishTyping()
{
    const std::optional<QDate> date = typedValue(m_typed);
    m_typing = false;
    m_typed.clear();
    if (date)
        setDate(*date);
    lineEdit()->setText(textFromDateTime(dateTime()));
    lineEdit()->selectAll();
}

void DateEdit::keyPressEvent(QKeyEvent *event)
{
    if (!typeKey(event))
        QDateEdit::keyPressEvent(event);
}

bool DateEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == lineEdit() && event->type() == QEvent::KeyPress && typeKey(static_cast<QKeyEvent *>(event)))
        return true;
    return QDateEdit::eventFilter(watched, event);
}

bool DateEdit::focusNextPrevChild(bool next)
{
    // The date is typed whole: its parts are no stops of the window's Tab.
    return QWidget::focusNextPrevChild(next);
}

void DateEdit::focusInEvent(QFocusEvent *event)
{
    m_typing = false;
    QDateEdit::focusInEvent(event);
    // Reached from the keyboard the whole date is selected, the cursor on its first section so
    // that the arrows still step the day; a click keeps the section clicked.
    if (event->reason() != Qt::MouseFocusReason) {
        const int length = lineEdit()->text().size();
        lineEdit()->setSelection(length, -length);
    }
}

void DateEdit::focusOutEvent(QFocusEvent *event)
{
    if (m_typing)
        finishTyping();
    QDateEdit::focusOutEvent(event);
}

void DateEdit::mousePressEvent(QMouseEvent *event)
{
    if (m_typing)
        finishTyping();
    QDateEdit::mousePressEvent(event);
}
