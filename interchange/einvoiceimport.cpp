/*
 * Reads a pair of fixed-width sales files (vouchers and their VAT rate lines) into
 * ElectronicInvoice records and imports the valid ones as sales vouchers. ElectronicInvoiceFiles
 * works out the pair from whichever file the user chose. ReadElectronicInvoices parses each
 * voucher line with the rate lines tied to it; an unusable record is kept and carries an error
 * text rather than being dropped. ImportElectronicInvoices then runs inside one transaction: for
 * each invoice it finds or creates the party, builds the voucher and its lines, and checks balance
 * and duplicates. It stores through a single writer and records one outcome per file line, plus
 * the writer's lot.
 */
#include "interchange/einvoiceimport.h"

#include "accounts/accountcodes.h"
#include "base/amountreading.h"
#include "base/helpers.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "interchange/importedvoucher.h"
#include "taxformats/infofilepair.h"
#include "taxformats/recordlayout.h"
#include "vat/conceptlist.h"
#include "vat/voucher.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// The voucher rate list position of the authority's VAT rate code.
int ratePositionOfCode(int code)
{
    // Unknown codes give -1, which the reader treats as an invalid rate line.
    switch (code) {
    case 5: return 0; // 21 %
    case 4: return 1; // 10.5 %
    case 6: return 2; // 27 %
    case 8: return 3; // 5 %
    case 9: return 4; // 2.5 %
    case 3: return 5; // 0 %
    default: return -1;
    }
}

QString stripZeros(const QString &digits)
{
    QString d = digits;
    // An all-zero string becomes empty: "000" gives "".
    while (d.startsWith(u'0'))
        d.remove(0, 1);
    return d;
}

// The file of that name in the folder, whatever the letter case on disk; empty when missing.
QString fileIn(const QDir &folder, const QString &name)
{
    // Hidden files count too. The first case-insensitive match in the listing wins.
    for (const QString &entry : folder.entryList(QDir::Files | QDir::Hidden))
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return {};
}

} // namespace

std::optional<InfoFilePair::Paths> ElectronicInvoiceFiles(const QString &chosenFile)
{
    const QFileInfo chosen(chosenFile);
    const QString name = chosen.fileName().toUpper();
    const QDir folder = chosen.absoluteDir();
    // Choosing "alicuotas.txt" gives the uppercase name "ALICUOTAS.TXT", so the rates side is the
    // chosen file and "VENTAS.txt" is looked up as the partner. When the partner is missing, its
    // path is still built with the expected name.
    auto pair = [&](const QString &vouchers, const QString &rates) {
        // The file the user chose is taken as it is; its partner as it is on disk.
        const bool choseVouchers = name == vouchers.toUpper();
        const QString other = choseVouchers ? rates : vouchers;
        QString found = fileIn(folder, other);
        if (found.isEmpty())
            found = folder.filePath(other);
        return InfoFilePair::Paths{InfoFilePair::Mode::Sales, choseVouchers ? chosen.absoluteFilePath() : found,
                                   choseVouchers ? found : chosen.absoluteFilePath()};
    };
    if (name == u"LIBRO_IVA_DIGITAL_VENTAS_CBTE.TXT" || name == u"LIBRO_IVA_DIGITAL_VENTAS_ALICUOTAS.TXT")
        return pair(u"LIBRO_IVA_DIGITAL_VENTAS_CBTE.txt"_s, u"LIBRO_IVA_DIGITAL_VENTAS_ALICUOTAS.txt"_s);
    if (name == u"ALICUOTAS.TXT")
        return pair(u"VENTAS.txt"_s, u"ALICUOTAS.txt"_s);
    if (name == u"VENTAS_ALICUOTAS.TXT")
        return pair(u"VENTAS.txt"_s, u"VENTAS_ALICUOTAS.txt"_s);
    // With vouchers chosen, the rates partner is "ALICUOTAS.txt" unless only
    // "VENTAS_ALICUOTAS.txt" exists in the folder.
    if (name == u"VENTAS.TXT")
        return pair(u"VENTAS.txt"_s,
                    fileIn(folder, u"ALICUOTAS.txt"_s).isEmpty() && !fileIn(folder, u"VENTAS_ALICUOTAS.txt"_s).isEmpty()
                        ? u"VENTAS_ALICUOTAS.txt"_s
                        : u"ALICUOTAS.txt"_s);
    return std::nullopt;
}

QString JurisdictionOfRegistration(const QString &grossIncomeNumber)
{
    const QString digits = DigitsOnly(grossIncomeNumber);
    const QString t = grossIncomeNumber.trimmed();
    // At least four digits are needed, and the trimmed text must start with the first three.
    // "901-123456" gives "901", while "A901123" gives nothing. Only 901 to 924 are returned.
    if (digits.size() < 4 || !t.startsWith(digits.left(3)))
        return {};
    const int j = digits.left(3).toInt();
    return j >= 901 && j <= 924 ? digits.left(3) : QString();
}

