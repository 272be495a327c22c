/*
 * Imports a read package into a target year within the caller's transaction. ImportPackage checks
 * the year and the date range, reserves an import lot and the next entry number, then checks each
 * entry of the selected classes. Each line's account text goes through ensureAccount, which parses
 * it with ParseAccountText, caches the result per text, and may create the account along with its
 * missing group accounts from the package's chart. An entry without errors is inserted right away,
 * so accounts and earlier entries stay in the transaction even when a later entry fails; the lot
 * is reported only when nothing failed.
 */
#include "interchange/entrypackage.h"

#include "accounts/accountcodes.h"
#include "accounts/accountsave.h"
#include "accounts/chartrules.h"
#include "base/helpers.h"
#include "base/storedform.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/entrytotals.h"
#include "entries/fiscalyear.h"
#include "entries/journalentry.h"
#include "interchange/importlots.h"
#include "interchange/packagetext.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;
using namespace PackageText;

std::optional<AccountText> ParseAccountText(db::Transaction &tr, const QString &text)
{
    int digits = 0;
    // Counts only the leading ASCII digits; any other digit character ends the code part.
    while (digits < text.size() && text[digits].isDigit() && text[digits].unicode() < 128)
        ++digits;
    // A text of nothing but 4 to 20 digits in groups of four is a code alone, with class 0 and no
    // name.
    if (digits == text.size() && digits % 4 == 0 && digits >= 4 && digits <= 20)
        return AccountText{text, 0, {}}; // a bare code
    // The natural reading: the longest code that leaves a class digit. A name that begins with
    // digits makes shorter readings possible; one of them is taken only when the company has that
    // account under that very name.
    QList<AccountText> splits;
    // A split is possible only where a digit follows the code to serve as the class. For example,
    // "0101000123 BANCO" has 10 digits and gives code "01010001" with class 2 and name "3 BANCO",
    // or code "0101" with class 0 and name "00123 BANCO".
    for (int length = 20; length >= 4; length -= 4)
        if (length < digits)
            splits << AccountText{text.left(length), text[length].digitValue(),
                                  text.mid(length + 1).trimmed().left(60)};
    if (splits.isEmpty())
        return std::nullopt;
    // Only the shorter readings are checked; the longest stays the default.
    for (int i = 1; i < splits.size(); ++i) {
        db::Statement s = tr.query(u"select cuenta from cuentas where cod = ?"_s, {splits[i].code});
        if (s.next() && StoredForm(s.text(0).trimmed()).compare(StoredForm(splits[i].name), Qt::CaseInsensitive) == 0) {
            db::Statement natural = tr.query(u"select count(*) from cuentas where cod = ?"_s, {splits[0].code});
            // A shorter reading wins only when its account exists under that name and the natural
            // code does not exist.
            if (!(natural.next() && natural.integer(0) > 0))
                return splits[i];
        }
    }
    return splits.first();
}

