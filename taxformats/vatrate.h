#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// A VAT rate as the rate records code it ("0005" is 21%).
struct VatRate
{
    QString name;
    QString code;

    // The rate list of the editor, in its order.
    static const QList<VatRate> &all();
    // Position in the list of the rate of a code; an unknown code counts as 21%.
    static int indexOfCode(QStringView code);
    static constexpr QStringView kDefaultCode = u"0005";
};
