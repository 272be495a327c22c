#pragma once

#include "money/cents.h"

#include <QLineEdit>

// An amount field of the program. Its whole text is selected whenever it takes the focus, and
// whenever the window shows an amount in it while it has the focus (a recalculation, the focus
// moved there after a choice), so what the accountant types replaces the amount shown. A text
// that is not one amount is refused: Enter or leaving the field brings back the amount it
// showed before.
class AmountEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit AmountEdit(QWidget *parent = nullptr);

    // Whether the text reads as an amount; an empty field is zero.
    static bool IsAmountText(const QString &text);
    // The amount shown; 0 for an empty field.
    Cents amount() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void shown();
    void refuseNonAmount();

    QString m_accepted;        // the amount shown before the accountant began to type
    bool m_userAction = false; // a key, the mouse or an input method is at work
    bool m_selectOnRelease = false;
};
