/*
 * Times how long it takes to open and save a pair of SIAP purchase files, once through the
 * InfoFilePair library and once through the TForm1 window driven by its buttons. writePurchases
 * first puts 100,000 vouchers and their 150,000 rate lines into a temporary folder. Both runs
 * delete the first voucher before saving, because an unchanged pair is not written. In the window
 * run, a ScriptedPrompter supplies the chosen file where a file dialog would ask.
 */
#include "bench/benchargs.h"
#include "siapedit/tform1.h"
#include "taxformats/infofilepair.h"
#include "taxformats/linefile.h"
#include "testsupport/scriptedprompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// Sets both the number of vouchers written and the count printed in the library line.
constexpr int kVouchers = 100000;

// Purchases with one or two rate records each, names with an "Ñ".
void writePurchases(const QString &folder)
{
    const RecordLayout &voucher = RecordLayout::purchaseVoucher();
    const RecordLayout &rate = RecordLayout::purchaseRate();
    QStringList vouchers;
    QStringList rates;
    for (int i = 0; i < kVouchers; ++i) {
        const QString number = QString::number(i + 1);
        // Documents cycle over 5,000 suppliers: voucher index 5000 reuses the number 20000000000
        // of index 0.
        const QString doc = QString::number(20000000000LL + i % 5000);
        // Even indexes get one rate and odd indexes two, so 50,000 × 1 + 50,000 × 2 = 150,000 rate
        // lines. The voucher states this count, and the loop below writes exactly that many lines.
        const int count = 1 + i % 2;
        vouchers.append(voucher.write({u"20240115"_s,
                                       u"1"_s,
                                       u"2"_s,
                                       number,
                                       {},
                                       u"80"_s,
                                       doc,
                                       u"PROVEEDOR Ñ %1"_s.arg(i % 5000),
                                       u"12100"_s,
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       {},
                                       u"PES"_s,
                                       u"0001000000"_s,
                                       QString::number(count),
                                       u"0"_s,
                                       u"2100"_s,
                                       {},
                                       {},
                                       {},
                                       {}}));
        // Each rate record repeats the voucher's number, type and document, which tie it to its
        // voucher.
        for (int r = 0; r < count; ++r)
            rates.append(rate.write({u"1"_s, u"2"_s, number, u"80"_s, doc, u"10000"_s, u"0005"_s, u"2100"_s}));
    }
    QString error;
    // Both files are written in one call; any failure stops the benchmark through qFatal.
    if (!LineFile::writeAll({{folder + u"/COMPRAS.txt"_s, vouchers}, {folder + u"/COMPRAS_ALICUOTAS.txt"_s, rates}},
                            &error))
        qFatal("%s", qPrintable(error));
}

} // namespace

int main(int argc, char **argv)
{
    BenchArguments(argc, argv, "bench_siapedit", 0, 0);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    writePurchases(dir.path());
    const QString chosen = dir.filePath(u"COMPRAS.txt"_s);

    QElapsedTimer timer;
    timer.start();
    InfoFilePair pair;
    QString error;
    // pairOf derives the pair from COMPRAS.txt, whose companion COMPRAS_ALICUOTAS.txt was written
    // above.
    if (!pair.open(*InfoFilePair::pairOf(chosen), &error))
        qFatal("%s", qPrintable(error));
    // The timer keeps running, so the save time is saved − opened.
    const qint64 opened = timer.elapsed();
    // An unchanged pair is not written: one change makes the save write both files.
    pair.removeVoucher(0);
    if (!pair.save(&error))
        qFatal("%s", qPrintable(error));
    const qint64 saved = timer.elapsed();
    std::printf("library: %d vouchers, %lld rate lines: open %lld ms, save %lld ms, total %lld ms\n", kVouchers,
                qint64(pair.rates().size()), opened, saved - opened, saved);

    ScriptedPrompter prompter;
    prompter.answerOpenFile(chosen);
    // The window is shown so that its button clicks behave as they do in use.
    TForm1 form(prompter);
    form.show();
    timer.restart();
    form.findChild<QAbstractButton *>(u"BtnOpen"_s)->click();
    // Processing pending events lets any work queued by the click finish before the time is read.
    QApplication::processEvents();
    const qint64 windowOpened = timer.elapsed();
    // The deletion comes before the timer restarts, so only the save is timed.
    form.findChild<QAbstractButton *>(u"BtnDel"_s)->click();
    timer.restart();
    form.findChild<QAbstractButton *>(u"btnSave"_s)->click();
    QApplication::processEvents();
    const qint64 windowSaved = timer.elapsed();
    std::printf("window:  open %lld ms, save %lld ms, total %lld ms\n", windowOpened, windowSaved,
                windowOpened + windowSaved);
    return 0;
}
