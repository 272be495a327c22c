/*
 * Maps a report key to the file name proposed on export by a linear scan of a fixed key-to-name
 * table, falls back to "Informe", then appends a dot and the given extension.
 */
#include "reports/exportfilename.h"

using namespace Qt::StringLiterals;

QString ExportFileName(const QString &reportKey, const QString &extension)
{
    static const struct
    {
        QStringView key, name;
    } names[] = {
        {u"PlandeCuentas", u"Cuentas"},     {u"Balance", u"Balance"},      {u"Diario", u"Diario"},
        {u"ASRESUMEN", u"Diario Resumido"}, {u"Mayor", u"Mayor"},          {u"SumasySaldos", u"Sumas y Saldos"},
        {u"IvaCompras", u"IvaCompras"},     {u"IvaVentas", u"IvaVentas"},  {u"PosicionIva", u"posicioniva"},
        {u"Compras", u"informeCompras"},    {u"Ventas", u"informeVentas"}, {u"Proveedores", u"informeProveedores"},
        {u"Clientes", u"informeClientes"},
    };
    QString name = u"Informe"_s;
    for (const auto &n : names)
        if (n.key == reportKey)
            name = n.name.toString();
    // For example, ("Mayor", "pdf") gives "Mayor.pdf", and an unknown key with "xlsx" gives
    // "Informe.xlsx"; the extension comes without its dot.
    return name + u'.' + extension;
}
