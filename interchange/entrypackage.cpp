/*
 * Writes an entry package into an IniFile. BuildPackage fills the General section, then one of
 * three writers adds numbered sections: entry by entry, a single sums or balances entry, or one
 * summary entry per month. The chart section follows when asked. Every writer goes through a
 * Writer that numbers sections from 1, counts entries and lines, and collects each account code it
 * names; writeChart has to run after the entry writer because it works from those codes. Line
 * fields are joined with '~', so free text passes through fieldText first.
 */
#include "interchange/entrypackage.h"

#include "accounts/accountcodes.h"
#include "base/helpers.h"
#include "base/inifile.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "interchange/packagetext.h"

#include <QDateTime>
#include <QSet>
#include <map>

using namespace Qt::StringLiterals;
using namespace PackageText;

namespace {

// The fixed form of summarised sections: day without leading zero.
QString shortDmy(const QDate &d)
{
    return d.toString(u"d/MM/yyyy"_s);
}

// A value of a line field: one line of text without the field separator.
QString fieldText(const QString &text)
{
    // '~' separates the fields of a line, so a '~' inside a name or detail would shift every later
    // field; it becomes '-' and line breaks become spaces.
    QString t = text;
    t.replace(u'~', u'-').replace(u'\r', u' ').replace(u'\n', u' ');
    return t.trimmed();
}

// Like fieldText but keeps '~': it is used on whole values, including lines already joined with
// '~', where the separators must survive.
QString oneLine(const QString &text)
{
    QString t = text;
    return t.replace(u'\r', u' ').replace(u'\n', u' ').trimmed();
}

// Code, class digit and name. The class digit is the account's own, so that an account missing in
// the target is created as a provider or customer when it was one.
QString accountText(const QString &code, int clase, const QString &name)
{
    // The class is clamped to 0..9 so it always takes exactly one character between code and name;
    // for example, code "0101", class 2 and name "CAJA" give "01012CAJA". The name is cut to 60
    // characters after cleaning, while the code is only trimmed.
    return code.trimmed() + QString::number(qBound(0, clase, 9)) + fieldText(name).left(60);
}

// State shared by one build. counts.entries doubles as the last section number used, so every
// section of the package is numbered from 1 in writing order whichever writer made it.
struct Writer
{
    IniFile &ini;
    PackageCounts counts;
    QSet<QString> named; // every account code the package names, for its chart section

    void name(const QString &code)
    {
        if (!code.trimmed().isEmpty())
            named.insert(code.trimmed());
    }

