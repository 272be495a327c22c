#include "interchange/entrypackage.h"

#include "accounts/accountcodes.h"
#include "accounts/accountsave.h"
#include "accounts/chartrules.h"
#include "base/helpers.h"
#include "base/inifile.h"
#include "base/storedform.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/entrytotals.h"
#include "entries/fiscalyear.h"
#include "entries/journalentry.h"
#include "interchange/importlots.h"

#include <QDateTime>
#include <algorithm>
#include <QHash>
#include <QSet>
#include <QRegularExpression>
#include <map>

using namespace Qt::StringLiterals;

namespace {

const QString General = u"General"_s;
// The summary accounts above those the entries name; older readers skip a section they do not ask for.
const QString ChartSection = u"PlanDeCuentas"_s;
// Bounds no genuine package comes near; they keep a hostile one from exhausting memory.
constexpr int MaxEntries = 2000000;
constexpr int MaxLinesPerEntry = 100000;

QString dmy(const QDate &d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

// The fixed form of summarised sections: day without leading zero.
QString shortDmy(const QDate &d)
{
    return d.toString(u"d/MM/yyyy"_s);
}

// A value of a line field: one line of text without the field separator.
QString fieldText(const QString &text)
{
    QString t = text;
    t.replace(u'~', u'-').replace(u'\r', u' ').replace(u'\n', u' ');
    return t.trimmed();
}

QString oneLine(const QString &text)
{
    QString t = text;
    return t.replace(u'\r', u' ').replace(u'\n', u' ').trimmed();
}

// Code, class digit and name. The class digit is the account's own, so that an account missing in
// the target is created as a provider or customer when it was one.
QString accountText(const QString &code, int clase, const QString &name)
{
    return code.trimmed() + QString::number(qBound(0, clase, 9)) + fieldText(name).left(60);
}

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
        if (lines.isEmpty())
            return;
        const QString s = QString::number(++counts.entries);
        ini.setValue(s, u"Fecha"_s, shortDmy(date));
        ini.setValue(s, u"Fechav"_s, shortDmy(date));
        ini.setValue(s, u"Descrip"_s, descrip);
        ini.setValue(s, u"Clase"_s, QString::number(clase));
        ini.setValue(s, u"CodProv"_s, QString());
        ini.setValue(s, u"Mes"_s, QString::number(MonthIndexOfDate(date)));
        ini.setValue(s, u"Tipo"_s, QString());
        ini.setValue(s, u"Letra"_s, u"A"_s);
        ini.setValue(s, u"Nro"_s, QString::number(number));
        ini.setValue(s, u"Nro2"_s, QString::number(number));
        ini.setValue(s, u"Extra"_s, u"0~0~"_s + QString::number(number) + u"~0~0~0~1~~~"_s);
        ini.setValue(s, u"Pases"_s, QString::number(lines.size()));
        for (int i = 0; i < lines.size(); ++i)
            ini.setValue(s, QString::number(i + 1), lines[i]);
        counts.lines += int(lines.size());
    }
};

QString summaryLine(const QString &account, QChar dh, qint64 amount, int nconcep = 0, const QString &detail = {})
{
    return account + u"~0~"_s + dh + u'~' + QString::number(nconcep) + u"~0~"_s + QString::number(amount)
           + u"~~~"_s + fieldText(detail) + u'~';
}

struct AccountSums
{
    QString text;
    qint64 debit = 0;
    qint64 credit = 0;
};

// Debit and credit sums per account of the year's lines dated from..to (and of the kinds asked).
std::map<QString, AccountSums> sumsByAccount(db::Transaction &tr, int year, const QDate &from, const QDate &to,
                                             bool ordinaryOnly)
{
    std::map<QString, AccountSums> out;
    db::Statement s = tr.query(
        u"select p.cod, max(c.cuenta), sum(case when p.dh = 'D' then p.imp else 0 end), "
        "sum(case when p.dh = 'D' then 0 else p.imp end) from pases p left join cuentas c on c.cod = p.cod "
        "where p.idej = ? and p.fecha >= ? and p.fecha <= ? and (? = 0 or p.nconcep >= 0) group by p.cod"_s,
        {year, from, to, ordinaryOnly ? 1 : 0});
    while (s.next()) {
        const QString code = s.text(0).trimmed();
        out[code] = {accountText(code, 0, s.text(1)), s.integer(2), s.integer(3)};
    }
    return out;
}

