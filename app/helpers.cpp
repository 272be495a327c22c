/*
 * Implements the program's stateless helpers: reading and normalising typed dates, month
 * arithmetic counted from January 1900, turning numbers and texts into SQL literals, checking tax
 * identification numbers, mapping voucher types to letters, running a child process and reading
 * the user name. Digit tests accept only ASCII 0-9 through the local helpers. ParseDateDMY and
 * ParseDateYMD return today's date for text too short to hold a date and may throw
 * DateConversionError, while NormalizeDateText never throws and answers an empty string for
 * anything it rejects.
 */
#include "app/helpers.h"

#include "app/numbermask.h"

#include <QProcess>
#include <pwd.h>
#include <unistd.h>

namespace {

bool isAsciiDigit(QChar c)
{
    // Compared by code point so only ASCII 0-9 count; QChar::isDigit would also accept digits from
    // other scripts.
    return c >= u'0' && c <= u'9';
}

bool consistsOf(const QString &text, QStringView others)
{
    for (QChar c : text)
        if (!isAsciiDigit(c) && !others.contains(c))
            return false;
    return true;
}

int dateField(const QString &wholeText, const QString &field)
{
    bool ok = false;
    const int value = field.trimmed().toInt(&ok);
    if (!ok)
        throw DateConversionError(wholeText);
    return value;
}

QDate dateOrThrow(const QString &text, int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        throw DateConversionError(text);
    return date;
}

// The integer a date part stands for: its digits up to the first "," or ".".
int leadingInteger(const QString &part, bool *ok)
{
    QString digits;
    for (QChar c : part) {
        if (!isAsciiDigit(c))
            break;
        digits += c;
    }
    // At most nine digits are kept so the value fits in an int; no digits at all, as in ",5",
    // makes toInt fail and sets ok to false.
    return digits.left(9).toInt(ok);
}

} // namespace

QString SqlDate(const QDate &date)
{
    return date.toString(u"MM/dd/yyyy");
}

QDate ParseDateDMY(const QString &text)
{
    // Fields sit at fixed positions dd/mm/yyyy and shorter text gives today; for "05/03/24" the
    // year field reads "24" and becomes 2024.
    if (text.size() < 8)
        return QDate::currentDate();
    const int day = dateField(text, text.mid(0, 2));
    const int month = dateField(text, text.mid(3, 2));
    int year = dateField(text, text.mid(6, 4));
    if (year < 100)
        year += 2000;
    return dateOrThrow(text, year, month, day);
}

