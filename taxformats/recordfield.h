#pragma once

#include <QString>
#include <QStringView>
#include <optional>

// An amount is a number of cents: the user types and sees it as "1.234,56". A date is kept
// as yyyymmdd: the user types and sees it as "05/02/2024".
enum class FieldKind { Number, Text, Amount, Date };

// One fixed-width field of an information-file record.
struct RecordField
{
    int number;
    QString name;
    int position; // from 1
    int width;
    FieldKind kind;
    // The due date may be left blank (eight blanks).
    bool mayBeBlank = false;

    QString take(QStringView record) const { return record.mid(position - 1, width).toString(); }
    // As written into a record: numbers zero-padded, texts blank-padded or cut.
    QString format(QStringView value) const;
    void appendFormatted(QString &out, QStringView value) const;
    // What an edit shows when the user enters it.
    QString entering(QStringView stored) const;
    // What an edit keeps when the user leaves it (an amount that is none stays as typed).
    QString leaving(QStringView typed) const;

    // An amount as an accountant types it ("12,30", "12.30", "1.234,56", "1,234.56", "1234"),
    // as the digits of its cents padded to the width; nothing when it is no amount or too large.
    std::optional<QString> parseAmount(QStringView typed) const;
    // Stored cents as "1.234,56"; a stored text that is no number is shown as it is.
    static QString showAmount(QStringView stored);
    // A date typed whole ("05/02/2024", "5/2/24", "05022024") as yyyymmdd; blank where the
    // field may be blank; nothing when it is no date.
    std::optional<QString> parseDate(QStringView typed) const;
    // What the user typed as it is kept: an amount or a date that is none gives nothing.
    std::optional<QString> accepted(QStringView typed) const;

    static bool isDigits(QStringView s);
    static QString formatNumber(QStringView value, int width);
    static QString formatText(QStringView value, int width);
    static void appendNumber(QString &out, QStringView value, int width);
    static void appendText(QString &out, QStringView value, int width);
};