// The lines of the year's opening (-1), result-closing (-2) or closing (-3) entry, kind kept.
QStringList specialLines(db::Transaction &tr, int year, int kind, Writer &w)
{
    QStringList lines;
    db::Statement s = tr.query(u"select p.dh, p.imp, p.detalle, p.cod, c.cuenta, c.clase from pases p "
                               "left join cuentas c on c.cod = p.cod where p.idej = ? and p.nconcep = ? "
                               "order by p.dh desc, p.cod, p.id"_s,
                               {year, kind});
    while (s.next()) {
        w.name(s.text(3));
        lines << summaryLine(accountText(s.text(3), int(s.integer(5)), s.text(4)), s.text(0).trimmed().front(),
                             s.integer(1), kind, s.text(2));
    }
    return lines;
}

qint64 specialSum(db::Transaction &tr, int year, int kind)
{
    db::Statement s = tr.query(u"select coalesce(sum(imp), 0) from pases where idej = ? and nconcep = ?"_s, {year, kind});
    return s.next() ? s.integer(0) : 0;
}

// An entry belongs to the period as the books count it: by its lines' dates (a voucher dated
// before its year is booked on the year's first day). An entry without lines goes by its own date.
void writeEntries(db::Transaction &tr, const PackageRequest &r, Writer &w)
{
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
        if (a.integer(12) < 0 && !r.opening) {
            ++w.counts.openingLeftOut;
            continue;
        }
        if (first < r.from || last > r.to) {
            ++w.counts.straddlingLeftOut;
            continue;
        }
        // Lines on one day other than the entry's: that day is the entry's in the books.
        const QDate booked = first == last ? first : own;
        const QString s = QString::number(++w.counts.entries);
        auto set = [&](const QString &key, const QString &value) { w.ini.setValue(s, key, oneLine(value)); };
        set(u"Fecha"_s, dmy(booked));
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
        for (int c : {1, 4, 5, 6, 7, 8, 9})
            extra << QString::number(a.integer(c));
        extra << fieldText(a.text(15)) << fieldText(a.text(19));
        set(u"Extra"_s, extra.join(u'~') + u'~');
        lines.execute({int(a.integer(0))});
        int n = 0;
        while (lines.next()) {
            w.name(lines.text(0));
            QStringList f = {accountText(lines.text(0), int(lines.integer(10)), lines.text(9)),
                             QString::number(lines.integer(1)), lines.text(2).trimmed(),
                             QString::number(lines.integer(3)), lines.text(4).trimmed(),
                             QString::number(lines.integer(5)), fieldText(lines.text(6)), fieldText(lines.text(7)),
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
    for (const QString &code : std::as_const(w.named))
        for (qsizetype length = code.size() - 4; length >= 4; length -= 4)
            above.insert(code.left(length));
    QStringList codes(above.begin(), above.end());
    codes.sort();
    db::Statement account = tr.prepare(u"select cuenta, clase from cuentas where cod = ? and imp = 0"_s);
    int n = 0;
    for (const QString &code : std::as_const(codes)) {
        account.execute({code});
        if (!account.next())
            continue;
        w.ini.setValue(ChartSection, QString::number(++n),
                       code + u'~' + QString::number(qBound(0, int(account.integer(1)), 9)) + u'~'
                           + fieldText(account.text(0)).left(60) + u'~');
    }
    w.ini.setValue(ChartSection, u"Cuentas"_s, QString::number(n));
    w.counts.chartAccounts = n;
}

void writeSummary(db::Transaction &tr, const PackageRequest &r, Writer &w)
{
    const auto sums = sumsByAccount(tr, r.yearId, r.from, r.to, false);
    for (const auto &[code, s] : sums)
        if (s.debit != 0 || s.credit != 0)
            w.name(code);
    QStringList lines;
    if (r.kind == PackageSums) {
        for (const auto &[code, s] : sums)
            if (s.debit != 0)
                lines << summaryLine(s.text, u'D', s.debit);
        for (const auto &[code, s] : sums)
            if (s.credit != 0)
                lines << summaryLine(s.text, u'C', s.credit);
    } else {
        for (const auto &[code, s] : sums)
            if (s.debit != s.credit)
                lines << summaryLine(s.text, s.debit > s.credit ? u'D' : u'C', qAbs(s.debit - s.credit));
    }
    const QString period = r.from.toString(u"dd/MM/yy"_s) + u" - "_s + r.to.toString(u"dd/MM/yy"_s);
    w.section(r.to,
              (r.kind == PackageSums ? u"ASIENTO DE SUMAS DEL PERIODO "_s : u"ASIENTO DE SALDOS DEL PERIODO "_s) + period,
              0, r.firstNumber, lines);
}

void writeMonthly(db::Transaction &tr, const PackageRequest &r, Writer &w)
{
    int number = r.firstNumber;
    if (r.opening && specialSum(tr, r.yearId, -1) > 0) {
        w.section(r.from, u"ASIENTO DE APERTURA"_s, -1, number, specialLines(tr, r.yearId, -1, w));
        ++number;
    }
    // Each month counts only its days inside the period, and is dated no later than its end.
    for (QDate month(r.from.year(), r.from.month(), 1); month <= r.to; month = month.addMonths(1)) {
        const QDate first = qMax(month, r.from);
        const QDate last = qMin(month.addMonths(1).addDays(-1), r.to);
        QStringList lines;
        for (const auto &[code, s] : sumsByAccount(tr, r.yearId, first, last, true))
            if (s.debit != s.credit) {
                w.name(code);
                lines << summaryLine(s.text, s.debit > s.credit ? u'D' : u'C', qAbs(s.debit - s.credit));
            }
        if (lines.isEmpty())
            continue;
        w.section(last, u"ASIENTO RESUMEN DEL MES "_s + month.toString(u"MM/yyyy"_s), 0, number++, lines);
    }
    if (r.resultClosing && specialSum(tr, r.yearId, -2) > 0)
        w.section(r.to, u"REFUNDICION DE CUENTAS DE RESULTADO"_s, -2, number++, specialLines(tr, r.yearId, -2, w));
    if (r.closing && specialSum(tr, r.yearId, -3) > 0)
        w.section(r.to, u"ASIENTO DE CIERRE"_s, -3, number++, specialLines(tr, r.yearId, -3, w));
}

} // namespace

QString PackageKindCaption(int kind)
{
    static const QStringList captions = {u"Asientos independientes"_s, u"Resumen de sumas (un solo asiento)"_s,
                                         u"Resumen de saldos (un solo asiento)"_s,
                                         u"Asiento Resumen (un asiento por mes)"_s};
    return captions.value(kind);
}

QString PackageFileName(const PackageRequest &r)
{
    return QString::number(r.yearId) + QString::number(r.kind + 1) + u'-' + r.from.toString(u"ddMMyy"_s) + u'-'
           + r.to.toString(u"ddMMyy"_s) + u".PAQ"_s;
}

QString PackageCounts::leftOutText() const
{
    if (leftOut() == 0)
        return {};
    QStringList why;
    if (openingLeftOut > 0)
        why << QString::number(openingLeftOut) + u" de apertura (no se pidió incluir el asiento de apertura)"_s;
    if (straddlingLeftOut > 0)
        why << QString::number(straddlingLeftOut) + u" con pases dentro y fuera del período"_s;
    return QString::number(leftOut()) + (leftOut() == 1 ? u" asiento del período no incluido: "_s
                                                       : u" asientos del período no incluidos: "_s)
           + why.join(u", "_s);
}

PackageCounts BuildPackage(db::Transaction &tr, const PackageRequest &r, IniFile &ini)
{
    ini.setValue(General, u"Company"_s, oneLine(r.company));
    ini.setValue(General, u"Ejercicio"_s, oneLine(r.yearText));
    ini.setValue(General, u"Date"_s, QDateTime::currentDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s));
    ini.setValue(General, u"Date1"_s, dmy(r.from));
    ini.setValue(General, u"Date2"_s, dmy(r.to));
    ini.setValue(General, u"Mode"_s, QString::number(r.kind) + u' ' + PackageKindCaption(r.kind));
    ini.setValue(General, u"AdjAccount"_s, oneLine(r.adjAccount));
    Writer w{ini, {}, {}};
    if (r.kind == PackageEntries)
        writeEntries(tr, r, w);
    else if (r.kind == PackageMonthly)
        writeMonthly(tr, r, w);
    else
        writeSummary(tr, r, w);
    ini.setValue(General, u"Asientos"_s, QString::number(w.counts.entries));
    ini.setValue(General, u"Pases"_s, QString::number(w.counts.lines));
    if (w.counts.leftOut() > 0)
        ini.setValue(General, u"Omitidos"_s, w.counts.leftOutText());
    if (r.includeChart)
        writeChart(tr, w);
    return w.counts;
}

