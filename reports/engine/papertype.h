#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

namespace report {

// One entry of the paper list of the page settings; its position is the stored paper number.
struct PaperType
{
    QString caption;
    QSizeF sizeMm;   // width × length as the paper is fed (portrait)
    int windowsCode; // the paper code of the original printer settings
};

constexpr int PaperA4 = 3;
constexpr int PaperCustom = 21; // "Personalizado": ancho × largo of the settings

const QList<PaperType> &PaperTypes();
QStringList PaperCaptions();

} // namespace report
