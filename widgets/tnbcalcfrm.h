#pragma once

#include "money/cents.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// The calculator of the amount fields: an expression typed in "EdCalc", its result shown in
// "LResultado" as it is typed; Enter or "Aceptar" gives the result to the field.
class TNBCalcFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TNBCalcFrm(const QString &start, QWidget *parent = nullptr);

    std::optional<Cents> result() const { return m_result; }

    // Shows the calculator on `start` and gives its result, or nothing when cancelled.
    static std::optional<Cents> ask(const QString &start, QWidget *parent);

private:
    void recalculate();

    QLineEdit *m_edCalc;
    QLabel *m_lResultado;
    QPushButton *m_btAceptar;
    std::optional<Cents> m_result;
};