std::optional<QString> WritePackage(db::Transaction &tr, const PackageRequest &r, const QString &path,
                                    PackageCounts &counts)
{
    IniFile ini(IniFile::Encoding::Windows1252);
    counts = BuildPackage(tr, r, ini);
    QString error;
    if (!ini.save(path, &error))
        return error;
    return std::nullopt;
}

// ---- reading

namespace {

struct Fault
{
    QString text;
};

struct Reader
{
    const IniFile &ini;
    QString section;

    [[noreturn]] void fail(const QString &key, const QString &why) const
    {
        throw Fault{u"Paquete con errores, sección ["_s + section + u"]"_s
                    + (key.isEmpty() ? QString() : u", "_s + key) + u": "_s + why
                    + u". No se importó ningún asiento."_s};
    }
    QString value(const QString &key) const { return ini.value(section, key); }
    QString text(const QString &key, int width) const
    {
        const QString v = value(key).trimmed();
        if (v.size() > width)
            fail(key, u"tiene más de "_s + QString::number(width) + u" caracteres"_s);
        return v;
    }
    static bool integerText(const QString &t, qint64 low, qint64 high, qint64 &out)
    {
        static const QRegularExpression re(u"^-?[0-9]{1,18}$"_s);
        if (!re.match(t).hasMatch())
            return false;
        bool ok = false;
        out = t.toLongLong(&ok);
        return ok && out >= low && out <= high;
    }
    qint64 integer(const QString &key, qint64 low, qint64 high, std::optional<qint64> missing = std::nullopt) const
    {
        const QString t = value(key).trimmed();
        if (t.isEmpty() && missing)
            return *missing;
        qint64 n = 0;
        if (!integerText(t, low, high, n))
            fail(key, u"\""_s + t.left(30) + u"\" no es un número entre "_s + QString::number(low) + u" y "_s
                          + QString::number(high));
        return n;
    }
    static QDate dateOf(const QString &t)
    {
        static const QRegularExpression re(u"^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"_s);
        const auto m = re.match(t.trimmed());
        return m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()) : QDate();
    }
    QDate date(const QString &key, bool optional = false) const
    {
        const QString t = value(key).trimmed();
        if (t.isEmpty() && optional)
            return {};
        const QDate d = dateOf(t);
        if (!d.isValid())
            fail(key, u"\""_s + t.left(30) + u"\" no es una fecha dd/mm/aaaa"_s);
        return d;
    }
    void accountSyntax(const QString &key, const QString &t) const
    {
        int digits = 0;
        while (digits < t.size() && t[digits].isDigit() && t[digits].unicode() < 128)
            ++digits;
        if (digits < 4)
            fail(key, u"\""_s + t.left(30) + u"\" no empieza con un código de cuenta"_s);
    }
};

