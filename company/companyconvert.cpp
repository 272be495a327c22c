/*
 * Converts a company file of the previous version into one of this version, and adjusts files
 * already converted. ConvertCompany copies the template under a working name beside the target.
 * Converter then reads the old file through one transaction and writes the copy through another,
 * and the copy is renamed into place at the end. Converter goes through company data, operation
 * types, accounts, then years and their entries, keeping old-to-new id maps that later steps read.
 * Voucher lines get line codes from their old concept numbers and are rearranged so each VAT rate
 * has its own net; vouchers where that fails are listed for ConversionSummary. AdjustVersion
 * renumbers old voucher types, rechecks account documents and rewrites old VAT line texts in
 * place.
 */
#include "company/companyconvert.h"

#include "accounts/accountcodes.h"
#include "base/companypaths.h"
#include "base/helpers.h"
#include "base/rowvalues.h"
#include "db/dberror.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/entrytotals.h"
#include "vat/voucher.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

// Only a 20-character code is shortened: trailing groups of four zeros are dropped while more than
// four characters remain. So "1102" followed by sixteen zeros gives "1102", and twenty zeros give
// "0000". A code of any other length comes back just trimmed.
QString NormalisedAccountCode(const QString &code)
{
    QString c = code.trimmed();
    if (c.size() != 20)
        return c;
    while (c.size() > 4 && c.endsWith(u"0000"_s))
        c.chop(4);
    return c;
}

// Old types are matched trimmed and in upper case, so " nc" gives "3". Any other text, the empty
// one included, becomes "1".
QString ConvertedVoucherType(const QString &oldType)
{
    static const QHash<QString, QString> types{{u"NC"_s, u"3"_s}, {u"ND"_s, u"2"_s}, {u"R"_s, u"4"_s},
                                               {u"A"_s, u"1"_s},  {u"B"_s, u"6"_s},  {u"C"_s, u"11"_s},
                                               {u"M"_s, u"51"_s}, {u"T"_s, u"83"_s}, {u"Z"_s, u"80"_s}};
    return types.value(oldType.trimmed().toUpper(), u"1"_s);
}

// A number in one of the lists takes that list's letter, and 6 gives "B". The numbers 51 to 59 and
// 118 to 120 give "M", and anything else, such as 200, gives "X".
QString VoucherLetter(int type)
{
    static const QList<int> a{1, 2, 3, 4, 5, 17, 23, 24, 27, 34, 39, 45, 48, 50, 60, 63, 81, 112, 115};
    static const QList<int> b{6, 7, 8, 9, 10, 18, 25, 26, 28, 35, 40, 43, 46, 61, 64, 82, 113, 116};
    static const QList<int> c{11, 12, 13, 14, 15, 16, 36, 41, 111, 114, 117};
    if (a.contains(type))
        return u"A"_s;
    if (b.contains(type))
        return u"B"_s;
    if (c.contains(type))
        return u"C"_s;
    if ((type >= 51 && type <= 59) || (type >= 118 && type <= 120))
        return u"M"_s;
    return u"X"_s;
}

namespace {

// An old concept that is a concept row of the voucher: its line kind, the concept index being
// the kind less 3 as for every concept of this version.
bool isConceptRow(int oldConcept)
{
    return oldConcept == 4 || oldConcept == 6 || oldConcept == 8 || oldConcept == 9 || oldConcept == 10;
}

} // namespace

// Gives a 12-character code: ten characters chosen by the old concept, then 1 for a subtracting
// line or 0, then the side. For a concept row the ten characters are the concept in two digits,
// '1', the row's position held within 2 to 7, the concept less 3, and five zeros. So concept 4 at
// position 2, not subtracting, on the debit side, gives "04121000000D". A concept of 0 or less
// gives an empty code.
QString ConvertedLineCode(int oldConcept, int position, bool subtract, QChar side)
{
    QString start;
    if (oldConcept <= 0)
        return {};
    if (isConceptRow(oldConcept))
        start = QString::number(oldConcept).rightJustified(2, u'0') + u'1' + QString::number(qBound(2, position, 7))
            + QString::number(oldConcept - 3) + u"00000"_s;
    else if (oldConcept == 1)
        start = u"0210000000"_s; // net of the first group
    else if (oldConcept == 2)
        start = u"0311021000"_s; // VAT 21 %
    else if (oldConcept == 3)
        start = u"0321110500"_s; // VAT 10.5 %: its own group, rate position and rate code
    else if (oldConcept == 5)
        start = u"0501000000"_s;
    else if (oldConcept == 7)
        start = u"0701000000"_s;
    else if (oldConcept == 11)
        start = u"0101000000"_s;
    else
        start = u"0000000000"_s; // the total
    return start + (subtract ? u'1' : u'0') + side;
}

