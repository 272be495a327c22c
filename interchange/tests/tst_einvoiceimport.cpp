/*
 * Tests reading the electronic-invoice sales pair, a voucher file and a rate file, and importing
 * it into the fixture's company. Each test describes vouchers as Sale values. files() writes them
 * through RecordLayout into the work folder and opens them as an InfoFilePair, and import() hands
 * what ReadElectronicInvoices reads to ImportElectronicInvoices in one transaction. The checks
 * cover pass codes, duplicate keys, customer lookup, refusals of what cannot be stored whole, file
 * names, gross-income jurisdictions, the TImportCitiForm window and random damage to the records.
 */
#include "accounts/accountcodes.h"
#include "db/statement.h"
#include "importfixture.h"
#include "interchange/einvoiceimport.h"
#include "interchange/ui/timportcitiform.h"
#include "taxformats/infofilepair.h"
#include "taxformats/recordlayout.h"
#include "vat/voucher.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The defaults describe one balanced invoice: net 10000 plus VAT 2100 gives the total of 12100. A
// test changes only the fields its case needs.
struct Sale
{
    int type = 1;
    int number = 1;
    QString docType = u"80"_s;
    QString doc = u"30500010912"_s;
    QString name = u"Cliente Electronico"_s;
    qint64 total = 12100;
    qint64 nonTaxed = 0;
    qint64 exempt = 0;
    qint64 grossIncome = 0;
    qint64 municipal = 0;
    qint64 internal = 0;
    QString currency = u"PES"_s;
    // Each entry becomes one rate record. Tests of type 11 clear the list, so such a voucher has
    // no rate record at all.
    QList<std::array<qint64, 3>> rates = {{10000, 5, 2100}}; // net, authority code, VAT
};

class ElectronicInvoices : public ImportFixture
{
protected:
    static QString voucherLine(const Sale &s)
    {
        auto a = [](qint64 v) { return QString::number(v); };
        // The fields follow the salesVoucher layout. The point of sale is always "2", the number
        // is written as both first and last, and the count of rate records comes from
        // s.rates.size(), so the voucher agrees with its rate lines unless a test damages one of
        // them.
        return RecordLayout::salesVoucher().write(
            {u"20240305"_s, a(s.type),    u"2"_s,          a(s.number),       a(s.number),
             s.docType,     s.doc,        s.name,          a(s.total),        a(s.nonTaxed),
             u"0"_s,        a(s.exempt),  u"0"_s,          a(s.grossIncome),  a(s.municipal),
             a(s.internal), s.currency,   u"0001000000"_s, a(s.rates.size()), u"0"_s,
             u"0"_s,        u"20240405"_s});
    }
    static QStringList rateLines(const Sale &s)
    {
        QStringList out;
        for (const auto &r : s.rates)
            out << RecordLayout::salesRate().write({QString::number(s.type), u"2"_s, QString::number(s.number),
                                                    QString::number(r[0]), QString::number(r[1]),
                                                    QString::number(r[2])});
        return out;
    }
    InfoFilePair files(const QList<Sale> &sales, const QStringList &voucherLines = {}, const QStringList &rates = {},
                       const QString &voucherFile = u"VENTAS.txt"_s,
                       const QString &rateFile = u"VENTAS_ALICUOTAS.txt"_s)
    {
        QStringList v = voucherLines, r = rates;
        // When voucher lines are given, they and the given rate lines are written as they are, and
        // sales is ignored.
        if (v.isEmpty())
            for (const Sale &s : sales) {
                v << voucherLine(s);
                r << rateLines(s);
            }
        const QString dir = m_work.path();
        auto write = [&](const QString &name, const QStringList &lines) {
            QFile f(QDir(dir).filePath(name));
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            for (const QString &l : lines)
                f.write(l.toLatin1() + "\r\n");
        };
        write(voucherFile, v);
        write(rateFile, r);
        InfoFilePair pair;
        QString error;
        // The pair is found from the voucher file's name. ElectronicInvoiceFiles must recognise
        // that name, because its result is dereferenced.
        EXPECT_TRUE(pair.open(*ElectronicInvoiceFiles(QDir(dir).filePath(voucherFile)), &error)) << error.toStdString();
        return pair;
    }
    ElectronicResult import(const InfoFilePair &pair, bool commit = true, const QString &jurisdiction = {})
    {
        ElectronicRun run;
        run.yearId = m_state.CurrentFiscalYear.id;
        run.jurisdiction = jurisdiction;
        db::Transaction tr = begin();
        ElectronicResult r = ImportElectronicInvoices(tr, ReadElectronicInvoices(pair), run);
        // With commit false, or when nothing was imported, tr goes out of scope uncommitted.
        if (commit && r.imported > 0)
            tr.commit();
        return r;
    }
    QStringList codes() const
    {
        db::Transaction tr = begin();
        // There is one string per pass, in id order: the first 12 characters of ivadata, a space,
        // then the amount.
        return testsupport::rows(
            tr.query(u"select substring(ivadata from 1 for 12) || ' ' || imp from pases order by id"_s));
    }
};

