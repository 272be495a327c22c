/*
 * Reads and writes one report's settings as a section of an ini file, and maps stored font sizes
 * and style numbers to what the frame uses. Reading and writing both walk the same key list in
 * visit, through a Keys helper whose out pointer sets the direction. When out is set, each field
 * is written; when it is null, each field is read from in, with the field's current value as the
 * default. Reals are written in the system locale's number format, and readReal falls back to a
 * point when the locale parse fails.
 */
#include "reports/treportconf.h"

#include "base/inifile.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Key suffixes of the frame's elements: FontTitulo, ClrFontTitulo, FontSizeTitulo, FontStyleTitulo, ...
const char16_t *const ElementKeys[ReportFontCount] = {u"Titulo", u"Pagina", u"Empre", u"Enca", u"Cuerpo", u"Total"};

// Reals are written in the system's number format; either separator reads back.
double readReal(const IniFile &ini, const QString &section, const QString &key, double defaultValue)
{
    // A missing key returns the default without parsing, so an absent entry keeps its default
    // instead of becoming 0.
    if (!ini.contains(section, key))
        return defaultValue;
    const QString text = ini.value(section, key).trimmed();
    bool ok = false;
    // The locale parse comes first. If it fails, for example "12,5" under a locale whose decimal
    // mark is a point, commas become points and "12.5" parses. Text that fails both parses returns
    // the default.
    double value = QLocale::system().toDouble(text, &ok);
    if (!ok)
        value = QString(text).replace(u',', u'.').toDouble(&ok);
    return ok ? value : defaultValue;
}

QString realText(double value)
{
    QLocale locale = QLocale::system();
    // Without group separators, 1234.5 is written with only the decimal mark between its digits,
    // so the comma fallback in readReal never meets a grouping mark.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits in 'g' form: 210 is written as "210" and 12.5 as "12.5", or
    // "12,5" under a comma locale.
    return locale.toString(value, 'g', 15);
}

// Only one of in and out should be set. Each method writes when out is non-null and otherwise
// reads through in.
struct Keys
{
    const IniFile *in = nullptr;
    IniFile *out = nullptr;
    QString section;

    void real(const QString &key, double &v)
    {
        if (out)
            out->setValue(section, key, realText(v));
        else
            v = readReal(*in, section, key, v);
    }
    void integer(const QString &key, int &v)
    {
        if (out)
            out->setInteger(section, key, v);
        else
            v = in->integer(section, key, v);
    }
    void boolean(const QString &key, bool &v)
    {
        if (out)
            out->setBoolean(section, key, v);
        else
            v = in->boolean(section, key, v);
    }
    void text(const QString &key, QString &v)
    {
        if (out)
            out->setValue(section, key, v);
        else if (in->contains(section, key))
            v = in->value(section, key);
    }
};