// At least two groups are needed, each given as a VAT amount and a rate. The first group's net
// starts as the whole net. Each later group's net is its VAT scaled by 1000 over its rate, and
// that amount is taken out of the first group's net. Any VAT or rate of zero or less, or a first
// net left at zero or less, gives nothing, and the caller then keeps the single net.
std::optional<QList<Cents>> SplitNetByRates(Cents net, const QList<std::pair<Cents, int>> &vatsAndRates)
{
    if (vatsAndRates.size() < 2)
        return std::nullopt;
    QList<Cents> nets{net};
    for (int g = 1; g < vatsAndRates.size(); ++g) {
        const auto [vat, rate] = vatsAndRates[g];
        if (vat <= Cents() || rate <= 0)
            return std::nullopt;
        nets << vat.scaled(1000, rate);
        nets.front() -= nets.back();
    }
    if (vatsAndRates.front().first <= Cents() || vatsAndRates.front().second <= 0 || nets.front() <= Cents())
        return std::nullopt;
    return nets;
}

// Codes are read in 20-character slots, and each slot's side is read from the same place in the
// side text. Each entry is the side, the dotted code and '|'. When the codes run past 221
// characters, slots 11 and 10 come first. Slots 0, 1 and 3 to 7 follow, each only if it holds at
// least two characters, so 40 characters of codes give entries for slots 0 and 1 only. Slots 2, 8
// and 9 are never read.
QString ConvertedCodeList(const QString &codesText, const QString &sidesText)
{
    const QString codes = codesText.trimmed();
    const QString sides = sidesText.trimmed() + u"DDDDDDDDDD"_s;
    QString list;
    auto append = [&](int slot) {
        // The side text is padded with ten "D"s, so a missing side is debit. With an empty side
        // text, slots 10 and 11 fall past the padding and also end up as debit here.
        QChar side = slot < sides.size() ? sides.at(slot).toUpper() : u'D';
        if (side == u'H')
            side = u'C';
        list += side + CodeToDotted(NormalisedAccountCode(codes.mid(20 * slot, 20))) + u'|';
    };
    if (codes.size() > 221) {
        append(11);
        append(10);
    }
    for (int slot : {0, 1, 3, 4, 5, 6, 7})
        if (20 * slot + 1 < codes.size())
            append(slot);
    return list;
}

// A company with no empresa row reads as 0 and so counts as previous. The converter writes vmodo
// 30, so a converted file is never taken for an old one.
bool IsPreviousVersion(const db::ConnectionParams &params)
{
    db::Transaction tr = db::OpenCompanyConnection(params);
    db::Statement s = tr.query(u"select vModo from empresa"_s);
    return (s.next() ? s.integer(0) : 0) < 30;
}

// Only the last suffix is replaced: "acme.old.fdb" gives "acme.old.nb3" inside dataDir.
QString ConvertedCompanyPath(const QString &oldFile, const QString &dataDir)
{
    return QDir(dataDir).filePath(QFileInfo(oldFile).completeBaseName() + u".nb3"_s);
}

namespace {

// Copies an old company's data, read through one transaction, into the new file through another.
// It keeps old-to-new id maps for operation types and entries. run is its entry point, and neither
// transaction is committed or rolled back here.
class Converter
{
public:
    Converter(db::Transaction &from, db::Transaction &to) : m_from(from), m_to(to) { }

    const QStringList &unsplitVouchers() const { return m_unsplit; }

    void run()
    {
        // operationTypes must run before accounts and years, because both translate old
        // operation-type ids through the map it fills.
        company();
        operationTypes();
        accounts();
        years();
    }

private:
    struct Line
    {
        QString code; // account, stored form
        QChar side;
        QString detail;
        Cents amount;
        db::Value fecha, fechav;
        bool subtract = false;
        qint64 nro = 0;
        int nconcep = 0;  // of a line outside the voucher data
        QString lineCode; // of a voucher line
    };

    // A line code that LineCode::parse rejects gives nothing, and every caller treats such a line
    // as outside the voucher data.
    static std::optional<LineCode> codeOf(const Line &l) { return LineCode::parse(l.lineCode); }

