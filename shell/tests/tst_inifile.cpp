/*
 * Tests IniFile, an INI reader and writer that matches section and key names without regard to
 * case. parse() or load() fills it from bytes or a file, value/integer/boolean/contains/keys read
 * it, setValue and the remove calls change it, and toBytes() or save() write it back. Writing
 * keeps comments, unknown keys and the original layout, and uses CRLF line ends. The encoding is
 * chosen at construction, and save() takes the file permissions to use.
 */
#include "base/inifile.h"
#include "base/windows1252.h"
#include "testsupport/filehelpers.h"
#include "testsupport/tablecase.h"
#include "testsupport/testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

// Builds an IniFile with the default encoding from raw bytes, so tests can start from literal file
// contents.
IniFile parsed(const QByteArray &bytes)
{
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

} // namespace

TEST(IniFile, SectionsAndKeysIgnoreCaseAndTheFirstDuplicateWins)
{
    // The input mixes LF and CRLF line ends, a leading ';' comment, a duplicate key with different
    // case, padded key and value, and a second section header that repeats the first one's name in
    // lower case.
    const IniFile ini = parsed("; comment = not a key\n"
                               "[SysConfig]\r\n"
                               "C_Margensup=12\r\n"
                               "c_margensup=99\r\n"
                               "\r\n"
                               "  Spaced Key  =  value  \n"
                               "[sysconfig]\n"
                               "Late=1\n");
    EXPECT_EQ(ini.value(u"SYSCONFIG"_s, u"C_MargenSup"_s), u"12");
    EXPECT_EQ(ini.integer(u"sysconfig"_s, u"c_MARGENSUP"_s, 0), 12);
    EXPECT_EQ(ini.value(u"SysConfig"_s, u"spaced key"_s), u"value");
    // A repeated section is not read, as with Windows' own reader.
    EXPECT_FALSE(ini.contains(u"SysConfig"_s, u"Late"_s));
    EXPECT_FALSE(ini.contains(u"SysConfig"_s, u"; comment"_s));
    // keys() returns names with the case they had in the file, in file order, and without the
    // ignored duplicate.
    EXPECT_EQ(ini.keys(u"SYSCONFIG"_s), (QStringList{u"C_Margensup"_s, u"Spaced Key"_s}));
    EXPECT_EQ(ini.value(u"Missing"_s, u"x"_s, u"default"_s), u"default");
}

TEST(IniFile, ValuesStayVerbatim)
{
    const QString values[] = {
        u"a=b=c"_s,
        u"texto; con punto y coma"_s,
        uR"("entre comillas")"_s,
        u"'apóstrofo'"_s,
        str(u"Año Atención ñandú €"),
        uR"(C:\Datos\x.nb3)"_s,
        u"host:/srv/datos/x.nb3"_s,
        u"#no es comentario"_s,
    };
    IniFile ini;
    for (int i = 0; i < int(std::size(values)); ++i)
        ini.setValue(u"Config"_s, u"k%1"_s.arg(i), values[i]);
    // Each value goes through toBytes and back through parse. Equal sign, semicolon, quotes,
    // backslashes, '#' and non-ASCII text all have to survive, with no escaping.
    const IniFile back = parsed(ini.toBytes());
    for (int i = 0; i < int(std::size(values)); ++i)
        EXPECT_EQ(back.value(u"config"_s, u"K%1"_s.arg(i)), values[i]);
    EXPECT_TRUE(ini.toBytes().contains(uR"(k2="entre comillas")"_s.toUtf8())) << "no quoting or escaping";
}

TEST(IniFile, NumbersAndBooleans)
{
    // Integers accept decimal, '$'-prefixed hex and 0x hex. Trailing junk, an empty value or a
    // missing key give the default of 5.
    const IniFile ini = parsed("[S]\nDec=-12\nHex=$800000\nCHex=0xff\nBad=12a\nEmpty=\nTrue=1\nOther=7\nZero=0\n");
    const struct
    {
        const char *key;
        int expected;
    } integers[] = {
        {"Dec", -12}, {"Hex", 0x800000}, {"CHex", 255}, {"Bad", 5}, {"Empty", 5}, {"Missing", 5},
    };
    for (const auto &c : integers)
        EXPECT_EQ(ini.integer(u"S"_s, QString::fromLatin1(c.key), 5), c.expected) << c.key;
    // Any nonzero number reads as true and 0 as false. "12a", which integer() rejects, reads true
    // here when the default is true.
    EXPECT_TRUE(ini.boolean(u"S"_s, u"True"_s, false));
    EXPECT_TRUE(ini.boolean(u"S"_s, u"Other"_s, false));
    EXPECT_FALSE(ini.boolean(u"S"_s, u"Zero"_s, true));
    EXPECT_TRUE(ini.boolean(u"S"_s, u"Bad"_s, true));
}

