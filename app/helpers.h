#pragma once

#include "app/cents.h"
#include "app/dateconversionerror.h"

#include <QByteArray>
#include <QDate>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Small stateless helpers shared by the whole program.

// Dates and months

QString SqlDate(const QDate &date); // "mm/dd/yyyy", whatever the locale
QDate ParseDateDMY(const QString &text); // throws DateConversionError
QString NormalizeDateText(const QString &text); // "dd/mm/yyyy" or ""
QDate ParseDateYMD(const QString &text); // throws DateConversionError
int DaysInMonth(int month, int year);
int MonthIndex(int month, int year); // January 1900 is 1
int MonthIndexOfDate(const QDate &date);
QDate FirstDayOfMonthIndex(int monthIndex);
QDate DayZero(); // 30/12/1899, what the date system counts from
QString MonthAbbrev(int month); // "ENE" ... "DIC", "" outside 1..12
QString MonthAbbrevYear(const QDate &date); // "MAR/24"
QString MonthNameYear(int month, int year); // "2024 ENERO "

// Numbers and texts for SQL

QString SqlText(const QString &text, int maxLength);
QString SqlAmount(double amount); // "#####0.00" with a point
QString SqlAmount(Cents amount);
QString SqlNumber(double number, int decimals);
QString DotDecimal(const QString &text);
double ParseDecimal(const QString &text); // 0 when not a number
QString DigitsOnly(const QString &text);
bool IsNumberText(const QString &text);
bool IsAllDigits(const QString &text);
QString IntOrDefault(const QString &text, qint64 defaultValue);
qint64 IntOrZero(const QString &text);
QString PadLeftZeros(const QString &text, int width);
QString RepeatChar(QChar c, int count);
QStringList SplitText(QChar separator, const QString &text);

// Tax identification and vouchers

bool CuitCheckDigitOk(const QString &text);
QString CheckCuit(QString &text, bool formatted); // returns the document type "80", "96" or "99"
QString VoucherLetter(int voucherType);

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
                     const QProcessEnvironment &extraEnvironment = {},
                     const QString &workingFolder = {});

QString WindowsUserName(); // the process user's log-on name, "Unknown" when there is none
