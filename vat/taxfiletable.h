#pragma once

#include "vat/taxfiles.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Every information file the program writes, in one table: one row an application of the tax
// authority (its tab of the export dialog, its folder, what builds its panes), with its panes in
// the order the dialog lays them out; a records pane names the file it is written to. The dialog
// builds its tabs from it and the command line finds its files in it.

enum class TaxTab { PurchasesSales, GrossIncome, VatWithholdings };

// What a month's panes are built from.
struct TaxMonthInput
{
    db::ConnectionParams company;
    int month = 0; // MonthIndexOfDate
    QString companyCuit;
    bool creditProratedGlobally = false;
};

// The panes of every application for one month.
struct TaxPanes
{
    PurchasesSalesPanes purchasesSales;
    WithholdingPanes grossIncome;
    WithholdingPanes vatWithholdings;
};

enum class TaxSide { Sales, Purchases };

// A file written with the lines of its pane.
struct TaxFileSpec
{
    QString name; // "VENTAS.txt"
    TaxSide side;
    // Its records' length, as their builder (taxformats/taxrecords) checks them; the
    // purchases and sales files follow taxformats/recordlayout.
    int width = 0;
    QString noticeLabel; // "Ret": how a notice that lists the files names it
};

struct TaxPane
{
    enum Kind { Text, Counters };

    Kind kind = Text;
    QString caption; // of its frame; a counters pane's heads it in the command line
    QString objectName;
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    QString header;              // heads the columns of a detail pane
    bool showsCaretLine = false; // the caret's line goes to the message line
    bool reported = false;       // the command line prints it
    QStringList (*lines)(const TaxPanes &) = nullptr;
    std::optional<TaxFileSpec> file;
};

struct TaxApplication
{
    TaxTab tab = TaxTab::PurchasesSales;
    QString caption;      // of the dialog's tab
    QString tabName;      // objectName of the tab
    QString title;        // after "Generar archivos texto para exportar al aplicativo "
    QString monthCaption; // "Período", "Mes:"
    QString monthName;
    QString generateName;
    QString folder; // under the results folder, then "yyyy-MM"
    // "Prorratear Cred.Fisc.Computable" with "Global" or "Por Comprobante".
    bool asksProration = false;
    // Enter in the month field generates.
    bool enterGenerates = false;
    // Its panes start empty each time the dialog shows.
    bool clearedOnShow = false;
    // The notice names each file written instead of the folder.
    bool noticeListsFiles = false;
    QList<int> columnStretches;
    QList<TaxPane> panes;
    // Fills the application's panes; what was built stays when a database error stops it.
    void (*build)(const TaxMonthInput &input, TaxPanes &panes) = nullptr;
    bool (*hasData)(const TaxPanes &panes) = nullptr;
    // The vouchers left out of its files.
    int (*rejected)(const TaxPanes &panes) = nullptr;
    // Its first line in the command line's output.
    QString (*summary)(const TaxApplication &self, const TaxPanes &panes, const QDate &month) = nullptr;
};

// In the order of the dialog's tabs.
const QList<TaxApplication> &TaxApplications();
const TaxApplication &TaxApplicationOf(TaxTab tab);

// ResultsFolder + the application's folder + "/yyyy-mm".
QString TaxFilesFolder(const QString &resultsFolder, TaxTab tab, const QDate &month);
// The application's files with the lines of their panes, in `folder`.
QList<TaxFile> TaxFilesOf(const TaxApplication &application, const QString &folder, const TaxPanes &panes);
// "Archivos generados en la carpeta: ..." or, for an application that lists them, each file.
QString WrittenNotice(const TaxApplication &application, const QList<TaxFile> &written);
