#pragma once

#include <QDialog>
#include <functional>
#include <optional>

struct AppState;
class Prompter;
class StoreRunner;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

// "Modificar Rango de Cuentas": gives a range of accounts an adjustment index.
class TDlgCtasForm : public QDialog
{
    Q_OBJECT

public:
    TDlgCtasForm(AppState &state, Prompter &prompter, QWidget *parent = nullptr);

    // Replaces the account picker of the "..." buttons (tests choose without modal loops).
    using Picker = std::function<std::optional<QString>()>; // a stored code, or nothing
    void setPicker(Picker picker) { m_picker = std::move(picker); }

    void BtInicioClick();
    void BtFinClick();
    void BtOkClick();

private:
    StoreRunner runner() const;
    void setEnd(bool start, const QString &code, const QString &shown);
    void chTodasClick(bool on);
    void updateOk();

    AppState &m_state;
    Prompter &m_prompter;
    Picker m_picker;
    QString m_startCode, m_endCode; // stored form
    QLabel *m_LInicio;
    QLabel *m_LFin;
    QPushButton *m_BtInicio;
    QPushButton *m_BtFin;
    QPushButton *m_BtCopiarFin;
    QPushButton *m_BtCopiarInicio;
    QCheckBox *m_chTodas;
    QComboBox *m_cbIndice;
    QPushButton *m_BtOk;
    QPushButton *m_BtCancel;
};