    void section(const QDate &date, const QString &descrip, int clase, int number, const QStringList &lines)
    {
        // An empty list writes nothing and takes no section number.
        if (lines.isEmpty())
            return;
        const QString s = QString::number(++counts.entries);
        ini.setValue(s, u"Fecha"_s, shortDmy(date));
        ini.setValue(s, u"Fechav"_s, shortDmy(date));
        ini.setValue(s, u"Descrip"_s, descrip);
        ini.setValue(s, u"Clase"_s, QString::number(clase));
        ini.setValue(s, u"CodProv"_s, QString());
        // Every section carries the same keys that writeEntries writes, so a reader sees one
        // layout for both kinds.
        ini.setValue(s, u"Mes"_s, QString::number(MonthIndexOfDate(date)));
        ini.setValue(s, u"Tipo"_s, QString());
        ini.setValue(s, u"Letra"_s, u"A"_s);
        ini.setValue(s, u"Nro"_s, QString::number(number));
        ini.setValue(s, u"Nro2"_s, QString::number(number));
        // Extra follows the field order writeEntries uses (idtip, marca, num, checksum, imp,
        // porib, idtipop, ref, concepto): the entry number sits in the num position, idtipop is 1,
        // and the rest are 0 or empty.
        ini.setValue(s, u"Extra"_s, u"0~0~"_s + QString::number(number) + u"~0~0~0~1~~~"_s);
        ini.setValue(s, u"Pases"_s, QString::number(lines.size()));
        for (int i = 0; i < lines.size(); ++i)
            ini.setValue(s, QString::number(i + 1), lines[i]);
        counts.lines += int(lines.size());
    }
};

// Builds the nine '~'-terminated fields in the order writeEntries uses for lines: account text,
// nro 0, side, kind as nconcep, resta 0, the amount's value, empty conc and ivadata, then the
// cleaned detail.
QString summaryLine(const QString &account, QChar dh, Cents amount, int nconcep = 0, const QString &detail = {})
{
    return account + u"~0~"_s + dh + u'~' + QString::number(nconcep) + u"~0~"_s + QString::number(amount.value())
        + u"~~~"_s + fieldText(detail) + u'~';
}

// Per-account totals; text is the account text built with class digit 0.
struct AccountSums
{
    QString text;
    Cents debit;
    Cents credit;
};

// Debit and credit sums per account of the year's lines dated from..to (and of the kinds asked).
std::map<QString, AccountSums> sumsByAccount(db::Transaction &tr, int year, const QDate &from, const QDate &to,
                                             bool ordinaryOnly)
{
    std::map<QString, AccountSums> out;
    // When the last parameter is 1, lines of negative kinds (opening, result-closing, closing) are
    // left out; when it is 0, the condition is always true. max() only picks one name per code,
    // and a code missing from cuentas gets an empty name.
    db::Statement s = tr.query(
        u"select p.cod, max(c.cuenta), sum(case when p.dh = 'D' then p.imp else 0 end), "
        "sum(case when p.dh = 'D' then 0 else p.imp end) from pases p left join cuentas c on c.cod = p.cod "
        "where p.idej = ? and p.fecha >= ? and p.fecha <= ? and (? = 0 or p.nconcep >= 0) group by p.cod"_s,
        {year, from, to, ordinaryOnly ? 1 : 0});
    while (s.next()) {
        const QString code = s.text(0).trimmed();
        // The class digit here is always 0, unlike specialLines and writeEntries, which carry the
        // account's own class.
        out[code] = {accountText(code, 0, s.text(1)), s.wholeCents(2), s.wholeCents(3)};
    }
    return out;
}

// The lines of the year's opening (-1), result-closing (-2) or closing (-3) entry, kind kept.
QStringList specialLines(db::Transaction &tr, int year, int kind, Writer &w)
{
    QStringList lines;
    // 'dh desc' puts the D lines before the C lines. Each line keeps its own detail and carries
    // the kind as its nconcep.
    db::Statement s = tr.query(u"select p.dh, p.imp, p.detalle, p.cod, c.cuenta, c.clase from pases p "
                               "left join cuentas c on c.cod = p.cod where p.idej = ? and p.nconcep = ? "
                               "order by p.dh desc, p.cod, p.id"_s,
                               {year, kind});
    while (s.next()) {
        // Every account of a special line is named for the chart section.
        w.name(s.text(3));
        lines << summaryLine(accountText(s.text(3), int(s.integer(5)), s.text(4)), s.text(0).trimmed().front(),
                             s.wholeCents(1), kind, s.text(2));
    }
    return lines;
}

Cents specialSum(db::Transaction &tr, int year, int kind)
{
    db::Statement s = tr.query(u"select coalesce(sum(imp), 0) from pases where idej = ? and nconcep = ?"_s,
                               {year, kind});
    // Zero when the year has no line of that kind. writeMonthly writes a special section only when
    // this sum is above zero.
    return s.next() ? s.wholeCents(0) : Cents();
}

// An entry belongs to the period as the books count it: by its lines' dates (a voucher dated
// before its year is booked on the year's first day). An entry without lines goes by its own date.
void writeEntries(db::Transaction &tr, const PackageRequest &r, Writer &w)
{
    // Subquery b gives each entry's first and last line date in the year. An entry without lines
    // is selected by its own date; one with lines is selected when its line span overlaps the
    // period at all, so entries that straddle the period reach the loop and are counted instead of
    // silently missed.
    db::Statement a = tr.query(
        u"select a.id, a.idtip, a.codprov, a.mes, a.marca, a.num, a.checksum, a.imp, a.porib, a.idtipop, "
        "a.fecha, a.fechav, a.clas, a.nro, a.nro2, a.ref, a.tipo, a.letra, a.descrip, a.concepto, "
        "c.cuenta, c.clase, b.d1, b.d2 from asientos a left join cuentas c on c.cod = a.codprov "
        "left join (select idasi, min(fecha) d1, max(fecha) d2 from pases where idej = ? group by idasi) b "
        "on b.idasi = a.id "
        "where a.idej = ? and ((b.idasi is null and a.fecha >= ? and a.fecha <= ?) or (b.d2 >= ? and b.d1 <= ?)) "
        "order by coalesce(b.d1, a.fecha), a.clas, a.num, a.id"_s,
        {r.yearId, r.yearId, r.from, r.to, r.from, r.to});
    db::Statement lines = tr.prepare(
        u"select p.cod, p.nro, p.dh, p.nconcep, p.resta, p.imp, p.conc, p.ivadata, p.detalle, c.cuenta, c.clase "
        "from pases p left join cuentas c on c.cod = p.cod where p.idasi = ? order by p.nro, p.nconcep, p.id"_s);
    while (a.next()) {
        const QDate own = a.date(10);
        const bool hasLines = !a.isNull(22);
        const QDate first = hasLines ? a.date(22) : own;
        const QDate last = hasLines ? a.date(23) : own;
        // Any entry with a negative class is left out when the opening is not asked for, and is
        // counted for leftOutText.
        if (a.integer(12) < 0 && !r.opening) {
            ++w.counts.openingLeftOut;
            continue;
        }
        // An entry cannot be split, so one with any line outside the period is left out whole.
        if (first < r.from || last > r.to) {
            ++w.counts.straddlingLeftOut;
            continue;
        }
        // Lines on one day other than the entry's: that day is the entry's in the books.
        const QDate booked = first == last ? first : own;
        const QString s = QString::number(++w.counts.entries);
        // Every value goes through oneLine so that no value can break its INI line.
        auto set = [&](const QString &key, const QString &value) { w.ini.setValue(s, key, oneLine(value)); };
        set(u"Fecha"_s, dmy(booked));
        // For example, a voucher dated before its year whose lines all fall on the year's first
        // day gets that day as Fecha, and FechaComprobante keeps the voucher's own date.
        if (booked != own)
            set(u"FechaComprobante"_s, dmy(own));
        set(u"Fechav"_s, a.isNull(11) ? QString() : dmy(a.date(11)));
        set(u"Descrip"_s, a.text(18));
        set(u"Clase"_s, QString::number(a.integer(12)));
        const QString prov = a.text(2).trimmed();
        w.name(prov);
        set(u"CodProv"_s, prov.isEmpty() ? QString() : accountText(prov, int(a.integer(21)), a.text(20)));
        set(u"Mes"_s, QString::number(a.integer(3)));
        set(u"Tipo"_s, a.text(16).trimmed());
        set(u"Letra"_s, a.text(17).trimmed());
        set(u"Nro"_s, a.text(13).trimmed());
        set(u"Nro2"_s, a.text(14).trimmed());
        QStringList extra;
        // Columns idtip, marca, num, checksum, imp, porib and idtipop, then ref and concepto: the
        // same order the summarised sections write in Extra.
        for (int c : {1, 4, 5, 6, 7, 8, 9})
            extra << QString::number(a.integer(c));
        extra << fieldText(a.text(15)) << fieldText(a.text(19));
        set(u"Extra"_s, extra.join(u'~') + u'~');
        // The line statement is prepared once and executed again for each entry.
        lines.execute({int(a.integer(0))});
        int n = 0;
        while (lines.next()) {
            w.name(lines.text(0));
            // The same nine-field layout as summaryLine, here with the line's own number, kind,
            // resta and texts.
            QStringList f = {accountText(lines.text(0), int(lines.integer(10)), lines.text(9)),
                             QString::number(lines.integer(1)),
                             lines.text(2).trimmed(),
                             QString::number(lines.integer(3)),
                             lines.text(4).trimmed(),
                             QString::number(lines.integer(5)),
                             fieldText(lines.text(6)),
                             fieldText(lines.text(7)),
                             fieldText(lines.text(8))};
            set(QString::number(++n), f.join(u'~') + u'~');
        }
        set(u"Pases"_s, QString::number(n));
        w.counts.lines += n;
    }
}

// The chart section: the summary accounts above every account named, in code order, each as
// "code~class~name~".
void writeChart(db::Transaction &tr, Writer &w)
{
    QSet<QString> above;
    // Each named code gives every prefix shorter by steps of four digits, down to 4: a 16-digit
    // code gives its 12-, 8- and 4-digit prefixes, and a 4-digit code gives none.
    for (const QString &code : std::as_const(w.named))
        for (qsizetype length = code.size() - 4; length >= 4; length -= 4)
            above.insert(code.left(length));
    QStringList codes(above.begin(), above.end());
    // A string sort puts each prefix before the longer codes it opens, so parents come before
    // their children.
    codes.sort();
    db::Statement account = tr.prepare(u"select cuenta, clase from cuentas where cod = ? and imp = 0"_s);
    int n = 0;
    for (const QString &code : std::as_const(codes)) {
        account.execute({code});
        // Only codes found with imp = 0 are written; any other code is skipped and takes no
        // number.
        if (!account.next())
            continue;
        w.ini.setValue(ChartSection, QString::number(++n),
                       code + u'~' + QString::number(qBound(0, int(account.integer(1)), 9)) + u'~'
                           + fieldText(account.text(0)).left(60) + u'~');
    }
    w.ini.setValue(ChartSection, u"Cuentas"_s, QString::number(n));
    // The count is written under Cuentas and returned, so it always equals the highest key
    // written.
    w.counts.chartAccounts = n;
}

void writeSummary(db::Transaction &tr, const PackageRequest &r, Writer &w)
{
    // All kinds of lines are summed here, so opening and closing lines are part of the single
    // entry.
    const auto sums = sumsByAccount(tr, r.yearId, r.from, r.to, false);
    // Every account with any movement is named, even one whose debits and credits cancel and so
    // gets no balance line.
    for (const auto &[code, s] : sums)
        if (!s.debit.isZero() || !s.credit.isZero())
            w.name(code);
    QStringList lines;
    if (r.kind == PackageSums) {
        // Sums kind: all debit lines first, then all credit lines, so an account with movement on
        // both sides appears twice.
        for (const auto &[code, s] : sums)
            if (!s.debit.isZero())
                lines << summaryLine(s.text, u'D', s.debit);
        for (const auto &[code, s] : sums)
            if (!s.credit.isZero())
                lines << summaryLine(s.text, u'C', s.credit);
    } else {
        // Any kind other than sums is treated as balances. For example, debit 150 and credit 40
        // give one D line of 110; equal sides give no line.
        for (const auto &[code, s] : sums)
            if (s.debit != s.credit)
                lines << summaryLine(s.text, s.debit > s.credit ? u'D' : u'C', (s.debit - s.credit).abs());
    }
    const QString period = r.from.toString(u"dd/MM/yy"_s) + u" - "_s + r.to.toString(u"dd/MM/yy"_s);
    // The single entry is dated at the period's end, has class 0 and takes firstNumber.
    w.section(r.to,
              (r.kind == PackageSums ? u"ASIENTO DE SUMAS DEL PERIODO "_s : u"ASIENTO DE SALDOS DEL PERIODO "_s)
                  + period,
              0, r.firstNumber, lines);
}

void writeMonthly(db::Transaction &tr, const PackageRequest &r, Writer &w)
{
    int number = r.firstNumber;
    // The opening section is dated at the period's start, keeps class -1, and uses firstNumber
    // before any month does.
    if (r.opening && specialSum(tr, r.yearId, -1) > Cents()) {
        w.section(r.from, u"ASIENTO DE APERTURA"_s, -1, number, specialLines(tr, r.yearId, -1, w));
        ++number;
    }
    // Each month counts only its days inside the period, and is dated no later than its end.
    for (QDate month(r.from.year(), r.from.month(), 1); month <= r.to; month = month.addMonths(1)) {
        // For example, a period from day 15 of month 3 to day 10 of month 5 gives days 15 to 31 of
        // month 3, all of month 4, and days 1 to 10 of month 5, each month dated on its last
        // counted day.
        const QDate first = qMax(month, r.from);
        const QDate last = qMin(month.addMonths(1).addDays(-1), r.to);
        QStringList lines;
        // Only ordinary lines are counted, so special lines never enter a month's summary; they go
        // into their own sections.
        for (const auto &[code, s] : sumsByAccount(tr, r.yearId, first, last, true))
            if (s.debit != s.credit) {
                w.name(code);
                lines << summaryLine(s.text, s.debit > s.credit ? u'D' : u'C', (s.debit - s.credit).abs());
            }
        // A month with no balance takes no section and no number.
        if (lines.isEmpty())
            continue;
        w.section(last, u"ASIENTO RESUMEN DEL MES "_s + month.toString(u"MM/yyyy"_s), 0, number++, lines);
    }
    // The result-closing and closing sections come after all months, dated at the period's end and
    // numbered on from the last month.
    if (r.resultClosing && specialSum(tr, r.yearId, -2) > Cents())
        w.section(r.to, u"REFUNDICION DE CUENTAS DE RESULTADO"_s, -2, number++, specialLines(tr, r.yearId, -2, w));
    if (r.closing && specialSum(tr, r.yearId, -3) > Cents())
        w.section(r.to, u"ASIENTO DE CIERRE"_s, -3, number++, specialLines(tr, r.yearId, -3, w));
}

} // namespace

