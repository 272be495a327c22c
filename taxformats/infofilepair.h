#pragma once

#include "recordlayout.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A sales or purchases declaration held in memory: the lines of its voucher file and of
// its VAT rate file, in file order.
class InfoFilePair
{
public:
    enum class Mode { Sales, Purchases };

    struct Paths
    {
        Mode mode;
        QString vouchers;
        QString rates;
    };

    // The rate lines of one voucher: consecutive, starting at first.
    struct RateLines
    {
        int first = -1;
        int count = 0;
    };

    struct LengthError
    {
        int expected;
        int actual;
        QString record;
        bool voucher; // else a rate record
    };

    struct Removed
    {
        int vouchers;
        int rates;
    };

    // The first line of a file that does not have its layout's width.
    struct WidthProblem
    {
        QString path;
        int line;   // from 1
        int length; // without its end and surrounding blanks
        int expected;
    };

    // The pair a chosen file belongs to (either of its two files, any letter case), or
    // nothing when the name is not one of the four.
    static std::optional<Paths> pairOf(const QString &chosenFile);

    bool open(const Paths &paths, QString *error);
    // Writes the files whose lines differ from those read; an unchanged file is not touched.
    bool save(QString *error) const;
    bool isChanged() const;
    // The voucher file's first line of the wrong width, else the rate file's.
    std::optional<WidthProblem> widthProblem() const;
    // "El archivo ... no tiene el formato esperado ..." for the open question.
    static QString widthProblemText(const WidthProblem &problem);

    Mode mode() const { return m_paths.mode; }
    const Paths &paths() const { return m_paths; }
    const QStringList &vouchers() const { return m_vouchers; }
    const QStringList &rates() const { return m_rates; }
    const RecordLayout &voucherLayout() const;
    const RecordLayout &rateLayout() const;

    // The first line matching the voucher's key and every matching line right after it.
    // Purchases also match the seller's document, which the rate record carries.
    RateLines ratesOf(int voucher) const;

    // Replaces the voucher line, and its rate lines with records built from the voucher's
    // key and each rate's own fields (net, rate code, tax). Changes nothing when a record
    // has the wrong length. Rate lines beyond those given keep their amounts and take the
    // new key.
    std::optional<LengthError> apply(int voucher, const QStringList &voucherFields,
                                     const QList<QStringList> &rateFields);
    // The voucher line and all its rate lines.
    void removeVoucher(int voucher);
    // Every voucher and rate line of the voucher type an item ("001  FACTURA A") starts
    // with; nothing when it does not start with three digits.
    std::optional<Removed> removeType(QStringView typeItem);

private:
    bool rateMatches(QStringView voucherLine, QStringView rateLine) const;

    Paths m_paths{Mode::Sales, {}, {}};
    QStringList m_vouchers;
    QStringList m_rates;
    // As read, to tell what the user changed (they share the strings until then).
    QStringList m_readVouchers;
    QStringList m_readRates;
};
