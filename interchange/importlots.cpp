/*
 * Keeps the text import's settings, hands out import lot numbers, tags stored entries with their
 * lot, and removes the last lot's unchanged entries. RecordLotEntry writes nlote and a lotesimp
 * row holding the entry's EntryFingerprint. removableEntries later recomputes that fingerprint and
 * compares it, so an entry edited since import is left alone. DeleteLastImportLot reads, asks,
 * then deletes, with the reading and the deleting each in a transaction of its own run through
 * StoreRunner.
 */
#include "interchange/importlots.h"

#include "base/prompter.h"
#include "base/storerunner.h"
#include "db/company.h"
#include "db/statement.h"
#include "db/transaction.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>

using namespace Qt::StringLiterals;

ImportSettings LoadImportSettings(db::Transaction &tr, const QString &folder)
{
    ImportSettings out;
    // Only the first row of empresa is read.
    db::Statement s = tr.query(u"select ultimolote, confimport from empresa"_s);
    if (s.next()) {
        out.lastLot = int(s.integer(0));
        out.configuration = s.text(1).trimmed();
    }
    // The file is used only when the company's configuration is empty after trimming.
    if (out.configuration.isEmpty()) {
        QFile f(QDir(folder).filePath(ConfImportFileName));
        if (f.open(QIODevice::ReadOnly)) {
            // One short line is all the file holds; a larger file is not ours.
            const QByteArray line = f.readLine(4096);
            out.configuration = QString::fromUtf8(line).trimmed();
        }
    }
    return out;
}

std::optional<QString> SaveImportSettings(db::Transaction &tr, const QString &configuration, const QString &folder)
{
    // The text is trimmed and cut to 1000 characters before both writes, so the company row and
    // the file hold the same text.
    const QString text = configuration.trimmed().left(1000);
    tr.exec(u"update empresa set confimport = ?"_s, {text});
    // QSaveFile writes to a temporary file and replaces the old one only on commit, so a failure
    // leaves the old file as it was.
    QSaveFile f(QDir(folder).filePath(ConfImportFileName));
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    f.write(text.toUtf8() + "\r\n");
    if (!f.commit())
        return f.errorString();
    return std::nullopt;
}

int ReserveImportLot(db::Transaction &tr)
{
    // The update first: it takes the company row, so the highest lot read next is settled.
    tr.exec(u"update empresa set ultimolote = coalesce(ultimolote, 0)"_s);
    // The highest lot from three places is used: the company row, the entries, and lotesimp; an
    // empty table counts as 0. For example, ultimolote 7 and a highest entry lot of 9 give lot 10.
    // rdb$database supplies the single row the select needs.
    db::Statement s = tr.query(u"select maxvalue(coalesce((select max(ultimolote) from empresa), 0), "
                               "coalesce((select max(nlote) from asientos), 0), "
                               "coalesce((select max(nlote) from lotesimp), 0)) from rdb$database"_s);
    // With no row, the lot is 1.
    const int lot = (s.next() ? int(s.integer(0)) : 0) + 1;
    tr.exec(u"update empresa set ultimolote = ?"_s, {lot});
    return lot;
}

// Each column's text is followed by 0x1f and each row by 0x1e, so moving characters between
// adjacent fields changes the digest. Lines are hashed in id order, and an entry that does not
// exist gives an empty string.
QString EntryFingerprint(db::Transaction &tr, int entryId)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    auto add = [&hash](const db::Statement &s) {
        for (int c = 0; c < s.columnCount(); ++c) {
            hash.addData(s.text(c).toUtf8());
            hash.addData(QByteArrayView("\x1f", 1));
        }
        hash.addData(QByteArrayView("\x1e", 1));
    };
    db::Statement a = tr.query(u"select idej, clas, fecha, fechav, descrip, concepto, ref, codprov, tipo, nro, nro2, "
                               "mes, idtipop, actividad, imp, npas, checksum from asientos where id = ?"_s,
                               {entryId});
    if (!a.next())
        return {};
    add(a);
    db::Statement p = tr.query(u"select id, cod, dh, imp, detalle, fecha, nconcep, ivadata from pases "
                               "where idasi = ? order by id"_s,
                               {entryId});
    while (p.next())
        add(p);
    return QString::fromLatin1(hash.result().toHex());
}

void RecordLotEntry(db::Transaction &tr, int lot, int entryId)
{
    // nlote is not among the hashed columns, so tagging the entry here does not change the
    // fingerprint taken below or any later one.
    tr.exec(u"update asientos set nlote = ? where id = ?"_s, {lot, entryId});
    tr.exec(u"update pases set nlote = ? where idasi = ?"_s, {lot, entryId});
    tr.exec(u"insert into lotesimp (nlote, idasi, huella) values (?, ?, ?)"_s,
            {lot, entryId, EntryFingerprint(tr, entryId)});
}

