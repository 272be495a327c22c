/*
 * Loads and saves nubo.ini through IniFile, with one visit function per section naming each key
 * and the field it maps to. Reading passes a Reader that overwrites each field with the stored
 * value, falling back to what the field already holds. Writing passes a Writer that sets every
 * key. Because the same visit lists drive both directions, a key added to one is read and written
 * alike.
 */
#include "base/settings.h"

#include "base/inifile.h"
#include "base/workfolder.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {

const QString ConfigName = u"Config"_s;
const QString SysConfigName = u"SysConfig"_s;
const QString DatabaseName = u"Database"_s;

// The one list of "SysConfig" keys, walked by both reading and writing.
template<class Config, class Visit> void visitSysConfig(Config &c, Visit &&visit)
{
    // Config is deduced as const when writing and non-const when reading, so one body serves both.
    visit(u"Base"_s, c.Base);
    visit(u"genctas"_s, c.genctas);
    visit(u"DSumasIguales"_s, c.DSumasIguales);
    visit(u"DApertura"_s, c.DApertura);
    visit(u"DRefun"_s, c.DRefun);
    visit(u"DCierre"_s, c.DCierre);
    visit(u"DTodosNros"_s, c.DTodosNros);
    visit(u"DDesdeNro"_s, c.DDesdeNro);
    visit(u"DHastaNro"_s, c.DHastaNro);
    visit(u"PIparrafo1"_s, c.PIparrafo1);
    visit(u"PIparrafo2"_s, c.PIparrafo2);
    visit(u"CodGP"_s, c.CodGP);
    visit(u"CodResul"_s, c.CodResul);
    visit(u"Todascuentas"_s, c.Todascuentas);
    visit(u"Todasfechas"_s, c.Todasfechas);
    visit(u"BGen"_s, c.BGen);
    visit(u"BProv"_s, c.BProv);
    visit(u"BCli"_s, c.BCli);
    // Numbered keys start at 1: the first element is "Bnivel1" and the last "BnivelN" for an array
    // of N.
    for (size_t i = 0; i < c.Bnivel.size(); ++i)
        visit(u"Bnivel%1"_s.arg(i + 1), c.Bnivel[i]);
    visit(u"BModo"_s, c.BModo);
    visit(u"BIncluir"_s, c.BIncluir);
    visit(u"cbMesIdx"_s, c.cbMesIdx);
    visit(u"cbSecIdx"_s, c.cbSecIdx);
    visit(u"CalcBalance0"_s, c.CalcBalance0);
    visit(u"CalcBalance1"_s, c.CalcBalance1);
    visit(u"CalcBalance2"_s, c.CalcBalance2);
    visit(u"Reenumeraras"_s, c.Reenumeraras);
    visit(u"DesdeNumero"_s, c.DesdeNumero);
    visit(u"FontCuentas"_s, c.FontCuentas);
    visit(u"FontSizeCuentas"_s, c.FontSizeCuentas);
    visit(u"FontColorCuentas"_s, c.FontColorCuentas);
    visit(u"FontAsientos"_s, c.FontAsientos);
    visit(u"FontSizeAsientos"_s, c.FontSizeAsientos);
    visit(u"FontColorAsientos"_s, c.FontColorAsientos);
    visit(u"Mporfecha"_s, c.Mporfecha);
    visit(u"Mhojasseparadas"_s, c.Mhojasseparadas);
    visit(u"Msaldocero"_s, c.Msaldocero);
    visit(u"Marrastrasaldos"_s, c.Marrastrasaldos);
    visit(u"MTotMes"_s, c.MTotMes);
    visit(u"MIncluir"_s, c.MIncluir);
    visit(u"Rsumas"_s, c.Rsumas);
    visit(u"SIncluir"_s, c.SIncluir);
    visit(u"CMes"_s, c.CMes);
    for (size_t i = 0; i < c.Cimp.size(); ++i)
        visit(u"Cimp%1"_s.arg(i + 1), c.Cimp[i]);
    visit(u"VMes"_s, c.VMes);
    for (size_t i = 0; i < c.Vimp.size(); ++i)
        visit(u"Vimp%1"_s.arg(i + 1), c.Vimp[i]);
    visit(u"C_TitFact"_s, c.C_TitFact);
    visit(u"C_TitRecibo"_s, c.C_TitRecibo);
    visit(u"C_TitND"_s, c.C_TitND);
    visit(u"C_TitNC"_s, c.C_TitNC);
    visit(u"C_Concepto"_s, c.C_Concepto);
    visit(u"C_NRec"_s, c.C_NRec);
    visit(u"C_NFact"_s, c.C_NFact);
    visit(u"C_Ancho"_s, c.C_Ancho);
    visit(u"C_Ancho2"_s, c.C_Ancho2);
    visit(u"C_Ancho3"_s, c.C_Ancho3);
    visit(u"C_Alto"_s, c.C_Alto);
    visit(u"C_Alto2"_s, c.C_Alto2);
    visit(u"C_Alto3"_s, c.C_Alto3);
    visit(u"C_Orientacion"_s, c.C_Orientacion);
    visit(u"C_Orientacion3"_s, c.C_Orientacion3);
    visit(u"C_MargenSup"_s, c.C_MargenSup);
    visit(u"C_MargenSup2"_s, c.C_MargenSup2);
    visit(u"C_MargenSup3"_s, c.C_MargenSup3);
    visit(u"C_MargenIzq"_s, c.C_MargenIzq);
    visit(u"C_MargenIzq2"_s, c.C_MargenIzq2);
    visit(u"C_MargenIzq3"_s, c.C_MargenIzq3);
    visit(u"C_MargenInf"_s, c.C_MargenInf);
    visit(u"C_MargenInf2"_s, c.C_MargenInf2);
    visit(u"C_MargenInf3"_s, c.C_MargenInf3);
    visit(u"C_MargenDer"_s, c.C_MargenDer);
    visit(u"C_MargenDer2"_s, c.C_MargenDer2);
    visit(u"C_MargenDer3"_s, c.C_MargenDer3);
    visit(u"C_PrinterIndex"_s, c.C_PrinterIndex);
    visit(u"C_PrinterIndex2"_s, c.C_PrinterIndex2);
    visit(u"C_PrinterIndex3"_s, c.C_PrinterIndex3);
    visit(u"C_IdDefFactura"_s, c.C_IdDefFactura);
    visit(u"C_FactDefByUser"_s, c.C_FactDefByUser);
    visit(u"C_IncLogo"_s, c.C_IncLogo);
    visit(u"C_TitAlum"_s, c.C_TitAlum);
    visit(u"C_IddefInfCur"_s, c.C_IddefInfCur);
    visit(u"C_InfCurDefByUser"_s, c.C_InfCurDefByUser);
    visit(u"MainLeft"_s, c.MainLeft);
    visit(u"MainTop"_s, c.MainTop);
    visit(u"MainWidth"_s, c.MainWidth);
    visit(u"MainHeight"_s, c.MainHeight);
    visit(u"MainMaximized"_s, c.MainMaximized);
}

