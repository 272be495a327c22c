/*
 * A modal calculator: the expression field starts with the trimmed start text, and each text
 * change runs Calculate again. The result is shown after "= ", and Aceptar is enabled only while
 * there is one. Enter accepts only with a result, and ask gives the result only when the dialog
 * was accepted. ExpressionEdit puts the cursor at the end on focus, so typing goes on after the
 * start text.
 */
#include "widgets/tnbcalcfrm.h"

#include "base/calculator.h"
#include "widgets/widgethelpers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Typing goes on after what the amount brought, never over it: no selection on focus.
class ExpressionEdit : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        QLineEdit::focusInEvent(event);
        // Removes any selection the base focus handling made, and end(false) moves the cursor
        // without selecting.
        deselect();
        end(false);
    }
};

} // namespace

TNBCalcFrm::TNBCalcFrm(const QString &start, QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TNBCalcFrm"_s);
    setWindowTitle(u"Calculadora"_s);
    setModal(true);
    m_edCalc = new ExpressionEdit(start.trimmed(), this);
    m_edCalc->setObjectName(u"EdCalc"_s);
    m_edCalc->setToolTip(u"Números, + - * / y paréntesis"_s);
    m_lResultado = new QLabel(this);
    m_lResultado->setObjectName(u"LResultado"_s);
    m_lResultado->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    const OkCancelRow buttons = MakeOkCancelRow(this);
    m_btAceptar = buttons.ok;
    connect(m_btAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_edCalc, &QLineEdit::textChanged, this, &TNBCalcFrm::recalculate);
    connect(m_edCalc, &QLineEdit::returnPressed, this, [this] {
        if (m_result)
            accept();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_edCalc);
    layout->addWidget(m_lResultado);
    layout->addLayout(buttons.row);
    // The start text was set before textChanged was connected, so the first result is computed
    // here.
    recalculate();
}

void TNBCalcFrm::recalculate()
{
    m_result = Calculate(m_edCalc->text());
    // With no result the label is cleared rather than left showing an old value.
    m_lResultado->setText(m_result ? u"= "_s + m_result->format(u",0.00") : QString());
    m_btAceptar->setEnabled(m_result.has_value());
}

std::optional<Cents> TNBCalcFrm::ask(const QString &start, QWidget *parent)
{
    TNBCalcFrm calculator(start, parent);
    // Escape, Cancelar or closing give nothing. Both ways to accept are guarded by a result, so an
    // accepted dialog has one.
    if (calculator.exec() != QDialog::Accepted)
        return std::nullopt;
    return calculator.result();
}
