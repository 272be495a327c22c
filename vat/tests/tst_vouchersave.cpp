/*
 * Exercises the voucher save path against the database. The fixture adds a 2024 fiscal year and a
 * second provider account, builds sample vouchers, and wraps SaveNewVoucher, SaveChangedVoucher
 * and LoadVoucher, each in its own transaction. Tests read the stored header from asientos and the
 * lines from pases as comma-joined text and compare them with expected strings. They then reopen
 * the voucher and save it again unchanged to see that no header field or line moves. Further cases
 * cover duplicate numbers, refusals that store nothing, a closed year, special vouchers, dates
 * before the year, certificates, party choice and account code renames.
 */
#include "accounts/accountcodes.h"
#include "accounts/chartrules.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "entries/journalentry.h"
#include "samplevoucher.h"
#include "vat/voucher.h"
#include "vatfixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class VoucherSave : public VatFixture
{
protected:
    void SetUp() override
    {
        VatFixture::SetUp();
        db::Transaction tr = begin();
        // m_year keeps the new year's id: sample vouchers are booked in it, and
        // ClosedYearRefusesChangeAndDeletion closes it by this id.
        m_year = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
        tr.exec(u"insert into cuentas (cod, cuenta, imp, clase) values (?, 'Otro Proveedor', 1, 1)"_s,
                {DottedToCode(u"2.1.8.2"_s)});
        tr.exec(u"update cuentas set doc = '30-50001091-2' where cod in (?, ?, ?)"_s,
                {DottedToCode(u"2.1.8.1"_s), DottedToCode(u"2.1.8.2"_s), DottedToCode(u"1.1.8.1"_s)});
        tr.commit();
    }

    // Every sample voucher is dated 2024-03-05, inside the fixture's year. sales picks the side,
    // party is a dotted account code, and total is in cents, so 12100 shows as 121,00.
    Voucher voucher(bool sales, const QString &party, qint64 number, qint64 total) const
    {
        return SampleVoucher(m_year, sales, party, QDate(2024, 3, 5), number, total);
    }

    // Returns the refusal text, or nullopt once stored, in which case v.id is set. The transaction
    // commits either way, so a refusal must itself leave the tables untouched;
    // RefusalsStoreNothing relies on that.
    std::optional<QString> saveNew(Voucher &v) const
    {
        db::Transaction tr = begin();
        auto refusal = SaveNewVoucher(tr, v);
        tr.commit();
        return refusal;
    }
    // Same as saveNew for a voucher that already has an id; it commits even when the change is
    // refused.
    std::optional<QString> saveChanged(Voucher &v) const
    {
        db::Transaction tr = begin();
        auto refusal = SaveChangedVoucher(tr, v);
        tr.commit();
        return refusal;
    }
    // Only reads, so its transaction is never committed.
    Voucher load(int id) const
    {
        db::Transaction tr = begin();
        return LoadVoucher(tr, id);
    }
    // Every stored line of an entry, one text per line, in id order.
    QStringList storedLines(int id) const
    {
        db::Transaction tr = begin();
        db::Statement s = tr.query(
            u"select id, cod, dh, resta, nconcep, imp, clas, fecha, fechav, detalle, ivadata, nro "
            "from pases where idasi = ? order by id"_s,
            {id});
        QStringList rows;
        while (s.next()) {
            QStringList cols;
            // Columns 7 and 8 are fecha and fechav, shown as ISO dates; every other column is
            // trimmed so fixed-width codes compare without padding. Column 0 is the line id: tests
            // drop it with section(',', 1) or keep it to check that ids are reused.
            for (int c = 0; c < s.columnCount(); ++c)
                cols << (c == 7 || c == 8 ? s.date(c).toString(Qt::ISODate) : s.text(c).trimmed());
            rows << cols.join(u',');
        }
        return rows;
    }
    QString header(int id) const
    {
        // The header becomes one comma-joined row that tests split by position. A null concepto
        // would make the whole concatenation null, hence the coalesce; imp is cast to a whole
        // number of cents.
        return text(u"select num || ',' || clas || ',' || tipo || ',' || tip2 || ',' || letra || ',' || nro || ',' || "
                    "nro2 || ',' || codprov || ',' || npas || ',' || checksum || ',' || cast(imp as bigint) || ',' || "
                    "fecha || ',' || fechav || ',' || coalesce(concepto, '') || ',' || actividad || ',' || mes "
                    "from asientos where id = ?"_s,
                    {id});
    }

    int m_year = 0;
};

