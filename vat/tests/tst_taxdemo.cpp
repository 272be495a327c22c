/*
 * Generates the demo company's tax files for March 2026 through the dialog's three Generar
 * buttons. The output is compared byte for byte with golden copies, and record widths and line
 * endings are checked. Other tests check that the table of tax applications matches both the
 * written files and the dialog's tabs, reopen the information files in their editor and write them
 * back unchanged, and run the command-line export in a child process, expecting the dialog's
 * bytes. SetUp copies the demo database, finds the 2026 fiscal year and loads the company data
 * into AppState before any dialog is built.
 */
#include "base/appstate.h"
#include "base/companypaths.h"
#include "base/workfolder.h"
#include "company/commandline.h"
#include "db/statement.h"
#include "entries/fiscalyear.h"
#include "taxformats/infofilepair.h"
#include "taxformats/linefile.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/testsupport.h"
#include "vat/taxfiletable.h"
#include "vat/ui/tdlgivafrm.h"

#include <QDateEdit>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The files of March 2026 of the demo company, as the applications read them.
const QStringList kFiles = {
    u"Compras-Ventas/2026-03/VENTAS.txt"_s,  u"Compras-Ventas/2026-03/VENTAS_ALICUOTAS.txt"_s,
    u"Compras-Ventas/2026-03/COMPRAS.txt"_s, u"Compras-Ventas/2026-03/COMPRAS_ALICUOTAS.txt"_s,
    u"SiFeRe/2026-03/RET_IB.txt"_s,          u"SiFeRe/2026-03/PER_IB.txt"_s,
    u"SIAP-IVA/2026-03/RET_IVA.txt"_s,       u"SIAP-IVA/2026-03/PER_IVA.txt"_s,
};
// The record width of each file in kFiles, by the same index, not counting the line ending.
const int kWidths[] = {266, 62, 325, 84, 79, 51, 58, 54};

QString golden(const QString &file)
{
    // Golden files sit flat in one folder: only the last path section is kept, so
    // "SiFeRe/2026-03/RET_IB.txt" is read as TAX_GOLDEN_DIR + "/RET_IB.txt".
    return QStringLiteral(TAX_GOLDEN_DIR) + u'/' + file.section(u'/', -1);
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened yields a text naming its path. A missing file therefore fails
    // the comparison with its path shown, instead of comparing as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("missing: ") + path.toUtf8();
}

class DemoTaxFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_state.DataDir = DataDir();
        // The company connection is pointed at the copy, so the template itself is never opened.
        m_state.CompanyFile() = testsupport::copyTemplate(m_work.path(), u"demo0.fdb"_s);
        m_state.company.setParams({m_state.CompanyFile()});
        db::Transaction tr = m_state.company.operation();
        // The fiscal year starting 1 January 2026 must exist; the assertion ends the test in SetUp
        // otherwise.
        db::Statement s = tr.query(u"select id from ejerc where fech1 = ?"_s, {QDate(2026, 1, 1)});
        ASSERT_TRUE(s.next());
        m_state.CurrentFiscalYear = LoadFiscalYear(tr, int(s.integer(0)));
        m_state.companyData = LoadCompanyData(tr);
    }

    // "Generar" of the three tabs for March 2026; the results folder.
    QString generate()
    {
        TDlgIVAFrm dialog(m_state, m_prompter);
        dialog.show();
        // All three month fields are set before any button is clicked, so each tab generates for
        // the same month.
        for (const char *month : {"EdPeriodo", "EdMesIB", "EdMesIVA"})
            dialog.findChild<QDateEdit *>(QString::fromLatin1(month))->setDate(QDate(2026, 3, 1));
        for (const char *button : {"BtGenerar", "BtGenerarIB", "BtGenerarIVA"})
            QTest::mouseClick(dialog.findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
        // Any error the prompter recorded fails the test, listing every one.
        EXPECT_TRUE(m_prompter.errors().isEmpty()) << m_prompter.errors().join(u'\n').toStdString();
        return ResultsFolder(m_state.CompanyFile(), m_state.DataDir, false);
    }

    testsupport::TempWorkFolder m_work;
    AppState m_state;
    ScriptedPrompter m_prompter;
};

} // namespace

