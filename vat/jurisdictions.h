#pragma once

#include <QList>
#include <QString>

// A gross-income jurisdiction: its 3-digit code (what is stored) and its name.
struct Jurisdiction
{
    QString code;
    QString name;
    // As lists show it: "902 Buenos Aires".
    QString text() const { return code + u' ' + name; }
};

// The 24 jurisdictions 901 to 924, in the order of the gross-income multilateral agreement.
const QList<Jurisdiction> &Jurisdictions();