QString ElectronicInvoice::label() const
{
    // Type 6, branch 3 and number 125 give "tipo 6 0003-00000125".
    return u"tipo "_s + QString::number(type) + u' ' + QString::number(branch).rightJustified(4, u'0') + u'-'
        + QString::number(number).rightJustified(8, u'0');
}

QList<ElectronicInvoice> ReadElectronicInvoices(const InfoFilePair &files)
{
    const RecordLayout &vl = RecordLayout::salesVoucher();
    const RecordLayout &rl = RecordLayout::salesRate();
    QList<ElectronicInvoice> out;
    for (int i = 0; i < files.vouchers().size(); ++i) {
        const QString &line = files.vouchers()[i];
        ElectronicInvoice e;
        // Line numbers are 1-based and are set before blank lines are skipped. A blank line yields
        // no record, but later lines keep their own numbers.
        e.line = i + 1;
        if (line.trimmed().isEmpty())
            continue;
        if (!vl.fits(line)) {
            e.error = u"El registro "_s + QString::number(e.line) + u" no tiene el ancho de un comprobante."_s;
            out << e;
            continue;
        }
        const QStringList f = vl.read(line);
        QStringList bad;
        // Field numbers are 1-based and the read list is 0-based, hence `field - 1`. A bad field
        // adds its name and yields 0, so every bad field is collected before the invoice is
        // rejected. More than 18 significant digits counts as bad, which keeps the value within
        // qint64.
        auto number = [&](int field) -> qint64 {
            const QString t = f.value(field - 1).trimmed();
            if (t.isEmpty() || !RecordField::isDigits(t) || stripZeros(t).size() > 18) {
                bad << vl.field(field).name;
                return 0;
            }
            return stripZeros(t).toLongLong();
        };
        auto amount = [&](int field) {
            const std::optional<Cents> a = ReadAmount(f.value(field - 1), AmountReading::RecordDigits);
            if (!a)
                bad << vl.field(field).name;
            return a.value_or(Cents());
        };
        e.date = QDate::fromString(f.value(0), u"yyyyMMdd"_s);
        if (!e.date.isValid())
            bad << vl.field(1).name;
        e.type = int(number(2));
        e.branch = int(number(3));
        e.number = number(4);
        e.lastNumber = number(5);
        // Direct reads use 0-based positions: f.value(5) is field 6.
        e.documentType = f.value(5).trimmed();
        e.document = stripZeros(DigitsOnly(f.value(6)));
        e.name = f.value(7).trimmed();
        e.total = amount(9);
        e.nonTaxed = amount(10);
        e.nonCategorised = amount(11);
        e.exempt = amount(12);
        e.national = amount(13);
        e.grossIncome = amount(14);
        e.municipal = amount(15);
        e.internalTaxes = amount(16);
        e.currency = f.value(16).trimmed();
        e.otherTaxes = amount(21);
        const QString due = f.value(21).trimmed();
        // A missing or all-zero due date falls back to the voucher date.
        e.due = due.isEmpty() || due == u"00000000" ? e.date : QDate::fromString(due, u"yyyyMMdd"_s);
        if (!e.due.isValid())
            bad << vl.field(22).name;
        // These bounds match the 4- and 8-digit widths of the label. A breach is reported under
        // field 4's name.
        if (e.branch > 9999 || e.number > 99999999 || e.lastNumber > 99999999)
            bad << vl.field(4).name;
        if (!bad.isEmpty()) {
            e.error = u"Comprobante "_s + e.label() + u": campos inválidos: "_s + bad.join(u", "_s);
            out << e;
            continue;
        }
        // Currency is checked only once every field is valid.
        if (e.currency != u"PES") {
            e.error = u"Comprobante "_s + e.label() + u" en moneda "_s + e.currency
                + u": solo se importan comprobantes en pesos."_s;
            out << e;
            continue;
        }
        // ratesOf gives the range of rate lines that belong to voucher i.
        const InfoFilePair::RateLines rates = files.ratesOf(i);
        for (int r = 0; r < rates.count; ++r) {
            const QString &rateLine = files.rates()[rates.first + r];
            const QStringList rf = rl.read(rateLine);
            // Validation happens before the count check, so a bad fourth line reports as invalid
            // rather than as too many.
            const int position = ratePositionOfCode(rf.value(4).trimmed().toInt());
            if (!rl.fits(rateLine) || !RecordField::isDigits(rf.value(3).trimmed())
                || !RecordField::isDigits(rf.value(5).trimmed()) || position < 0) {
                e.error = u"Comprobante "_s + e.label() + u": alícuota "_s + QString::number(r + 1) + u" inválida."_s;
                break;
            }
            if (r >= 3) {
                e.error = u"Comprobante "_s + e.label() + u": más de tres alícuotas."_s;
                break;
            }
            e.net[r] = ReadAmount(rf.value(3), AmountReading::RecordDigits).value_or(Cents());
            e.ratePosition[r] = position;
            e.vat[r] = ReadAmount(rf.value(5), AmountReading::RecordDigits).value_or(Cents());
            // `rates` counts the lines accepted so far. Lines read before a break stay, but the
            // error already rejects the invoice.
            e.rates = r + 1;
        }
        // An invoice or receipt C carries its amount as exempt.
        if ((e.type == 11 || e.type == 15) && e.exempt.isZero())
            e.exempt = e.total;
        // Invoices with an error are kept, so the import reports them against their line.
        out << e;
    }
    return out;
}

