#pragma once

#include <QString>

// One row of the chart: a general account, a provider or a customer.
struct Account
{
    enum Class { General = 0, Provider = 1, Customer = 2 };

    qint64 id = 0;
    QString code; // stored form
    QString name;
    bool posting = false;
    int clase = General;
    int ajus = 0;
    QString token;
};
