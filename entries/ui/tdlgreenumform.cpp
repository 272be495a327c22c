/*
 * Shows a small modal dialog that asks for the number the current year's renumbering starts with,
 * and returns it through ask. The spin box limits the number to 1 through 99999999 and starts at
 * 1.
 */
#include "entries/ui/tdlgreenumform.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDlgReenumForm::TDlgReenumForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"DlgReenumForm"_s);
    setWindowTitle(u"Reenumerar Asientos"_s);
    auto *v = new QVBoxLayout(this);
    v->addWidget(new QLabel(u"Se reenumerarán los asientos del ejercicio corriente"_s));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(u"Comenzando con el número:"_s));
    m_edNumero = new QSpinBox;
    m_edNumero->setObjectName(u"EdNumero"_s);
    m_edNumero->setRange(1, 99999999);
    m_edNumero->setValue(1);
    row->addWidget(m_edNumero);
    v->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    auto *ok = new QPushButton(u"Aceptar"_s);
    ok->setObjectName(u"BtAceptar"_s);
    ok->setDefault(true);
    auto *cancel = new QPushButton(u"Cancelar"_s);
    cancel->setObjectName(u"BtCancelar"_s);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int TDlgReenumForm::firstNumber() const
{
    return m_edNumero->value();
}

// The dialog lives on the stack for this call only; Cancelar, Escape or closing the window all
// give nothing.
std::optional<int> TDlgReenumForm::ask(QWidget *parent)
{
    TDlgReenumForm dialog(parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.firstNumber();
}