TEST_F(DemoTaxFiles, TheDialogWritesTheGoldenFiles)
{
    const QString results = generate();
    for (int i = 0; i < kFiles.size(); ++i) {
        SCOPED_TRACE(kFiles[i].toStdString());
        const QByteArray bytes = bytesOf(results + kFiles[i]);
        EXPECT_EQ(bytes, bytesOf(golden(kFiles[i])));
        ASSERT_FALSE(bytes.isEmpty()) << "the demo has records of every kind";
        ASSERT_TRUE(bytes.endsWith("\r\n"));
        // The file ends in CR LF, so splitting on LF leaves an empty last piece. Once that piece
        // is removed, each record must be its width plus the CR, e.g. 266 + 1 bytes for
        // VENTAS.txt.
        QByteArrayList records = bytes.split('\n');
        records.removeLast(); // after the last CR LF
        for (const QByteArray &record : std::as_const(records)) {
            EXPECT_EQ(record.size(), kWidths[i] + 1) << record.toStdString();
            EXPECT_TRUE(record.endsWith('\r'));
        }
    }
    // Names in Windows-1252, one byte a letter: "Agrícola Unión", "Compañía Ñandubay".
    EXPECT_TRUE(bytesOf(results + kFiles[0])
                    .contains("Cooperativa Agr\xED"
                              "cola Uni\xF3n Ltd"));
    // The same check for a purchase party, padded in its fixed-width field.
    EXPECT_TRUE(bytesOf(results + kFiles[2])
                    .contains("Compa\xF1\xED"
                              "a \xD1"
                              "andubay S.A.        0"));
}