// This test imports four vouchers: the default invoice, a type 3 note, a type 11 voucher with no
// rates, and a 10.5 % one whose total is 11050 + 500 + 300 = 11850.
TEST_F(ElectronicInvoices, EachVoucherKindIsCodedAsTheVoucherWindowCodesIt)
{
    Sale note;
    note.type = 3;
    Sale c;
    c.type = 11;
    c.number = 2;
    c.total = 50000;
    c.rates.clear();
    Sale reduced;
    reduced.number = 3;
    reduced.total = 11050 + 500 + 300;
    reduced.rates = {{10000, 4, 1050}};
    reduced.internal = 500;
    reduced.municipal = 300;
    const ElectronicResult r = import(files({Sale{}, note, c, reduced}));
    // On failure it prints the fourth voucher's result text, the one most likely to be refused.
    ASSERT_EQ(r.imported, 4) << r.results.value(3).second.toStdString();
    // The note's codes repeat the invoice's with D and C exchanged. The 10.5 % voucher gets
    // separate passes for internal taxes (500) and municipal perception (300).
    EXPECT_EQ(
        codes(),
        (QStringList{u"00000000000D 12100"_s, u"02100000000C 10000"_s, u"03110210010C 2100"_s, u"00000000001C 12100"_s,
                     u"02100000001D 10000"_s, u"03110210011D 2100"_s, u"00000000000D 50000"_s, u"01010000000C 50000"_s,
                     u"00000000000D 11850"_s, u"04121000000C 500"_s, u"09136000000C 300"_s, u"02100000000C 10000"_s,
                     u"03111105010C 1050"_s}));
    EXPECT_EQ(r.summary(), u"Comprobantes importados: 4   Comprobantes rechazados: 0"_s);
    // The 10.5 % voucher reopens at 10.5 %.
    db::Transaction tr = begin();
    // The stored number joins point of sale 2 in four digits with number 3 in eight, giving
    // '000200000003'.
    const int id = int(
        testsupport::rows(tr.query(u"select id from asientos where nro = '000200000003'"_s)).value(0).toInt());
    const Voucher v = LoadVoucher(tr, id);
    EXPECT_EQ(v.groups[0].ratePosition, 1);
    EXPECT_EQ(v.concepts[1].conceptIndex, 6); // municipal perception, a line of its own
}

