/*
 * Supplies the fixed table of gross-income jurisdictions, each a stored code and a name, in the
 * order that lists show them.
 */
#include "vat/jurisdictions.h"

using namespace Qt::StringLiterals;

const QList<Jurisdiction> &Jurisdictions()
{
    // A function-local static is built once, on the first call, so every caller gets a reference
    // to the same list, which lives until the program ends.
    static const QList<Jurisdiction> all = {
        {u"901"_s, u"Capital Federal"_s},
        {u"902"_s, u"Buenos Aires"_s},
        {u"903"_s, u"Catamarca"_s},
        {u"904"_s, u"Córdoba"_s},
        {u"905"_s, u"Corrientes"_s},
        {u"906"_s, u"Chaco"_s},
        {u"907"_s, u"Chubut"_s},
        {u"908"_s, u"Entre Ríos"_s},
        {u"909"_s, u"Formosa"_s},
        {u"910"_s, u"Jujuy"_s},
        {u"911"_s, u"La Pampa"_s},
        {u"912"_s, u"La Rioja"_s},
        {u"913"_s, u"Mendoza"_s},
        {u"914"_s, u"Misiones"_s},
        {u"915"_s, u"Neuquén"_s},
        {u"916"_s, u"Río Negro"_s},
        {u"917"_s, u"Salta"_s},
        {u"918"_s, u"San Juan"_s},
        {u"919"_s, u"San Luis"_s},
        {u"920"_s, u"Santa Cruz"_s},
        {u"921"_s, u"Santa Fe"_s},
        {u"922"_s, u"Santiago del Estero"_s},
        {u"923"_s, u"Tierra del Fuego"_s},
        {u"924"_s, u"Tucumán"_s},
    };
    return all;
}
