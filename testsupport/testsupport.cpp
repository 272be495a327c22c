#include "testsupport/testsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <stdexcept>

QT_BEGIN_NAMESPACE
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace testsupport {

QString programDir()
{
    return QCoreApplication::applicationDirPath();
}

TempWorkFolder::TempWorkFolder()
    : m_oldXdg(qgetenv("XDG_DATA_HOME"))
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir.path()));
}

TempWorkFolder::~TempWorkFolder()
{
    qputenv("XDG_DATA_HOME", m_oldXdg);
}

QString copyTemplate(const QString &folder, const QString &templateName, const QString &fileName)
{
    const QString source = QDir(programDir()).filePath(templateName);
    const QString target = QDir(folder).filePath(fileName);
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw std::runtime_error("cannot copy " + source.toStdString() + " (was the template built?)");
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return target;
}

} // namespace testsupport
