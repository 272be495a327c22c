#pragma once

#include "interchange/entrypackage.h"

#include <QDialog>

struct AppState;
class Prompter;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// "Importar Paquete de Asientos": reads a package, checks it against the chosen fiscal year
// ("Verificar", nothing stored) and imports it whole under a new lot ("Importar").
class TImportPackForm : public QDialog
{
    Q_OBJECT

public:
    TImportPackForm(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    void btnPaqueteClick();
    // Reads the package file; false when it is refused (the reason is shown).
    bool LoadPackage(const QString &path);
    void btnVerificarClick();
    void btnImportarClick();
    bool imported() const { return m_imported; }

private:
    // Runs the pass; commits only an import without errors.
    void runPass(bool importing);
    PackageSelection selection() const;

    AppState &m_state;
    Prompter &m_prompter;
    Package m_package;
    bool m_loaded = false;
    bool m_imported = false;
    QComboBox *m_years;
    QDateEdit *m_desde;
    QDateEdit *m_hasta;
    QCheckBox *m_sinLimite;
    QCheckBox *m_genericos;
    QCheckBox *m_compras;
    QCheckBox *m_ventas;
    QPlainTextEdit *m_datos;
    QListWidget *m_correctos;
    QListWidget *m_erroneos;
    QLabel *m_result;
    QPushButton *m_verificar;
    QPushButton *m_importar;
};
