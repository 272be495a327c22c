#include "accounts/standardchart.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "importfixture.h"
#include "interchange/voucherimport.h"
#include "vat/tests/samplevoucher.h"
#include "vat/voucher.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The sample layout of the text import's files.
struct SampleFile : ImportFixture
{
    using ImportFixture::line;
    using ImportFixture::sampleConfiguration;
};

// How a workstation stores sale FAC-A 0002-<number>.
enum class Store { Change, New, Import };

const char *storeName(Store how)
{
    switch (how) {
    case Store::Change: return "change";
    case Store::New: return "new";
    case Store::Import: return "import";
    }
    return "";
}

// Two workstations giving a sale the same number at one moment, on the embedded engine (two
// connections of one process) and on the test command's server.
class VoucherWorkstations : public testsupport::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        if (IsSkipped())
            return;
        db::Transaction tr = db::OpenCompanyConnection(m_params);
        InsertStandardChart(tr, 4);
        m_year = AddFiscalYear(tr, u"Ejercicio 2024"_s, QDate(2024, 1, 1), QDate(2024, 12, 31));
        tr.commit();
    }

    Voucher sale(const QString &customer, qint64 number) const
    {
        return SampleVoucher(m_year, true, customer, QDate(2024, 3, 5), number, 12100);
    }

    // A sale stored and committed; its id.
    int storedSale(const QString &customer, qint64 number) const
    {
        db::Transaction tr = db::OpenCompanyConnection(m_params);
        Voucher v = sale(customer, number);
        EXPECT_EQ(SaveNewVoucher(tr, v), std::nullopt);
        tr.commit();
        return v.id;
    }

    // Stores the sale numbered `number` in the transaction, changing the stored sale `changed`,
    // as a new sale of the customer or through the text import. The refusal, if any.
    std::optional<QString> store(db::Transaction &tr, Store how, const QString &customer, qint64 number,
                                 int changed) const
    {
        switch (how) {
        case Store::Change: {
            Voucher v = LoadVoucher(tr, changed);
            v.number = number;
            return SaveChangedVoucher(tr, v);
        }
        case Store::New: {
            Voucher v = sale(customer, number);
            return SaveNewVoucher(tr, v);
        }
        case Store::Import: {
            const QString l = SampleFile::line(u"05/03/2024"_s, u"A"_s, u"2"_s, QString::number(number),
                                               u"20123456786"_s, u"RI"_s, u"21"_s, u"Cliente Importado"_s, u"100,00"_s,
                                               u"21,00"_s, u"121,00"_s);
            const VerifiedRows rows = VerifyRows(SampleFile::sampleConfiguration(), {ImportRowFields(l)},
                                                 {false, QDate(2024, 1, 1), QDate(2024, 12, 31)});
            EXPECT_EQ(rows.correct.size(), 1);
            ImportRun run;
            run.yearId = m_year;
            run.consumerAccount = u"1.1.8.2"_s;
            run.defaults = LoadImportDefaults(tr, false);
            const ImportResult result = ImportVouchers(tr, rows.correct, run);
            if (result.imported == 1)
                return std::nullopt;
            return result.rejected.value(0).error;
        }
        }
        return std::nullopt;
    }

    qint64 salesNumbered(qint64 number) const
    {
        db::Transaction tr = db::OpenCompanyConnection(m_params);
        db::Statement s = tr.query(u"select count(*) from asientos where clas = 2 and nro = ?"_s,
                                   {u"0002"_s + QString::number(number).rightJustified(8, u'0')});
        return s.next() ? s.integer(0) : -1;
    }

    int m_year = 0;
};

INSTANTIATE_TEST_SUITE_P(Engines, VoucherWorkstations, ::testing::Values("embedded", "server"));

// The second workstation gives its sale the number the first is storing, or stored after the
// second began: it is told to try again, and trying again it is refused as a duplicate. Each
// sale has its own customer, so that nothing else they write is shared.
TEST_P(VoucherWorkstations, TwoSalesNeverTakeOneNumber)
{
    db::ConnectionParams shortWait = m_params;
    shortWait.lockTimeout = 1; // both are in this thread: the second would wait on the first for ever
    const struct
    {
        Store first, second;
    } pairs[] = {
        {Store::Change, Store::Change}, {Store::Change, Store::New},    {Store::New, Store::Change},
        {Store::Change, Store::Import}, {Store::Import, Store::Change},
    };
    const QString firstCustomer = u"1.1.8.1"_s;
    const QString secondCustomer = u"1.1.8.2"_s;
    qint64 number = 0;
    for (const auto &p : pairs) {
        for (const bool savedMeanwhile : {false, true}) {
            SCOPED_TRACE(std::string(storeName(p.first)) + " then " + storeName(p.second)
                         + (savedMeanwhile ? ", the first saved meanwhile" : ", the first still saving"));
            number += 10;
            const int firstChanged = storedSale(firstCustomer, number + 1);
            const int secondChanged = storedSale(secondCustomer, number + 2);
            const qint64 target = number + 3;

            db::Connection one = db::Connection::open(m_params);
            db::Connection two = db::Connection::open(shortWait);
            db::Transaction a = one.begin();
            db::Transaction b = two.begin();
            EXPECT_EQ(store(a, p.first, firstCustomer, target, firstChanged), std::nullopt);
            if (savedMeanwhile)
                a.commit();
            try {
                const std::optional<QString> refusal = store(b, p.second, secondCustomer, target, secondChanged);
                ADD_FAILURE() << "the second workstation stored it too: "
                              << refusal.value_or(u"(no refusal)"_s).toStdString();
            } catch (const db::Error &e) {
                EXPECT_TRUE(e.isConcurrentChange()) << e.message().toStdString();
            }
            b.rollback();
            if (!savedMeanwhile)
                a.commit();

            db::Transaction again = two.begin();
            const std::optional<QString> refusal = store(again, p.second, secondCustomer, target, secondChanged);
            again.rollback();
            EXPECT_EQ(refusal.value_or(QString()),
                      p.second == Store::Import ? DuplicateInvoiceError : DuplicateVoucherMessage);
            EXPECT_EQ(salesNumbered(target), 1);
        }
    }
}

} // namespace
