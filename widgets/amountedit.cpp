#include "widgets/amountedit.h"

#include "base/amountreading.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>

namespace {

// Lets through what may become an amount while it is typed; letters never get in.
class AmountValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        if (AmountEdit::IsAmountText(input))
            return Acceptable;
        for (QChar c : input)
            if (!(c.isDigit() || c == u'.' || c == u',' || c == u'-' || c == u'+' || c == u'(' || c == u')'
                  || c == u' '))
                return Invalid;
        return Intermediate;
    }
};

// Focus that goes to a menu or another window and comes back: the accountant has not left the field.
bool away(const QFocusEvent *event)
{
    return event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason;
}

// Runs an event handler as the accountant's own doing.
template<class Handler> void asUser(bool &flag, Handler &&handler)
{
    flag = true;
    handler();
    flag = false;
}

} // namespace

AmountEdit::AmountEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new AmountValidator(this));
    // Showing the same amount again says only that the selection went.
    connect(this, &QLineEdit::textChanged, this, &AmountEdit::shown);
    connect(this, &QLineEdit::cursorPositionChanged, this, &AmountEdit::shown);
    connect(this, &QLineEdit::selectionChanged, this, &AmountEdit::shown);
}

void AmountEdit::shown()
{
    if (m_userAction)
        return;
    if (IsAmountText(text()))
        m_accepted = text();
    // An empty field has nothing to select: selecting it again would only call back here.
    if (hasFocus() && !text().isEmpty() && !(hasSelectedText() && selectedText() == text()))
        selectAll();
}

bool AmountEdit::IsAmountText(const QString &text)
{
    if (text.trimmed().isEmpty())
        return true;
    return ReadAmount(text, AmountReading::Typed).has_value();
}

Cents AmountEdit::amount() const
{
    return ReadAmount(text(), AmountReading::Typed).value_or(Cents());
}

void AmountEdit::refuseNonAmount()
{
    if (IsAmountText(text()))
        m_accepted = text();
    else
        setText(m_accepted);
}

void AmountEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    if (away(event) && text() != m_accepted)
        return; // back to what was being typed
    if (IsAmountText(text()))
        m_accepted = text();
    selectAll();
    // The click that gave the focus would put the cursor where it fell.
    m_selectOnRelease = event->reason() == Qt::MouseFocusReason;
}

void AmountEdit::focusOutEvent(QFocusEvent *event)
{
    if (!away(event))
        refuseNonAmount();
    m_selectOnRelease = false;
    QLineEdit::focusOutEvent(event);
}

void AmountEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (!IsAmountText(text())) {
            setText(m_accepted); // selected again: the field stays for a new amount
            event->accept();
            return;
        }
        m_accepted = text();
    }
    asUser(m_userAction, [&] { QLineEdit::keyPressEvent(event); });
}

void AmountEdit::inputMethodEvent(QInputMethodEvent *event)
{
    asUser(m_userAction, [&] { QLineEdit::inputMethodEvent(event); });
}

void AmountEdit::mousePressEvent(QMouseEvent *event)
{
    asUser(m_userAction, [&] { QLineEdit::mousePressEvent(event); });
}

void AmountEdit::mouseMoveEvent(QMouseEvent *event)
{
    asUser(m_userAction, [&] { QLineEdit::mouseMoveEvent(event); });
}

void AmountEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    asUser(m_userAction, [&] { QLineEdit::mouseDoubleClickEvent(event); });
}

void AmountEdit::mouseReleaseEvent(QMouseEvent *event)
{
    asUser(m_userAction, [&] { QLineEdit::mouseReleaseEvent(event); });
    // A drag chose its own selection; a plain click into the field selects it all.
    if (m_selectOnRelease && !hasSelectedText())
        selectAll();
    m_selectOnRelease = false;
}