    // The group is the third character of a line code. The digit is built from the number, so
    // group must stay within 0 to 9.
    static void setGroup(Line &l, int group) { l.lineCode[2] = QChar(u'0' + group); }

    // A VAT rate left with no net of its own: the books would show its VAT over a net of 0,00.
    static bool vatWithoutNet(const QList<Line> &lines)
    {
        // Indexed by group less 1, so only groups 1 to TaxGroups are looked at. Lines with a zero
        // amount set neither flag.
        bool vat[TaxGroups] = {}, net[TaxGroups] = {};
        for (const Line &l : lines)
            if (const auto c = codeOf(l); c && c->group >= 1 && c->group <= TaxGroups) {
                if (c->kind == 3 && c->position == 1 && !l.amount.isZero())
                    vat[c->group - 1] = true;
                else if (c->kind == 2 && c->position == 0 && !l.amount.isZero())
                    net[c->group - 1] = true;
            }
        for (int g = 0; g < TaxGroups; ++g)
            if (vat[g] && !net[g])
                return true;
        return false;
    }

    // The voucher's lines as this version keeps them: each VAT rate with a net of its own, in
    // the order the voucher window writes them and numbered so, so that a converted voucher
    // reopens whole and saving it unchanged rewrites every line as it was.
    static void arrangeVoucherLines(QList<Line> &lines)
    {
        // nets takes the index of every net line, whatever its group. vats keeps the VAT line
        // indexes per group, with group 1 at index 0.
        QList<int> nets, vats[TaxGroups];
        for (int i = 0; i < lines.size(); ++i)
            if (const auto c = codeOf(lines[i]); c && c->kind == 2 && c->position == 0)
                nets << i;
            else if (c && c->kind == 3 && c->position == 1 && c->group >= 1 && c->group <= TaxGroups)
                vats[c->group - 1] << i;

        // A group is written only after the one before it: a lone second rate takes the first group.
        if (vats[0].isEmpty() && vats[1].size() == 1 && vats[2].isEmpty()) {
            setGroup(lines[vats[1].front()], 1);
            vats[0] = vats[1];
            vats[1].clear();
        }

        // One net for several rates: each rate's group gets the net its VAT stands for.
        if (nets.size() == 1 && codeOf(lines[nets.front()])->group == 1 && vats[0].size() == 1 && vats[1].size() == 1
            && vats[2].size() <= 1) {
            // This branch is reached only with exactly one net, in group 1, one VAT in each of the
            // first two groups and at most one in the third. The pairs are each VAT amount with
            // its rate in tenths, in group order.
            QList<std::pair<Cents, int>> vatsAndRates;
            for (const QList<int> &vat : vats)
                if (!vat.isEmpty())
                    vatsAndRates << std::pair(lines[vat.front()].amount, RateTenths(codeOf(lines[vat.front()])->sub));
            // When the split fails, the single net stays as it is, and vatWithoutNet later reports
            // the voucher.
            if (const auto split = SplitNetByRates(lines[nets.front()].amount, vatsAndRates)) {
                // Copied by value before the first net's amount is changed. Appending to lines can
                // reallocate, so a reference into the list would not survive.
                const Line net = lines[nets.front()];
                lines[nets.front()].amount = split->front();
                for (int g = 1; g < split->size(); ++g) {
                    Line more = net;
                    setGroup(more, g + 1);
                    more.amount = split->at(g);
                    lines << more;
                }
            }
        }

        // Lines without a code sort last. Group 0 lines, and lines at position 2 or above, sort by
        // position alone. Other lines sort by 10 times the group plus the position: group 1's net
        // at position 0 gives 10, its VAT at position 1 gives 11, and group 2's net gives 20.
        auto order = [](const Line &l) {
            const auto c = codeOf(l);
            if (!c)
                return 100; // no voucher line: after those that are
            return c->group == 0 || c->position >= 2 ? c->position : 10 * c->group + c->position;
        };
        // The sort is stable, so lines with the same key keep the order they came in. nro is then
        // rewritten from 1 in the new order, replacing the old numbers.
        std::stable_sort(lines.begin(), lines.end(), [&](const Line &a, const Line &b) { return order(a) < order(b); });
        for (int i = 0; i < lines.size(); ++i)
            lines[i].nro = i + 1;
    }