TEST(IniFile, WritingKeepsWhatItDoesNotKnow)
{
    const QByteArray original = "; kept comment\n"
                                "[Config]\n"
                                "Base0 = old\n"
                                "Unknown=stays; as it was\n"
                                "\n"
                                "[Other]\n"
                                "x=1\n";
    IniFile ini = parsed(original);
    ini.setValue(u"CONFIG"_s, u"base0"_s, u"new"_s);
    ini.setValue(u"Config"_s, u"currusr"_s, u"2"_s);
    ini.setValue(u"Fresh"_s, u"k"_s, u"v"_s);
    // The existing key keeps its original spelling "Base0" and loses the spaces around '='. The
    // new key goes after the section's last key but before its blank line. The unknown section is
    // added at the end, and the comment and the other sections stay in place.
    EXPECT_EQ(ini.toBytes(),
              QByteArray("; kept comment\r\n"
                         "[Config]\r\n"
                         "Base0=new\r\n"
                         "Unknown=stays; as it was\r\n"
                         "currusr=2\r\n"
                         "\r\n"
                         "[Other]\r\n"
                         "x=1\r\n"
                         "[Fresh]\r\n"
                         "k=v\r\n"));
}

TEST(IniFile, RemovesKeysAndSections)
{
    // Both removals match names without regard to case, and removing a section also drops its
    // header from the output.
    IniFile ini = parsed("[A]\nx=1\ny=2\n[B]\nz=3\n");
    ini.removeKey(u"a"_s, u"X"_s);
    ini.removeSection(u"b"_s);
    EXPECT_EQ(ini.sections(), QStringList{u"A"_s});
    EXPECT_EQ(ini.toBytes(), QByteArray("[A]\r\ny=2\r\n"));
}

TEST(IniFile, MissingFileIsEmpty)
{
    QTemporaryDir dir;
    IniFile ini;
    QString error;
    // A missing file loads as an empty IniFile with success and no error text.
    EXPECT_TRUE(ini.load(dir.filePath(u"none.ini"_s), &error));
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_TRUE(error.isEmpty());
}

TEST(IniFile, SavesWithTheChosenPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"users.ini"_s);
    ASSERT_TRUE(writeBytes(path, "[Users]\nnamesup=Jefe\n"));
    // The file starts with shared permissions, and save() is asked for private ones. The 0600
    // result shows that the permissions passed to save() replace the mode the file had.
    QFile::setPermissions(path, IniFile::SharedPermissions);
    IniFile ini;
    ASSERT_TRUE(ini.load(path));
    ini.setValue(u"Users"_s, u"passsup"_s, u"x"_s);
    QString error;
    ASSERT_TRUE(ini.save(path, &error, IniFile::PrivatePermissions)) << error.toStdString();
    EXPECT_EQ(fileMode(path), 0600);
    EXPECT_EQ(readBytes(path), QByteArray("[Users]\r\nnamesup=Jefe\r\npasssup=x\r\n"));
}

// A write that fails half-way (here: the file size limit) must leave the old file whole.
TEST(IniFile, FailedSaveKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"nubo.ini"_s);
    const QByteArray old = "[Config]\r\nBase0=old\r\n";
    ASSERT_TRUE(writeBytes(path, old));

    IniFile ini;
    ini.setValue(u"Config"_s, u"Base0"_s, QString(100000, u'x'));

    // A 4096-byte file size limit makes the 100000-character write fail partway. SIGXFSZ is
    // ignored so that the failed write returns an error instead of killing the test process.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    auto *oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    QString error;
    const bool saved_ok = ini.save(path, &error);
    // The limit and the signal handler are restored before any expectation runs, so a failing
    // check cannot leave them in place for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved_ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(path), old);
    // Only the original file remains in the folder, so whatever save() writes while it works has
    // been removed after the failure.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"nubo.ini"_s}) << "no temporary file left";
}

TEST(IniFile, SaveIntoMissingFolderFails)
{
    QTemporaryDir dir;
    IniFile ini;
    ini.setValue(u"A"_s, u"b"_s, u"c"_s);
    QString error;
    // save() does not create missing parent folders. It fails and sets an error text.
    EXPECT_FALSE(ini.save(dir.filePath(u"no/such/folder/x.ini"_s), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(IniFile, Windows1252RoundTrip)
{
    const QString text = str(u"Descripción: Año €5 ñ «x»");
    IniFile ini(IniFile::Encoding::Windows1252);
    ini.setValue(str(u"Encabezado"), u"Detalle"_s, text);
    const QByteArray bytes = ini.toBytes();
    EXPECT_EQ(bytes, QByteArray("[Encabezado]\r\nDetalle=") + Windows1252::encode(text) + "\r\n");
    // The check that each character takes one byte shows Windows-1252 output and not UTF-8, since
    // ñ and € take more than one byte in UTF-8.
    EXPECT_TRUE(bytes.contains("A\xF1o \x80"
                               "5"))
        << "one byte a character";

    IniFile back(IniFile::Encoding::Windows1252);
    back.parse(bytes);
    EXPECT_EQ(back.value(u"encabezado"_s, u"detalle"_s), text);
}

TEST(IniFile, Utf8ByteOrderMarkIsSkipped)
{
    // The three leading bytes of a UTF-8 byte order mark must not become part of the first section
    // header.
    const IniFile ini = parsed("\xEF\xBB\xBF[Config]\nBase0=x\n");
    EXPECT_EQ(ini.value(u"Config"_s, u"Base0"_s), u"x");
}
