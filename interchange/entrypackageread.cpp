/*
 * Reads an entry package held in an IniFile into a Package, checking every field and stopping the
 * whole read at the first bad value. A Reader is bound to one section, and its fail throws a Fault
 * whose message names the section and key. ReadPackage reads General first, then entry sections 1
 * to Asientos through readEntry and readLine, then the optional chart section through readChart,
 * and last compares the declared line count with the lines read. It catches any Fault, empties the
 * package and returns the message instead. ReadPackageFile loads the file as Windows-1252 before
 * parsing, and PackageSummary turns a read package into display lines.
 */
#include "interchange/entrypackage.h"

#include "accounts/accountcodes.h"
#include "base/helpers.h"
#include "base/inifile.h"
#include "interchange/packagetext.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

using namespace Qt::StringLiterals;
using namespace PackageText;

namespace {

// Bounds no genuine package comes near; they keep a hostile one from exhausting memory.
constexpr int MaxEntries = 2000000;
constexpr int MaxLinesPerEntry = 100000;

// Carries the finished message from any depth of parsing out to ReadPackage's catch, which is the
// only place it is caught; only Reader::fail throws it.
struct Fault
{
    QString text;
};

// Every accessor reads from the one section named here, so readEntry builds a fresh Reader for
// each entry section.
struct Reader
{
    const IniFile &ini;
    QString section;

    // With an empty key the message leaves out the ", key" part, as in "… sección [General]: falta
    // la sección. No se importó ningún asiento.".
    [[noreturn]] void fail(const QString &key, const QString &why) const
    {
        throw Fault{u"Paquete con errores, sección ["_s + section + u"]"_s + (key.isEmpty() ? QString() : u", "_s + key)
                    + u": "_s + why + u". No se importó ningún asiento."_s};
    }
    QString value(const QString &key) const { return ini.value(section, key); }
    // The value is trimmed before its length is checked, so surrounding spaces never count toward
    // the width, and an empty value passes as empty text.
    QString text(const QString &key, int width) const
    {
        const QString v = value(key).trimmed();
        if (v.size() > width)
            fail(key, u"tiene más de "_s + QString::number(width) + u" caracteres"_s);
        return v;
    }
    // The pattern allows an optional minus sign and 1 to 18 digits, so toLongLong cannot overflow.
    // It rejects plus signs, inner spaces and empty text, but it accepts leading zeros, so "-007"
    // reads as -7. Bounds are inclusive, and out may already hold the number when false is
    // returned for a value out of range.
    static bool integerText(const QString &t, qint64 low, qint64 high, qint64 &out)
    {
        static const QRegularExpression re(u"^-?[0-9]{1,18}$"_s);
        if (!re.match(t).hasMatch())
            return false;
        bool ok = false;
        out = t.toLongLong(&ok);
        return ok && out >= low && out <= high;
    }
    // An empty value returns `missing` when one is given; without it, an empty value fails because
    // the pattern needs at least one digit.
    qint64 integer(const QString &key, qint64 low, qint64 high, std::optional<qint64> missing = std::nullopt) const
    {
        const QString t = value(key).trimmed();
        if (t.isEmpty() && missing)
            return *missing;
        qint64 n = 0;
        if (!integerText(t, low, high, n))
            fail(key,
                 u"\""_s + t.left(30) + u"\" no es un número entre "_s + QString::number(low) + u" y "_s
                     + QString::number(high));
        return n;
    }
    // Day and month take one or two digits, and the year takes four, so "5/3/2024" is 5 March
    // 2024. An impossible day such as 31/02/2024 builds an invalid QDate, which date() then
    // rejects.
    static QDate dateOf(const QString &t)
    {
        static const QRegularExpression re(u"^([0-9]{1,2})/([0-9]{1,2})/([0-9]{4})$"_s);
        const auto m = re.match(t.trimmed());
        return m.hasMatch() ? QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt()) : QDate();
    }
    // With `optional` set, an empty value gives a null date, and callers test isValid to put their
    // own default in its place.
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
    // Only the first four characters must be digits, and they must be ASCII digits, since isDigit
    // alone would accept digits from other scripts. "1101 Caja" passes, while "11A" fails;
    // everything after the leading digits is not checked.
    void accountSyntax(const QString &key, const QString &t) const
    {
        int digits = 0;
        while (digits < t.size() && t[digits].isDigit() && t[digits].unicode() < 128)
            ++digits;
        if (digits < 4)
            fail(key, u"\""_s + t.left(30) + u"\" no empieza con un código de cuenta"_s);
    }
};

// A line holds nine fields, each ending in '~', so splitting it gives ten parts with an empty last
// one. A value without the final tilde, or with a tenth field, fails.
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
    // An empty field reads as zero, except field 5 (the amount), which must be present. All calls
    // share n.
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
    // An empty subtract mark defaults to "0".
    l.resta = f[4].trimmed().isEmpty() ? u"0"_s : f[4].trimmed();
    if (l.resta != u"0" && l.resta != u"1")
        r.fail(key, u"la marca de resta \""_s + l.resta.left(10) + u"\" no es 0 ni 1"_s);
    // Amounts are never negative here; the side comes only from dh.
    l.imp = Cents(number(5, 0, 999999999999999999LL, u"el importe"_s));
    l.conc = f[6].trimmed();
    l.ivadata = f[7].trimmed();
    l.detalle = f[8].trimmed();
    if (l.conc.size() > 255 || l.ivadata.size() > 255 || l.detalle.size() > 30)
        r.fail(key, u"un texto del pase es demasiado largo"_s);
    return l;
}

