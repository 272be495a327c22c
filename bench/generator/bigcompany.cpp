/*
 * Fills a copy of the template with a year of generated data through the program's own statements,
 * within one transaction. The monthly-sums trigger is switched off in a separate transaction
 * before the inserts and switched back on after the commit, and the sums are rebuilt once in
 * between. The random-looking amounts and accounts come from a fixed-seed generator, so the same
 * sizes always give the same company. BigCompanyForArguments reuses an existing file or calls the
 * generator for a missing one.
 */
#include "bench/generator/bigcompany.h"

#include "accounts/accountcodes.h"
#include "base/helpers.h"
#include "db/connection.h"
#include "db/schemaupgrade.h"
#include "db/statement.h"
#include "db/transaction.h"
#include "entries/fiscalyear.h"
#include "entries/journalentry.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

void setMonthlySumsTrigger(const db::Connection &connection, bool active)
{
    // Its own committed transaction, so the trigger's state is in force before the main
    // transaction starts and again after it ends.
    db::Transaction tr = connection.begin();
    tr.exec(active ? u"alter trigger pases_sumasmes active"_s : u"alter trigger pases_sumasmes inactive"_s);
    tr.commit();
}

} // namespace

BigCompany GenerateBigCompany(const QString &templatePath, const QString &path, const BigCompanySize &size)
{
    QElapsedTimer timer;
    timer.start();
    // QFile::copy refuses to overwrite, so a stale file from an earlier run is removed first.
    QFile::remove(path);
    if (!QFile::copy(templatePath, path))
        throw std::runtime_error("cannot copy " + templatePath.toStdString());
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    // A scratch file: without forced writes the commit of a million rows is not a million syncs.
    RunAndWait(u"gfix"_s, {u"-write"_s, u"async"_s, path});

    BigCompany out;
    out.path = path;
    db::ConnectionParams params;
    params.database = path;
    const db::Connection connection = db::Connection::open(params);
    // A year of history in one go: the monthly sums are summed once at the end instead of a
    // pending row per line (a million pending rows cost a minute of garbage collection).
    setMonthlySumsTrigger(connection, false);
    db::Transaction tr = connection.begin();
    // Every entry and line below is posted to this year's id.
    out.yearId = AddFiscalYear(tr, u"Ejercicio %1"_s.arg(size.year), QDate(size.year, 1, 1), QDate(size.year, 12, 31));

    // Chart: 1 ACTIVO .. 4 RESULTADOS, 10 groups below 1.1, the posting accounts spread over them.
    db::Statement account = tr.prepare(
        u"insert into cuentas (cod, cuenta, imp, clase, token) values (?, ?, ?, 0, ?)"_s);
    // 48 summary accounts: for each top level, the level itself, its .1 child and ten groups under
    // that.
    for (int top = 1; top <= 4; ++top) {
        account.execute({DottedToCode(QString::number(top)), u"RUBRO %1"_s.arg(top), 0, QString()});
        account.execute({DottedToCode(u"%1.1"_s.arg(top)), u"SUBRUBRO %1.1"_s.arg(top), 0, QString()});
        for (int g = 1; g <= 10; ++g)
            account.execute(
                {DottedToCode(u"%1.1.%2"_s.arg(top).arg(g)), u"GRUPO %1.1.%2"_s.arg(top).arg(g), 0, QString()});
    }
    QStringList codes;
    codes.reserve(size.accounts);
    for (int i = 0; i < size.accounts; ++i) {
        const QString dotted = u"%1.1.%2.%3"_s.arg(i % 4 + 1).arg(i / 4 % 10 + 1).arg(i / 40 + 1);
        const QString code = DottedToCode(dotted);
        account.execute(
            {code, u"Cuenta imputable número %1"_s.arg(i + 1), 1, i < 99999 ? QString::number(i + 1) : QString()});
        codes << code;
    }

    // Entries: dates spread over the year, 4 debit lines and their total as one credit.
    static const char16_t *const words[] = {u"Cobro",  u"Pago",          u"Compra",   u"Venta",
                                            u"Ajuste", u"Transferencia", u"Depósito", u"Anticipo"};
    db::Statement entry = tr.prepare(u"insert into asientos (idej, num, clas, fecha, descrip, idtip) "
                                     "values (?, ?, 0, ?, ?, 0) returning id"_s);
    db::Statement line = tr.prepare(
        u"insert into pases (idasi, idej, nro, cod, dh, imp, detalle, fecha, clas, nconcep) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0)"_s);
    const QDate first(size.year, 1, 1);
    const int days = first.daysTo(QDate(size.year, 12, 31)) + 1;
    // A fixed seed makes every run produce the same amounts and accounts; each call returns 24
    // bits, from 0 to 16,777,215.
    quint32 seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) & 0xFFFFFF;
    };
    for (int e = 0; e < size.entries; ++e) {
        // 64-bit arithmetic, and dates rise with e: in 2024 (366 days), entry 100,000 of 200,000
        // gets day 183, 2 July.
        const QDate date = first.addDays(qint64(e) * days / size.entries);
        entry.execute({out.yearId, e + 1, date, QString::fromUtf16(words[e % 8]) + u" comprobante %1"_s.arg(e + 1)});
        // Reads the id returned by the insert; the entry's lines refer to it.
        entry.next();
        const int id = int(entry.integer(0));
        qint64 total = 0;
        for (int l = 1; l < size.linesPerEntry; ++l) {
            // Each debit lies between 100 and 10,000,099; their sum becomes the single credit, so
            // every entry balances.
            const qint64 amount = 100 + rnd() % 10000000;
            total += amount;
            line.execute(
                {id, out.yearId, l, codes[rnd() % codes.size()], u"D"_s, amount, u"detalle %1"_s.arg(l), date});
        }
        // The credit takes the last line number. With linesPerEntry 1 it is the only line, with a
        // total of 0.
        line.execute({id, out.yearId, size.linesPerEntry, codes[rnd() % codes.size()], u"C"_s, total, QString(), date});
        out.lines += size.linesPerEntry;
    }
    if (qEnvironmentVariableIsSet("NUBO_BENCH_TRACE"))
        std::fprintf(stderr, "inserted in %.1f s\n", timer.elapsed() / 1000.0);
    // The program's renumbering fills npas, checksum and imp from the lines.
    RenumberEntries(tr, out.yearId, 1, 1);
    if (qEnvironmentVariableIsSet("NUBO_BENCH_TRACE"))
        std::fprintf(stderr, "renumbered at %.1f s\n", timer.elapsed() / 1000.0);
    // Sums the monthly totals that the disabled trigger skipped, inside the same transaction as
    // the lines.
    db::RebuildDerivedData(tr);
    if (qEnvironmentVariableIsSet("NUBO_BENCH_TRACE"))
        std::fprintf(stderr, "monthly sums at %.1f s\n", timer.elapsed() / 1000.0);
    tr.commit();
    // Reactivated only after the commit, so later edits keep the monthly sums current.
    setMonthlySumsTrigger(connection, true);
    out.seconds = timer.elapsed() / 1000.0;
    return out;
}

QString BigCompanyForArguments(const QStringList &args, const QString &scratchFolder)
{
    BigCompanySize size;
    // Arguments come in the order ENTRIES, ACCOUNTS, file.
    if (args.size() > 0)
        size.entries = args[0].toInt();
    if (args.size() > 1)
        size.accounts = args[1].toInt();
    const QString file = args.size() > 2 ? args[2] : QDir(scratchFolder).filePath(u"grande.nb3"_s);
    // An existing file is used as it is, whatever size it was built with.
    if (!QFile::exists(file)) {
        const BigCompany big = GenerateBigCompany(QDir(QCoreApplication::applicationDirPath()).filePath(u"nubo0.fdb"_s),
                                                  file, size);
        std::printf("company: %d accounts, %d entries, %lld lines in %.1f s\n", size.accounts, size.entries, big.lines,
                    big.seconds);
    }
    return file;
}