namespace {

int lastLot(db::Transaction &tr)
{
    // With no company row, the last lot is 0.
    db::Statement s = tr.query(u"select ultimolote from empresa"_s);
    return s.next() ? int(s.integer(0)) : 0;
}

// The lot's entries that may go: stored by it, still carrying its number, unchanged, in an open year.
QList<int> removableEntries(db::Transaction &tr, int lot)
{
    QList<int> out;
    // The join keeps only entries that still carry this lot in a year whose idrefun and idcierre
    // are both null or below 1; the fingerprint check follows.
    db::Statement s = tr.query(u"select l.idasi, l.huella from lotesimp l "
                               "join asientos a on a.id = l.idasi and a.nlote = l.nlote "
                               "join ejerc e on e.id = a.idej "
                               "where l.nlote = ? and coalesce(e.idrefun, 0) < 1 and coalesce(e.idcierre, 0) < 1 "
                               "order by l.idasi"_s,
                               {lot});
    QList<std::pair<int, QString>> candidates;
    while (s.next())
        candidates.append({int(s.integer(0)), s.text(1)});
    // Any change to a hashed header column or to a line makes the prints differ and drops the
    // entry.
    for (const auto &[id, print] : candidates)
        if (EntryFingerprint(tr, id) == print)
            out << id;
    return out;
}

int entriesCarrying(db::Transaction &tr, int lot)
{
    // Counts every entry carrying the lot, removable or not.
    db::Statement s = tr.query(u"select count(id) from asientos where nlote = ?"_s, {lot});
    return s.next() ? int(s.integer(0)) : 0;
}

} // namespace

LotContent LastLotContent(db::Transaction &tr)
{
    LotContent c;
    c.lot = lastLot(tr);
    if (c.lot <= 0)
        return c;
    c.removable = int(removableEntries(tr, c.lot).size());
    // Every entry carrying the lot that is not removable counts as kept, so 12 carrying and 9
    // removable give 3 kept.
    c.kept = entriesCarrying(tr, c.lot) - c.removable;
    return c;
}

int DeleteImportLot(db::Transaction &tr, int lot)
{
    const QList<int> ids = removableEntries(tr, lot);
    for (int id : ids) {
        // Lines go before their header, then the entry's lotesimp row. Entries that are not
        // removable keep their lotesimp rows.
        tr.exec(u"delete from pases where idasi = ?"_s, {id});
        tr.exec(u"delete from asientos where id = ?"_s, {id});
        tr.exec(u"delete from lotesimp where nlote = ? and idasi = ?"_s, {lot, id});
    }
    return int(ids.size());
}

int DeleteLastImportLot(db::Company &company, Prompter &prompter)
{
    const StoreRunner runner(company, prompter);
    LotContent c;
    // When the reading transaction fails, the lot as far as read (0 by default) is returned.
    if (!runner.operation([&](db::Transaction &tr) { c = LastLotContent(tr); }))
        return c.lot;
    if (c.lot <= 0) {
        prompter.showNotice(u"No existen comprobantes para eliminar"_s);
        return c.lot;
    }
    if (c.removable == 0) {
        prompter.showNotice(u"No existen comprobants para eliminar"_s);
        return c.lot;
    }
    const QString count = QString::number(c.removable);
    const QString lot = QString::number(c.lot);
    // Declining deletes nothing.
    if (!prompter.confirmYesNo(u"Se van a eliminar "_s + count
                               + u" Comprobantes que corresponden al lote de importación Nro. "_s + lot
                               + u". Desea Continuar?"_s))
        return c.lot;
    // Asked with no transaction open: what another workstation changed meanwhile is seen, and kept.
    int deleted = 0;
    int kept = 0;
    // The removable set is worked out again inside this transaction, so the count deleted may
    // differ from the count confirmed. kept is counted after the deletion, so it is what still
    // carries the lot.
    if (!runner.operation([&](db::Transaction &tr) {
            deleted = DeleteImportLot(tr, c.lot);
            kept = entriesCarrying(tr, c.lot);
        }))
        return c.lot;
    QString done = u"Se eliminaron "_s + QString::number(deleted)
        + u" comprobantes correspondientes al lote de importación Nro. "_s + lot;
    if (kept > 0)
        done += u"\n"_s + QString::number(kept)
            + u" comprobantes del lote se conservan: fueron modificados o copiados después de importarse, "
              "o su ejercicio está cerrado."_s;
    prompter.showNotice(done);
    // The lot as read is returned whatever the outcome.
    return c.lot;
}
