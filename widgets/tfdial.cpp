/*
 * A modal "Atención!" dialog that shows a message with either Si and No (YesNo) or Aceptar
 * (Notice). Cancelar is created but kept hidden, and it is reached only by keys. Every click and
 * every handled key goes through choose, which records the answer and then accepts on Si or
 * rejects otherwise. Callers read answer() after exec, because exec alone cannot tell No from
 * Cancelar. No button takes Enter by itself; keyPressEvent maps the keys.
 */
#include "widgets/tfdial.h"

#include "widgets/screenplace.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFDial::TFDial(Mode mode, const QString &message, QWidget *parent) : QDialog(parent), m_mode(mode)
{
    setObjectName(QStringLiteral("TFDial"));
    setWindowTitle(QStringLiteral("Atención!"));
    setModal(true);
    // One question's size would cut the next one's message.
    FitOnScreen(this);

    m_LMensaje = new QLabel(this);
    m_LMensaje->setObjectName(QStringLiteral("LMensaje"));
    m_LMensaje->setTextFormat(Qt::PlainText);
    m_LMensaje->setWordWrap(true);
    // Windows line ends become single newlines before the plain-text label shows them.
    m_LMensaje->setText(QString(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto makeButton = [this](const char *name, const QString &caption, Answer answer) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(QString::fromLatin1(name));
        // Enter must always mean "Si", not the focused button: keyPressEvent decides.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [this, answer] { choose(answer); });
        return button;
    };
    m_BtSi = makeButton("BtSi", QStringLiteral("Si"), Answer::Si);
    m_BtNo = makeButton("BtNo", QStringLiteral("No"), Answer::No);
    m_BtCancelar = makeButton("BtCancelar", QStringLiteral("Cancelar "), Answer::Cancelar);
    // Aceptar gives Si, the same answer Enter gives, so a notice's only answer is Si.
    m_BtAceptar = makeButton("BtAceptar", QStringLiteral("Aceptar"), Answer::Si);

    const bool question = mode == Mode::YesNo;
    m_BtSi->setVisible(question);
    m_BtNo->setVisible(question);
    m_BtCancelar->setVisible(false); // the yes/no question has no third answer
    m_BtAceptar->setVisible(!question);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *button : {m_BtSi, m_BtNo, m_BtCancelar, m_BtAceptar})
        buttons->addWidget(button);
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_LMensaje);
    layout->addLayout(buttons);

    (question ? m_BtSi : m_BtAceptar)->setFocus();
}

void TFDial::keyPressEvent(QKeyEvent *event)
{
    // The keypad flag is dropped so that keypad Enter matches Key_Enter. letterOnly allows Shift,
    // so both "s" and "S" mean Si.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool letterOnly = (modifiers & ~Qt::ShiftModifier) == Qt::NoModifier;
    Answer answer = Answer::None;
    // The Ctrl check comes first, so Ctrl+S means No, not Si. Ctrl+Shift+S matches nothing and
    // goes on to QDialog.
    if (modifiers == Qt::ControlModifier && key != Qt::Key_Control)
        answer = Answer::No;
    else if (key == Qt::Key_Return || key == Qt::Key_Enter || (key == Qt::Key_S && letterOnly))
        answer = Answer::Si;
    else if (key == Qt::Key_Escape || (key == Qt::Key_C && letterOnly))
        answer = Answer::Cancelar;

    // Keys with no answer keep QDialog's handling. Escape is answered here, so it rejects through
    // choose with Cancelar recorded.
    if (answer == Answer::None) {
        QDialog::keyPressEvent(event);
        return;
    }
    // A notice has only "Aceptar": any of these keys closes it.
    choose(m_mode == Mode::Notice ? Answer::Si : answer);
}

// The answer is stored before accept or reject, so it is already set when exec returns.
void TFDial::choose(Answer answer)
{
    m_answer = answer;
    if (answer == Answer::Si)
        accept();
    else
        reject();
}
