/*
 * Stateless helpers for typed dates and months, month counting, text cleanup for SQL and lists,
 * the CUIT check digit and running outside programs. TypedDate rewrites bare digits into slashed
 * form and relies on NormalizeDateText for all checks. CheckCuit builds on DigitsOnly and
 * CuitCheckDigitOk.
 */
#include "base/helpers.h"

#include "base/storedform.h"

#include <QProcess>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Empty text passes, so callers that need a digit check emptiness themselves.
bool consistsOf(const QString &text, QStringView others)
{
    for (QChar c : text)
        if (!isAsciiDigit(c) && !others.contains(c))
            return false;
    return true;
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
    // Nine digits at most keep toInt within int range; a part with no leading digit makes ok
    // false.
    return digits.left(9).toInt(ok);
}

} // namespace

QString NormalizeDateText(const QString &text)
{
    const QString s = text.trimmed();
    // The length counts the slashes, so "1/2/81" (6) through "01/02/1981" (10) fit.
    if (s.size() < 6 || s.size() > 10)
        return {};
    const qsizetype firstSlash = s.indexOf(u'/');
    if (firstSlash <= 0)
        return {};
    const QString rest = s.mid(firstSlash + 1).left(10);
    const qsizetype secondSlash = rest.indexOf(u'/');
    if (secondSlash <= 0)
        return {};
    // The year part keeps four characters at most.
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
    // The limit uses the year as typed, before the century is added; see DaysInMonth for why this
    // agrees.
    const int limit = DaysInMonth(month, year);
    // 0–49 read as the 2000s and 50–99 as the 1900s; "0024" is also 24, so 2024.
    if (year < 50)
        year += 2000;
    else if (year < 100)
        year += 1900;
    // Only 1981 through 2049 are accepted, so "1/2/75", meaning 1975, fails.
    if (month < 1 || month > 12 || day < 1 || day > limit || year < 1981 || year > 2049)
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(day, 2, 10, QChar(u'0'))
        .arg(month, 2, 10, QChar(u'0'))
        .arg(year, 4, 10, QChar(u'0'));
}

std::optional<QDate> TypedDate(const QString &typed)
{
    QString text = typed.trimmed();
    // "020126" becomes "02/01/26" and "02012026" becomes "02/01/2026".
    if (!text.contains(u'/') && (text.size() == 8 || text.size() == 6) && IsAllDigits(text))
        text = text.left(2) + u'/' + text.mid(2, 2) + u'/' + text.mid(4);
    const QString normal = NormalizeDateText(text);
    if (normal.isEmpty())
        return std::nullopt;
    return QDate::fromString(normal, QStringLiteral("dd/MM/yyyy"));
}

std::optional<QDate> TypedMonth(const QString &typed)
{
    const QString text = typed.trimmed();
    QString month, year;
    if (text.contains(u'/')) {
        month = text.section(u'/', 0, 0);
        year = text.section(u'/', 1);
    } else if (text.size() == 6) {
        month = text.left(2);
        year = text.mid(2);
    }
    // The year needs four digits, so "3/26" fails, as does a month of "13" at the date check
    // below.
    if (month.isEmpty() || month.size() > 2 || year.size() != 4 || !IsAllDigits(month) || !IsAllDigits(year))
        return std::nullopt;
    const QDate first(year.toInt(), month.toInt(), 1);
    if (!first.isValid())
        return std::nullopt;
    return first;
}

int DaysInMonth(int month, int year)
{
    switch (month) {
    case 2:
        // the full Gregorian rule: the same answer as "divisible by 4" for every two-digit year typed
        return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12: return 31;
    default: return 0;
    }
}

int MonthIndex(int month, int year)
{
    // Two-digit years are taken as 2000s; March 2024 gives 3 + 12 × 124 = 1491.
    if (year < 100)
        year += 2000;
    return month + 12 * (year - 1900);
}

int MonthIndexOfDate(const QDate &date)
{
    return MonthIndex(date.month(), date.year());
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

QString SqlText(const QString &text, int maxLength)
{
    // A negative length keeps nothing.
    return StoredForm(text.left(qMax(maxLength, 0)));
}

QString DigitsOnly(const QString &text)
{
    QString digits;
    for (QChar c : text)
        if (isAsciiDigit(c))
            digits += c;
    return digits;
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

QStringList SplitText(QChar separator, const QString &text)
{
    if (text.isEmpty())
        return {};
    QStringList parts = text.split(separator);
    // One trailing separator adds no empty part: "a;b;" gives a and b, and empty text gives no
    // parts rather than one empty one.
    if (text.endsWith(separator))
        parts.removeLast();
    return parts;
}

bool CuitCheckDigitOk(const QString &text)
{
    const QString digits = DigitsOnly(text);
    // At least eleven digits are needed.
    if (digits.size() <= 10)
        return false;
    static const int weights[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += weights[i] * digits[i].digitValue();
    const int r = sum % 11;
    const int expected = r == 0 ? 0 : 11 - r;
    // Weights go over the first ten digits and the check is 11 minus the remainder, or 0 for
    // remainder 0. For 2012345678 the sum is 148, the remainder 5 and the check 6, so
    // "20123456786" passes. A remainder of 1 asks for 10, which only a twelfth digit can supply.
    const int given = digits.size() == 11 ? digits[10].digitValue() : digits.mid(10, 2).toInt();
    return expected == given;
}

QString CheckCuit(QString &text, bool formatted)
{
    static const QString noIdentification = QStringLiteral("00000000000");
    text = DigitsOnly(text);
    QString type;
    if (CuitCheckDigitOk(text)) {
        // "80" is a valid CUIT and "99" is the no-identification number; texts with fewer than
        // seven digits are replaced by it, and other texts are "96".
        type = text == noIdentification ? QStringLiteral("99") : QStringLiteral("80");
    } else if (text.size() < 7) {
        text = noIdentification;
        type = QStringLiteral("99");
    } else {
        type = QStringLiteral("96");
    }
    // Only "80" and "99" are dashed, as "20-12345678-6".
    if (formatted && type != u"96")
        text = text.mid(0, 2) + u'-' + text.mid(2, 8) + u'-' + text.mid(10, 1);
    return type;
}

RunResult RunAndWait(const QString &program, const QStringList &arguments, const QProcessEnvironment &extraEnvironment,
                     const QString &workingFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(extraEnvironment);
    process.setProcessEnvironment(environment);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);

    RunResult result;
    // There is no time limit; a failure to start leaves started false with the reason in
    // errorText.
    if (!process.waitForStarted(-1)) {
        result.errorText = process.errorString();
        return result;
    }
    result.started = true;
    process.waitForFinished(-1);
    result.crashed = process.exitStatus() == QProcess::CrashExit;
    // The exit code means nothing after a crash, so it stays -1.
    result.exitCode = result.crashed ? -1 : process.exitCode();
    if (result.crashed)
        result.errorText = process.errorString();
    // Both outputs are read from the buffers after the program has ended.
    result.output = process.readAllStandardOutput();
    result.errorOutput = process.readAllStandardError();
    return result;
}
