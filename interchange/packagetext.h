#pragma once

#include <QDate>
#include <QString>

// The texts an entry package's writer, reader and importer share.
namespace PackageText {

inline const QString General = QStringLiteral("General");
// The summary accounts above those the entries name; older readers skip a section they do not ask for.
inline const QString ChartSection = QStringLiteral("PlanDeCuentas");

inline QString dmy(const QDate &d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

// "1-Compra ", as the package's summary and the import list show an entry's class.
QString classLabel(int clase);

} // namespace PackageText
