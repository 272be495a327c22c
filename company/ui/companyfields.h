#pragma once

#include <QObject>

struct CompanyData;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// The company's own data fields, shared by the new-company and company-data windows: each
// window lays them out under its own labels.
class CompanyFields : public QObject
{
    Q_OBJECT

public:
    explicit CompanyFields(QWidget *parent);

    void fill(const CompanyData &data);
    // Writes the edited texts into `data`, leaving its other fields.
    void read(CompanyData &data) const;
    bool cuitOk() const;

    // The CUIT field with its check image, and the activities field with its "..." button.
    QWidget *cuitRow() const { return m_cuitRow; }
    QWidget *activitiesRow() const { return m_activitiesRow; }

    QLineEdit *const EdNom;
    QLineEdit *const EdDomicilio;
    QLineEdit *const EdCodPostal;
    QLineEdit *const EdCiudad;
    QLineEdit *const EdTelefonos;
    QLineEdit *const EdCuit;
    QLineEdit *const EdEmail;
    QLineEdit *const EdIngBrut;
    QLineEdit *const EdGanancias;
    QLineEdit *const EdObs;
    QLineEdit *const EdActividades;

private:
    void updateCuitImage();
    void BtActividadesClick();

    QWidget *m_parent;
    QWidget *m_cuitRow;
    QWidget *m_activitiesRow;
    QLabel *m_ImgOk;
    QToolButton *m_BtActividades;
};