// Each entry lives in the section named by its number. `sections` holds lowercased names, so "1"
// matches however the file writes it.
PackageEntry readEntry(const IniFile &ini, const QSet<QString> &sections, int n)
{
    Reader r{ini, QString::number(n)};
    if (!sections.contains(r.section.toLower()))
        r.fail({}, u"falta la sección"_s);
    PackageEntry e;
    e.section = n;
    // The voucher date defaults to the entry date and may not be later than it, so the two dates
    // stay in order.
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
    // An empty Clase reads as -1.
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
    // Extra has the same shape as a line: nine '~'-terminated fields.
    const QStringList x = r.value(u"Extra"_s).split(u'~');
    if (x.size() != 10 || !x[9].isEmpty())
        r.fail(u"Extra"_s, u"no tiene sus nueve campos"_s);
    // An empty field gives 0. Every field is checked for its range, even those the entry then
    // discards.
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
    extra(2, -1000000000, 1000000000);  // number: the target numbers its own entries
    extra(3, LLONG_MIN + 1, LLONG_MAX); // checksum, npas and imp are recomputed from the lines
    extra(4, LLONG_MIN + 1, LLONG_MAX);
    e.porib = int(extra(5, 0, 1000000));
    e.idtipop = extra(6, 0, 1000000000);
    e.ref = x[7].trimmed();
    e.concepto = x[8].trimmed();
    if (e.ref.size() > 30 || e.concepto.size() > 60)
        r.fail(u"Extra"_s, u"un texto es demasiado largo"_s);
    // Pases has no default, so it must be present. The entry's lines are the keys "1" to count in
    // its section, and any key past count is ignored.
    const int count = int(r.integer(u"Pases"_s, 0, MaxLinesPerEntry));
    for (int i = 1; i <= count; ++i) {
        const QString key = QString::number(i);
        if (!ini.contains(r.section, key))
            r.fail(key, u"falta el pase"_s);
        e.lines << readLine(r, key);
    }
    return e;
}

// Each account line gives code, class and name. The code has one to five groups of four digits,
// the class is 0 to 9, the name is 1 to 60 characters, and a repeated code fails.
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
    // All codes are digit strings, so the string order sorts "1100" before "11000000" before
    // "1200".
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
        // Section names are lowercased once here, so every lookup that follows ignores case.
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
        // The declared line total is only range-checked here and compared with the real sum once
        // every entry is read.
        p.lineCount = int(g.integer(u"Pases"_s, 0, qint64(MaxEntries) * 10));
        if (entries > sections.size())
            g.fail(u"Asientos"_s, u"anuncia "_s + QString::number(entries) + u" asientos y el paquete no los tiene"_s);
        qint64 lines = 0;
        for (int n = 1; n <= entries; ++n) {
            p.entries << readEntry(ini, sections, n);
            lines += p.entries.last().lines.size();
        }
        p.leftOut = g.value(u"Omitidos"_s).trimmed();
        // Without the chart section, the chart stays empty.
        if (sections.contains(ChartSection.toLower()))
            p.chart = readChart(ini);
        if (lines != p.lineCount)
            g.fail(u"Pases"_s,
                   u"anuncia "_s + QString::number(p.lineCount) + u" pases y los asientos tienen "_s
                       + QString::number(lines));
    } catch (const Fault &f) {
        // The package is emptied, so a failed read never returns some of its entries.
        out.package = {};
        out.fault = f.text;
    }
    return out;
}

// When the file fails to load, the loader's error becomes the fault and no parsing is done.
PackageRead ReadPackageFile(const QString &path)
{
    IniFile ini(IniFile::Encoding::Windows1252);
    QString error;
    if (!ini.load(path, &error))
        return {{}, error};
    return ReadPackage(ini);
}

// With exactly one entry the summary shows that entry's date, description and class; otherwise it
// shows the count. Pases shows the declared count, which ReadPackage has already matched to the
// lines read.
QString PackageSummary(const QString &path, const Package &p)
{
    QStringList out = {
        u"Paquete      : "_s + path,        u"\tGenerado     : "_s + p.date,
        u"\tEmpresa      : "_s + p.company, u"\tEjercicio    : "_s + p.yearText,
        u"\tTipo         : "_s + p.mode,    u"\tPeriodo      : "_s + dmy(p.date1) + u" - "_s + dmy(p.date2)};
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

// The padded labels line up "Compra" and "Venta" in columns; any other class shows as its bare
// number, such as "-2".
QString PackageText::classLabel(int clase)
{
    switch (clase) {
    case 0: return u"0-Genérico"_s;
    case 1: return u"1-Compra "_s;
    case 2: return u"2-Venta  "_s;
    case -1: return u"-1-Apertura"_s;
    default: return QString::number(clase);
    }
}
