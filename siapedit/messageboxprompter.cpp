/*
 * Implements Prompter with Qt's standard dialogs, all parented to the widget given through
 * setParent. Titles come from that widget's top-level window unless a caption is given. The open
 * dialog remembers the folder of the last chosen file, and the save and folder dialogs also start
 * from it when they are given no folder.
 */
#include "messageboxprompter.h"

#include "base/errortext.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {
QString title(QWidget *parent)
{
    // Without a parent the dialogs get an empty title.
    return parent ? parent->window()->windowTitle() : QString();
}
} // namespace

bool MessageBoxPrompter::confirmYesNo(const QString &question)
{
    // Cancel is the default button and Escape also answers Cancel, so only an explicit OK gives
    // true.
    return QMessageBox::question(m_parent, title(m_parent), question, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel)
        == QMessageBox::Ok;
}

void MessageBoxPrompter::showNotice(const QString &text)
{
    QMessageBox::information(m_parent, title(m_parent), ExplainedError(text));
}

void MessageBoxPrompter::showError(const QString &text)
{
    QMessageBox::critical(m_parent, title(m_parent), ExplainedError(text));
}

std::optional<QString> MessageBoxPrompter::askText(const QString &caption, const QString &prompt,
                                                   const QString &initial)
{
    QInputDialog dialog(m_parent);
    dialog.setWindowTitle(caption.isEmpty() ? title(m_parent) : caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString MessageBoxPrompter::openFileName(const QString &caption, const QString &folder, const QString &filter)
{
    const QString file = QFileDialog::getOpenFileName(m_parent, caption, folder.isEmpty() ? m_folder : folder, filter);
    // Only a chosen file moves the remembered folder; the save and folder dialogs never change it.
    if (!file.isEmpty())
        m_folder = QFileInfo(file).absolutePath();
    return file;
}

QString MessageBoxPrompter::saveFileName(const QString &caption, const QString &folder, const QString &filter)
{
    return QFileDialog::getSaveFileName(m_parent, caption, folder.isEmpty() ? m_folder : folder, filter);
}

QString MessageBoxPrompter::chooseFolder(const QString &caption, const QString &folder)
{
    return QFileDialog::getExistingDirectory(m_parent, caption, folder.isEmpty() ? m_folder : folder);
}
