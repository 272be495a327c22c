/*
 * Builds the company's line edits with length limits, plus two composite rows: the CUIT with a
 * check mark and the activities with a "..." button. Every widget is parented to the given window,
 * which lays them out. fill and read copy the texts between the edits and a CompanyData. The check
 * mark follows the CUIT's check digit as the text changes.
 */
#include "company/ui/companyfields.h"

#include "base/companydata.h"
#include "base/helpers.h"
#include "company/ui/tedactivfrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

// Widths are the columns' of empresa, so a stored text is never cut by the server.
QLineEdit *field(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    return edit;
}

// `first` stretches to fill the row and `second` keeps its natural width on the right; with no
// margins, the row lines up with the single fields.
QWidget *row(QWidget *parent, QWidget *first, QWidget *second)
{
    auto *box = new QWidget(parent);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(first, 1);
    layout->addWidget(second);
    return box;
}

} // namespace

// The QObject parent is the window too, so this object goes away with its widgets. m_parent is
// kept to parent the activities dialog.
CompanyFields::CompanyFields(QWidget *parent)
    : QObject(parent), EdNom(field(parent, "EdNom", 80)), EdDomicilio(field(parent, "EdDomicilio", 80)),
      EdCodPostal(field(parent, "EdCodPostal", 20)), EdCiudad(field(parent, "EdCiudad", 60)),
      EdTelefonos(field(parent, "EdTelefonos", 80)), EdCuit(field(parent, "EdCuit", 20)),
      EdEmail(field(parent, "EdEmail", 80)), EdIngBrut(field(parent, "EdIngBrut", 20)),
      EdGanancias(field(parent, "EdGanancias", 20)), EdObs(field(parent, "EdObs", 255)),
      EdActividades(field(parent, "EdActividades", 100)), m_parent(parent)
{
    m_ImgOk = new QLabel(parent);
    m_ImgOk->setObjectName(QStringLiteral("ImgOk"));
    m_ImgOk->setPixmap(parent->style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    // Keeping its size while hidden stops the CUIT edit from changing width when the mark appears
    // or disappears.
    QSizePolicy keep = m_ImgOk->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_ImgOk->setSizePolicy(keep);
    m_ImgOk->hide();
    m_cuitRow = row(parent, EdCuit, m_ImgOk);
    // The mark is updated on every change of the text, whether typed or set by fill.
    connect(EdCuit, &QLineEdit::textChanged, this, &CompanyFields::updateCuitImage);

    m_BtActividades = new QToolButton(parent);
    m_BtActividades->setObjectName(QStringLiteral("BtActividades"));
    m_BtActividades->setText(QStringLiteral("..."));
    m_activitiesRow = row(parent, EdActividades, m_BtActividades);
    connect(m_BtActividades, &QToolButton::clicked, this, &CompanyFields::BtActividadesClick);
}

void CompanyFields::fill(const CompanyData &d)
{
    EdNom->setText(d.nombre);
    EdDomicilio->setText(d.domicilio);
    EdCodPostal->setText(d.codpostal);
    EdCiudad->setText(d.ciudad);
    EdTelefonos->setText(d.telefonos);
    EdCuit->setText(d.cuit);
    EdEmail->setText(d.email);
    EdIngBrut->setText(d.ingbrut);
    EdGanancias->setText(d.ganancias);
    EdObs->setText(d.obs);
    EdActividades->setText(d.Actividades);
    // The mark is refreshed here as well, so it matches the filled CUIT in any case.
    updateCuitImage();
}

void CompanyFields::read(CompanyData &d) const
{
    d.nombre = EdNom->text();
    d.domicilio = EdDomicilio->text();
    d.codpostal = EdCodPostal->text();
    d.ciudad = EdCiudad->text();
    d.telefonos = EdTelefonos->text();
    d.cuit = EdCuit->text();
    d.email = EdEmail->text();
    d.ingbrut = EdIngBrut->text();
    d.ganancias = EdGanancias->text();
    d.obs = EdObs->text();
    d.Actividades = EdActividades->text();
}

bool CompanyFields::cuitOk() const
{
    return CuitCheckDigitOk(EdCuit->text());
}

void CompanyFields::updateCuitImage()
{
    m_ImgOk->setVisible(cuitOk());
}

void CompanyFields::BtActividadesClick()
{
    // A cancelled dialog gives nullopt and leaves the field as it was.
    if (const auto edited = TEdActivFrm::EditActivities(EdActividades->text(), m_parent))
        EdActividades->setText(*edited);
}
