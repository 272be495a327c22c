#pragma once

#include <QDialog>

struct AppState;
struct AccountRow;
class Prompter;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The general-account editor: adds an account or changes one.
class TEdCtaFrm : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { Add, Change };

    TEdCtaFrm(AppState &state, Prompter &prompter, Mode mode, QWidget *parent = nullptr);

    // Add mode: the proposed code (runs the code-change logic).
    void setCode(const QString &dotted);
    void setPosting(bool posting);
    // Change mode: the account of the row.
    void setAccount(const AccountRow &row);

    void BtAceptarClick();
    void BtQuitarNivelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void EdCodigoChange();
    void kindChanged();
    QString codeText() const; // the code box without a trailing "."

    AppState &m_state;
    Prompter &m_prompter;
    Mode m_mode;
    QString m_code; // change mode: the account's dotted code
    QLabel *m_LCodigo;
    QLineEdit *m_EdCodigo;
    QLabel *m_LCodigoFijo;
    QLineEdit *m_EdCuenta;
    QLabel *m_LAjuste;
    QSpinBox *m_EdAjuste;
    QLabel *m_LPath;
    QLabel *m_LResult;
    QLabel *m_LPregunta;
    QRadioButton *m_rbGrupo;
    QRadioButton *m_rbImputable;
    QLabel *m_LToken;
    QLineEdit *m_EdToken;
    QPushButton *m_BtAceptar;
    QPushButton *m_BtCerrar;
    QPushButton *m_BtQuitarNivel;
};