template<class Config, class Visit> void visitConfig(Config &c, Visit &&visit)
{
    visit(u"Base_0"_s, c.CompanyFile);
    visit(u"Base0"_s, c.DatabaseName);
    visit(u"saveremote"_s, c.SaveRemote);
    visit(u"currusr"_s, c.CurrentUserIndex);
}

template<class Config, class Visit> void visitDatabase(Config &c, Visit &&visit)
{
    visit(u"DbUser"_s, c.DbUser);
    visit(u"DbPassword"_s, c.DbPassword);
    visit(u"Isql"_s, c.Isql);
}

// Reads one section's keys over the defaults already in the fields.
struct Reader
{
    const IniFile &ini;
    const QString &section;

    // The field's current value is the default, so a missing or unparseable key leaves the field
    // as it was.
    void operator()(const QString &key, QString &field) const { field = ini.value(section, key, field); }
    void operator()(const QString &key, int &field) const { field = ini.integer(section, key, field); }
    void operator()(const QString &key, bool &field) const { field = ini.boolean(section, key, field); }
};

struct Writer
{
    IniFile &ini;
    const QString &section;

    // Each overload matches a field type, so ints go through setInteger and bools through
    // setBoolean, stored as "1" or "0".
    void operator()(const QString &key, const QString &field) const { ini.setValue(section, key, field); }
    void operator()(const QString &key, int field) const { ini.setInteger(section, key, field); }
    void operator()(const QString &key, bool field) const { ini.setBoolean(section, key, field); }
};

} // namespace

QString SettingsPath()
{
    // The file sits directly in the folder that WorkFolder gives.
    return QDir(WorkFolder()).filePath(u"nubo.ini"_s);
}

Settings ReadSettings(const QString &path)
{
    IniFile ini;
    // A failed load is ignored: a missing or unreadable file leaves the IniFile empty and every
    // field keeps its default.
    ini.load(path);
    Settings settings;
    visitConfig(settings.config, Reader{ini, ConfigName});
    visitSysConfig(settings.sys, Reader{ini, SysConfigName});
    visitDatabase(settings.database, Reader{ini, DatabaseName});
    // The log-in list has seven users; any other remembered index means the supervisor.
    if (settings.config.CurrentUserIndex < 0 || settings.config.CurrentUserIndex > 6)
        settings.config.CurrentUserIndex = 0;
    return settings;
}

bool WriteSettings(const QString &path, const Settings &settings, QString *error)
{
    IniFile ini;
    // The file is loaded first so its other sections and lines are written back; if it cannot be
    // read, nothing is written, rather than replacing it with only the known keys.
    if (!ini.load(path, error))
        return false;
    // A key already present is updated in place, a missing one is added at the end of its section,
    // and a missing section is appended.
    visitConfig(settings.config, Writer{ini, ConfigName});
    visitSysConfig(settings.sys, Writer{ini, SysConfigName});
    visitDatabase(settings.database, Writer{ini, DatabaseName});
    // It holds the database password.
    return ini.save(path, error, IniFile::PrivatePermissions);
}