    void company()
    {
        db::Statement s = m_from.query(
            u"select nombre, domicilio, ciudad, codpostal, telefonos, email, cuit, ingbrut, ganancias, obs, logo, "
            "sucursal, desdecuenta, hastacuenta, desdefecha, hastafecha, nivel, ccodigos, cdeha, vcodigos, vdeha "
            "from empresa"_s);
        // Only the first row of the old empresa table is read.
        if (!s.next())
            throw db::Error(u"La empresa no tiene datos."_s);
        db::Params values;
        // Columns 0 to 10 go across as text, in the same order as the first eleven placeholders of
        // the update.
        for (int c = 0; c <= 10; ++c)
            values << RowText(s, c);
        values << s.integer(11) << NormalisedAccountCode(s.text(12)) << NormalisedAccountCode(s.text(13))
               << RowDate(s, 14) << RowDate(s, 15) << s.integer(16) << ConvertedCodeList(s.text(17), s.text(18))
               << ConvertedCodeList(s.text(19), s.text(20));
        // There is no where clause, so every row of the template's empresa table takes these
        // values. vmodo 30 is the value IsPreviousVersion compares against.
        m_to.exec(u"update empresa set nombre = ?, domicilio = ?, ciudad = ?, codpostal = ?, telefonos = ?, "
                  "email = ?, cuit = ?, ingbrut = ?, ganancias = ?, obs = ?, logo = ?, sucursal = ?, "
                  "desdecuenta = ?, hastacuenta = ?, desdefecha = ?, hastafecha = ?, nivel = ?, ccodlist = ?, "
                  "vcodlist = ?, vmodo = 30"_s,
                  values);
        m_to.exec(u"execute procedure presetquerys"_s);
    }

    void operationTypes()
    {
        // Rows are inserted in old id order, and each old id maps to the id its insert returns.
        for (db::Statement s = m_from.query(u"select id, tip, descrip from TipOper order by id"_s); s.next();)
            m_operationTypes.insert(s.integer(0),
                                    db::LastInsertedId(m_to,
                                                       u"insert into TipOper (tip, descrip) "
                                                       "values (?, ?)"_s,
                                                       {RowText(s, 1), RowText(s, 2)}));
    }

    // Returns 0 for an old id that has no converted row, 0 itself included.
    qint64 operationType(qint64 oldId) const { return m_operationTypes.value(oldId, 0); }