// One list of keys for reading and writing, so the two can never disagree.
void visit(Keys &k, tReportConf &c)
{
    k.real(u"ancho"_s, c.ancho);
    k.real(u"largo"_s, c.largo);
    k.real(u"MargenSup"_s, c.margenSup);
    k.real(u"MargenInf"_s, c.margenInf);
    k.real(u"MargenIzq"_s, c.margenIzq);
    k.real(u"MargenDer"_s, c.margenDer);
    k.integer(u"Pagina"_s, c.Pagina);
    k.boolean(u"IncLogo"_s, c.IncLogo);
    k.boolean(u"IncFecha"_s, c.IncFecha);
    k.boolean(u"Numerar"_s, c.Numerar);
    k.text(u"PathLogo"_s, c.pathlogo);
    // The loop index follows the ReportFont order, so ElementKeys[i] and fontName[i] name the same
    // element: FontTitulo, FontPagina, and so on.
    for (int i = 0; i < ReportFontCount; ++i)
        k.text(u"Font"_s + QString::fromUtf16(ElementKeys[i]), c.fontName[i]);
    k.integer(u"ClrFondoTitulo"_s, c.ClrFondoTitulo);
    k.integer(u"ClrFondoEmpre"_s, c.ClrFondoEmpre);
    k.integer(u"ClrFondoEnca"_s, c.ClrFondoEnca);
    k.integer(u"colorFondocuerpo1"_s, c.ColorFondoCuerpo1);
    k.integer(u"colorFondoCuerpo2"_s, c.ColorFondoCuerpo2);
    k.integer(u"colorFondoTotal"_s, c.ColorFondoTotal);
    for (int i = 0; i < ReportFontCount; ++i)
        k.integer(u"ClrFont"_s + QString::fromUtf16(ElementKeys[i]), c.fontColor[i]);
    for (int i = 0; i < ReportFontCount; ++i)
        k.integer(u"FontSize"_s + QString::fromUtf16(ElementKeys[i]), c.fontSize[i]);
    for (int i = 0; i < ReportFontCount; ++i)
        k.integer(u"FontStyle"_s + QString::fromUtf16(ElementKeys[i]), c.fontStyle[i]);
    k.integer(u"PrnIndex"_s, c.PrnIndex);
    k.text(u"PrnName"_s, c.PrnName);
    k.integer(u"Orientacion"_s, c.Orientacion);
    k.integer(u"TipoPapel"_s, c.TipoPapel);
    k.boolean(u"Puntos"_s, c.Puntos);
    k.text(u"Textpie"_s, c.Textpie);
    k.text(u"TextEmpre1"_s, c.TextEmpre1);
    k.text(u"TextEmpre2"_s, c.TextEmpre2);
    k.text(u"Titulo"_s, c.Titulo);
    k.text(u"subtitulo"_s, c.subtitulo);
    k.text(u"CodResCta"_s, c.CodResCta);
    k.integer(u"Interlin"_s, c.Interlin);
    k.integer(u"nivel0"_s, c.Nivel0);
    k.integer(u"nivel1"_s, c.Nivel1);
}

} // namespace

tReportConf ReadReportConf(const IniFile &ini, const QString &section)
{
    // conf starts at the struct's defaults, and reading only overwrites fields whose keys are
    // present.
    tReportConf conf;
    Keys keys{&ini, nullptr, section};
    visit(keys, conf);
    return conf;
}

void WriteReportConf(IniFile &ini, const QString &section, const tReportConf &conf)
{
    // visit takes a non-const reference because the same walk assigns fields when reading. Writing
    // works on a copy, so the caller's const conf stays untouched.
    tReportConf copy = conf;
    Keys keys{nullptr, &ini, section};
    visit(keys, copy);
}

FontSizeRange FontSizeRangeOf(ReportFont font)
{
    switch (font) {
    // Each brace holds min, max and reset. Example: a Titulo size of 16 is over 14 and becomes 12.
    // Enca, Cuerpo and Total share the default range of 4 to 8, resetting to 6.
    case ReportFont::Titulo: return {6, 14, 12};
    case ReportFont::Pagina: return {5, 12, 8};
    case ReportFont::Empre: return {5, 10, 7};
    default: return {4, 8, 6};
    }
}

void ClampFontSizes(tReportConf &conf)
{
    for (int i = 0; i < ReportFontCount; ++i) {
        const FontSizeRange r = FontSizeRangeOf(ReportFont(i));
        // Both bounds count as in range: a Pagina size of 5 or 12 stays as it is.
        if (conf.fontSize[i] < r.min || conf.fontSize[i] > r.max)
            conf.fontSize[i] = r.reset;
    }
}

FontStyleFlags FontStyleOf(int n)
{
    // Any number outside 1 to 7, 0 included, gives plain text with all three flags off.
    switch (n) {
    case 1: return {true, false, false};
    case 2: return {false, true, false};
    case 3: return {false, false, true};
    case 4: return {false, true, true};
    case 5: return {true, true, false};
    case 6: return {true, false, true};
    case 7: return {true, true, true};
    default: return {};
    }
}
