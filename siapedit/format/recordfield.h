#pragma once

#include <QString>
#include <QStringView>

enum class FieldKind { Number, Text };

// One fixed-width field of an information-file record.
struct RecordField
{
    int number;
    QString name;
    int position; // from 1
    int width;
    FieldKind kind;
    // The due date is edited as its eight characters rather than as a number.
    bool editAsText = false;

    QString take(QStringView record) const { return record.mid(position - 1, width).toString(); }
    // As written into a record: numbers zero-padded, texts blank-padded or cut.
    QString format(QStringView value) const;
    // What an edit shows when the user enters it.
    QString entering(QStringView stored) const;
    // What an edit keeps when the user leaves it.
    QString leaving(QStringView typed) const;

    static bool isDigits(QStringView s);
    static QString formatNumber(QStringView value, int width);
    static QString formatText(QStringView value, int width);
};