PackageLine readLine(const Reader &r, const QString &key)
{
    const QString t = r.value(key);
    const QStringList f = t.split(u'~');
    if (f.size() != 10 || !f[9].isEmpty())
        r.fail(key, u"el pase no tiene sus nueve campos"_s);
    PackageLine l;
    l.account = f[0].trimmed();
    r.accountSyntax(key, l.account);
    qint64 n = 0;
    auto number = [&](int i, qint64 low, qint64 high, const QString &what) {
        const QString v = f[i].trimmed();
        if (v.isEmpty() && i != 5)
            return qint64(0);
        if (!Reader::integerText(v, low, high, n))
            r.fail(key, what + u" \""_s + v.left(30) + u"\" no es válido"_s);
        return n;
    };
    l.nro = int(number(1, 0, 999999, u"el número de pase"_s));
    l.dh = f[2].trimmed();
    if (l.dh != u"D" && l.dh != u"C")
        r.fail(key, u"el lado \""_s + l.dh.left(10) + u"\" no es D ni C"_s);
    l.nconcep = int(number(3, -3, 99, u"la clase de pase"_s));
    l.resta = f[4].trimmed().isEmpty() ? u"0"_s : f[4].trimmed();
    if (l.resta != u"0" && l.resta != u"1")
        r.fail(key, u"la marca de resta \""_s + l.resta.left(10) + u"\" no es 0 ni 1"_s);
    l.imp = number(5, 0, 999999999999999999LL, u"el importe"_s);
    l.conc = f[6].trimmed();
    l.ivadata = f[7].trimmed();
    l.detalle = f[8].trimmed();
    if (l.conc.size() > 255 || l.ivadata.size() > 255 || l.detalle.size() > 30)
        r.fail(key, u"un texto del pase es demasiado largo"_s);
    return l;
}