TEST_F(VoucherSave, PurchaseOf121StoredBalancedAndReopened)
{
    Voucher v = voucher(false, u"2.1.8.1"_s, 345, 12100);
    ASSERT_FALSE(saveNew(v));
    ASSERT_GT(v.id, 0);
    // The checksum stored in the header equals the sum of the entry's line ids, so it is read back
    // rather than written as a literal.
    const qint64 checksum = count(u"select sum(id) from pases where idasi = ?"_s, {v.id});
    // The expected header has three lines and a total of 12100. Its due date is stored as
    // 1899-12-30, which reopens as an invalid date (see back.due below).
    EXPECT_EQ(header(v.id),
              u"1,1,1,F,A,000200000345,000200000345,0002000100080001,3,"_s + QString::number(checksum)
                  + u",12100,2024-03-05,1899-12-30,,000RI0,"_s + QString::number(v.month));
    const QStringList lines = storedLines(v.id);
    ASSERT_EQ(lines.size(), 3);
    // The date pair shared by all three lines: booked on the voucher date, with the stored empty
    // due date.
    const QString d = u",2024-03-05,1899-12-30,"_s;
    // section(',', 1) drops the line id. The total line is a credit to the provider, and the net
    // and VAT lines are debits: 10000 + 2100 = 12100 balances it.
    EXPECT_EQ(lines[0].section(u',', 1),
              u"0002000100080001,C,0,0,12100,1"_s + d + u"Total,00000000000C|2.1.8.1|Total|12100|||,1"_s);
    EXPECT_EQ(lines[1].section(u',', 1),
              u"0001000100060001,D,0,2,10000,1"_s + d + u"Neto1,02100000000D|1.1.6.1|Neto1|10000|||,2"_s);
    EXPECT_EQ(lines[2].section(u',', 1),
              u"0001000100040003,D,0,3,2100,1"_s + d + u"IVA1,03110210010D|1.1.4.3|IVA1|2100|||,3"_s);
    // The provider remembers the voucher's lines.
    EXPECT_EQ(text(u"select ultimasi from cuentas where cod = ?"_s, {DottedToCode(u"2.1.8.1"_s)}),
              BuildVoucherLines(v).text());

    // Reopened: same values; the zero due date stays zero; saved unchanged, nothing changes.
    Voucher back = load(v.id);
    EXPECT_EQ(BuildVoucherLines(back).text(), BuildVoucherLines(v).text());
    EXPECT_FALSE(back.due.isValid());
    EXPECT_EQ(back.nro(), v.nro());
    EXPECT_EQ(back.typeLetter, u"FA");
    EXPECT_EQ(back.partyName, u"Proveedores Varios");
    // Captured before the unchanged save so header and lines can be compared afterwards.
    const QString before = header(v.id);
    ASSERT_FALSE(saveChanged(back));
    EXPECT_EQ(header(v.id), before);
    EXPECT_EQ(storedLines(v.id), lines);
}

