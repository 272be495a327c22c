/*
 * Keeps a sales or purchases declaration as two line lists, voucher lines and VAT rate lines, and
 * edits them in memory until save writes only the lists that differ from their copies as read.
 * pairOf maps any of the four file names to both paths, and open reads both files before it
 * replaces any member. A voucher's rate lines are found by comparing fixed stretches of the
 * voucher line with the start of each rate line; ratesOf, apply and removeVoucher all take those
 * lines to be consecutive. apply builds every record first and writes into the lists only when all
 * of them have their layout's length.
 */
#include "infofilepair.h"

#include "blanks.h"
#include "linefile.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// A stretch of the voucher key: where it stands in a voucher line and in a rate line.
struct KeyPart
{
    int voucherPos;
    int ratePos;
    int length;
};

// Type, point of sale and number; purchases add the seller's document code and number.
constexpr KeyPart kSalesKey[] = {{8, 0, 28}};
// Offsets count from 0. The second stretch starts right where the first ends in a rate line (0 +
// 28), so a purchase rate line opens with one 50-character key.
constexpr KeyPart kPurchaseKey[] = {{8, 0, 28}, {52, 28, 22}};
// The voucher fields a rate record repeats, by field number.
constexpr int kSalesKeyFields[] = {2, 3, 4};
// Numbers count from 1: apply reads field n at index n - 1, and the rate record starts with these
// fields in this order.
constexpr int kPurchaseKeyFields[] = {2, 3, 4, 6, 7};

// The name as it is on disk when only the letter case differs.
QString onDisk(const QDir &folder, const QString &name)
{
    // An exact name is used as it is, without listing the folder.
    if (folder.exists(name))
        return folder.filePath(name);
    // Otherwise the folder's files, hidden ones included, are scanned in name order, and the first
    // that differs only in letter case wins.
    const QStringList entries = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    }
    // With no match the expected name is returned anyway, so the later read reports the missing
    // file.
    return folder.filePath(name);
}

} // namespace

std::optional<InfoFilePair::Paths> InfoFilePair::pairOf(const QString &chosenFile)
{
    const QFileInfo chosen(chosenFile);
    // Upper-cased so that the comparisons below ignore letter case.
    const QString name = chosen.fileName().toUpper();
    Mode mode;
    QString vouchers;
    QString rates;
    if (name == u"VENTAS.TXT" || name == u"VENTAS_ALICUOTAS.TXT") {
        mode = Mode::Sales;
        vouchers = u"VENTAS.txt"_s;
        rates = u"VENTAS_ALICUOTAS.txt"_s;
    } else if (name == u"COMPRAS.TXT" || name == u"COMPRAS_ALICUOTAS.TXT") {
        mode = Mode::Purchases;
        vouchers = u"COMPRAS.txt"_s;
        rates = u"COMPRAS_ALICUOTAS.txt"_s;
    } else {
        return std::nullopt;
    }
    const QDir folder = chosen.absoluteDir();
    // The file the user chose is taken as it is, even when another case variant exists.
    const bool choseVouchers = name.compare(vouchers, Qt::CaseInsensitive) == 0;
    return Paths{mode, choseVouchers ? chosen.absoluteFilePath() : onDisk(folder, vouchers),
                 choseVouchers ? onDisk(folder, rates) : chosen.absoluteFilePath()};
}

bool InfoFilePair::open(const Paths &paths, QString *error)
{
    // On any failure the error comes from LineFile::read and the pair held so far is left
    // untouched.
    auto vouchers = LineFile::read(paths.vouchers, error);
    if (!vouchers)
        return false;
    auto rates = LineFile::read(paths.rates, error);
    if (!rates)
        return false;
    m_paths = paths;
    m_vouchers = m_readVouchers = std::move(*vouchers);
    m_rates = m_readRates = std::move(*rates);
    return true;
}

bool InfoFilePair::save(QString *error) const
{
    QList<LineFile::Content> changed;
    if (m_vouchers != m_readVouchers)
        changed.append({m_paths.vouchers, m_vouchers});
    if (m_rates != m_readRates)
        changed.append({m_paths.rates, m_rates});
    // Nothing changed gives true without writing; otherwise writeAll replaces both files or
    // neither.
    return changed.isEmpty() || LineFile::writeAll(changed, error);
}

bool InfoFilePair::isChanged() const
{
    return m_vouchers != m_readVouchers || m_rates != m_readRates;
}

std::optional<InfoFilePair::WidthProblem> InfoFilePair::widthProblem() const
{
    // Checks the lines as read, not the edited ones, and reports only the first bad line.
    const auto firstBad = [](const QString &path, const QStringList &lines,
                             const RecordLayout &layout) -> std::optional<WidthProblem> {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!layout.fits(lines[i]))
                return WidthProblem{path, int(i + 1), int(trimBlanks(lines[i]).size()), layout.length()};
        }
        return std::nullopt;
    };
    if (auto problem = firstBad(m_paths.vouchers, m_readVouchers, voucherLayout()))
        return problem;
    return firstBad(m_paths.rates, m_readRates, rateLayout());
}

