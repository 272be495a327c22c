#pragma once

#include <QByteArray>
#include <QString>
#include <map>
#include <utility>

// Worksheets read back for the checks: the cells by (row, column), 1-based.
struct SheetCell
{
    QString text;
    double number = 0;
    bool isNumber = false;
    QByteArray attributes; // the legacy form's three attribute bytes
};
using SheetCells = std::map<std::pair<int, int>, SheetCell>;

// The legacy form, record by record; a malformed file fails the test that reads it. `extent`
// gets the dimensions record (first row, one past the last row, first column, one past the
// last column).
SheetCells ReadXls(const QString &fileName, int extent[4] = nullptr);
// The current form: every sheet of the book, the later ones continuing the rows of the first.
SheetCells ReadXlsx(const QString &fileName);

// The XML of the book's sheet `n` (1-based), as stored.
QByteArray XlsxSheetXml(const QString &fileName, int n = 1);

// The text of a cell, or "" when there is none or it is a number.
QString TextAt(const SheetCells &cells, int row, int column);
// The rows (1-based) whose cell in `column` holds this text.
std::vector<int> RowsWith(const SheetCells &cells, int column, const QString &text);