PackageEntry readEntry(const IniFile &ini, const QSet<QString> &sections, int n)
{
    Reader r{ini, QString::number(n)};
    if (!sections.contains(r.section.toLower()))
        r.fail({}, u"falta la sección"_s);
    PackageEntry e;
    e.section = n;
    e.fecha = r.date(u"Fecha"_s);
    e.ownDate = r.date(u"FechaComprobante"_s, true);
    if (!e.ownDate.isValid())
        e.ownDate = e.fecha;
    else if (e.ownDate > e.fecha)
        r.fail(u"FechaComprobante"_s, u"es posterior a la fecha del asiento"_s);
    e.fechav = r.date(u"Fechav"_s, true);
    if (!e.fechav.isValid())
        e.fechav = e.fecha;
    e.descrip = r.text(u"Descrip"_s, 60);
    e.clase = int(r.integer(u"Clase"_s, -3, 2, -1));
    e.codProv = r.value(u"CodProv"_s).trimmed();
    if (!e.codProv.isEmpty())
        r.accountSyntax(u"CodProv"_s, e.codProv);
    e.mes = int(r.integer(u"Mes"_s, 0, 100000, 0));
    e.tipo = r.text(u"Tipo"_s, 10);
    if (!e.tipo.isEmpty() && !IsAllDigits(e.tipo))
        r.fail(u"Tipo"_s, u"no es un número"_s);
    e.letra = r.text(u"Letra"_s, 1);
    e.nro = r.text(u"Nro"_s, 20);
    e.nro2 = r.text(u"Nro2"_s, 20);
    const QStringList x = r.value(u"Extra"_s).split(u'~');
    if (x.size() != 10 || !x[9].isEmpty())
        r.fail(u"Extra"_s, u"no tiene sus nueve campos"_s);
    auto extra = [&](int i, qint64 low, qint64 high) {
        qint64 v = 0;
        const QString t = x[i].trimmed();
        if (!t.isEmpty() && !Reader::integerText(t, low, high, v))
            r.fail(u"Extra"_s, u"el campo "_s + QString::number(i + 1) + u" \""_s + t.left(30) + u"\" no es válido"_s);
        return v;
    };
    // A special voucher stays one; a template's id means nothing in another company.
    e.idtip = extra(0, -1000000000, 1000000000) < 0 ? -1 : 0;
    e.marca = int(extra(1, -1000000000, 1000000000));
    extra(2, -1000000000, 1000000000); // number: the target numbers its own entries
    extra(3, LLONG_MIN + 1, LLONG_MAX);  // checksum, npas and imp are recomputed from the lines
    extra(4, LLONG_MIN + 1, LLONG_MAX);
    e.porib = int(extra(5, 0, 1000000));
    e.idtipop = extra(6, 0, 1000000000);
    e.ref = x[7].trimmed();
    e.concepto = x[8].trimmed();
    if (e.ref.size() > 30 || e.concepto.size() > 60)
        r.fail(u"Extra"_s, u"un texto es demasiado largo"_s);
    const int count = int(r.integer(u"Pases"_s, 0, MaxLinesPerEntry));
    for (int i = 1; i <= count; ++i) {
        const QString key = QString::number(i);
        if (!ini.contains(r.section, key))
            r.fail(key, u"falta el pase"_s);
        e.lines << readLine(r, key);
    }
    return e;
}

QList<PackageChartAccount> readChart(const IniFile &ini)
{
    Reader r{ini, ChartSection};
    const int count = int(r.integer(u"Cuentas"_s, 0, MaxEntries));
    QList<PackageChartAccount> chart;
    QSet<QString> seen;
    static const QRegularExpression code(u"^([0-9]{4}){1,5}$"_s);
    for (int i = 1; i <= count; ++i) {
        const QString key = QString::number(i);
        if (!ini.contains(r.section, key))
            r.fail(key, u"falta la cuenta"_s);
        const QStringList f = r.value(key).split(u'~');
        if (f.size() != 4 || !f[3].isEmpty())
            r.fail(key, u"la cuenta no tiene sus tres campos"_s);
        PackageChartAccount a{f[0].trimmed(), 0, f[2].trimmed()};
        if (!code.match(a.code).hasMatch())
            r.fail(key, u"\""_s + a.code.left(30) + u"\" no es un código de cuenta"_s);
        qint64 clase = 0;
        if (!Reader::integerText(f[1].trimmed(), 0, 9, clase))
            r.fail(key, u"la clase \""_s + f[1].trimmed().left(10) + u"\" no es válida"_s);
        a.clase = int(clase);
        if (a.name.isEmpty() || a.name.size() > 60)
            r.fail(key, u"el nombre de la cuenta está vacío o es demasiado largo"_s);
        if (seen.contains(a.code))
            r.fail(key, u"la cuenta "_s + CodeToDotted(a.code) + u" está repetida"_s);
        seen.insert(a.code);
        chart << a;
    }
    std::sort(chart.begin(), chart.end(), [](const auto &x, const auto &y) { return x.code < y.code; });
    return chart;
}

} // namespace

