#pragma once

#include <QString>
#include <array>

class IniFile;

// The six text elements of the standard report frame, in the order report.ini lists them.
enum class ReportFont { Titulo, Pagina, Empre, Enca, Cuerpo, Total };
inline constexpr int ReportFontCount = 6;

// One report's settings, one section of report.ini. Colours are Windows integers $00BBGGRR.
struct tReportConf
{
    double ancho = 210;
    double largo = 297;
    double margenSup = 15;
    double margenInf = 15;
    double margenIzq = 20;
    double margenDer = 10;
    int Pagina = 1;
    bool IncLogo = false;
    bool IncFecha = false;
    bool Numerar = true;
    QString pathlogo;
    std::array<QString, ReportFontCount> fontName{"Arial", "Arial", "Arial", "Arial", "Arial", "Arial"};
    int ClrFondoTitulo = 0xFFFFFF;
    int ClrFondoEmpre = 0xFFF2EC;
    int ClrFondoEnca = 0xE8D0CE;
    int ColorFondoCuerpo1 = 0xFFFFFF;
    int ColorFondoCuerpo2 = 0xFFF2EC;
    int ColorFondoTotal = 0xFFFFFF;
    std::array<int, ReportFontCount> fontColor{0xA00000, 0xA00000, 0xA00000, 0xA00000, 0xA00000, 0xA00000};
    std::array<int, ReportFontCount> fontSize{10, 8, 8, 8, 7, 7};
    std::array<int, ReportFontCount> fontStyle{1, 1, 1, 1, 0, 0};
    int PrnIndex = 0;
    QString PrnName;
    int Orientacion = 0;
    int TipoPapel = 3;
    bool Puntos = false;
    QString Textpie;
    QString TextEmpre1;
    QString TextEmpre2;
    QString Titulo;
    QString subtitulo;
    QString CodResCta;
    int Interlin = 12;
    int Nivel0 = 1;
    int Nivel1 = 5;

    int &size(ReportFont f) { return fontSize[size_t(f)]; }
    int size(ReportFont f) const { return fontSize[size_t(f)]; }

    bool operator==(const tReportConf &) const = default;
};

// Every key of the section; a missing key takes its default.
tReportConf ReadReportConf(const IniFile &ini, const QString &section);
// Writes every key of the section.
void WriteReportConf(IniFile &ini, const QString &section, const tReportConf &conf);

// The font sizes the frame accepts for an element, and what an out-of-range size becomes.
struct FontSizeRange
{
    int min, max, reset;
};
FontSizeRange FontSizeRangeOf(ReportFont font);
// Puts every out-of-range size back to its element's reset size.
void ClampFontSizes(tReportConf &conf);

// Style numbers: 0 normal, 1 bold, 2 italic, 3 underlined, 4 italic underlined,
// 5 bold italic, 6 bold underlined, 7 bold italic underlined.
struct FontStyleFlags
{
    bool bold = false, italic = false, underline = false;
};
FontStyleFlags FontStyleOf(int styleNumber);
