/*
 * Defines the two template names that CloseYear2025 looks up, and saves both templates through
 * SaveTemplate. Each slot gives an account code, a side and a caption.
 */
#include "demo/demosteps.h"

#include "demo/demofill.h"

#include "db/transaction.h"
#include "entries/templateentry.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace demo {

const QString SalariesTemplate = u"Sueldos y cargas sociales"_s;
const QString BankChargesTemplate = u"Gastos bancarios"_s;

// Salaries paid in cash and the bank's monthly charges, with their VAT.
void AddTemplates(db::Transaction &tr)
{
    const QString gastos = u"0004000200020001"_s;
    // Two debits to the expense account against a credit to Caja, in the order CloseYear2025 fills
    // the amounts.
    EntryTemplate salaries{0,
                           SalariesTemplate,
                           {{gastos, u"D"_s, u"Sueldos"_s},
                            {gastos, u"D"_s, u"Cargas sociales"_s},
                            {u"0001000100010001"_s, u"C"_s, u"Pago en efectivo"_s}}};
    // The middle slot is the VAT on the charges; CloseYear2025 leaves it at 0.
    EntryTemplate bank{0,
                       BankChargesTemplate,
                       {{gastos, u"D"_s, u"Comisiones bancarias"_s},
                        {u"0001000100040003"_s, u"D"_s, u"IVA sobre comisiones"_s},
                        {u"0001000100010002"_s, u"C"_s, u"Débito en cuenta"_s}}};
    // Require throws at the first refusal, so the bank template is not saved when the salaries one
    // is refused.
    for (EntryTemplate *t : {&salaries, &bank})
        Require(SaveTemplate(tr, *t));
}

} // namespace demo