PackageRead ReadPackage(const IniFile &ini)
{
    PackageRead out;
    try {
        Reader g{ini, General};
        QSet<QString> sections;
        for (const QString &name : ini.sections())
            sections.insert(name.toLower());
        if (!sections.contains(General.toLower()))
            g.fail({}, u"falta la sección"_s);
        Package &p = out.package;
        p.company = g.value(u"Company"_s);
        p.yearText = g.value(u"Ejercicio"_s);
        p.date = g.value(u"Date"_s);
        p.mode = g.value(u"Mode"_s);
        p.adjAccount = g.value(u"AdjAccount"_s);
        p.date1 = g.date(u"Date1"_s);
        p.date2 = g.date(u"Date2"_s);
        // Counts are believed only as far as the sections go.
        const int entries = int(g.integer(u"Asientos"_s, 0, MaxEntries));
        p.lineCount = int(g.integer(u"Pases"_s, 0, qint64(MaxEntries) * 10));
        if (entries > sections.size())
            g.fail(u"Asientos"_s, u"anuncia "_s + QString::number(entries) + u" asientos y el paquete no los tiene"_s);
        qint64 lines = 0;
        for (int n = 1; n <= entries; ++n) {
            p.entries << readEntry(ini, sections, n);
            lines += p.entries.last().lines.size();
        }
        p.leftOut = g.value(u"Omitidos"_s).trimmed();
        if (sections.contains(ChartSection.toLower()))
            p.chart = readChart(ini);
        if (lines != p.lineCount)
            g.fail(u"Pases"_s, u"anuncia "_s + QString::number(p.lineCount) + u" pases y los asientos tienen "_s
                                   + QString::number(lines));
    } catch (const Fault &f) {
        out.package = {};
        out.fault = f.text;
    }
    return out;
}

PackageRead ReadPackageFile(const QString &path)
{
    IniFile ini(IniFile::Encoding::Windows1252);
    QString error;
    if (!ini.load(path, &error))
        return {{}, error};
    return ReadPackage(ini);
}

namespace {

QString classLabel(int clase)
{
    switch (clase) {
    case 0: return u"0-Genérico"_s;
    case 1: return u"1-Compra "_s;
    case 2: return u"2-Venta  "_s;
    case -1: return u"-1-Apertura"_s;
    default: return QString::number(clase);
    }
}

} // namespace

QString PackageSummary(const QString &path, const Package &p)
{
    QStringList out = {u"Paquete      : "_s + path,
                       u"\tGenerado     : "_s + p.date,
                       u"\tEmpresa      : "_s + p.company,
                       u"\tEjercicio    : "_s + p.yearText,
                       u"\tTipo         : "_s + p.mode,
                       u"\tPeriodo      : "_s + dmy(p.date1) + u" - "_s + dmy(p.date2)};
    if (p.entries.size() < 2 && !p.entries.isEmpty()) {
        const PackageEntry &e = p.entries.first();
        out << u"\tAsientos (1) : "_s + dmy(e.fecha) + u' ' + e.descrip + u" ("_s + classLabel(e.clase) + u')';
    } else {
        out << u"\tAsientos     : "_s + QString::number(p.entries.size());
    }
    out << u"\tPases        : "_s + QString::number(p.lineCount);
    if (!p.adjAccount.isEmpty())
        out << u"\tCuenta Ajuste: "_s + p.adjAccount;
    if (!p.leftOut.isEmpty())
        out << u"\tOmitidos     : "_s + p.leftOut;
    if (!p.chart.isEmpty())
        out << u"\tPlan Cuentas : "_s + QString::number(p.chart.size()) + u" cuentas de grupo"_s;
    return out.join(u'\n');
}