TEST_F(VoucherSave, ChangeFromFiveLinesToThreeReusesThreeAndDeletesTwo)
{
    // Total 0 here because the amounts are set below and worked out by CalculateForward from the
    // net of 10000.
    Voucher v = voucher(false, u"2.1.8.1"_s, 1, 0);
    v.exemptOn = true;
    v.exempt.account = u"4.2.2.1"_s;
    v.exempt.amount = Cents(500);
    v.concepts[0].conceptIndex = 3;
    // A percent of 275 on the net of 10000 gives the 275-cent concept amount checked after reload.
    v.concepts[0].percent = 275; // 2.75 %
    v.concepts[0].account = u"1.1.4.14"_s;
    v.concepts[0].side = u'D';
    v.porib = 350;
    v.groups[0].net.amount = Cents(10000);
    CalculateForward(v);
    ASSERT_FALSE(saveNew(v));
    QList<qint64> before;
    for (const QString &l : storedLines(v.id))
        before << l.section(u',', 0, 0).toLongLong();
    ASSERT_EQ(before.size(), 5);

    Voucher back = load(v.id);
    EXPECT_EQ(back.concepts[0].percent, 275);
    EXPECT_EQ(back.concepts[0].amount.value(), 275);
    EXPECT_EQ(back.porib, 350);
    // Dropping the exempt row and the concept leaves total, net and VAT, so three lines must
    // remain.
    back.exemptOn = false;
    back.concepts[0] = {};
    back.type = 6; // FAC-B: class letters follow the type
    back.typeLetter = u"FB"_s;
    CalculateForward(back);
    ASSERT_FALSE(saveChanged(back));
    const QStringList after = storedLines(v.id);
    ASSERT_EQ(after.size(), 3);
    qint64 sum = 0;
    for (const QString &l : after) {
        // Every surviving line id must be one of the five original ones: the change rewrites
        // existing rows and deletes the spare two instead of inserting new ones.
        EXPECT_TRUE(before.contains(l.section(u',', 0, 0).toLongLong())) << l.toStdString();
        sum += l.section(u',', 0, 0).toLongLong();
    }
    EXPECT_EQ(count(u"select count(*) from pases where idasi = ?"_s, {v.id}), 3);
    const QStringList h = header(v.id).split(u',');
    // Header fields by position: 2 tipo, 3 and 4 tip2 with letra, 8 npas, 9 checksum, 10 imp.
    EXPECT_EQ(h[2], u"6");
    EXPECT_EQ(h[3] + h[4], u"FB");
    EXPECT_EQ(h[8], u"3");
    // The checksum follows the surviving ids, so it is recomputed on change rather than kept from
    // the five-line version.
    EXPECT_EQ(h[9].toLongLong(), sum);
    EXPECT_EQ(h[10], u"12100");
}

TEST_F(VoucherSave, Duplicates)
{
    Voucher first = voucher(false, u"2.1.8.1"_s, 10, 12100);
    ASSERT_FALSE(saveNew(first));
    Voucher sale = voucher(true, u"1.1.8.1"_s, 10, 12100);
    // Both vouchers carry number 10, so the cases below test against a stored purchase and a
    // stored sale.
    ASSERT_FALSE(saveNew(sale)); // a purchase with the same number is no duplicate of a sale

    const struct
    {
        const char *name;
        bool sales;
        const char16_t *party;
        qint64 number, last;
        bool refused;
    } cases[] = {
        {"purchase, same provider", false, u"2.1.8.1", 10, 0, true},
        {"purchase, other provider", false, u"2.1.8.2", 10, 0, false},
        {"sale, same numbers", true, u"1.1.8.2", 10, 0, true},
        {"sale, other last number", true, u"1.1.8.1", 10, 12, false},
    };
    // For purchases the provider decides: the same number on another provider is accepted. For
    // sales, another customer with the same numbers is still refused, while a different lastNumber
    // is accepted.
    for (const auto &c : cases) {
        Voucher v = voucher(c.sales, QString::fromUtf16(c.party), c.number, 12100);
        v.lastNumber = c.last;
        const auto refusal = saveNew(v);
        EXPECT_EQ(refusal.value_or(u"saved"_s), c.refused ? DuplicateVoucherMessage : u"saved"_s) << c.name;
        // The id is set only when the voucher was stored.
        EXPECT_EQ(v.id > 0, !c.refused) << c.name;
    }

    // On change: a voucher is no duplicate of itself; renumbered onto another of its party it is.
    Voucher second = voucher(false, u"2.1.8.1"_s, 11, 12100);
    ASSERT_FALSE(saveNew(second));
    Voucher again = load(second.id);
    EXPECT_FALSE(saveChanged(again));
    // Number 10 already belongs to first, on the same provider and type, so the change is refused
    // and the stored number stays 11.
    again.number = 10;
    EXPECT_EQ(saveChanged(again).value_or(QString()), DuplicateVoucherMessage);
    EXPECT_EQ(load(second.id).number, 11);
    // With number 10 kept, changing the type clears the clash.
    again.type = 3; // another type with that number is free
    EXPECT_FALSE(saveChanged(again));
}

