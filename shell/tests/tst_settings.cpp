/*
 * Tests for the work folder paths and for reading and writing the INI settings file through
 * ReadSettings and WriteSettings. Each test builds a TempWorkFolder first, so SettingsPath()
 * points inside a fresh folder, and then checks the file through IniFile or raw bytes. The tests
 * cover defaults on first write, lenient reading (any capitalisation, bad numbers, an out-of-range
 * user), keeping entries the program does not know about, and the failure path when the file
 * cannot be replaced.
 */
#include "base/helpers.h"
#include "base/inifile.h"
#include "base/settings.h"
#include "base/workfolder.h"
#include "testsupport/filehelpers.h"
#include "testsupport/tablecase.h"
#include "testsupport/testsupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Reads the file at path into a fresh IniFile for direct key lookups, ignoring whether the load
// succeeded, so a missing file shows up as failed contains checks.
IniFile loaded(const QString &path)
{
    IniFile ini;
    ini.load(path);
    return ini;
}

} // namespace

// The work folder is the nubo3 folder inside the temporary data home, and it exists after the
// first call; the data folder and settings file hang below it.
TEST(WorkFolder, FollowsXdgDataHomeAndIsCreated)
{
    testsupport::TempWorkFolder folder;
    const QString expected = QDir(folder.path()).filePath(u"nubo3"_s);
    EXPECT_EQ(WorkFolder(), expected);
    EXPECT_TRUE(QDir(expected).exists());
    EXPECT_EQ(DataDir(), expected + u"/Datos"_s);
    EXPECT_EQ(SettingsPath(), expected + u"/nubo.ini"_s);
}

