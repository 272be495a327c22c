/*
 * Keeps, for each company, the fiscal year and VAT month last used in an ini file in the work
 * folder, with one section per company. Reading ignores whether the file loaded, so defaults come
 * back. Writing loads the whole file first, so other sections survive, and fails without saving
 * when that load fails.
 */
#include "base/companymemory.h"

#include "base/inifile.h"
#include "base/workfolder.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

QString memoryPath()
{
    return QDir(WorkFolder()).filePath(u"empresas.ini"_s);
}

// The same file opened as "Datos/Demo.nb3" or "datos/demo.nb3" is one company, as in the company lists.
QString sectionOf(const QString &company)
{
    return QDir::cleanPath(company).toLower();
}

} // namespace

CompanyMemory ReadCompanyMemory(const QString &company)
{
    IniFile ini;
    ini.load(memoryPath());
    const QString section = sectionOf(company);
    CompanyMemory memory;
    // A negative stored year becomes 0, meaning none.
    memory.yearId = std::max(0, ini.integer(section, u"Ejercicio"_s, 0));
    // A stored "2024-03" becomes 2024-03-01; a missing key gives an invalid date.
    memory.vatMonth = QDate::fromString(ini.value(section, u"MesIVA"_s) + u"-01"_s, u"yyyy-MM-dd"_s);
    return memory;
}

bool WriteCompanyMemory(const QString &company, const CompanyMemory &memory, QString *error)
{
    IniFile ini;
    if (!ini.load(memoryPath(), error))
        return false;
    const QString section = sectionOf(company);
    ini.setInteger(section, u"Ejercicio"_s, memory.yearId);
    // An invalid month leaves any stored month untouched.
    if (memory.vatMonth.isValid())
        ini.setValue(section, u"MesIVA"_s, memory.vatMonth.toString(u"yyyy-MM"_s));
    return ini.save(memoryPath(), error, IniFile::PrivatePermissions);
}