TEST_F(VoucherSave, RefusalsStoreNothing)
{
    // Counted before the loop; each case below commits its transaction, so an unchanged count
    // proves no refusal wrote a header.
    const qint64 entries = count(u"select count(*) from asientos"_s);
    const struct
    {
        const char *name;
        std::function<void(Voucher &)> change;
        QString refusal;
    } cases[] = {
        {"31 days before the year", [](Voucher &v) { v.date = QDate(2023, 12, 1); },
         u"La fecha debe corresponder al ejercicio (01/01/2024 - 31/12/2024)"_s},
        {"after the year", [](Voucher &v) { v.date = QDate(2025, 1, 1); },
         u"La fecha debe corresponder al ejercicio (01/01/2024 - 31/12/2024)"_s},
        {"no party", [](Voucher &v) { v.party.clear(); }, NoPartyMessage},
        {"unknown party", [](Voucher &v) { v.party = u"9.9.9"_s; }, NoPartyMessage},
        {"gross-income perception without jurisdiction",
         [](Voucher &v) {
             // A concept at index 5 with its own account and 100 cents, recomputed backward from a
             // total of 12200, is refused for lacking a jurisdiction.
             v.concepts[0].conceptIndex = 5;
             v.concepts[0].account = u"1.1.4.17"_s;
             v.concepts[0].side = u'D';
             v.concepts[0].amount = Cents(100);
             CalculateBackward(v, Cents(12200));
         },
         u"Falta la jurisdicción de ingresos brutos (3 dígitos)."_s},
        {"row without account",
         [](Voucher &v) {
             // Turning on the second group with an amount but no account gives a line that cannot
             // be stored, so the whole voucher is refused, naming Neto2.
             v.groups[1].on = true;
             v.groups[1].net.amount = Cents(100);
             CalculateForward(v);
         },
         u"La línea Neto2 no tiene una cuenta válida: el comprobante no se guardará."_s},
    };
    for (const auto &c : cases) {
        Voucher v = voucher(false, u"2.1.8.1"_s, 20, 12100);
        c.change(v);
        EXPECT_EQ(saveNew(v).value_or(QString()), c.refusal) << c.name;
    }
    EXPECT_EQ(count(u"select count(*) from asientos"_s), entries);
}

TEST_F(VoucherSave, ClosedYearRefusesChangeAndDeletion)
{
    Voucher v = voucher(false, u"2.1.8.1"_s, 30, 12100);
    ASSERT_FALSE(saveNew(v));
    // Giving the year a closing id closes it. From then on both changing the stored voucher and
    // adding a new one are refused with the change message.
    exec(u"update ejerc set idcierre = 999999 where id = ?"_s, {m_year});
    Voucher back = load(v.id);
    back.ref = u"cambio"_s;
    EXPECT_EQ(saveChanged(back).value_or(QString()), ClosedYearChangeMessage);
    Voucher other = voucher(false, u"2.1.8.1"_s, 31, 12100);
    EXPECT_EQ(saveNew(other).value_or(QString()), ClosedYearChangeMessage);
    db::Transaction tr = begin();
    // Only asks whether deletion would be refused; nothing is deleted and the transaction is not
    // committed.
    EXPECT_EQ(DeletionRefusal(tr, v.id).value_or(QString()), ClosedYearDeleteMessage);
}

