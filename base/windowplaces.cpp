/*
 * Reads and writes ventanas.ini through IniFile. Each window has its own section holding four
 * integer keys, and a write reloads the whole file, so the other windows' sections survive.
 */
#include "base/windowplaces.h"

#include "base/inifile.h"
#include "base/workfolder.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const QString Left = u"Left"_s;
const QString Top = u"Top"_s;
const QString Width = u"Width"_s;
const QString Height = u"Height"_s;

} // namespace

QString WindowPlacesPath()
{
    return QDir(WorkFolder()).filePath(u"ventanas.ini"_s);
}

QHash<QString, QRect> ReadWindowPlaces(const QString &path)
{
    IniFile ini;
    ini.load(path);
    QHash<QString, QRect> places;
    for (const QString &section : ini.sections()) {
        // A missing key reads as 0, so a section without Width or Height gives an empty rectangle,
        // which is dropped below.
        const QRect place(ini.integer(section, Left, 0), ini.integer(section, Top, 0), ini.integer(section, Width, 0),
                          ini.integer(section, Height, 0));
        if (!section.isEmpty() && place.width() > 0 && place.height() > 0)
            places.insert(section, place);
    }
    return places;
}

bool WriteWindowPlace(const QString &path, const QString &window, const QRect &place, QString *error)
{
    IniFile ini;
    // A failed load stops the write before save, leaving the file on disk as it was.
    if (!ini.load(path, error))
        return false;
    ini.setInteger(window, Left, place.left());
    ini.setInteger(window, Top, place.top());
    ini.setInteger(window, Width, place.width());
    ini.setInteger(window, Height, place.height());
    return ini.save(path, error, IniFile::PrivatePermissions);
}
