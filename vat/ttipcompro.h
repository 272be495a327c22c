#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Transaction;
}

// A voucher type the company defines for one side: a normal one (181 to 186) or one of simple
// imputation (203 to 208), whose single line is coded as the concept `conceptIndex` (1 to 9).
struct AdditionalType
{
    int number = 0;
    QString code; // five characters
    QString description;
    int conceptIndex = 0; // simple imputation only

    bool operator==(const AdditionalType &) const = default;
};

// The voucher types of one side (purchases or sales) of a company: the built-in catalogue,
// the two withholding certificates and the company's additional types, with the names of the
// concepts a simple-imputation type can impute.
class TTipCompro
{
public:
    static constexpr int BuiltInCount = 78;
    static constexpr int MaxAdditional = 6;
    static constexpr int FirstNormal = 181;
    static constexpr int VatWithholding = 201;
    static constexpr int GrossIncomeWithholding = 202;
    static constexpr int FirstSimple = 203;
    // A stored entry is read up to its 35th character: code 5, normal description 30, simple
    // description 29 (after the concept digit).
    static constexpr int NormalDescriptionWidth = 30;
    static constexpr int SimpleDescriptionWidth = 29;

    TTipCompro();

    // Index 0 "Elija un Concepto", 1 to 6 the fixed concepts, 7 to 9 the side's own three.
    QStringList ConceptNames;
    QList<AdditionalType> NormalTypes;
    QList<AdditionalType> SimpleTypes;

    // Reads the side's concept names and additional types from the company row.
    void LoadTypes(db::Transaction &tr, bool sales);
    // Writes the additional types back (up to the first incomplete one, at most six of each).
    void SaveTypes(db::Transaction &tr, bool sales);

    // The selection list's texts: the built-in catalogue; unless built-in only, then the normal
    // types, 201, 202 and the simple types.
    QStringList TypeListTexts(bool builtInOnly) const;
    int ListSize() const;
    // The type number at a position of the full list, 0 outside it.
    int CodeAtListIndex(int position) const;
    // The position of a type in the full list, 0 when it is not there.
    int ListIndexOfCode(int number) const;
    // Whether the full list has the type; a voucher of another type keeps its number.
    bool IsListed(int number) const;

    QString ShortCode(int number) const;
    // The concept digit of a simple-imputation type, 0 for any other number.
    int SimpleConcept(int number) const;

    // The stored forms of the lists: entries closed by "|", at most six read, a too short entry
    // ending the list.
    static QList<AdditionalType> ParseNormalList(const QString &text);
    static QList<AdditionalType> ParseSimpleList(const QString &text);
    static QString NormalListText(const QList<AdditionalType> &types);
    static QString SimpleListText(const QList<AdditionalType> &types);
    // Names 7 to 9 from the stored text of the side's three concept names.
    void SetConceptNames(const QString &stored);
};

// What a voucher is, by its type number.
// An ordinary voucher (below 200: the built-in and normal types) has taxed groups and concept rows.
constexpr bool IsOrdinaryType(int type)
{
    return type < 200;
}
// The two withholding certificates: a certificate's number (and a regime or jurisdiction) where
// other vouchers keep their own.
constexpr bool IsCertificateType(int type)
{
    return type == TTipCompro::VatWithholding || type == TTipCompro::GrossIncomeWithholding;
}
// Every voucher but a certificate is numbered by its point of sale and number.
constexpr bool HasOwnNumber(int type)
{
    return type < 200 || type > TTipCompro::GrossIncomeWithholding;
}
// The cash-register tickets (81 to 83), which fall due on no date.
constexpr bool IsTicketType(int type)
{
    return type >= 81 && type <= 83;
}

// What "Agregar" and "Reemplazar" of the voucher-type dialog do to the rows of one tab.
// `selected` is the selected row or -1. Gives the refusal to show, rows untouched; otherwise
// the rows are changed and `target` is the row that took the values.
std::optional<QString> AddAdditionalType(QList<AdditionalType> &rows, bool simple, const AdditionalType &input,
                                         int *target = nullptr);
std::optional<QString> ReplaceAdditionalType(QList<AdditionalType> &rows, bool simple, int selected,
                                             const AdditionalType &input, int *target = nullptr);