TEST_F(VoucherSave, SpecialVoucherReopensRowByRowAndSavesUnchanged)
{
    Voucher v = voucher(false, u"2.1.8.1"_s, 40, 0);
    v.special = true;
    // A special voucher takes its lines from specialRows, so the ordinary first group is cleared.
    v.groups[0] = {};
    const struct
    {
        int choice;
        char16_t side;
        const char16_t *account;
        qint64 amount;
    } rows[] = {
        {2, u'D', u"1.1.6.1", 10000}, {3, u'D', u"1.1.4.3", 2100}, {1, u'D', u"4.2.2.1", 300},
        {12, u'D', u"1.1.4.17", 50},  {15, u'C', u"4.1.1.8", 450},
    };
    for (const auto &r : rows) {
        SpecialRow s;
        s.choice = r.choice;
        s.side = QChar(r.side);
        s.account = QString::fromUtf16(r.account);
        s.detail = u"fila "_s + QString::number(r.choice);
        s.amount = Cents(r.amount);
        v.specialRows << s;
    }
    // The total is the debits minus the one credit row: 10000 + 2100 + 300 + 50 - 450 = 12000.
    v.total.amount = Cents(10000 + 2100 + 300 + 50 - 450);
    v.activities = {2, 0, 0, 0};
    v.jurisdiction = u"902"_s; // the perception row builds the gross-income record
    ASSERT_FALSE(saveNew(v));
    EXPECT_EQ(text(u"select actividad from asientos where id = ?"_s, {v.id}), u"222RI");
    EXPECT_EQ(count(u"select idtip from asientos where id = ?"_s, {v.id}), -1);

    Voucher back = load(v.id);
    EXPECT_TRUE(back.special);
    ASSERT_EQ(back.specialRows.size(), 5);
    // The rows reopen in the order they were added, each with its choice, side, account, amount
    // and detail.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(back.specialRows[i].choice, rows[i].choice) << i;
        EXPECT_EQ(back.specialRows[i].side, QChar(rows[i].side)) << i;
        EXPECT_EQ(back.specialRows[i].account, QString::fromUtf16(rows[i].account)) << i;
        EXPECT_EQ(back.specialRows[i].amount.value(), rows[i].amount) << i;
        EXPECT_EQ(back.specialRows[i].detail, u"fila "_s + QString::number(rows[i].choice)) << i;
    }
    const QStringList lines = storedLines(v.id);
    const QString before = header(v.id);
    ASSERT_FALSE(saveChanged(back));
    EXPECT_EQ(storedLines(v.id), lines);
    EXPECT_EQ(header(v.id), before);
}

TEST_F(VoucherSave, VoucherDatedBeforeItsYearIsBookedOnTheFirstDay)
{
    Voucher v = voucher(false, u"2.1.8.1"_s, 50, 12100);
    // It is stored, but all three lines are booked on 2024-01-01, while the voucher itself keeps
    // its own date when reopened.
    v.date = QDate(2023, 12, 2); // 30 days before: still taken
    ASSERT_FALSE(saveNew(v));
    EXPECT_EQ(count(u"select count(*) from pases where idasi = ? and fecha = '2024-01-01'"_s, {v.id}), 3);
    EXPECT_EQ(load(v.id).date, QDate(2023, 12, 2));
    // The year's balances count it in its first month.
    EXPECT_EQ(count(u"select count(*) from sumasmes where idej = ? and an = 2024 and mes = 1"_s, {m_year}), 3);
    // The journal of the year (whole or summarised) lists it on that day.
    const QDate first(2024, 1, 1), last(2024, 12, 31);
    // Both the full journal and the summarised one count the voucher on the first day: three
    // lines, with debits of 12100.
    EXPECT_EQ(count(u"select count(*) from pdiario(?, ?, ?, 1) where fecha = ?"_s, {m_year, first, last, first}), 3);
    EXPECT_EQ(count(u"select sum(debe) from presumirpases(?, ?, ?, 1, 1, 1, 1)"_s, {m_year, first, last}), 12100);
}

TEST_F(VoucherSave, CertificatesAndSimpleImputationKeepTheirLineKinds)
{
    // The provider's remembered lines are read before the loop; neither case may change them.
    const QString memory = text(u"select coalesce(ultimasi, '') from cuentas where cod = ?"_s,
                                {DottedToCode(u"2.1.8.1"_s)});
    const struct
    {
        int type, simpleConcept;
        const char16_t *code, *concepto;
    } cases[] = {
        {201, 0, u"05010000000D", u"I493"},
        {205, 3, u"06010000000D", u""},
    };
    for (const auto &c : cases) {
        Voucher v = voucher(false, u"2.1.8.1"_s, 60 + c.type, 0);
        v.type = c.type;
        v.simpleConcept = c.simpleConcept;
        v.certBranch = 1;
        v.certNumber = 99;
        v.regime = u"493"_s;
        v.groups[0] = {};
        v.exemptOn = true;
        v.exempt.account = u"1.1.4.12"_s;
        v.exempt.amount = Cents(1500);
        CalculateForward(v);
        ASSERT_FALSE(saveNew(v)) << c.type;
        EXPECT_EQ(text(u"select concepto from asientos where id = ?"_s, {v.id}), QString::fromUtf16(c.concepto));
        EXPECT_EQ(count(u"select count(*) from pases where idasi = ? and ivadata starting with ?"_s,
                        {v.id, QString::fromUtf16(c.code)}),
                  1)
            << c.type;
        Voucher back = load(v.id);
        EXPECT_EQ(back.simpleConcept, c.simpleConcept);
        EXPECT_EQ(BuildVoucherLines(back).text(), BuildVoucherLines(v).text()) << c.type;
        // Only the 201 certificate is checked to keep its regime and certificate number when
        // reopened.
        if (c.type == 201) {
            EXPECT_EQ(back.regime, u"493");
            EXPECT_EQ(back.certNumber, 99);
        }
    }
    // Certificates and single-line vouchers leave the provider's memory as it was.
    EXPECT_EQ(text(u"select coalesce(ultimasi, '') from cuentas where cod = ?"_s, {DottedToCode(u"2.1.8.1"_s)}),
              memory);
}