TEST_F(ElectronicInvoices, TypePointOfSaleAndNumberAreOneSaleWhateverTheCustomer)
{
    // Two default sales that differ only in number.
    const InfoFilePair pair = files({Sale{}, Sale{.number = 2}});
    EXPECT_EQ(import(pair).imported, 2);
    // The second run of the same pair imports nothing and records no lot. Every line is reported
    // as a duplicate.
    const ElectronicResult again = import(pair);
    EXPECT_EQ(again.imported, 0);
    EXPECT_EQ(again.lot, 0);
    for (const auto &[line, text] : again.results)
        EXPECT_EQ(text, ElectronicDuplicateError);
    // The same invoice naming another customer, in the next run or in the same one, is a copy.
    Sale other;
    other.doc = u"20123456786"_s;
    other.name = u"Otro"_s;
    const ElectronicResult copy = import(files({other}));
    EXPECT_EQ(copy.imported, 0);
    EXPECT_EQ(copy.results.value(0).second, ElectronicDuplicateError);
    Sale third = other; // an invoice C: no rate records, which a second record of its key would take
    third.type = 11;
    third.number = 3;
    third.rates.clear();
    Sale thirdAgain = third;
    thirdAgain.doc = u"27234567891"_s;
    thirdAgain.name = u"Tercero"_s;
    // The duplicate is caught inside a single run too: only the first of the two is imported, and
    // the second result names the copy.
    const ElectronicResult run = import(files({third, thirdAgain}));
    EXPECT_EQ(run.imported, 1);
    EXPECT_EQ(run.results.value(1).second, ElectronicDuplicateError);
    // Another type with that number is another voucher.
    Sale invoiceB = other;
    invoiceB.type = 6;
    EXPECT_EQ(import(files({invoiceB})).imported, 1);
    // The default invoice and the type 6 invoice share the number 000200000001 and are both
    // stored.
    EXPECT_EQ(count(u"select count(*) from asientos where nro = '000200000001'"_s), 2);
}

TEST_F(ElectronicInvoices, CustomersAreFoundByTheirDocumentWithoutLeadingZeros)
{
    // The stored document has hyphens and the file's document has leading zeros. The names differ
    // too, so only the document's digits can make the match.
    exec(u"insert into cuentas (cod, cuenta, imp, clase, doc, tipodoc) values (?, 'Nombre Propio', 1, 2, "
         "'30-50001091-2', '80')"_s,
         {DottedToCode(u"1.1.8.7"_s)});
    Sale s;
    s.doc = u"00000000030500010912"_s;
    s.name = u"OTRO NOMBRE"_s;
    ASSERT_EQ(import(files({s})).imported, 1);
    EXPECT_EQ(text(u"select codprov from asientos"_s), DottedToCode(u"1.1.8.7"_s));
}

TEST_F(ElectronicInvoices, WhatCannotBeStoredWholeIsListedAndNotWritten)
{
    Sale dollars;
    dollars.currency = u"DOL"_s;
    Sale nonTaxed;
    nonTaxed.number = 2;
    // The 500 of non-taxed is included in the total of 12600 = 12100 + 500.
    nonTaxed.nonTaxed = 500;
    nonTaxed.total = 12600;
    Sale third;
    third.number = 3;
    third.total = 4 * 12100;
    // Four rate records on one voucher, with the total four times the single-rate total.
    third.rates = {{10000, 5, 2100}, {10000, 5, 2100}, {10000, 5, 2100}, {10000, 5, 2100}};
    Sale cWithPerception;
    cWithPerception.type = 11;
    cWithPerception.number = 4;
    cWithPerception.total = 10300;
    cWithPerception.grossIncome = 300;
    cWithPerception.rates.clear();
    Sale
        grossIncome; // a gross-income perception needs its jurisdiction, which the files lack and the run does not give
    grossIncome.number = 5;
    grossIncome.total = 12400;
    grossIncome.grossIncome = 300;
    const ElectronicResult r = import(files({dollars, nonTaxed, third, cWithPerception, grossIncome}));
    EXPECT_EQ(r.imported, 0);
    ASSERT_EQ(r.results.size(), 5);
    // Only the gross-income case is refused for the missing jurisdiction. The others are refused
    // for the currency or for not balancing.
    EXPECT_EQ(r.results[4].second, u"Falta la jurisdicción de ingresos brutos (3 dígitos)."_s);
    EXPECT_TRUE(r.results[0].second.contains(u"moneda DOL"_s)) << r.results[0].second.toStdString();
    EXPECT_TRUE(r.results[0].second.contains(u"0002-00000001"_s));
    // Each "No cierra por" text leads with the gap: 5,0 for the 500 of non-taxed, and 3,0 for the
    // 300 of perception on the invoice C.
    EXPECT_EQ(r.results[1].second.left(17), u"No cierra por 5,0"_s);
    // Four rates are refused either by a balance gap or by a text about three rates; the test
    // accepts either.
    EXPECT_TRUE(r.results[2].second.startsWith(u"No cierra por "_s) || r.results[2].second.contains(u"tres"_s))
        << r.results[2].second.toStdString();
    EXPECT_EQ(r.results[3].second.left(17), u"No cierra por 3,0"_s);
    EXPECT_EQ(count(u"select count(*) from asientos"_s), 0);
}