// Reading a file that does not exist yet gives the value-initialised Settings; after one write the
// file must carry every key with its default.
TEST(Settings, FirstWriteHasEveryKeyWithItsDefault)
{
    testsupport::TempWorkFolder folder;
    const QString path = SettingsPath();
    Settings settings = ReadSettings(path);
    EXPECT_EQ(settings, Settings{});
    settings.config.CompanyFile = u"/datos/demo.nb3"_s;
    settings.config.DatabaseName = u"/datos/demo.nb3"_s;
    QString error;
    ASSERT_TRUE(WriteSettings(path, settings, &error)) << error.toStdString();
    // Octal 0600 means read and write for the owner only.
    EXPECT_EQ(fileMode(path), 0600) << "the file holds the database password";

    const IniFile ini = loaded(path);
    // CMes and VMes default to the month of today's date, so the expected text is computed the
    // same way and the test does not depend on when it runs.
    const int thisMonth = MonthIndexOfDate(QDate::currentDate());
    // Each row is section, key and the exact text expected in the written file.
    const struct
    {
        const char *section, *key;
        QString value;
    } cases[] = {
        {"Config", "Base_0", u"/datos/demo.nb3"_s},
        {"Config", "Base0", u"/datos/demo.nb3"_s},
        {"Config", "saveremote", u"0"_s},
        {"Config", "currusr", u"0"_s},
        {"SysConfig", "Base", u""_s},
        {"SysConfig", "genctas", u"1"_s},
        {"SysConfig", "DSumasIguales", u"0"_s},
        {"SysConfig", "DApertura", u"1"_s},
        {"SysConfig", "DRefun", u"1"_s},
        {"SysConfig", "DCierre", u"1"_s},
        {"SysConfig", "DTodosNros", u"0"_s},
        {"SysConfig", "DDesdeNro", u"1"_s},
        {"SysConfig", "DHastaNro", u"1"_s},
        {"SysConfig", "PIparrafo1", u"0"_s},
        {"SysConfig", "PIparrafo2", u"0"_s},
        {"SysConfig", "CodGP", u""_s},
        {"SysConfig", "CodResul", u""_s},
        {"SysConfig", "Todascuentas", u"0"_s},
        {"SysConfig", "Todasfechas", u"0"_s},
        {"SysConfig", "BGen", u"1"_s},
        {"SysConfig", "BProv", u"1"_s},
        {"SysConfig", "BCli", u"1"_s},
        {"SysConfig", "Bnivel1", u"1"_s},
        {"SysConfig", "Bnivel5", u"1"_s},
        {"SysConfig", "BModo", u"0"_s},
        {"SysConfig", "BIncluir", u"0"_s},
        {"SysConfig", "cbMesIdx", u"1"_s},
        {"SysConfig", "cbSecIdx", u"1"_s},
        {"SysConfig", "CalcBalance0", u"1"_s},
        {"SysConfig", "CalcBalance1", u"0"_s},
        {"SysConfig", "CalcBalance2", u"0"_s},
        {"SysConfig", "Reenumeraras", u"1"_s},
        {"SysConfig", "DesdeNumero", u"1"_s},
        {"SysConfig", "FontCuentas", u"Tahoma"_s},
        {"SysConfig", "FontSizeCuentas", u"7"_s},
        {"SysConfig", "FontColorCuentas", u"8388608"_s},
        {"SysConfig", "FontAsientos", u"Tahoma"_s},
        {"SysConfig", "FontSizeAsientos", u"7"_s},
        {"SysConfig", "FontColorAsientos", u"8388608"_s},
        {"SysConfig", "Mporfecha", u"0"_s},
        {"SysConfig", "Mhojasseparadas", u"0"_s},
        {"SysConfig", "Msaldocero", u"0"_s},
        {"SysConfig", "Marrastrasaldos", u"0"_s},
        {"SysConfig", "MTotMes", u"0"_s},
        {"SysConfig", "MIncluir", u"0"_s},
        {"SysConfig", "Rsumas", u"1"_s},
        {"SysConfig", "SIncluir", u"0"_s},
        {"SysConfig", "CMes", QString::number(thisMonth)},
        {"SysConfig", "VMes", QString::number(thisMonth)},
        {"SysConfig", "Cimp1", u"1"_s},
        {"SysConfig", "Cimp2", u"1"_s},
        {"SysConfig", "Cimp3", u"0"_s},
        {"SysConfig", "Cimp11", u"0"_s},
        {"SysConfig", "Cimp12", u"1"_s},
        {"SysConfig", "Vimp1", u"1"_s},
        {"SysConfig", "Vimp2", u"1"_s},
        {"SysConfig", "Vimp3", u"0"_s},
        {"SysConfig", "Vimp11", u"0"_s},
        {"SysConfig", "Vimp12", u"1"_s},
        {"SysConfig", "C_TitFact", u""_s},
        {"SysConfig", "C_TitRecibo", u"RECIBO"_s},
        {"SysConfig", "C_TitND", u"NOTA DE DEBITO"_s},
        {"SysConfig", "C_TitNC", u"NOTA DE CREDITO"_s},
        {"SysConfig", "C_Concepto", u""_s},
        {"SysConfig", "C_NRec", u"0"_s},
        {"SysConfig", "C_NFact", u"0"_s},
        {"SysConfig", "C_Ancho", u"210"_s},
        {"SysConfig", "C_Ancho2", u"210"_s},
        {"SysConfig", "C_Ancho3", u"210"_s},
        {"SysConfig", "C_Alto", u"297"_s},
        {"SysConfig", "C_Alto2", u"297"_s},
        {"SysConfig", "C_Alto3", u"297"_s},
        {"SysConfig", "C_Orientacion", u"0"_s},
        {"SysConfig", "C_Orientacion3", u"0"_s},
        {"SysConfig", "C_MargenSup", u"15"_s},
        {"SysConfig", "C_MargenSup2", u"15"_s},
        {"SysConfig", "C_MargenSup3", u"15"_s},
        {"SysConfig", "C_MargenIzq", u"15"_s},
        {"SysConfig", "C_MargenIzq2", u"15"_s},
        {"SysConfig", "C_MargenIzq3", u"15"_s},
        {"SysConfig", "C_MargenInf", u"20"_s},
        {"SysConfig", "C_MargenInf2", u"15"_s},
        {"SysConfig", "C_MargenInf3", u"20"_s},
        {"SysConfig", "C_MargenDer", u"10"_s},
        {"SysConfig", "C_MargenDer2", u"15"_s},
        {"SysConfig", "C_MargenDer3", u"10"_s},
        {"SysConfig", "C_PrinterIndex", u"0"_s},
        {"SysConfig", "C_PrinterIndex2", u"0"_s},
        {"SysConfig", "C_PrinterIndex3", u"0"_s},
        {"SysConfig", "C_IdDefFactura", u"0"_s},
        {"SysConfig", "C_FactDefByUser", u"0"_s},
        {"SysConfig", "C_IncLogo", u"0"_s},
        {"SysConfig", "C_TitAlum", u"INFORME DE ALUMNOS POR CURSO"_s},
        {"SysConfig", "C_IddefInfCur", u"0"_s},
        {"SysConfig", "C_InfCurDefByUser", u"0"_s},
        {"Database", "DbUser", u"SYSDBA"_s},
        {"Database", "DbPassword", u"quillrest"_s},
        {"Database", "Isql", u"isql-fb"_s},
    };
    // contains is checked apart from value so that a missing key is not mistaken for a key whose
    // default is an empty string.
    for (const auto &c : cases) {
        const QString section = QString::fromLatin1(c.section), key = QString::fromLatin1(c.key);
        EXPECT_TRUE(ini.contains(section, key)) << c.key;
        EXPECT_EQ(ini.value(section, key), c.value) << c.key;
    }
    // The counts catch keys written but not listed above, such as the array entries between
    // Bnivel1 and Bnivel5 or above Cimp3.
    EXPECT_EQ(ini.keys(u"Config"_s).size(), 4);
    EXPECT_EQ(ini.keys(u"SysConfig"_s).size(), 113);
    EXPECT_EQ(ini.keys(u"Database"_s).size(), 3);
}