QString PackageOutcome::summary(bool importing) const
{
    // The outside-dates count is shown only when there is any, and the imported count only when
    // importing.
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
    // Walks up from the direct parent and stops at the first one that exists, so only the missing
    // run just below it is collected.
    for (QString parent = ParentCode(dotted); !parent.isEmpty(); parent = ParentCode(parent)) {
        if (accountExists(tr, DottedToCode(parent)))
            break;
        missing << parent;
    }
    // All missing parents are checked against the chart before any is saved, so one that is absent
    // from the chart fails the whole chain without creating anything.
    for (const QString &parent : std::as_const(missing))
        if (!chart.contains(DottedToCode(parent)))
            return u"Cuenta inexistente "_s + dotted + u": no existe la cuenta madre "_s + parent;
    // The chain is saved from the topmost missing account down, so that each is saved after the
    // account above it. If one is refused, the ones already saved stay in the transaction.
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
    // Only resolved texts are cached. A text that fails is parsed and reported again on every line
    // that uses it.
    if (auto it = known.constFind(text); it != known.constEnd()) {
        code = *it;
        return std::nullopt;
    }
    const std::optional<AccountText> a = ParseAccountText(tr, text);
    if (!a)
        return u"Cuenta inexistente "_s + text.left(20);
    // code is set before any check, so the caller gets a code even on error; the entry is then
    // erroneous and never written.
    code = a->code;
    db::Statement s = tr.query(u"select count(*) from cuentas where cod = ?"_s, {a->code});
    if (!(s.next() && s.integer(0) > 0)) {
        // A code without a name cannot be created.
        if (a->name.isEmpty())
            return u"Cuenta inexistente "_s + CodeToDotted(a->code);
        // Created only under group accounts that exist or that the package's chart carries:
        // a package does not invent a chart.
        if (auto error = ensureParents(tr, CodeToDotted(a->code), chart))
            return error;
        std::optional<QString> refusal;
        // Class 1 or 2 accounts are saved as parties with tipodoc "99"; every other class becomes
        // a posting account.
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
    // With noDateLimit the chosen range is not checked, and neither is each entry's date against
    // it.
    if (!sel.noDateLimit && (sel.from < year.fech1 || sel.to > year.fech2)) {
        out.refusal =
            u"El rango de fechas de asientos a importar no cabe dentro del rango de fechas del ejercicio destino"_s;
        return out;
    }
    // The lot and the entry number are taken before any entry is checked; numbers advance only for
    // entries that are written.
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
        // Class 0 and the negative classes count as generic, 1 as purchases, and 2 or more as
        // sales. Entries of unchosen classes appear in no list.
        const bool classOk = e.clase < 1 ? sel.generic : e.clase == 1 ? sel.purchases : sel.sales;
        if (!classOk)
            continue;
        PackageEntryOutcome o;
        o.section = e.section;
        // i is the entry's 0-based place in the package, not its section number.
        o.text = QString::number(i) + u' ' + dmy(e.fecha) + u' ' + classLabel(e.clase) + u" Ap:"_s
            + QString::number(e.lines.size()) + u' ' + e.descrip;
        // An entry outside the chosen dates goes only to outsideDates and is not counted as
        // erroneous.
        if (!sel.noDateLimit && (e.fecha < sel.from || e.fecha > sel.to)) {
            o.errors << u"Fuera de las fechas elegidas"_s;
            out.outsideDates << o;
            continue;
        }
        // A voucher dated in the days before the year is booked on its first day, as when typed.
        const QDate own = e.ownDate.isValid() ? e.ownDate : e.fecha;
        // Errors are collected without stopping, so one entry can list its date, every bad account
        // and the imbalance together. The voucher's own date may be up to 30 days before the year.
        if (e.fecha < year.fech1 || e.fecha > year.fech2 || own < year.fech1.addDays(-30))
            o.errors << u"Asiento fuera de fecha "_s;
        QStringList codes;
        Cents debit, credit;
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
        // Accounts created while checking an erroneous entry stay in the transaction.
        if (!o.errors.isEmpty()) {
            out.erroneous << o;
            continue;
        }
        out.correct << o;
        // Summarised result-closing and closing sections become what such entries are here: class 0
        // entries whose lines carry the kinds -2 and -3.
        const int clase = e.clase < -1 ? 0 : e.clase;
        // The header takes the voucher's own date, while its lines take the booked date. An empty
        // tipo is stored as "0".
        header.execute({prov, e.mes, e.tipo.isEmpty() ? u"0"_s : e.tipo, e.letra, e.porib, e.nro, e.nro2, num++,
                        year.id, clase, StoredForm(e.descrip), own, e.fechav, e.idtip, e.marca, e.idtipop,
                        StoredForm(e.ref), StoredForm(e.concepto), lot});
        // Steps onto the returned row to read the new entry's id.
        header.next();
        const int id = int(header.integer(0));
        for (int k = 0; k < e.lines.size(); ++k) {
            const PackageLine &l = e.lines[k];
            // Line class keeps 1 or 2 and is 0 for every other entry class.
            line.execute({codes[k], id, year.id, l.nro, l.dh, l.nconcep, l.resta, StoredForm(l.detalle), l.imp.value(),
                          e.fecha, e.fechav, e.clase == 1 || e.clase == 2 ? e.clase : 0, l.conc, l.ivadata, lot});
        }
        UpdateEntryTotals(tr, id);
        RecordLotEntry(tr, lot, id);
        ++out.imported;
    }
    // A lot is reported only for an import with something written and no erroneous entry, the case
    // the caller commits.
    if (out.imported > 0 && out.erroneous.isEmpty())
        out.lot = lot;
    return out;
}
