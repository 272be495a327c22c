/*
 * A modal editor for the activity codes. The stored text is shown one code per line through
 * ActivityLines, and on Aceptar the lines are turned back into one text by ActivitiesFromLines.
 * EditActivities runs it and returns the new text, or nothing when cancelled.
 */
#include "company/ui/tedactivfrm.h"

#include "base/activities.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TEdActivFrm::TEdActivFrm(const QString &activities, QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("ACTIVIDADES "));
    auto *layout = new QVBoxLayout(this);
    auto *text = new QLabel(
        QStringLiteral("Introduzca abajo los códigos de actividades económicas en orden de prioridad   "), this);
    text->setWordWrap(true);
    layout->addWidget(text);
    m_Memo1 = new QPlainTextEdit(this);
    m_Memo1->setObjectName(QStringLiteral("Memo1"));
    m_Memo1->setPlainText(ActivityLines(activities).join(u'\n'));
    layout->addWidget(m_Memo1);

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("BtAceptar"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("BtCancelar"));
    // Without this, Enter in the list would press Aceptar and close the dialog.
    ok->setAutoDefault(false); // Enter starts a new line in the list
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(360, 300);
}

QString TEdActivFrm::activities() const
{
    // Splitting on newlines gives one entry per line, blank lines included; ActivitiesFromLines
    // decides which are kept.
    return ActivitiesFromLines(m_Memo1->toPlainText().split(u'\n'));
}

void TEdActivFrm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Focus is set after the base showEvent, so typing goes straight into the list.
    m_Memo1->setFocus();
}

std::optional<QString> TEdActivFrm::EditActivities(const QString &current, QWidget *parent)
{
    TEdActivFrm dialog(current, parent);
    // Cancelling or closing the window gives nullopt, so the caller keeps the old text.
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.activities();
}