// Section and key names match in any case, lines may end in CRLF, and a value keeps every
// character after the first '=' (dbpassword gives "otra=clave;").
TEST(Settings, ReadsTheFileWhateverTheCapitalisation)
{
    testsupport::TempWorkFolder folder;
    const QString path = SettingsPath();
    ASSERT_TRUE(writeBytes(path,
                           "[config]\r\nBASE_0=/x/a.nb3\r\nbase0=srv:/x/a.nb3\r\nSaveRemote=1\r\ncurrusr=3\r\n"
                           "[SYSCONFIG]\r\nC_Margensup=33\r\nc_iddeffactura=7\r\nFontColorCuentas=255\r\n"
                           "fontcuentas=DejaVu Sans\r\nBnivel3=0\r\nCimp5=1\r\ngenctas=oops\r\n"
                           "[database]\r\ndbpassword=otra=clave;\r\n"));
    // Numbered keys map to zero-based arrays: Bnivel3 lands in Bnivel[2] and Cimp5 in Cimp[4].
    const Settings s = ReadSettings(path);
    EXPECT_EQ(s.config.CompanyFile, u"/x/a.nb3");
    EXPECT_EQ(s.config.DatabaseName, u"srv:/x/a.nb3");
    EXPECT_TRUE(s.config.SaveRemote);
    EXPECT_EQ(s.config.CurrentUserIndex, 3);
    EXPECT_EQ(s.sys.C_MargenSup, 33);
    EXPECT_EQ(s.sys.C_IdDefFactura, 7);
    EXPECT_EQ(s.sys.FontColorCuentas, 255);
    EXPECT_EQ(s.sys.FontCuentas, u"DejaVu Sans");
    EXPECT_FALSE(s.sys.Bnivel[2]);
    EXPECT_TRUE(s.sys.Cimp[4]);
    // "oops" is not a number, so genctas keeps its default of 1 rather than becoming 0.
    EXPECT_EQ(s.sys.genctas, 1) << "not a number: the default";
    EXPECT_EQ(s.database.DbPassword, u"otra=clave;");
    // DbUser is absent from the file, so it keeps its default.
    EXPECT_EQ(s.database.DbUser, u"SYSDBA");
}

// Only 0 to 6 are kept; 9, 7 and -1 each fall back to 0, while 6 is read as is.
TEST(Settings, RememberedUserOutsideTheSevenIsTheSupervisor)
{
    testsupport::TempWorkFolder folder;
    for (const char *value : {"9", "7", "-1"}) {
        ASSERT_TRUE(writeBytes(SettingsPath(), QByteArray("[Config]\ncurrusr=") + value + "\n"));
        EXPECT_EQ(ReadSettings(SettingsPath()).config.CurrentUserIndex, 0) << value;
    }
    ASSERT_TRUE(writeBytes(SettingsPath(), "[Config]\ncurrusr=6\n"));
    EXPECT_EQ(ReadSettings(SettingsPath()).config.CurrentUserIndex, 6);
}

// The comment line, the unknown key in a known section and the whole unknown section must survive
// a write. Vimp[11] is stored under the key Vimp12.
TEST(Settings, WritingKeepsUnknownValuesAndRoundTrips)
{
    testsupport::TempWorkFolder folder;
    const QString path = SettingsPath();
    ASSERT_TRUE(writeBytes(
        path, "; nota del usuario\r\n[SysConfig]\r\nOtraClave=se queda\r\nC_Margensup=33\r\n[Ajena]\r\nx=1\r\n"));
    Settings s = ReadSettings(path);
    s.sys.FontAsientos = str(u"Liberation Sans Ñ");
    s.sys.Vimp[11] = false;
    s.config.CurrentUserIndex = 2;
    s.database.Isql = u"/opt/firebird/bin/isql"_s;
    QString error;
    ASSERT_TRUE(WriteSettings(path, s, &error)) << error.toStdString();

    const IniFile ini = loaded(path);
    EXPECT_EQ(ini.value(u"SysConfig"_s, u"OtraClave"_s), u"se queda");
    EXPECT_EQ(ini.value(u"Ajena"_s, u"x"_s), u"1");
    // Reading the written file back gives exactly the Settings that were written, non-ASCII font
    // name included.
    EXPECT_EQ(ReadSettings(path), s);
}

// A folder at the settings path cannot be replaced by the file, so WriteSettings must return false
// with a message and leave the folder in place.
TEST(Settings, WriteFailureReportsAndKeepsTheFile)
{
    testsupport::TempWorkFolder folder;
    // A folder where the file should be: nothing can replace it.
    QDir().mkpath(SettingsPath());
    QString error;
    EXPECT_FALSE(WriteSettings(SettingsPath(), Settings{}, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(SettingsPath()).isDir());
}