TEST_F(ElectronicInvoices, TheWindowLoadsThePairAndImportsIt)
{
    files({Sale{}, Sale{.number = 2}});
    TImportCitiForm w(m_state, m_prompter);
    // A name that ElectronicInvoiceFiles does not recognise only brings a notice and leaves import
    // disabled.
    m_prompter.answerOpenFile(m_work.file(u"otro.txt"_s));
    w.findChild<QPushButton *>(u"btnOpen"_s)->click();
    EXPECT_EQ(m_prompter.notices(), QStringList{u"El archivo seleccionado no es válido"_s});
    EXPECT_FALSE(w.findChild<QPushButton *>(u"btnImport"_s)->isEnabled());
    // Choosing the rate file loads the whole pair: its two vouchers fill lv1.
    m_prompter.answerOpenFile(m_work.file(u"VENTAS_ALICUOTAS.txt"_s));
    w.findChild<QPushButton *>(u"btnOpen"_s)->click();
    EXPECT_EQ(w.findChild<QTableWidget *>(u"lv1"_s)->rowCount(), 2);
    w.findChild<QPushButton *>(u"btnImport"_s)->click();
    EXPECT_EQ(w.findChild<QLabel *>(u"lerrors"_s)->text(),
              u"Comprobantes importados: 2   Comprobantes rechazados: 0"_s);
    // The lot number comes from the window's last result; both vouchers are stored as class 2
    // entries under it.
    EXPECT_EQ(count(u"select count(*) from asientos where clas = 2 and nlote = ?"_s, {w.lastResult().lot}), 2);
    // Each result reads whole: its column takes the list's width.
    w.show();
    QApplication::processEvents();
    auto *results = w.findChild<QTableWidget *>(u"lv2"_s);
    ASSERT_GT(results->rowCount(), 0);
    // The two columns together must span the viewport, with one pixel of tolerance.
    EXPECT_GE(results->columnWidth(0) + results->columnWidth(1), results->viewport()->width() - 1);
    EXPECT_GE(results->columnWidth(1), results->fontMetrics().horizontalAdvance(results->item(0, 1)->text()) / 2);
}