std::optional<AccountText> ParseAccountText(db::Transaction &tr, const QString &text)
{
    int digits = 0;
    while (digits < text.size() && text[digits].isDigit() && text[digits].unicode() < 128)
        ++digits;
    if (digits == text.size() && digits % 4 == 0 && digits >= 4 && digits <= 20)
        return AccountText{text, 0, {}}; // a bare code
    // The natural reading: the longest code that leaves a class digit. A name that begins with
    // digits makes shorter readings possible; one of them is taken only when the company has that
    // account under that very name.
    QList<AccountText> splits;
    for (int length = 20; length >= 4; length -= 4)
        if (length < digits)
            splits << AccountText{text.left(length), text[length].digitValue(), text.mid(length + 1).trimmed().left(60)};
    if (splits.isEmpty())
        return std::nullopt;
    for (int i = 1; i < splits.size(); ++i) {
        db::Statement s = tr.query(u"select cuenta from cuentas where cod = ?"_s, {splits[i].code});
        if (s.next() && StoredForm(s.text(0).trimmed()).compare(StoredForm(splits[i].name), Qt::CaseInsensitive) == 0) {
            db::Statement natural = tr.query(u"select count(*) from cuentas where cod = ?"_s, {splits[0].code});
            if (!(natural.next() && natural.integer(0) > 0))
                return splits[i];
        }
    }
    return splits.first();
}

QString PackageOutcome::summary(bool importing) const
{
    QString s = u"Comprobantes correctos: "_s + QString::number(correct.size()) + u",  Comprobantes con error: "_s
                + QString::number(erroneous.size());
    if (importing)
        s += u",  Comprobantes importados: "_s + QString::number(imported);
    if (!outsideDates.isEmpty())
        s += u",  Fuera de las fechas elegidas: "_s + QString::number(outsideDates.size());
    return s;
}

namespace {

using ChartByCode = QHash<QString, PackageChartAccount>;

bool accountExists(db::Transaction &tr, const QString &code)
{
    db::Statement s = tr.query(u"select count(*) from cuentas where cod = ?"_s, {code});
    return s.next() && s.integer(0) > 0;
}

// The missing summary accounts above a code, created from the package's chart from the top
// down, each as a new account would be; the error when one is not in the chart or is refused.
std::optional<QString> ensureParents(db::Transaction &tr, const QString &dotted, const ChartByCode &chart)
{
    QStringList missing; // from the direct parent upwards
    for (QString parent = ParentCode(dotted); !parent.isEmpty(); parent = ParentCode(parent)) {
        if (accountExists(tr, DottedToCode(parent)))
            break;
        missing << parent;
    }
    for (const QString &parent : std::as_const(missing))
        if (!chart.contains(DottedToCode(parent)))
            return u"Cuenta inexistente "_s + dotted + u": no existe la cuenta madre "_s + parent;
    for (auto it = missing.crbegin(); it != missing.crend(); ++it) {
        AccountForm f;
        f.code = *it;
        f.name = chart.value(DottedToCode(*it)).name;
        f.posting = false;
        if (auto refusal = SaveAccount(tr, f))
            return u"Cuenta inexistente "_s + dotted + u": la cuenta madre "_s + *it + u": "_s + *refusal;
    }
    return std::nullopt;
}

// The account of a text, created when missing and allowed; the error otherwise.
std::optional<QString> ensureAccount(db::Transaction &tr, const QString &text, QString &code,
                                     QHash<QString, QString> &known, const ChartByCode &chart)
{
    if (auto it = known.constFind(text); it != known.constEnd()) {
        code = *it;
        return std::nullopt;
    }
    const std::optional<AccountText> a = ParseAccountText(tr, text);
    if (!a)
        return u"Cuenta inexistente "_s + text.left(20);
    code = a->code;
    db::Statement s = tr.query(u"select count(*) from cuentas where cod = ?"_s, {a->code});
    if (!(s.next() && s.integer(0) > 0)) {
        if (a->name.isEmpty())
            return u"Cuenta inexistente "_s + CodeToDotted(a->code);
        // Created only under group accounts that exist or that the package's chart carries:
        // a package does not invent a chart.
        if (auto error = ensureParents(tr, CodeToDotted(a->code), chart))
            return error;
        std::optional<QString> refusal;
        if (a->clase == 1 || a->clase == 2) {
            PartyForm f;
            f.code = CodeToDotted(a->code);
            f.name = a->name;
            f.clase = a->clase;
            f.tipodoc = u"99"_s;
            refusal = SaveParty(tr, f);
        } else {
            AccountForm f;
            f.code = CodeToDotted(a->code);
            f.name = a->name;
            f.posting = true;
            refusal = SaveAccount(tr, f);
        }
        if (refusal)
            return u"Cuenta inexistente "_s + CodeToDotted(a->code) + u": "_s + *refusal;
    }
    known.insert(text, code);
    return std::nullopt;
}

} // namespace

