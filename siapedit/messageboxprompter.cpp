#include "messageboxprompter.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

using namespace Qt::StringLiterals;

namespace {
QString title(QWidget *parent)
{
    return parent ? parent->window()->windowTitle() : QString();
}
} // namespace

bool MessageBoxPrompter::confirm(const QString &question)
{
    return QMessageBox::question(m_parent, title(m_parent), question, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

void MessageBoxPrompter::notice(const QString &text)
{
    QMessageBox::information(m_parent, title(m_parent), text);
}

QString MessageBoxPrompter::openFileName()
{
    // The files' names come in either letter case on a case-sensitive disk.
    const QString file = QFileDialog::getOpenFileName(m_parent, u"Abrir"_s, m_folder, u"*.txt *.TXT"_s);
    if (!file.isEmpty())
        m_folder = QFileInfo(file).absolutePath();
    return file;
}
