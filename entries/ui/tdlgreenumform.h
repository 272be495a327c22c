#pragma once

#include <QDialog>
#include <optional>

class QSpinBox;

// "Reenumerar Asientos": asks the first number of the renumbering.
class TDlgReenumForm : public QDialog
{
    Q_OBJECT

public:
    explicit TDlgReenumForm(QWidget *parent = nullptr);
    int firstNumber() const;
    // The number chosen, or nothing on "Cancelar".
    static std::optional<int> ask(QWidget *parent);

private:
    QSpinBox *m_edNumero;
};
