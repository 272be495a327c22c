#pragma once

#include "money/cents.h"

#include <QByteArray>
#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

// Small stateless helpers shared by the whole program.

// Dates and months

QString NormalizeDateText(const QString &text); // "dd/mm/yyyy" or ""
// A date as typed whole: "02/01/2026", "2/1/26", "02012026", "020126"; nothing when it is none.
std::optional<QDate> TypedDate(const QString &typed);
// A month as typed whole: "03/2026", "3/2026", "032026"; its first day, or nothing.
std::optional<QDate> TypedMonth(const QString &typed);
int DaysInMonth(int month, int year);
int MonthIndex(int month, int year); // January 1900 is 1
int MonthIndexOfDate(const QDate &date);
QDate DayZero();                            // 30/12/1899, what the date system counts from
QString MonthAbbrev(int month);             // "ENE" ... "DIC", "" outside 1..12
QString MonthAbbrevYear(const QDate &date); // "MAR/24"

// Numbers and texts for SQL

QString SqlText(const QString &text, int maxLength);
QString DigitsOnly(const QString &text);
bool IsAllDigits(const QString &text);
QString IntOrDefault(const QString &text, qint64 defaultValue);
QStringList SplitText(QChar separator, const QString &text);

// Tax identification and vouchers

bool CuitCheckDigitOk(const QString &text);
QString CheckCuit(QString &text, bool formatted); // returns the document type "80", "96" or "99"

// System

struct RunResult
{
    bool started = false;
    bool crashed = false;
    int exitCode = -1;
    QByteArray output;      // standard output
    QByteArray errorOutput; // standard error
    QString errorText;      // why it did not start or crashed

    bool succeeded() const { return started && !crashed && exitCode == 0; }
};

// Runs a program (no shell) with the inherited environment plus `extraEnvironment` and waits
// without limit until it ends.
RunResult RunAndWait(const QString &program, const QStringList &arguments,
                     const QProcessEnvironment &extraEnvironment = {}, const QString &workingFolder = {});