    void accounts()
    {
        // Accounts whose code already exists are skipped. This covers accounts the template holds
        // and a later old account whose code normalises to one already copied; the first one by
        // old id wins.
        db::Statement exists = m_to.prepare(u"select count(id) from cuentas where cod = ?"_s);
        db::Statement party = m_from.prepare(u"select respiva, loc, provincia, tipodoc, doc, dom, tel, cp, ib, gan, "
                                             "contacto, email, web, porib, idtipoper from auxctas where id = ?"_s);
        db::Statement insert = m_to.prepare(
            u"insert into cuentas (respiva, loc, provincia, tipodoc, doc, dom, tel, cp, ib, gan, contacto, email, "
            "web, porib, idtipoper, cod, nro, clase, cuenta, moneda, ajus, imp) "
            "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
        for (db::Statement s = m_from.query(u"select cod, idaux, nro, clase, cuenta, moneda, ajus, imp from cuentas "
                                            "order by id"_s);
             s.next();) {
            const QString code = NormalisedAccountCode(s.text(0));
            exists.execute({code});
            if (exists.next() && exists.integer(0) > 0)
                continue;
            QString respiva, loc, provincia, doc, dom, tel, cp, ib, gan, contacto, email, web;
            qint64 porib = 0, idtipoper = 0;
            const qint64 clase = s.integer(3);
            // Party details are taken only for account classes 1 and 2 with a positive idaux and a
            // matching auxctas row. Otherwise the text fields stay empty and the numbers stay 0.
            if (s.integer(1) > 0 && (clase == 1 || clase == 2)) {
                party.execute({s.integer(1)});
                if (party.next()) {
                    respiva = RowText(party, 0), loc = RowText(party, 1), provincia = RowText(party, 2);
                    doc = RowText(party, 4), dom = RowText(party, 5), tel = RowText(party, 6), cp = RowText(party, 7);
                    ib = RowText(party, 8), gan = RowText(party, 9), contacto = RowText(party, 10);
                    email = RowText(party, 11), web = RowText(party, 12);
                    porib = party.scaled(13, 2); // the rate times 100, as this version keeps it
                    idtipoper = operationType(party.integer(14));
                }
            }
            doc = DigitsOnly(doc);
            // The document type comes from the digits alone: "80" when CuitCheckDigitOk accepts
            // them, otherwise "96" for seven or more digits, otherwise "99".
            const QString tipodoc = CuitCheckDigitOk(doc) ? u"80"_s : doc.size() >= 7 ? u"96"_s : u"99"_s;
            insert.execute({respiva,     loc,  provincia,    tipodoc,  doc,           dom,           tel,
                            cp,          ib,   gan,          contacto, email,         web,           porib,
                            idtipoper,   code, s.integer(2), clase,    RowText(s, 4), RowText(s, 5), s.integer(6),
                            s.integer(7)});
        }
    }

    void years()
    {
        struct Year
        {
            qint64 oldId, newId, idrefun, idcierre;
            QString descrip;
        };
        QList<Year> years;
        // Years are inserted with both closing references at 0 and their descriptions cut to 40
        // characters. The references are set only once every entry has an id.
        for (db::Statement s = m_from.query(u"select id, idrefun, idcierre, suc, descrip, fech1, fech2 from ejerc "
                                            "order by id"_s);
             s.next();) {
            const qint64 id = db::LastInsertedId(
                m_to, u"insert into Ejerc (idrefun, idcierre, suc, descrip, fech1, fech2) values (0, 0, ?, ?, ?, ?)"_s,
                {s.integer(3), RowText(s, 4).left(40), RowDate(s, 5), RowDate(s, 6)});
            years << Year{s.integer(0), id, s.integer(1), s.integer(2), RowText(s, 4).left(40)};
        }
        // Entries are converted only after all years exist, and the final loop maps each old
        // reference through m_entries. A reference to an entry that was not converted becomes 0.
        for (const Year &y : years)
            entries(y.oldId, y.newId, y.descrip);
        // The closing references name the converted entries, whatever ids they got.
        for (const Year &y : years)
            m_to.exec(u"update ejerc set idrefun = ?, idcierre = ? where id = ?"_s,
                      {m_entries.value(y.idrefun, 0), m_entries.value(y.idcierre, 0), y.newId});
    }

    void entries(qint64 oldYear, qint64 newYear, const QString &yearName)
    {
        db::Statement voucher = m_from.prepare(
            u"select codprov, mes, tipo, porib, nro, nro2, idtipop from auxasi where id = ?"_s);
        db::Statement lines = m_from.prepare(u"select cod, nconcep, dh, detalle, importe, fecha, fechav, resta, nro "
                                             "from pases where idasi = ? order by nro, id"_s);
        db::Statement insertLine = m_to.prepare(
            u"insert into pases (cod, idasi, idej, nconcep, dh, detalle, fecha, fechav, imp, clas, conc, resta, "
            "ivadata, nro) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', ?, ?, ?)"_s);
        for (db::Statement s = m_from.query(u"select id, idaux, num, descrip, fecha, fechav, clase, concepto "
                                            "from asientos where idej = ? order by id"_s,
                                            {oldYear});
             s.next();) {
            const qint64 idaux = s.integer(1);
            const qint64 oldClass = s.integer(6);
            // A negative idaux gives -1. Otherwise a positive old class gives 1 when odd and 2
            // when even (3 gives 1, 4 gives 2), and anything else gives 0.
            const int clas = idaux < 0 ? -1 : oldClass > 0 ? (oldClass % 2 == 1 ? 1 : 2) : 0;

            bool isVoucher = false;
            QString codprov, tipo = u"0"_s, letra = u"A"_s, tip2, nro, nro2;
            qint64 mes = 0, porib = 0, idtipop = 0;
            // Only a positive idaux with a matching auxasi row makes a voucher. Otherwise the
            // entry keeps type "0", letter "A" and empty voucher fields.
            if (idaux >= 1) {
                voucher.execute({idaux});
                if (voucher.next()) {
                    isVoucher = true;
                    codprov = NormalisedAccountCode(voucher.text(0));
                    mes = voucher.integer(1);
                    const QString oldType = voucher.text(2).trimmed().toUpper();
                    tipo = ConvertedVoucherType(oldType);
                    const QString first = oldType.isEmpty() ? u"A"_s : oldType.left(1);
                    // The old type's first letter is kept when it is A, B, C, E, M, T or Z.
                    // Otherwise the letter follows the converted type, so "NC" gives type "3" and,
                    // through VoucherLetter, letter "A". An empty old type gives letter "A" and
                    // type "1".
                    letra = QStringView(u"ABCEMTZ").contains(first) ? first : VoucherLetter(tipo.toInt());
                    tip2 = oldType == u"NC" ? u"C"_s : oldType == u"ND" ? u"D"_s : oldType == u"R" ? u"R"_s : u"F"_s;
                    porib = voucher.scaled(3, 2); // the rate times 100, as this version keeps it
                    nro = RowText(voucher, 4);
                    nro2 = RowText(voucher, 5);
                    idtipop = operationType(voucher.integer(6));
                }
            }
            // A voucher's description as the voucher window stores it, so saving it again keeps it.
            const QString descrip = isVoucher ? SqlText(RowText(s, 3).trimmed(), 60) : RowText(s, 3).left(60);
            // actividad and tip2 are set only for vouchers and left null for other entries. nlote
            // is always 0.
            const qint64 entryId = db::LastInsertedId(
                m_to,
                u"insert into asientos (num, descrip, fecha, fechav, clas, concepto, codprov, mes, tipo, letra, "
                "porib, nro, nro2, idej, idtipop, actividad, tip2, nlote) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, 0)"_s,
                {s.integer(2), descrip, RowDate(s, 4), RowDate(s, 5), clas, RowText(s, 7).left(60), codprov, mes, tipo,
                 letra, porib, nro, nro2, newYear, idtipop, isVoucher ? db::Value(u"000RI0"_s) : db::Value(),
                 isVoucher ? db::Value(tip2) : db::Value()});
            // Recorded as soon as the entry exists, so years() can later translate closing
            // references that name it.
            m_entries.insert(s.integer(0), entryId);

            QString newType;
            // The first concept row gets position 2 and each further one the next number;
            // ConvertedLineCode holds the value at 7.
            int position = 2;
            QList<Line> converted;
            lines.execute({s.integer(0)});
            while (lines.next()) {
                Line l;
                l.code = NormalisedAccountCode(lines.text(0));
                const int oldConcept = int(lines.integer(1));
                // Any side that does not start with "H" becomes debit.
                l.side = lines.text(2).trimmed().toUpper().startsWith(u'H') ? u'C' : u'D';
                l.detail = RowText(lines, 3).left(30);
                l.amount = lines.cents(4);
                l.fecha = RowDate(lines, 5);
                l.fechav = RowDate(lines, 6);
                l.subtract = IntOrDefault(lines.text(7), 0).toLongLong() != 0;
                l.nro = IntOrDefault(lines.text(8), 0).toLongLong();
                // Voucher lines take their nconcep from the line code when they are written, and a
                // voucher line whose concept is 0 or less gets an empty code and nconcep 0.
                // Outside vouchers, only negative concepts are kept.
                if (isVoucher) {
                    l.lineCode = ConvertedLineCode(oldConcept, position, l.subtract, l.side);
                    if (isConceptRow(oldConcept))
                        ++position;
                    // Concepts 5 and 7 decide the entry's final type, and the last one met wins.
                    // The type replaces tipo once the lines are written.
                    if (oldConcept == 5)
                        newType = u"201"_s;
                    else if (oldConcept == 7)
                        newType = u"202"_s;
                } else if (oldConcept < 0) {
                    l.nconcep = oldConcept; // opening, result-closing and closing lines stay what they were
                }
                converted << l;
            }
            if (isVoucher) {
                arrangeVoucherLines(converted);
                // Checked after arranging, so an entry is listed only if a rate is still without a
                // net after any split. The entry is named by year, entry number, date and
                // description.
                if (vatWithoutNet(converted))
                    m_unsplit << u"%1 - asiento Nº %2 del %3: %4"_s.arg(yearName)
                                     .arg(s.integer(2))
                                     .arg(s.isNull(4) ? QString() : s.date(4).toString(u"dd/MM/yyyy"_s), descrip);
            }
            for (const Line &l : converted) {
                int nconcep = l.nconcep;
                QString detail = l.detail, ivadata;
                if (!l.lineCode.isEmpty()) {
                    // For a line with a code, nconcep is the code's first two digits, so
                    // "04121000000D" stores 4.
                    nconcep = l.lineCode.left(2).toInt();
                    // Stored as the voucher window stores a line, so saving it again changes nothing.
                    detail = SqlText(l.detail, 30);
                    ivadata = VoucherLine{l.lineCode, CodeToDotted(l.code), l.detail, l.amount, {}, {}}.text();
                }
                insertLine.execute({l.code, entryId, newYear, nconcep, QString(l.side), detail, l.fecha, l.fechav,
                                    l.amount.value(), clas, l.subtract ? u"1"_s : u"0"_s, ivadata, l.nro});
            }
            if (!newType.isEmpty())
                m_to.exec(u"update asientos set tipo = ? where id = ?"_s, {newType, entryId});
            // Totals are recomputed from the lines just written for this entry.
            UpdateEntryTotals(m_to, int(entryId));
        }
    }

    db::Transaction &m_from;
    db::Transaction &m_to;
    // Maps each old TipOper id to its new id.
    QHash<qint64, qint64> m_operationTypes;
    // Maps each old entry id to its new id, across all years.
    QHash<qint64, qint64> m_entries;
    // Holds one description per voucher left with a rate but no net, for ConversionSummary.
    QStringList m_unsplit;
};

} // namespace

ConversionResult ConvertCompany(const db::ConnectionParams &oldCompany, const QString &dataDir,
                                const QString &templatePath)
{
    ConversionResult result;
    const QString target = ConvertedCompanyPath(oldCompany.database, dataDir);
    // A symbolic link that points nowhere also counts as taken. In that case nothing is written
    // and the path is returned.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        result.outcome = ConversionResult::Outcome::TargetExists;
        result.path = target;
        return result;
    }
    // Built under another name and renamed at the end, so a failure leaves no company behind.
    const QString work = target + u".convirtiendo"_s;
    // Removes the working file on every return. After a successful rename the working name no
    // longer exists, so the removal does nothing.
    struct Remover
    {
        QString path;
        ~Remover() { QFile::remove(path); }
    } removeWork{work};
    // QFile::copy does not overwrite an existing file, so a working file left by an earlier failed
    // run is removed first.
    QFile::remove(work);
    QDir().mkpath(dataDir);
    if (!QFile::copy(templatePath, work)) {
        result.error = u"No se pudo copiar la plantilla %1 en %2."_s.arg(templatePath, dataDir);
        return result;
    }
    QFile::setPermissions(work, CompanyFilePermissions);
    // Any db::Error ends the conversion with its message, and removeWork deletes the working file.
    try {
        db::Transaction from = db::OpenCompanyConnection(oldCompany);
        db::ConnectionParams targetParams = oldCompany;
        targetParams.database = work;
        db::Transaction to = db::OpenCompanyConnection(targetParams);
        Converter converter(from, to);
        converter.run();
        to.commit();
        result.unsplitVouchers = converter.unsplitVouchers();
        from.rollback(); // the old file was only read
    } catch (const db::Error &e) {
        result.error = e.message();
        return result;
    }
    // Checked again just before renaming, since the target may have appeared meanwhile and
    // std::rename replaces an existing file on POSIX systems.
    if (QFileInfo::exists(target)
        || std::rename(QFile::encodeName(work).constData(), QFile::encodeName(target).constData()) != 0) {
        result.error = u"No se pudo crear %1."_s.arg(target);
        return result;
    }
    result.outcome = ConversionResult::Outcome::Converted;
    result.path = target;
    return result;
}