PackageOutcome ImportPackage(db::Transaction &tr, const Package &p, const PackageSelection &sel)
{
    PackageOutcome out;
    const FiscalYear year = LoadFiscalYear(tr, sel.targetYearId);
    if (year.id == 0) {
        out.refusal = u"Seleccione el ejercicio destino."_s;
        return out;
    }
    if (year.isClosed()) {
        out.refusal = ClosedYearChangeMessage;
        return out;
    }
    if (!sel.noDateLimit && (sel.from < year.fech1 || sel.to > year.fech2)) {
        out.refusal = u"El rango de fechas de asientos a importar no cabe dentro del rango de fechas del ejercicio destino"_s;
        return out;
    }
    const int lot = ReserveImportLot(tr);
    int num = NextEntryNumber(tr, year.id);
    QHash<QString, QString> known;
    ChartByCode chart;
    for (const PackageChartAccount &a : p.chart)
        chart.insert(a.code, a);
    db::Statement header = tr.prepare(
        u"insert into asientos (codprov, mes, tipo, letra, porib, nro, nro2, num, idej, clas, descrip, fecha, fechav, "
        "idtip, marca, idtipop, ref, concepto, nlote) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
        "returning id"_s);
    db::Statement line = tr.prepare(
        u"insert into pases (cod, idasi, idej, nro, dh, nconcep, resta, detalle, imp, fecha, fechav, clas, conc, "
        "ivadata, nlote) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    for (int i = 0; i < p.entries.size(); ++i) {
        const PackageEntry &e = p.entries[i];
        const bool classOk = e.clase < 1 ? sel.generic : e.clase == 1 ? sel.purchases : sel.sales;
        if (!classOk)
            continue;
        PackageEntryOutcome o;
        o.section = e.section;
        o.text = QString::number(i) + u' ' + dmy(e.fecha) + u' ' + classLabel(e.clase) + u" Ap:"_s
                 + QString::number(e.lines.size()) + u' ' + e.descrip;
        if (!sel.noDateLimit && (e.fecha < sel.from || e.fecha > sel.to)) {
            o.errors << u"Fuera de las fechas elegidas"_s;
            out.outsideDates << o;
            continue;
        }
        // A voucher dated in the days before the year is booked on its first day, as when typed.
        const QDate own = e.ownDate.isValid() ? e.ownDate : e.fecha;
        if (e.fecha < year.fech1 || e.fecha > year.fech2 || own < year.fech1.addDays(-30))
            o.errors << u"Asiento fuera de fecha "_s;
        QStringList codes;
        qint64 debit = 0, credit = 0;
        for (const PackageLine &l : e.lines) {
            QString code;
            if (auto error = ensureAccount(tr, l.account, code, known, chart))
                o.errors << *error;
            codes << code;
            (l.dh == u"D" ? debit : credit) += l.imp;
        }
        QString prov;
        if (!e.codProv.isEmpty())
            if (auto error = ensureAccount(tr, e.codProv, prov, known, chart))
                o.errors << *error;
        if (debit != credit)
            o.errors << u"Asiento no cierra "_s;
        if (!o.errors.isEmpty()) {
            out.erroneous << o;
            continue;
        }
        out.correct << o;
        // Summarised result-closing and closing sections become what such entries are here: class 0
        // entries whose lines carry the kinds -2 and -3.
        const int clase = e.clase < -1 ? 0 : e.clase;
        header.execute({prov, e.mes, e.tipo.isEmpty() ? u"0"_s : e.tipo, e.letra, e.porib, e.nro, e.nro2, num++,
                        year.id, clase, StoredForm(e.descrip), own, e.fechav, e.idtip, e.marca, e.idtipop,
                        StoredForm(e.ref), StoredForm(e.concepto), lot});
        header.next();
        const int id = int(header.integer(0));
        for (int k = 0; k < e.lines.size(); ++k) {
            const PackageLine &l = e.lines[k];
            line.execute({codes[k], id, year.id, l.nro, l.dh, l.nconcep, l.resta, StoredForm(l.detalle), l.imp, e.fecha,
                          e.fechav, e.clase == 1 || e.clase == 2 ? e.clase : 0, l.conc, l.ivadata, lot});
        }
        UpdateEntryTotals(tr, id);
        RecordLotEntry(tr, lot, id);
        ++out.imported;
    }
    if (out.imported > 0 && out.erroneous.isEmpty())
        out.lot = lot;
    return out;
}
