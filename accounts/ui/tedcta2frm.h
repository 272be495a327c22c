/*
 * Declares the party editor. Callers construct it with a mode and a class index, fill it through
 * setCode or setAccount before exec, and may invoke the Aceptar, document-help and operation-type
 * handlers directly instead of by clicking.
 */
#pragma once

#include <QDialog>

struct AppState;
struct AccountRow;
struct PartyData;
class Prompter;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The provider and customer editor: adds a party or changes one.
class TEdCta2Frm : public QDialog
{
    Q_OBJECT

public:
    // Add types a new code; Change edits the account that setAccount loads.
    enum class Mode { Add, Change };

    TEdCta2Frm(AppState &state, Prompter &prompter, Mode mode, int clase, QWidget *parent = nullptr);

    void setCode(const QString &dotted);
    void setAccount(const AccountRow &row, const PartyData &data);

    void BtAceptarClick();
    void BtAyudaDocClick();
    void BtTipoOperClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void EdCodigoChange();
    void documentChanged();
    // A maxLength of 0, the default, sets no length limit.
    QLineEdit *field(const char *name, const QString &caption, int row, int column, int maxLength = 0);

    AppState &m_state;
    Prompter &m_prompter;
    Mode m_mode;
    // Operation type id. It is 0 until setAccount or the chooser sets it, and it is saved as it
    // stands.
    int m_idtipoper = 0;
    // Code of the account being changed. Nothing in Add mode sets it.
    QString m_code;
    QLineEdit *m_EdCodigo;
    QLabel *m_LCodigoFijo;
    QLineEdit *m_EdNombre;
    QLineEdit *m_EdDomicilio;
    QLineEdit *m_EdCiudad;
    QLineEdit *m_EdCodPostal;
    QLineEdit *m_EdProvincia;
    QLineEdit *m_EdTelefono;
    QLineEdit *m_EdContacto;
    QLineEdit *m_EdEmail;
    QLineEdit *m_EdWeb;
    QLabel *m_LWeb;
    QComboBox *m_cbRespIva;
    QComboBox *m_cbTipoDoc;
    QPushButton *m_BtAyudaDoc;
    QLabel *m_LDoc;
    QLineEdit *m_EdDoc;
    QLabel *m_ImgOk;
    QLineEdit *m_EdIngBrutos;
    QLineEdit *m_EdGanancias;
    QLineEdit *m_EdAlicuota;
    QSpinBox *m_EdAjuste;
    QLineEdit *m_EdToken;
    QPushButton *m_BtTipoOper;
    QComboBox *m_cbClase;
    QRadioButton *m_rbGrupo;
    QRadioButton *m_rbImputable;
    QLabel *m_LPath;
    QLabel *m_LResult;
    QPushButton *m_BtAceptar;
    QPushButton *m_BtCancelar;
    // The data page's grid. field() and eventFilter find widgets by their cells in it.
    class QGridLayout *m_grid;
};