TEST_F(VoucherSave, ChooseParty)
{
    exec(u"update empresa set cCodList = 'C2.1.8.1||D1.1.6.1|D1.1.4.3|||||||||'"_s);
    exec(u"update cuentas set doc = '', respiva = 'MT', porib = 250 where cod = ?"_s, {DottedToCode(u"2.1.8.2"_s)});
    db::Transaction tr = begin();
    const auto p = ChooseParty(tr, false, u"2.1.8.2"_s);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->name, u"Otro Proveedor");
    EXPECT_EQ(p->warning.value_or(QString()), BadCuitWarning);
    EXPECT_EQ(p->responsibility, u"MT");
    EXPECT_EQ(p->porib, 250);
    // The starting lines built from the first four fields of the company list must match what
    // ChooseParty returns.
    EXPECT_EQ(p->linesText, StartingLinesText(u"C2.1.8.1||D1.1.6.1|D1.1.4.3|"_s, false));
    EXPECT_FALSE(ChooseParty(tr, false, u"9.9.9"_s));
    const auto q = ChooseParty(tr, false, u"2.1.8.1"_s);
    ASSERT_TRUE(q);
    // The provider with a document gets it back as bare digits and no warning.
    EXPECT_EQ(q->cuit, u"30500010912");
    EXPECT_FALSE(q->warning);
}

TEST_F(VoucherSave, AnAccountCodeChangeRewritesTheLineTextsAndTheRememberedLines)
{
    Voucher v = voucher(false, u"2.1.8.1"_s, 70, 12100);
    ASSERT_FALSE(saveNew(v));
    {
        db::Transaction tr = begin();
        ASSERT_EQ(ChangeAccountCode(tr, u"1.1.6.1"_s, u"1.1.6.5"_s), std::nullopt);
        ASSERT_EQ(ChangeAccountCode(tr, u"2.1.8"_s, u"2.1.7"_s), std::nullopt); // the party's group
        tr.commit();
    }
    // Each line's text names the account its code does.
    db::Transaction tr = begin();
    // Each stored line's text must name the same dotted account as its cod column after both
    // renames.
    for (db::Statement s = tr.query(u"select cod, ivadata from pases where idasi = ?"_s, {v.id}); s.next();)
        EXPECT_EQ(VoucherLine::parse(s.text(1))->account, CodeToDotted(s.text(0).trimmed())) << s.text(1).toStdString();
    const QString remembered = text(u"select ultimasi from cuentas where cod = ?"_s, {DottedToCode(u"2.1.7.1"_s)});
    EXPECT_EQ(ParseVoucherLines(remembered)[0].account, u"2.1.7.1");
    EXPECT_EQ(ParseVoucherLines(remembered)[1].account, u"1.1.6.5");

    // Reopened, it shows the new codes and saves unchanged.
    Voucher back = LoadVoucher(tr, v.id);
    EXPECT_EQ(back.party, u"2.1.7.1");
    EXPECT_EQ(back.groups[0].net.account, u"1.1.6.5");
    const QStringList lines = storedLines(v.id);
    ASSERT_FALSE(SaveChangedVoucher(tr, back));
    tr.commit();
    EXPECT_EQ(storedLines(v.id), lines);
}

} // namespace
