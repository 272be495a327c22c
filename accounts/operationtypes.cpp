/*
 * Reads and writes operation types in tipoper for one side, and both writes trim the description
 * and cut it to OperationTypeWidth characters. Id 0, and any id with no row, read as the undefined
 * name. Deletion first counts the vouchers and parties that hold the id, in one query, and refuses
 * while either count is above zero; only then is the row deleted.
 */
#include "accounts/operationtypes.h"

#include "db/statement.h"
#include "db/transaction.h"

using namespace Qt::StringLiterals;

QString UndefinedOperationType()
{
    return u"No definido"_s;
}

OperationType NoOperationType()
{
    return {0, UndefinedOperationType()};
}

QList<OperationType> ListOperationTypes(db::Transaction &tr, QChar side)
{
    QList<OperationType> types;
    // Equal descriptions are ordered by id, so the list order does not depend on how the rows were
    // stored.
    for (db::Statement s =
             tr.query(u"select id, descrip from tipoper where tip = ? order by descrip, id"_s, {QString(side)});
         s.next();)
        types.append({s.integer(0), s.text(1)});
    return types;
}

QString OperationTypeName(db::Transaction &tr, qint64 id)
{
    if (id == 0)
        return UndefinedOperationType();
    // An id with no row, such as one already deleted, reads as the undefined name, not as an empty
    // text.
    db::Statement s = tr.query(u"select descrip from tipoper where id = ?"_s, {id});
    return s.next() ? s.text(0) : UndefinedOperationType();
}

std::optional<QString> OperationTypeRefusal(const QString &descrip)
{
    if (descrip.trimmed().isEmpty())
        return u"Escriba el tipo de operación."_s;
    return std::nullopt;
}

qint64 AddOperationType(db::Transaction &tr, QChar side, const QString &descrip)
{
    return db::LastInsertedId(tr, u"insert into tipoper (tip, descrip) values (?, ?)"_s,
                              {QString(side), descrip.trimmed().left(OperationTypeWidth)});
}

void ChangeOperationType(db::Transaction &tr, qint64 id, const QString &descrip)
{
    tr.exec(u"update tipoper set descrip = ? where id = ?"_s, {descrip.trimmed().left(OperationTypeWidth), id});
}

OperationTypeUses CountOperationTypeUses(db::Transaction &tr, qint64 id)
{
    // Both counts come from the single row of Firebird's rdb$database, so one query yields them
    // together.
    db::Statement s = tr.query(u"select (select count(id) from asientos where idtipop = ?), "
                               u"(select count(id) from cuentas where idtipoper = ?) from rdb$database"_s,
                               {id, id});
    // With no row both counts stay at zero, which the refusal reads as unused.
    if (!s.next())
        return {};
    return {s.integer(0), s.integer(1)};
}

std::optional<QString> OperationTypeDeletionRefusal(const OperationTypeUses &uses)
{
    if (uses.vouchers > 0)
        return u"No se puede borrar por existir comprobantes que que lo utilizan."_s;
    if (uses.parties > 0)
        return u"No se puede borrar por existir proveedores o clientes que lo utilizan."_s;
    return std::nullopt;
}

std::optional<QString> DeleteOperationType(db::Transaction &tr, qint64 id)
{
    if (auto refusal = OperationTypeDeletionRefusal(CountOperationTypeUses(tr, id)))
        return refusal;
    tr.exec(u"delete from tipoper where id = ?"_s, {id});
    return std::nullopt;
}
