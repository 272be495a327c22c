#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The "Atención!" dialog: a yes/no question or a notice with a single "Aceptar".
class TFDial : public QDialog
{
    Q_OBJECT

public:
    enum class Mode { YesNo, Notice };
    enum class Answer { None, Si, No, Cancelar };

    TFDial(Mode mode, const QString &message, QWidget *parent = nullptr);

    Answer answer() const { return m_answer; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void choose(Answer answer);

    Mode m_mode;
    Answer m_answer = Answer::None;
    QLabel *m_LMensaje;
    QPushButton *m_BtSi;
    QPushButton *m_BtNo;
    QPushButton *m_BtCancelar;
    QPushButton *m_BtAceptar;
};
