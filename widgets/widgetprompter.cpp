/*
 * Prompts through Qt dialogs parented to m_parent. Yes/no questions and notices use TFDial, errors
 * use QMessageBox::critical, text uses QInputDialog and paths use QFileDialog. Notices and errors
 * pass through ExplainedError first.
 */
#include "widgets/widgetprompter.h"

#include "base/errortext.h"
#include "widgets/tfdial.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

bool WidgetPrompter::confirmYesNo(const QString &message)
{
    TFDial dialog(TFDial::Mode::YesNo, message, m_parent);
    dialog.exec();
    // Only Si is yes: No, Cancelar by key, or closing the window all count as no.
    return dialog.answer() == TFDial::Answer::Si;
}

void WidgetPrompter::showNotice(const QString &message)
{
    TFDial dialog(TFDial::Mode::Notice, ExplainedError(message), m_parent);
    dialog.exec();
}

void WidgetPrompter::showError(const QString &message)
{
    QMessageBox::critical(m_parent, QStringLiteral("Error"), ExplainedError(message));
}

std::optional<QString> WidgetPrompter::askText(const QString &caption, const QString &prompt, const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(m_parent, caption, prompt, QLineEdit::Normal, initial, &ok);
    // A cancelled dialog gives nothing, so a cancel is told apart from an accepted empty text.
    if (!ok)
        return std::nullopt;
    return text;
}

QString WidgetPrompter::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    // QFileDialog gives an empty string on cancel, and it is passed on as it is.
    return QFileDialog::getOpenFileName(m_parent, caption, folder, filter);
}

QString WidgetPrompter::saveFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getSaveFileName(m_parent, caption, folder, filter);
}

QString WidgetPrompter::chooseFolder(const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(m_parent, caption, folder);
}