QString InfoFilePair::widthProblemText(const WidthProblem &problem)
{
    return u"El archivo \"%1\" no tiene el formato esperado: la línea %2 tiene %3 caracteres y deben ser %4.\r\n"
           "Quiere abrirlo de todos modos?"_s.arg(QDir::toNativeSeparators(problem.path))
               .arg(problem.line)
               .arg(problem.length)
               .arg(problem.expected);
}

const RecordLayout &InfoFilePair::voucherLayout() const
{
    return mode() == Mode::Sales ? RecordLayout::salesVoucher() : RecordLayout::purchaseVoucher();
}

const RecordLayout &InfoFilePair::rateLayout() const
{
    return mode() == Mode::Sales ? RecordLayout::salesRate() : RecordLayout::purchaseRate();
}

bool InfoFilePair::rateMatches(QStringView voucherLine, QStringView rateLine) const
{
    // A voucher line too short to hold a stretch yields a shorter key, which never matches.
    const auto matches = [&](const auto &parts) {
        for (const KeyPart &p : parts) {
            const QStringView key = voucherLine.mid(p.voucherPos, p.length);
            if (key.size() != p.length || rateLine.mid(p.ratePos, p.length) != key)
                return false;
        }
        return true;
    };
    return mode() == Mode::Sales ? matches(kSalesKey) : matches(kPurchaseKey);
}

InfoFilePair::RateLines InfoFilePair::ratesOf(int voucher) const
{
    RateLines found;
    if (voucher < 0 || voucher >= m_vouchers.size())
        return found;
    const QString &line = m_vouchers[voucher];
    for (int i = 0; i < m_rates.size(); ++i) {
        if (rateMatches(line, m_rates[i])) {
            found.first = i;
            break;
        }
    }
    if (found.first < 0)
        return found;
    found.count = 1;
    while (found.first + found.count < m_rates.size() && rateMatches(line, m_rates[found.first + found.count]))
        ++found.count;
    return found;
}

std::optional<InfoFilePair::LengthError> InfoFilePair::apply(int voucher, const QStringList &voucherFields,
                                                             const QList<QStringList> &rateFields)
{
    // write can give the wrong length, for example when appendNumber keeps a value longer than its
    // field.
    const QString record = voucherLayout().write(voucherFields);
    if (record.size() != voucherLayout().length())
        return LengthError{voucherLayout().length(), int(record.size()), record, true};

    QStringList key;
    // value gives an empty string for a field number beyond the list.
    const auto addKey = [&](const auto &numbers) {
        for (int n : numbers)
            key.append(voucherFields.value(n - 1));
    };
    mode() == Mode::Sales ? addKey(kSalesKeyFields) : addKey(kPurchaseKeyFields);

    // The rate lines are found before the voucher line is replaced, so they are matched by the old
    // key even when the edit changes it.
    const RateLines lines = ratesOf(voucher);
    QStringList rateRecords;
    // Only as many records as there are both existing lines and given fields; extra rate fields
    // add no lines.
    for (int i = 0; i < qMin<int>(lines.count, rateFields.size()); ++i) {
        const QString rate = rateLayout().write(key + rateFields[i]);
        if (rate.size() != rateLayout().length())
            return LengthError{rateLayout().length(), int(rate.size()), rate, false};
        rateRecords.append(rate);
    }

    m_vouchers[voucher] = record;
    // With no record built, the rate lines keep their old key, since the new key is taken from the
    // first record.
    if (rateRecords.isEmpty())
        return std::nullopt;
    for (int i = 0; i < rateRecords.size(); ++i)
        m_rates[lines.first + i] = rateRecords[i];
    // Further rate lines follow the voucher's key so that they stay its own.
    const qsizetype keyWidth = rateLayout().field(int(key.size()) + 1).position - 1;
    for (int i = int(rateRecords.size()); i < lines.count; ++i) {
        QString &line = m_rates[lines.first + i];
        line = rateRecords[0].left(keyWidth) + trimBlanks(line).mid(keyWidth).toString();
    }
    return std::nullopt;
}

void InfoFilePair::removeVoucher(int voucher)
{
    // Found before the removal, while the index still names the voucher; the index must be valid.
    const RateLines lines = ratesOf(voucher);
    m_vouchers.removeAt(voucher);
    if (lines.count > 0)
        m_rates.remove(lines.first, lines.count);
}

std::optional<InfoFilePair::Removed> InfoFilePair::removeType(QStringView typeItem)
{
    // "001  FACTURA A" gives the code "001"; fewer than three characters gives a shorter code,
    // refused below.
    const QStringView code = typeItem.first(qMin<qsizetype>(3, typeItem.size()));
    if (code.size() != 3 || !RecordField::isDigits(code))
        return std::nullopt;
    // The type is the first three characters of the voucher key, at offset 8 in a voucher line and
    // offset 0 in a rate line.
    const qsizetype vouchers = m_vouchers.removeIf([&](const QString &l) { return QStringView(l).mid(8, 3) == code; });
    const qsizetype rates = m_rates.removeIf([&](const QString &l) { return QStringView(l).mid(0, 3) == code; });
    return Removed{int(vouchers), int(rates)};
}
