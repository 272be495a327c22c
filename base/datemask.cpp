/*
 * Formats a date and time by walking the mask once. Quoted text is copied as is. Runs of one
 * letter, in either case, become a number or a Spanish name chosen by the run's length. afterHour
 * remembers whether the last letter run was an hour, so that m or mm means minutes.
 */
#include "base/datemask.h"

#include <QLocale>

namespace {

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QChar(u'0'));
}

} // namespace

QString FormatDateMask(const QDateTime &dateTime, QStringView mask)
{
    // Built once and reused for every day and month name.
    static const QLocale spanish(QLocale::Spanish, QLocale::Argentina);
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < mask.size();) {
        const QChar c = mask[i];
        if (c == u'"' || c == u'\'') {
            // An unclosed quote copies everything to the end of the mask.
            const qsizetype end = mask.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? mask.size() : end;
            out += mask.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        const QChar lower = c.toLower();
        qsizetype run = 1;
        // Case is ignored when counting a run, so "Dd" counts as dd.
        while (i + run < mask.size() && mask[i + run].toLower() == lower)
            ++run;
        switch (lower.unicode()) {
        case u'd':
            // Runs of four letters or more give the long name.
            out += run == 1 ? QString::number(date.day())
                : run == 2  ? twoDigits(date.day())
                            : spanish.dayName(date.dayOfWeek(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'm':
            // In "hh:mm", ':' is not a letter, so afterHour is still set and mm gives minutes. In
            // "hh mmm" a run of three still gives the month's name.
            if (afterHour && run <= 2)
                out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else
                out += run == 1 ? QString::number(date.month())
                    : run == 2  ? twoDigits(date.month())
                                : spanish.monthName(date.month(), run == 3 ? QLocale::ShortFormat : QLocale::LongFormat)
                                     .remove(u'.');
            break;
        // "y" and "yy" both give two digits (2024 gives "24"); three or more give the full year.
        case u'y': out += run <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year()); break;
        case u'h': out += run == 1 ? QString::number(time.hour()) : twoDigits(time.hour()); break;
        case u'n': out += run == 1 ? QString::number(time.minute()) : twoDigits(time.minute()); break;
        case u's': out += run == 1 ? QString::number(time.second()) : twoDigits(time.second()); break;
        default: out += mask.mid(i, run); break;
        }
        // Only letter runs change the flag, and any letter but h, including an unknown one, clears
        // it.
        if (lower.isLetter())
            afterHour = lower == u'h';
        i += run;
    }
    return out;
}

QString FormatDateMask(const QDate &date, QStringView mask)
{
    return FormatDateMask(QDateTime(date, QTime(0, 0)), mask);
}