QString PackageKindCaption(int kind)
{
    static const QStringList captions = {u"Asientos independientes"_s, u"Resumen de sumas (un solo asiento)"_s,
                                         u"Resumen de saldos (un solo asiento)"_s,
                                         u"Asiento Resumen (un asiento por mes)"_s};
    // value() gives an empty caption for a kind outside 0..3.
    return captions.value(kind);
}

QString PackageFileName(const PackageRequest &r)
{
    // For example, yearId 12 and kind 3 give "124-" followed by the from and to dates as ddMMyy
    // and ".PAQ".
    return QString::number(r.yearId) + QString::number(r.kind + 1) + u'-' + r.from.toString(u"ddMMyy"_s) + u'-'
        + r.to.toString(u"ddMMyy"_s) + u".PAQ"_s;
}

QString PackageCounts::leftOutText() const
{
    // Only writeEntries counts entries left out, so summarised packages always give an empty text.
    if (leftOut() == 0)
        return {};
    QStringList why;
    if (openingLeftOut > 0)
        why << QString::number(openingLeftOut) + u" de apertura (no se pidió incluir el asiento de apertura)"_s;
    if (straddlingLeftOut > 0)
        why << QString::number(straddlingLeftOut) + u" con pases dentro y fuera del período"_s;
    return QString::number(leftOut())
        + (leftOut() == 1 ? u" asiento del período no incluido: "_s : u" asientos del período no incluidos: "_s)
        + why.join(u", "_s);
}

