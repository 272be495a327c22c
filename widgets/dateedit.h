#pragma once

#include <QDateEdit>
#include <optional>

// A date field of the program. An accountant types a date whole, with or without slashes
// ("02/01/2026", "02012026", "2/1/26"), after clicking into the field, over a selection or
// wherever the cursor stands: the typed date is the date kept. A typed text that is no date is
// dropped when the field is left. Arrows and the calendar work as in any date field; Tab leaves
// the field instead of walking its day, month and year.
class DateEdit : public QDateEdit
{
    Q_OBJECT

public:
    explicit DateEdit(QWidget *parent = nullptr);
    explicit DateEdit(const QDate &date, QWidget *parent = nullptr);

    // Whether a typed date is waiting for its last digits.
    bool isTyping() const { return m_typing; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool focusNextPrevChild(bool next) override;
    QValidator::State validate(QString &input, int &pos) const override;
    // Whether the text typed so far is whole, to be taken at once.
    virtual bool typedWhole(const QString &typed) const;
    // The date a typed text stands for; none when it is no date.
    virtual std::optional<QDate> typedValue(const QString &typed) const;

private:
    bool typeKey(QKeyEvent *event);
    void showTyped();
    void finishTyping();

    QString m_typed;
    bool m_typing = false;
};
