/*
 * Edits the current company's own data in a modal dialog: the shared company fields plus a branch
 * number, both filled from state.companyData when the dialog is built. Run checks the user's level
 * for the edit command first, and shows the unauthorized notice instead of the dialog when it is
 * not allowed. On Aceptar the CUIT is checked first. An edited copy is then saved in one store
 * operation, and it is written back into state only after the save succeeds.
 */
#include "company/ui/tedemprefrm.h"

#include "base/appstate.h"
#include "base/permissions.h"
#include "base/prompter.h"
#include "base/storerunner.h"
#include "company/companyfiles.h"
#include "company/ui/companyfields.h"
#include "widgets/widgethelpers.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TEdEmpreFrm::TEdEmpreFrm(AppState &state, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_state(state), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Modificar Datos de la Empresa"));
    m_fields = new CompanyFields(this);
    m_EdSucursal = new QSpinBox(this);
    m_EdSucursal->setObjectName(QStringLiteral("EdSucursal"));
    // A stored branch outside 0..9999 is clamped to the nearest end when the value is set.
    m_EdSucursal->setRange(0, 9999);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Empresa:"), m_fields->EdNom);
    form->addRow(QStringLiteral("Sucursal:"), m_EdSucursal);
    form->addRow(QStringLiteral("Domicilio:"), m_fields->EdDomicilio);
    form->addRow(QStringLiteral("Cod.Postal"), m_fields->EdCodPostal);
    form->addRow(QStringLiteral("Ciudad:"), m_fields->EdCiudad);
    form->addRow(QStringLiteral("C.U.I.T.:"), m_fields->cuitRow());
    form->addRow(QStringLiteral("Teléfono:"), m_fields->EdTelefonos);
    form->addRow(QStringLiteral("Correo electrónico:"), m_fields->EdEmail);
    form->addRow(QStringLiteral("Nº Ingresos Brutos:"), m_fields->EdIngBrut);
    form->addRow(QStringLiteral("Nº Ganancias:"), m_fields->EdGanancias);
    form->addRow(QStringLiteral("Observaciones:"), m_fields->EdObs);
    form->addRow(QStringLiteral("Actividades Económicas"), m_fields->activitiesRow());

    const OkCancelRow buttons = MakeOkCancelRow(this);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons.row);
    setMinimumWidth(520);

    m_fields->fill(state.companyData);
    m_EdSucursal->setValue(state.companyData.sucursal);
    connect(buttons.ok, &QPushButton::clicked, this, &TEdEmpreFrm::BtAceptarClick);
}

void TEdEmpreFrm::BtAceptarClick()
{
    if (!m_fields->cuitOk()) {
        m_prompter.showNotice(QStringLiteral("CUIT incorrecto"));
        return;
    }
    // Fields the form does not read keep their current values, because the copy starts from the
    // whole record.
    CompanyData data = m_state.companyData;
    m_fields->read(data);
    data.sucursal = m_EdSucursal->value();
    // When the store operation reports failure, state keeps the old data and the dialog stays open
    // with the user's edits.
    if (!StoreRunner(m_state.company, m_prompter).operation([&](db::Transaction &tr) { SaveCompanyData(tr, data); }))
        return;
    m_state.companyData = data;
    accept();
}

bool TEdEmpreFrm::Run(AppState &state, Prompter &prompter, QWidget *parent)
{
    if (!Allowed(state.CurrentUserLevel, Command::EditCompanyData)) {
        prompter.showNotice(UnauthorizedMessage());
        return false;
    }
    TEdEmpreFrm dialog(state, prompter, parent);
    return dialog.exec() == QDialog::Accepted;
}
