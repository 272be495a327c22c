/*
 * Two helpers the fill steps share: finding a fiscal year's id by its exact start date, and
 * turning a core refusal into a std::runtime_error that stops the fill.
 */
#include "demo/demofill.h"

#include "db/statement.h"
#include "db/transaction.h"

#include <QDate>
#include <stdexcept>

using namespace Qt::StringLiterals;

int demo::YearStarting(db::Transaction &tr, const QDate &start)
{
    db::Statement s = tr.query(u"select id from ejerc where fech1 = ?"_s, {start});
    if (!s.next())
        throw std::runtime_error("falta el ejercicio que empieza el " + start.toString(Qt::ISODate).toStdString());
    return int(s.integer(0));
}

void demo::Require(const std::optional<QString> &refusal)
{
    if (refusal)
        throw std::runtime_error(refusal->toStdString());
}