QString NormalizeDateText(const QString &text)
{
    const QString s = text.trimmed();
    // After trimming, 6 to 10 characters; each part may hold only digits, commas and points, and
    // only its leading digits count, so "5,0/3/24" reads as day 5.
    if (s.size() < 6 || s.size() > 10)
        return {};
    const qsizetype firstSlash = s.indexOf(u'/');
    if (firstSlash <= 0)
        return {};
    const QString rest = s.mid(firstSlash + 1).left(10);
    const qsizetype secondSlash = rest.indexOf(u'/');
    if (secondSlash <= 0)
        return {};
    const QString parts[] = {s.left(firstSlash), rest.left(secondSlash), rest.mid(secondSlash + 1).left(4)};
    int values[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        if (parts[i].isEmpty() || !consistsOf(parts[i], u",."))
            return {};
        values[i] = leadingInteger(parts[i], &ok);
        if (!ok)
            return {};
    }
    const int day = values[0];
    const int month = values[1];
    int year = values[2];
    // The day limit is taken from the year as typed: for "29/2/24" it is 29, and the result is
    // "29/02/2024".
    const int limit = DaysInMonth(month, year);
    if (year < 50)
        year += 2000;
    else if (year < 100)
        year += 1900;
    // Years below 50 went to the 2000s and 50 to 99 to the 1900s; only 1981 to 2049 pass.
    if (month < 1 || month > 12 || day < 1 || day > limit || year < 1981 || year > 2049)
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(day, 2, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(year, 4, 10, QChar(u'0'));
}

QDate ParseDateYMD(const QString &text)
{
    QString digits = DigitsOnly(text);
    // Only digits count, so "2024-03-05" reads as 20240305; six or seven digits take the last six
    // as yymmdd in the 2000s ("240305" gives 20240305), five or fewer give today.
    if (digits.size() <= 5)
        return QDate::currentDate();
    if (digits.size() < 8)
        digits = QStringLiteral("20") + digits.right(6);
    const int year = digits.mid(0, 4).toInt();
    const int month = digits.mid(4, 2).toInt();
    const int day = digits.mid(6, 2).toInt();
    // A month or day outside the plain ranges gives today; a day the month lacks, such as 30
    // February, throws.
    if (year > 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31)
        return dateOrThrow(text, year, month, day);
    return QDate::currentDate();
}

int DaysInMonth(int month, int year)
{
    switch (month) {
    case 2:
        // the full Gregorian rule: the same answer as "divisible by 4" for every two-digit year typed
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    case 4: case 6: case 9: case 11:
        return 30;
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    default:
        return 0;
    }
}

int MonthIndex(int month, int year)
{
    // Two-digit years are taken as 2000s; March 2024 gives 3 + 12 * 124 = 1491.
    if (year < 100)
        year += 2000;
    return month + 12 * (year - 1900);
}

int MonthIndexOfDate(const QDate &date)
{
    return MonthIndex(date.month(), date.year());
}

QDate FirstDayOfMonthIndex(int monthIndex)
{
    if (monthIndex <= 0)
        return DayZero();
    // Inverse of MonthIndex: 1491 gives month (1490 % 12) + 1 = 3 and year (1491 - 3) / 12 + 1900
    // = 2024; zero or less gives DayZero.
    const int month = (monthIndex - 1) % 12 + 1;
    return QDate((monthIndex - month) / 12 + 1900, month, 1);
}

QDate DayZero()
{
    return QDate(1899, 12, 30);
}

QString MonthAbbrev(int month)
{
    static const char16_t *const names[] = {u"ENE", u"FEB", u"MAR", u"ABR", u"MAY", u"JUN",
                                            u"JUL", u"AGO", u"SET", u"OCT", u"NOV", u"DIC"};
    return month >= 1 && month <= 12 ? QString::fromUtf16(names[month - 1]) : QString();
}

QString MonthAbbrevYear(const QDate &date)
{
    return MonthAbbrev(date.month()) + u'/' + QStringLiteral("%1").arg(date.year() % 100, 2, 10, QChar(u'0'));
}

QString MonthNameYear(int month, int year)
{
    static const char16_t *const names[] = {
        u" ENERO ", u" FEBRERO", u" MARZO", u" ABRIL", u" MAYO", u" JUNIO",
        u" JULIO", u" AGOSTO", u" SEPTIEMBRE", u" OCTUBRE", u" NOVIEMBRE", u" DICIEMBRE"};
    QString text = QString::number(year);
    if (month >= 1 && month <= 12)
        text += QString::fromUtf16(names[month - 1]);
    return text;
}

QString SqlText(const QString &text, int maxLength)
{
    // A negative length gives an empty text; single quotes become backquotes so the text cannot
    // close a quoted SQL literal.
    QString cut = text.left(qMax(maxLength, 0));
    return cut.replace(u'\'', u'`');
}

QString SqlAmount(double amount)
{
    return FormatNumberMask(DoubleToDecimalText(amount), u"#####0.00", u'.');
}

QString SqlAmount(Cents amount)
{
    return amount.toDecimalText();
}

QString SqlNumber(double number, int decimals)
{
    // -1 means no decimals and anything below it two; more than nine are cut to nine. Three
    // decimals give the mask "######0.000".
    if (decimals == -1)
        decimals = 0;
    else if (decimals < -1)
        decimals = 2;
    const QString mask = QStringLiteral("######0.") + QString(qMin(decimals, 9), u'0');
    return FormatNumberMask(DoubleToDecimalText(number), mask, u'.');
}

QString DotDecimal(const QString &text)
{
    QString dotted = text;
    return dotted.replace(u',', u'.');
}

double ParseDecimal(const QString &text)
{
    bool ok = false;
    // Commas become points before parsing, so "1,5" gives 1.5, while "1.234,5" becomes "1.234.5",
    // which fails and gives 0.
    const double value = DotDecimal(text).trimmed().toDouble(&ok);
    return ok ? value : 0.0;
}

QString DigitsOnly(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (isAsciiDigit(c))
            digits += c;
    return digits;
}

bool IsNumberText(const QString &text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && consistsOf(trimmed, u",.");
}

bool IsAllDigits(const QString &text)
{
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && consistsOf(trimmed, {});
}

QString IntOrDefault(const QString &text, qint64 defaultValue)
{
    return IsAllDigits(text) ? text.trimmed() : QString::number(defaultValue);
}

qint64 IntOrZero(const QString &text)
{
    bool ok = false;
    const qint64 value = IntOrDefault(text, 0).toLongLong(&ok);
    return ok ? value : 0;
}

QString PadLeftZeros(const QString &text, int width)
{
    const QString trimmed = text.trimmed();
    // Longer text keeps its rightmost characters: "12345" at width 3 gives "345", and "7" gives
    // "007".
    if (trimmed.size() > width)
        return trimmed.right(width);
    return trimmed.rightJustified(width, u'0');
}

QString RepeatChar(QChar c, int count)
{
    return QString(qMax(count, 0), c);
}

QStringList SplitText(QChar separator, const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList parts = text.split(separator);
    // QString::split would end "a;b;" with an empty item, which is dropped; an empty text gives no
    // items.
    if (text.endsWith(separator))
        parts.removeLast();
    return parts;
}

bool CuitCheckDigitOk(const QString &text)
{
    const QString digits = DigitsOnly(text);
    // Ten weighted digits, then the check digit. For 20123456786 the sum is 148, 148 % 11 = 5 and
    // the expected digit 11 - 5 = 6, which matches; with more than eleven digits the two after the
    // tenth are compared instead.
    if (digits.size() <= 10)
        return false;
    static const int weights[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += weights[i] * digits[i].digitValue();
    const int r = sum % 11;
    const int expected = r == 0 ? 0 : 11 - r;
    const int given = digits.size() == 11 ? digits[10].digitValue() : digits.mid(10, 2).toInt();
    return expected == given;
}

QString CheckCuit(QString &text, bool formatted)
{
    // All zeros passes the check-digit test (sum 0, expected 0) and gets "99", like any text under
    // seven digits, which is replaced by it; other failures get "96" and are never dashed.
    static const QString noIdentification = QStringLiteral("00000000000");
    text = DigitsOnly(text);
    QString type;
    if (CuitCheckDigitOk(text)) {
        type = text == noIdentification ? QStringLiteral("99") : QStringLiteral("80");
    } else if (text.size() < 7) {
        text = noIdentification;
        type = QStringLiteral("99");
    } else {
        type = QStringLiteral("96");
    }
    if (formatted && type != u"96")
        text = text.mid(0, 2) + u'-' + text.mid(2, 8) + u'-' + text.mid(10, 1);
    return type;
}

QString VoucherLetter(int voucherType)
{
    switch (voucherType) {
    case 1: case 2: case 3: case 4: case 5: case 17: case 23: case 24: case 27: case 34: case 39:
    case 45: case 48: case 50: case 60: case 63: case 81: case 112: case 115:
        return QStringLiteral("A");
    case 6: case 7: case 8: case 9: case 10: case 18: case 25: case 26: case 28: case 35: case 40:
    case 43: case 46: case 61: case 64: case 82: case 113: case 116:
        return QStringLiteral("B");
    case 11: case 12: case 13: case 14: case 15: case 16: case 36: case 41: case 111: case 114: case 117:
        return QStringLiteral("C");
    default:
        // Types 51 to 59 and 118 to 120 give M and any other unlisted type X, so 55 gives M and 0
        // gives X.
        if ((voucherType >= 51 && voucherType <= 59) || (voucherType >= 118 && voucherType <= 120))
            return QStringLiteral("M");
        return QStringLiteral("X");
    }
}

RunResult RunAndWait(const QString &program, const QStringList &arguments,
                     const QProcessEnvironment &extraEnvironment, const QString &workingFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Variables in extraEnvironment replace inherited ones of the same name.
    environment.insert(extraEnvironment);
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);

    RunResult result;
    if (!process.waitForStarted(-1)) {
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;
    // Waits with no timeout, so a program that never ends keeps the caller waiting; a crash
    // reports exit code -1 whatever the process returned.
    process.waitForFinished(-1);
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    result.exitCode = result.crashed ? -1 : process.exitCode();
    if (result.crashed)
        result.errorText = process.errorString();
    result.output = process.readAllStandardOutput();
    result.errorOutput = process.readAllStandardError();
    return result;
}

QString WindowsUserName()
{
    if (const passwd *entry = getpwuid(geteuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromLocal8Bit(entry->pw_name);
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? QStringLiteral("Unknown") : user;
}