QString ElectronicResult::summary() const
{
    return u"Comprobantes importados: "_s + QString::number(imported) + u"   Comprobantes rechazados: "_s
        + QString::number(rejected());
}

ElectronicResult ImportElectronicInvoices(db::Transaction &tr, const QList<ElectronicInvoice> &invoices,
                                          const ElectronicRun &run)
{
    ElectronicResult result;
    // One writer serves all invoices, so every stored voucher ends up in the lot read at the end.
    ImportedVoucherWriter writer(tr, run.yearId, true);
    const ImportDefaults defaults = LoadImportDefaults(tr, false);
    const ConceptList company = ConceptList::parse(LoadCompanyConcepts(tr, true).list);
    // Perceptions go to their own concepts; without an account of their own, the VAT perception's.
    std::array<QString, ConceptKinds> accounts;
    // Kinds not listed keep empty account codes.
    for (int k : {0, 1, 2, 3, 4, 6, 8, 9})
        accounts[k] = !company.entries[k].isEmpty() ? company.entries[k].code
                                                    : defaults.accounts[k == 8 || k == 9 ? 6 : k];
    ImportRun partyRun;
    partyRun.purchases = false;
    partyRun.yearId = run.yearId;
    partyRun.operationType = run.operationType;
    partyRun.porib = run.porib;
    partyRun.defaults = defaults;
    // One directory serves the whole run and is passed to every party lookup.
    PartyDirectory parties;

    for (const ElectronicInvoice &e : invoices) {
        auto reject = [&](const QString &why) { result.results.append({e.line, why}); };
        if (!e.error.isEmpty()) {
            // A reading error becomes the rejection text for the same file line.
            reject(e.error);
            continue;
        }
        TRecData party;
        // Any other document type is sent as "99", and an empty document as "0".
        party.documentType = e.documentType == u"80" || e.documentType == u"96" ? e.documentType : u"99"_s;
        party.document = e.document.isEmpty() ? u"0"_s : e.document;
        party.name = e.name;
        party.responsibility = run.responsibility;
        const PartyFound p = FindOrCreateParty(tr, parties, party, partyRun);
        if (!p.error.isEmpty()) {
            reject(p.error);
            continue;
        }

        ImportedVoucher in;
        in.sales = true;
        in.creditNote = IsCreditNoteType(e.type);
        in.yearId = run.yearId;
        in.type = e.type;
        in.shortCode = writer.types().ShortCode(e.type);
        in.typeLetter = TypeLetter(in.shortCode);
        in.party = p.code;
        in.partyOperationType = p.operationType;
        in.runOperationType = run.operationType;
        in.name = e.name;
        in.document = e.document;
        in.responsibility = run.responsibility;
        in.branch = e.branch;
        in.number = e.number;
        in.lastNumber = e.lastNumber;
        in.date = e.date;
        in.due = e.due;
        in.porib = run.porib;
        in.jurisdiction = run.jurisdiction.trimmed();
        in.accounts = accounts;
        in.total = e.total;
        in.exempt = e.exempt;
        // Amounts not passed here or in the rates, such as the national, non-taxed,
        // non-categorised and other taxes, leave the voucher unbalanced, and the check below
        // rejects it.
        in.concepts = {{1, e.internalTaxes}, {5, e.grossIncome}, {6, e.municipal}};
        for (int g = 0; g < e.rates; ++g)
            in.rates.append({true, e.ratePosition[g], e.net[g], e.vat[g]});
        Voucher v = BuildImportedVoucher(in);
        const BuiltLines built = BuildVoucherLines(v);
        // Debits of 1210.00 against credits of 1200.00 give a rejection naming the absolute
        // difference of 10.00.
        if (built.debit != built.credit) {
            const Cents diff = (built.debit - built.credit).abs();
            reject(u"No cierra por "_s + diff.format(u",0.00")
                   + u": el comprobante tiene importes que no se importan"_s);
            continue;
        }
        // The duplicate check comes before storing, so a repeated sale is rejected and never
        // written.
        if (ImportedSaleExists(tr, v)) {
            reject(ElectronicDuplicateError);
            continue;
        }
        // A refusal rejects only this invoice, and the loop goes on with the next.
        if (auto refusal = writer.store(v, false)) {
            reject(*refusal);
            continue;
        }
        ++result.imported;
        result.results.append({e.line, ElectronicImportedText});
    }
    result.lot = writer.storedLot();
    return result;
}
