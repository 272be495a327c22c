#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <optional>

namespace db {
class Transaction;
}

// An operation type: a free classification of the vouchers of one side, "C" purchases or
// "V" sales. Vouchers keep its id in asientos.idtipop, parties a default in cuentas.idtipoper.
struct OperationType
{
    qint64 id = 0;
    QString descrip;

    bool operator==(const OperationType &) const = default;
};

inline constexpr int OperationTypeWidth = 60;

// "No definido": the name of id 0 and of an id that no longer exists.
QString UndefinedOperationType();
OperationType NoOperationType();

// The side's types, ordered by description.
QList<OperationType> ListOperationTypes(db::Transaction &tr, QChar side);
QString OperationTypeName(db::Transaction &tr, qint64 id);

// Why a description cannot be stored, or nothing.
std::optional<QString> OperationTypeRefusal(const QString &descrip);
// Adds a type; gives its id.
qint64 AddOperationType(db::Transaction &tr, QChar side, const QString &descrip);
void ChangeOperationType(db::Transaction &tr, qint64 id, const QString &descrip);

struct OperationTypeUses
{
    qint64 vouchers = 0; // asientos.idtipop
    qint64 parties = 0;  // cuentas.idtipoper
};
OperationTypeUses CountOperationTypeUses(db::Transaction &tr, qint64 id);
// Why the type may not be deleted (it is in use), or nothing.
std::optional<QString> OperationTypeDeletionRefusal(const OperationTypeUses &uses);
// Deletes a type nothing uses; otherwise gives the refusal and deletes nothing.
std::optional<QString> DeleteOperationType(db::Transaction &tr, qint64 id);
