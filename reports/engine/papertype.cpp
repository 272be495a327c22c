/*
 * Holds the fixed table of paper choices in the order whose positions the settings store as paper
 * numbers, and lists their captions for choosing one.
 */
#include "reports/engine/papertype.h"

#include <QStringList>

namespace report {

namespace {

// Inch sizes become millimetres at 25.4 mm per inch: 8.5 × 11 in is 215.9 × 279.4 mm.
QSizeF inches(double w, double h)
{
    return QSizeF(w * 25.4, h * 25.4);
}

} // namespace

const QList<PaperType> &PaperTypes()
{
    // Built once on first call and shared. Positions must not move: PaperA4 is index 3,
    // PaperCustom index 21, and stored settings name entries by position. The last entry's empty
    // size is never read by PageLayoutFor, which takes a custom paper's size from the settings.
    static const QList<PaperType> types = {
        {QStringLiteral("10x14 pulg"), inches(10, 14), 16},
        {QStringLiteral("11x17 pulg"), inches(11, 17), 17},
        {QStringLiteral("A3 297 x 420 mm"), QSizeF(297, 420), 8},
        {QStringLiteral("A4 210 x 297 mm"), QSizeF(210, 297), 9},
        {QStringLiteral("A5 148 x 210 mm"), QSizeF(148, 210), 11},
        {QStringLiteral("B4 250 x 354 mm"), QSizeF(250, 354), 12},
        {QStringLiteral("B5 182 x 257 mm"), QSizeF(182, 257), 13},
        {QStringLiteral("Carta 8 1/2 x 11 pulg"), inches(8.5, 11), 1},
        {QStringLiteral("Ejecutivo 7 1/2 x 10 pulg"), inches(7.5, 10), 7},
        {QStringLiteral("Folio 8 1/2 x 13 pulg"), inches(8.5, 13), 14},
        {QStringLiteral("Quarto 215 x 275 mm"), QSizeF(215, 275), 15},
        {QStringLiteral("Legal 8 1/2 x 14 pulg"), inches(8.5, 14), 5},
        {QStringLiteral("Mayor 17 x 11 pulg"), inches(17, 11), 4},
        {QStringLiteral("Nota 8 1/2 x 11 pulg"), inches(8.5, 11), 18},
        {QStringLiteral("Sentencia 5 1/2 x 8 1/2 pulg"), inches(5.5, 8.5), 6},
        {QStringLiteral("Sobre Nº9 3 7/8 x 8 7/8 pulg"), inches(3.875, 8.875), 19},
        {QStringLiteral("Sobre Nº10 4 1/8 x 9 1/2 pulg"), inches(4.125, 9.5), 20},
        {QStringLiteral("Sobre Nº11 4 1/2 x 10 3/8 pulg"), inches(4.5, 10.375), 21},
        // Both envelope captions read 4 3/4 x 11; the papers they select differ.
        {QStringLiteral("Sobre Nº12 4 \u00BE x 11 pulg"), inches(4.75, 11), 22},
        {QStringLiteral("Sobre Nº14 4 \u00BE x 11 pulg"), inches(5, 11.5), 23},
        {QStringLiteral("Tabloid 11 x 17 pulg"), inches(11, 17), 3},
        {QStringLiteral("Personalizado"), QSizeF(), 256},
    };
    return types;
}

QStringList PaperCaptions()
{
    // Captions keep table order, so a row's index in this list is its paper number.
    QStringList captions;
    for (const PaperType &type : PaperTypes())
        captions.append(type.caption);
    return captions;
}

} // namespace report