QString ConversionSummary(const ConversionResult &result)
{
    QString summary = u"Proceso terminado"_s;
    // The list is added only when some voucher kept a rate without a net, with one voucher per
    // line.
    if (!result.unsplitVouchers.isEmpty())
        summary += u"\n\nEstos comprobantes tenían un solo neto para varias alícuotas de IVA que no se pudo "
                   "separar: una alícuota quedó sin neto. Sepárelos a mano antes de emitir los libros de IVA y "
                   "los archivos de información:\n"_s
            + result.unsplitVouchers.join(u'\n');
    return summary;
}

namespace {

// The voucher type of this numbering for an old one (0 invoice, 1 receipt, 2 debit note,
// 3 credit note, 4 ticket, 5 and 6 certificates) and its letter.
QString adjustedType(int oldType, const QString &letter)
{
    // Old types 5 and 6 map without regard to the letter. Otherwise the old type picks the row and
    // the letter A, B, C or M, trimmed and in upper case, picks the column: type 3 with "b" gives
    // 8. A type outside 0 to 4, or any other letter, gives "1".
    if (oldType == 5)
        return u"201"_s;
    if (oldType == 6)
        return u"202"_s;
    static const int table[5][4] = {{1, 6, 11, 51}, {4, 9, 15, 54}, {2, 7, 12, 52}, {3, 8, 13, 53}, {81, 82, 83, 51}};
    const int column = QStringList{u"A"_s, u"B"_s, u"C"_s, u"M"_s}.indexOf(letter.trimmed().toUpper());
    if (oldType < 0 || oldType > 4 || column < 0)
        return u"1"_s;
    return QString::number(table[oldType][column]);
}

// An old 7-character VAT line text in the line code of this version, or nothing.
std::optional<QString> adjustedLineText(const QString &ivadata)
{
    // Needs more than five '|' parts and a first part of exactly seven characters. A text this
    // function has already adjusted starts with a twelve-character part, so it is left alone.
    const QStringList parts = ivadata.trimmed().split(u'|');
    if (parts.size() <= 5 || parts[0].size() != 7)
        return std::nullopt;
    const QString first = parts[0];
    // digitValue gives -1 for a character that is not a digit. That value matches none of the
    // cases below, so the kind stays at its starting value.
    const int d1 = first[0].digitValue(), d2 = first[1].digitValue(), d3 = first[2].digitValue();
    QString kind = (d1 == 0 && d2 == 1) ? u"01"_s : u"00"_s;
    if (d1 >= 1 && d1 <= 3) {
        if (d2 == 0)
            kind = u"02"_s;
        else if (d2 == 1)
            kind = u"03"_s;
        else if (d3 >= 1 && d3 <= 9)
            kind = QString::number(d3 + 3).rightJustified(2, u'0');
    }
    auto part = [&](int i) { return i < parts.size() ? parts[i] : QString(); };
    // The code is the two kind digits, the first six characters, "00", then parts 5 and 1; those
    // two parts must total two characters to make twelve. With a first part of "2051234", part 1
    // "D" and part 5 "0", the kind is "02" and the code is "02205123000D". The seventh character
    // is dropped.
    const QString code = kind + first.left(3) + first.mid(3, 3) + u"00"_s + part(5) + part(1);
    if (code.size() != 12)
        return std::nullopt;
    // Parts 2, 3, 4, 6 and 7 follow in that order, each closed by '|', with any missing part left
    // empty.
    return code + u'|' + part(2) + u'|' + part(3) + u'|' + part(4) + u'|' + part(6) + u'|' + part(7) + u'|';
}

} // namespace