PackageCounts BuildPackage(db::Transaction &tr, const PackageRequest &r, IniFile &ini)
{
    ini.setValue(General, u"Company"_s, oneLine(r.company));
    ini.setValue(General, u"Ejercicio"_s, oneLine(r.yearText));
    // The creation time comes from the local clock when the package is built.
    ini.setValue(General, u"Date"_s, QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s));
    ini.setValue(General, u"Date1"_s, dmy(r.from));
    ini.setValue(General, u"Date2"_s, dmy(r.to));
    ini.setValue(General, u"Mode"_s, QString::number(r.kind) + u' ' + PackageKindCaption(r.kind));
    ini.setValue(General, u"AdjAccount"_s, oneLine(r.adjAccount));
    Writer w{ini, {}, {}};
    // Any kind other than entries and monthly goes to writeSummary.
    if (r.kind == PackageEntries)
        writeEntries(tr, r, w);
    else if (r.kind == PackageMonthly)
        writeMonthly(tr, r, w);
    else
        writeSummary(tr, r, w);
    // The totals are written before the chart section, which adds no entries.
    ini.setValue(General, u"Asientos"_s, QString::number(w.counts.entries));
    ini.setValue(General, u"Pases"_s, QString::number(w.counts.lines));
    if (w.counts.leftOut() > 0)
        ini.setValue(General, u"Omitidos"_s, w.counts.leftOutText());
    // The chart comes last because it is built from every code the entry writer named.
    if (r.includeChart)
        writeChart(tr, w);
    return w.counts;
}

std::optional<QString> WritePackage(db::Transaction &tr, const PackageRequest &r, const QString &path,
                                    PackageCounts &counts)
{
    IniFile ini(IniFile::Encoding::Windows1252);
    // counts is filled even when saving fails, so the caller can still report what was built.
    counts = BuildPackage(tr, r, ini);
    QString error;
    if (!ini.save(path, &error))
        return error;
    return std::nullopt;
}
