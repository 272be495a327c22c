/*
 * Holds the editor's fixed list of VAT rate names and their record codes, and maps a code to its
 * list position; an unknown code yields 4, the position of "0005".
 */
#include "vatrate.h"

using namespace Qt::StringLiterals;

const QList<VatRate> &VatRate::all()
{
    static const QList<VatRate> rates = {
        {u"No gravado"_s, u"0001"_s}, {u"Exento"_s, u"0002"_s}, {u"0%"_s, u"0003"_s}, {u"10.5%"_s, u"0004"_s},
        {u"21%"_s, u"0005"_s},        {u"27%"_s, u"0006"_s},    {u"5%"_s, u"0008"_s}, {u"2.5%"_s, u"0009"_s},
    };
    return rates;
}

int VatRate::indexOfCode(QStringView code)
{
    const QList<VatRate> &rates = all();
    int fallback = 0;
    for (int i = 0; i < rates.size(); ++i) {
        if (rates[i].code == code)
            return i;
        if (rates[i].code == kDefaultCode)
            fallback = i;
    }
    return fallback;
}