QString AdjustVersion(const db::ConnectionParams &company)
{
    db::Transaction tr = db::OpenCompanyConnection(company);
    QString message;

    // Old numbering: every voucher's type is one of 0 to 6, and some voucher is an old invoice
    // (type 0, no type of this numbering). A file already numbered as now is left alone.
    bool oldNumbering = false, anyVoucher = false;
    for (db::Statement s = tr.query(u"select tipo from asientos where clas in (1, 2)"_s); s.next();) {
        anyVoucher = true;
        bool ok = false;
        const int t = s.text(0).trimmed().toInt(&ok);
        // A type that is not a whole number, or lies outside 0 to 6, ends the scan and rules the
        // old numbering out, whatever came before.
        if (!ok || t < 0 || t > 6) {
            oldNumbering = false;
            break;
        }
        oldNumbering = oldNumbering || t == 0;
    }
    // With no voucher, or no type 0, nothing is renumbered and the message is returned. The
    // account and line passes below run in either case.
    if (anyVoucher && oldNumbering) {
        db::Statement update = tr.prepare(u"update asientos set tipo = ? where id = ?"_s);
        for (db::Statement s = tr.query(u"select id, tipo, letra from asientos where clas in (1, 2)"_s); s.next();)
            update.execute({adjustedType(s.text(1).trimmed().toInt(), s.text(2)), s.integer(0)});
    } else {
        message = u"Este proceso no es necesario en esta empresa"_s;
    }

    db::Statement account = tr.prepare(u"update cuentas set tipodoc = ?, doc = ? where id = ?"_s);
    for (db::Statement s = tr.query(u"select id, doc from cuentas where clase in (1, 2)"_s); s.next();) {
        QString doc = s.text(1);
        // The type CheckCuit returns, and doc as it stands after the call, are written back for
        // every class 1 and 2 account.
        const QString type = CheckCuit(doc, false);
        account.execute({type, doc, s.integer(0)});
    }

    db::Statement line = tr.prepare(u"update pases set ivadata = ? where id = ?"_s);
    // Only texts that adjustedLineText accepts are rewritten; the rest stay as they were.
    for (db::Statement s = tr.query(u"select id, ivadata from pases where ivadata is not null"_s); s.next();)
        if (const auto adjusted = adjustedLineText(s.text(1)))
            line.execute({*adjusted, s.integer(0)});

    // All three passes share this one transaction, which is committed only after the last of them.
    tr.commit();
    return message;
}