// The table lists every file the dialog writes, with the width of its records, and the dialog's
// tabs are its applications.
TEST_F(DemoTaxFiles, TheTableOfTaxFilesIsWhatTheDialogShowsAndWrites)
{
    const QString results = generate();
    QStringList listed;
    for (const TaxApplication &application : TaxApplications()) {
        for (const TaxPane &pane : application.panes) {
            // Panes without a file write nothing and are left out of the list.
            if (!pane.file)
                continue;
            const QString path = application.folder + u"/2026-03/"_s + pane.file->name;
            SCOPED_TRACE(path.toStdString());
            listed << path;
            const QByteArray bytes = bytesOf(results + path);
            ASSERT_FALSE(bytes.isEmpty());
            // mid(0, count('\n')) drops the piece after the last LF, like removeLast above.
            for (const QByteArray &record : bytes.split('\n').mid(0, bytes.count('\n')))
                EXPECT_EQ(record.size(), pane.file->width + 1);
        }
    }
    QStringList written;
    // Collects every file under the results folder, relative to it. After sorting, nothing may be
    // written that the table does not list, and nothing listed may be absent.
    for (QDirIterator it(results, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        written << QDir(results).relativeFilePath(it.next());
    written.sort();
    listed.sort();
    EXPECT_EQ(written, listed);

    TDlgIVAFrm dialog(m_state, m_prompter);
    auto *tabs = dialog.findChild<QTabWidget *>(u"PageControl1"_s);
    // Tabs follow the order of TaxApplications(): caption, object name and each pane's widget are
    // compared by index.
    ASSERT_EQ(tabs->count(), TaxApplications().size());
    for (int t = 0; t < tabs->count(); ++t) {
        EXPECT_EQ(tabs->tabText(t), TaxApplications()[t].caption);
        EXPECT_EQ(tabs->widget(t)->objectName(), TaxApplications()[t].tabName);
        for (const TaxPane &pane : TaxApplications()[t].panes)
            EXPECT_TRUE(tabs->widget(t)->findChild<QWidget *>(pane.objectName)) << pane.objectName.toStdString();
    }
}

TEST_F(DemoTaxFiles, TheEditorOpensTheInformationFilesAndSavesThemBackUnchanged)
{
    const QString folder = m_work.file(u"editor"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    // 0 and 2 pick the sales pair and the purchases pair; in kFiles each voucher file is followed
    // by its rates file.
    for (int first : {0, 2}) {
        const QString vouchers = folder + u'/' + kFiles[first].section(u'/', -1);
        const QString rates = folder + u'/' + kFiles[first + 1].section(u'/', -1);
        ASSERT_TRUE(QFile::copy(golden(kFiles[first]), vouchers));
        ASSERT_TRUE(QFile::copy(golden(kFiles[first + 1]), rates));
        // The copies keep the golden names, so pairOf can find both paths from the voucher file.
        const std::optional<InfoFilePair::Paths> paths = InfoFilePair::pairOf(vouchers);
        ASSERT_TRUE(paths);
        InfoFilePair pair;
        QString error;
        ASSERT_TRUE(pair.open(*paths, &error)) << error.toStdString();
        ASSERT_FALSE(pair.widthProblem());
        // Every voucher entered again with the fields it shows: the editor writes it back the same.
        for (int v = 0; v < pair.vouchers().size(); ++v) {
            const QStringList fields = pair.voucherLayout().read(pair.vouchers()[v]);
            const InfoFilePair::RateLines lines = pair.ratesOf(v);
            QList<QStringList> rateFields;
            // Reads the rates that ratesOf assigns to voucher v; a negative first yields none.
            // Only the last three fields of each rate record are passed to apply.
            for (int r = lines.first; r >= 0 && r < lines.first + lines.count; ++r)
                rateFields << pair.rateLayout().read(pair.rates()[r]).mid(pair.rateLayout().fields().size() - 3);
            ASSERT_FALSE(pair.apply(v, fields, rateFields)) << v;
        }
        // Applying every voucher with its own fields again must not mark the pair as changed.
        EXPECT_FALSE(pair.isChanged());
        const QString again = m_work.file(u"again"_s);
        ASSERT_TRUE(
            LineFile::writeAll({{again + u"v.txt"_s, pair.vouchers()}, {again + u"r.txt"_s, pair.rates()}}, &error));
        EXPECT_EQ(bytesOf(again + u"v.txt"_s), bytesOf(golden(kFiles[first])));
        EXPECT_EQ(bytesOf(again + u"r.txt"_s), bytesOf(golden(kFiles[first + 1])));
    }
}

TEST_F(DemoTaxFiles, TheCommandLineWritesTheDialogsBytes)
{
    const QString results = generate();
    // A copy of its own: the embedded engine lets one process open a file.
    const QString company = m_work.file(u"linea.nb3"_s);
    ASSERT_TRUE(QFile::copy(m_state.CompanyFile(), company));
    const QString folder = m_work.file(u"lote"_s);
    QProcess nubo;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Removing these variables leaves the child process no display setting from the test's
    // environment.
    env.remove(u"DISPLAY"_s);
    env.remove(u"QT_QPA_PLATFORM"_s);
    nubo.setProcessEnvironment(env);
    nubo.start(testsupport::programDir() + u"/nubo3"_s, {u"--export-tax-files"_s, company, u"2026-03"_s, folder});
    // The export may take up to two minutes before the test fails.
    ASSERT_TRUE(nubo.waitForFinished(120000));
    const QString out = QString::fromUtf8(nubo.readAllStandardOutput());
    // The gross-income certificate (202) is no voucher of the information files.
    EXPECT_EQ(nubo.exitCode(), CommandRejectedVouchers)
        << out.toStdString() << nubo.readAllStandardError().toStdString();
    EXPECT_TRUE(out.contains(u"(Err.Tipo Comr)"_s)) << out.toStdString();
    // Each file the command line wrote must equal the one the dialog wrote.
    for (const QString &f : kFiles)
        EXPECT_EQ(bytesOf(folder + u'/' + f), bytesOf(results + f)) << f.toStdString();
}