TEST_F(ElectronicInvoices, ThePairIsFoundUnderEachOfItsNames)
{
    const QDir dir(m_work.path());
    // The files are left empty; only their names matter to ElectronicInvoiceFiles.
    for (const char *name : {"VENTAS.txt", "ALICUOTAS.txt", "LIBRO_IVA_DIGITAL_VENTAS_CBTE.txt",
                             "libro_iva_digital_ventas_alicuotas.TXT", "COMPRAS.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const struct
    {
        const char *chosen, *vouchers, *rates;
    } cases[] = {
        {"VENTAS.txt", "VENTAS.txt", "ALICUOTAS.txt"},
        {"ALICUOTAS.txt", "VENTAS.txt", "ALICUOTAS.txt"},
        {"alicuotas.txt", "VENTAS.txt", "alicuotas.txt"},
        {"VENTAS_ALICUOTAS.txt", "VENTAS.txt", "VENTAS_ALICUOTAS.txt"},
        {"LIBRO_IVA_DIGITAL_VENTAS_CBTE.txt", "LIBRO_IVA_DIGITAL_VENTAS_CBTE.txt",
         "libro_iva_digital_ventas_alicuotas.TXT"},
        {"libro_iva_digital_ventas_alicuotas.TXT", "LIBRO_IVA_DIGITAL_VENTAS_CBTE.txt",
         "libro_iva_digital_ventas_alicuotas.TXT"},
    };
    // Whichever member of a pair is chosen, both paths come back in sales mode. In these cases the
    // rate path equals the chosen name when a rate name was chosen.
    for (const auto &c : cases) {
        const auto paths = ElectronicInvoiceFiles(dir.filePath(QString::fromLatin1(c.chosen)));
        ASSERT_TRUE(paths) << c.chosen;
        EXPECT_EQ(paths->mode, InfoFilePair::Mode::Sales);
        EXPECT_EQ(paths->vouchers, dir.filePath(QString::fromLatin1(c.vouchers))) << c.chosen;
        EXPECT_EQ(paths->rates, dir.filePath(QString::fromLatin1(c.rates))) << c.chosen;
    }
    // Purchase files, an unknown name and a .csv give no pair.
    for (const char *name : {"COMPRAS.txt", "COMPRAS_ALICUOTAS.txt", "otro.txt", "VENTAS.csv"})
        EXPECT_FALSE(ElectronicInvoiceFiles(dir.filePath(QString::fromLatin1(name)))) << name;
    // Without ALICUOTAS.txt beside it, VENTAS.txt pairs with the information regime's rate file.
    ASSERT_TRUE(QFile::remove(dir.filePath(u"ALICUOTAS.txt"_s)));
    QFile regime(dir.filePath(u"VENTAS_ALICUOTAS.txt"_s));
    ASSERT_TRUE(regime.open(QIODevice::WriteOnly));
    regime.close();
    EXPECT_EQ(ElectronicInvoiceFiles(dir.filePath(u"VENTAS.txt"_s))->rates, dir.filePath(u"VENTAS_ALICUOTAS.txt"_s));
}

TEST_F(ElectronicInvoices, AGrossIncomePerceptionTakesTheRunsJurisdiction)
{
    Sale perceived;
    // The total of 12400 is the default 12100 plus the 300 of perception.
    perceived.total = 12400;
    perceived.grossIncome = 300;
    const ElectronicResult r = import(files({perceived}), true, u"902"_s);
    ASSERT_EQ(r.imported, 1) << r.results.value(0).second.toStdString();
    // The gross-income record: P, the jurisdiction, the customer's CUIT, the date, branch and number.
    EXPECT_EQ(text(u"select concepto from asientos"_s), u"P90230500010912050324000200000001FA0000000300"_s);

    const struct
    {
        const char16_t *registration, *jurisdiction;
    } registrations[] = {
        {u"901-123456-7", u"901"},
        {u"9241234567", u"924"},
        {u"925-123456-7", u""},
        {u"30-71234567-8", u""},
        {u"", u""},
        {u"902", u""},
    };
    // A registration that starts 901 or 924 gives those three digits, whether hyphenated or not.
    // 925, a CUIT, an empty text and a bare "902" all give nothing.
    for (const auto &c : registrations)
        EXPECT_EQ(JurisdictionOfRegistration(QString::fromUtf16(c.registration)), QString::fromUtf16(c.jurisdiction))
            << QString::fromUtf16(c.registration).toStdString();
}

TEST_F(ElectronicInvoices, TheWindowTakesThePairAsTheAuthorityNamesItAndTheCompanysJurisdiction)
{
    Sale perceived;
    perceived.total = 12400;
    perceived.grossIncome = 300;
    perceived.number = 2;
    // The pair is written under the authority's names VENTAS.txt and ALICUOTAS.txt, and the second
    // voucher carries the perception.
    files({Sale{}, perceived}, {}, {}, u"VENTAS.txt"_s, u"ALICUOTAS.txt"_s);
    // The company's registration preselects jurisdiction 913 in the combo before any file is
    // opened.
    m_state.companyData.ingbrut = u"913-555555-1"_s;
    TImportCitiForm w(m_state, m_prompter);
    EXPECT_EQ(w.findChild<QComboBox *>(u"cbJuris"_s)->currentText(), u"913 Mendoza"_s);
    m_prompter.answerOpenFile(m_work.file(u"ALICUOTAS.txt"_s));
    w.findChild<QPushButton *>(u"btnOpen"_s)->click();
    EXPECT_TRUE(m_prompter.notices().isEmpty()) << m_prompter.notices().join(u'/').toStdString();
    EXPECT_EQ(w.findChild<QLabel *>(u"lfile1"_s)->text(), u"VENTAS.txt"_s);
    EXPECT_EQ(w.findChild<QLabel *>(u"lfile2"_s)->text(), u"ALICUOTAS.txt"_s);
    ASSERT_EQ(w.findChild<QTableWidget *>(u"lv1"_s)->rowCount(), 2);
    // Chosen by typing its code.
    QTest::keyClicks(w.findChild<QComboBox *>(u"cbJuris"_s), u"904"_s);
    EXPECT_EQ(w.findChild<QComboBox *>(u"cbJuris"_s)->currentText(), u"904 Córdoba"_s);
    w.findChild<QPushButton *>(u"btnImport"_s)->click();
    EXPECT_EQ(w.findChild<QLabel *>(u"lerrors"_s)->text(),
              u"Comprobantes importados: 2   Comprobantes rechazados: 0"_s);
    EXPECT_EQ(text(u"select concepto from asientos where nro = '000200000002'"_s).left(4), u"P904"_s);
}

// Random damage to the pair of files: every record is stored whole and balanced, or refused.
TEST_F(ElectronicInvoices, RandomlyDamagedRecordsNeverStoreHalfAVoucher)
{
    // A voucher with two rates: 12100 at 2100 VAT and 11050 at 1050, so the total is 23150.
    Sale two;
    two.number = 2;
    two.total = 12100 + 11050;
    two.rates = {{10000, 5, 2100}, {10000, 4, 1050}};
    const QStringList vouchers = {voucherLine(Sale{}), voucherLine(two)};
    const QStringList rates = rateLines(Sale{}) + rateLines(two);
    const QString alphabet = u"0123456789 AZ-"_s;
    // The fixed seed makes the 60 damaged cases the same on every run.
    QRandomGenerator random(3034);
    int imported = 0;
    for (int m = 0; m < 60; ++m) {
        QStringList v = vouchers, r = rates;
        // Each case picks one file, then one line in it, and applies one to three edits. An edit
        // deletes a character one time in four and otherwise overwrites it with a character of the
        // alphabet.
        QStringList &target = random.bounded(2) ? v : r;
        QString &l = target[int(random.bounded(target.size()))];
        for (int e = 1 + int(random.bounded(3)); e > 0; --e) {
            const int at = int(random.bounded(l.size()));
            if (random.bounded(4) == 0)
                l.remove(at, 1);
            else
                l[at] = alphabet[int(random.bounded(alphabet.size()))];
        }
        // With no Sale values, the damaged lines are written exactly as they are.
        const InfoFilePair pair = files({}, v, r);
        ElectronicRun run;
        run.yearId = m_state.CurrentFiscalYear.id;
        db::Transaction tr = begin();
        ElectronicResult result;
        // Each run starts from an empty company, because the previous transaction was never
        // committed.
        ASSERT_NO_THROW(result = ImportElectronicInvoices(tr, ReadElectronicInvoices(pair), run));
        imported += result.imported;
        // The query counts entries whose npas differs from their number of passes, or whose debits
        // minus credits are not zero. There must be none.
        EXPECT_EQ(
            testsupport::rows(tr.query(
                u"select count(*) from asientos a where a.npas <> (select count(*) from pases p where p.idasi = a.id) "
                "or (select sum(iif(dh = 'D', imp, -imp)) from pases p where p.idasi = a.id) <> 0"_s)),
            QStringList{u"0"_s});
    } // each run rolled back
    // At least one damaged pair still imports, so the balance check is not vacuous.
    EXPECT_GT(imported, 0);
}

} // namespace
