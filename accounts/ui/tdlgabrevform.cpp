/*
 * Builds the dialog that sets up generation of quick-search IDs for accounts. It has a checkbox
 * that turns generation on, two radio buttons that choose plain numbers or numbers with a class
 * letter in front, a start number and an overwrite checkbox. Aceptar and Cancelar only close the
 * dialog through accept and reject. The caller reads the choices after exec through the four
 * getters, which read the widgets' current state and store nothing of their own.
 */
#include "accounts/ui/tdlgabrevform.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDlgAbrevForm::TDlgAbrevForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(u"TDlgAbrevForm"_s);
    setWindowTitle(u"PROCESOS UTILES"_s);
    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(u"SELECCIONE LOS PROCESOS QUE DESEE EJECUTAR"_s, this);
    heading->setObjectName(u"LTitulo"_s);
    layout->addWidget(heading);
    m_chGenerarIds = new QCheckBox(u"Generar IDs para Búsqueda Rápida de Cuentas"_s, this);
    m_chGenerarIds->setObjectName(u"chGenerarIds"_s);
    layout->addWidget(m_chGenerarIds);
    m_rbNumerica = new QRadioButton(u"Se generará una serie numérica a partir del número inicial."_s, this);
    m_rbNumerica->setObjectName(u"rbNumerica"_s);
    // The plain numeric series is the default. Both radio buttons have the dialog as parent, so
    // Qt's auto-exclusive behaviour unchecks one when the other is checked.
    m_rbNumerica->setChecked(true);
    m_rbLetras = new QRadioButton(u"Se generará una serie numérica a partir del número inicial "
                                  u"\nanteponiendo la letra de clase; G, P o C, según se trate de"
                                  u"\ncuentas Genéricas, Proveedores o de Clientes. "_s,
                                  this);
    m_rbLetras->setObjectName(u"rbLetras"_s);
    layout->addWidget(m_rbNumerica);
    layout->addWidget(m_rbLetras);
    auto *startRow = new QHBoxLayout;
    startRow->addWidget(new QLabel(u"Numero inicial:"_s, this));
    m_EdInicial = new QSpinBox(this);
    m_EdInicial->setObjectName(u"EdInicial"_s);
    // The start number is limited to 0–99999, so start() never returns a value outside that range;
    // it defaults to 1.
    m_EdInicial->setRange(0, 99999);
    m_EdInicial->setValue(1);
    startRow->addWidget(m_EdInicial);
    startRow->addStretch(1);
    layout->addLayout(startRow);
    m_chSobreescribir = new QCheckBox(u"Sobreescribir los IDs existentes"_s, this);
    m_chSobreescribir->setObjectName(u"chSobreescribir"_s);
    layout->addWidget(m_chSobreescribir);
    auto *buttons = new QHBoxLayout;
    m_BtAceptar = new QPushButton(u"Aceptar"_s, this);
    m_BtAceptar->setObjectName(u"BtAceptar"_s);
    m_BtCancelar = new QPushButton(u"Cancelar"_s, this);
    m_BtCancelar->setObjectName(u"BtCancelar"_s);
    buttons->addStretch(1);
    buttons->addWidget(m_BtAceptar);
    buttons->addWidget(m_BtCancelar);
    layout->addLayout(buttons);
    connect(m_BtAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_BtCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

bool TDlgAbrevForm::generateTokens() const
{
    return m_chGenerarIds->isChecked();
}
bool TDlgAbrevForm::overwrite() const
{
    return m_chSobreescribir->isChecked();
}
bool TDlgAbrevForm::classLetters() const
{
    // The two series are complementary, so false here means the plain numeric series was chosen.
    return m_rbLetras->isChecked();
}
int TDlgAbrevForm::start() const
{
    return m_EdInicial->value();
}
