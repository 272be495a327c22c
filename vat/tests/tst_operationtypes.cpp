/*
 * Tests operation types through three fixture helpers. Each helper runs one call in its own
 * transaction and commits it, so later helpers and transactions see the change. The tests cover:
 * listing per side, sorted by trimmed description; renaming; name lookup with its fallback; the
 * refusal of a blank name; and the refusal to delete a type that a voucher or a party uses.
 */
#include "accounts/operationtypes.h"
#include "vatfixture.h"

#include <QDate>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class OperationTypes : public VatFixture
{
protected:
    // The commit makes the new row visible to the next helper's transaction; the new id is
    // returned for later calls.
    qint64 add(QChar side, const QString &descrip)
    {
        db::Transaction tr = begin();
        const qint64 id = AddOperationType(tr, side, descrip);
        tr.commit();
        return id;
    }

    QStringList listed(QChar side)
    {
        db::Transaction tr = begin();
        QStringList names;
        for (const OperationType &t : ListOperationTypes(tr, side))
            names << t.descrip;
        return names;
    }

    std::optional<QString> remove(qint64 id)
    {
        db::Transaction tr = begin();
        std::optional<QString> refusal = DeleteOperationType(tr, id);
        tr.commit();
        return refusal;
    }
};

TEST_F(OperationTypes, EachSideListsItsOwnByDescription)
{
    add(u'C', u"Gastos generales"_s);
    // The blanks around this name are expected gone in the listing, and it sorts before "Gastos
    // generales" though it was added after it.
    const qint64 goods = add(u'C', u" Compra de mercaderías "_s);
    add(u'V', u"Venta de mercaderías"_s);
    EXPECT_EQ(listed(u'C'), (QStringList{u"Compra de mercaderías"_s, u"Gastos generales"_s}));
    EXPECT_EQ(listed(u'V'), QStringList{u"Venta de mercaderías"_s});

    db::Transaction tr = begin();
    ChangeOperationType(tr, goods, u"Bienes de uso"_s);
    EXPECT_EQ(OperationTypeName(tr, goods), u"Bienes de uso");
    // Both id 0 and an id with no row give the same fallback text.
    EXPECT_EQ(OperationTypeName(tr, 0), u"No definido");
    EXPECT_EQ(OperationTypeName(tr, 9999), u"No definido");
    EXPECT_EQ(OperationTypeRefusal(u"  "_s), std::optional<QString>(u"Escriba el tipo de operación."_s));
    EXPECT_FALSE(OperationTypeRefusal(u"Otra"_s));
}

TEST_F(OperationTypes, ATypeInUseIsNotDeleted)
{
    const qint64 byVoucher = add(u'C', u"Compra de mercaderías"_s);
    const qint64 byParty = add(u'C', u"Fletes"_s);
    const qint64 unused = add(u'C', u"Sin uso"_s);
    // The voucher row below takes idej 1, so the year with that id is inserted first.
    exec(u"insert into ejerc (id, descrip, fech1, fech2, activ) values (1, '2026', '2026-01-01', '2026-12-31', '+')"_s);
    exec(u"insert into asientos (idej, num, clas, fecha, descrip, idtipop) values (1, 1, 1, ?, 'Compra', ?)"_s,
         {QDate(2026, 3, 1), byVoucher});
    // Gives the account with this code the second type, so byParty is used by a party and by no
    // voucher.
    exec(u"update cuentas set idtipoper = ? where cod = '0002000100080001'"_s, {byParty});

    {
        db::Transaction tr = begin();
        const OperationTypeUses uses = CountOperationTypeUses(tr, byVoucher);
        EXPECT_EQ(uses.vouchers, 1);
        EXPECT_EQ(uses.parties, 0);
        EXPECT_EQ(CountOperationTypeUses(tr, byParty).parties, 1);
    }
    // Each in-use type gets the refusal for its own kind of use, compared word for word.
    EXPECT_EQ(remove(byVoucher),
              std::optional<QString>(u"No se puede borrar por existir comprobantes que que lo utilizan."_s));
    EXPECT_EQ(remove(byParty),
              std::optional<QString>(u"No se puede borrar por existir proveedores o clientes que lo utilizan."_s));
    EXPECT_FALSE(remove(unused));
    // After the three attempts only the unused type has gone.
    EXPECT_EQ(listed(u'C'), (QStringList{u"Compra de mercaderías"_s, u"Fletes"_s}));
}

} // namespace
