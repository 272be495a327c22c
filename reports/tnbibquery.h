#pragma once

#include "db/value.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Transaction;
}

// One field a report definition may print, filter or order by: number (its key), the column of
// the query's rows, its name for the user, type, default width and default column title.
struct QueryField
{
    int number = 0;
    QString sqlName;
    QString name;
    QString type;
    int width = 0;
    QString title;
};

// Comparisons and masks go by class: numbers, dates and texts; a blob compares with nothing.
enum class FieldClass { Numeric, Date, Text, None };
FieldClass ClassOfType(const QString &type);

// A column of a report definition, its seven stored parts: field number, field name, title,
// width, totalise flag, mask, alignment ("0" left, "1" right, "2" centre).
struct ColumnDefinition
{
    QString field, fieldName, title, width, totalise, mask, alignment;

    // Only a column with its first four parts counts.
    bool counts() const;
    // The width as a number: unreadable or negative widths are 0.
    int widthValue() const;
    bool totalises() const { return totalise.trimmed() == u"1"; }
    QString text() const;
    static ColumnDefinition parse(const QString &text);
};

// One condition code of a filter: "6" closes a parenthesis; otherwise connective (1 digit),
// field number (2), comparison (1), value 1, and "@" value 2.
struct ConditionCode
{
    bool closes = false;
    int connective = 0;
    int field = -1;
    int comparison = -1;
    QString value1, value2;

    static std::optional<ConditionCode> parse(const QString &code);
    QString text() const;
    bool opens() const { return !closes && (connective == 1 || connective == 4 || connective == 5); }
};

// An order code: field number and direction.
struct OrderCode
{
    int field = -1;
    bool descending = false;
    static std::optional<OrderCode> parse(QStringView code);
    QString text() const;
};

// A report definition as the editor holds it.
struct ReportDefinition
{
    QString name;
    QList<ColumnDefinition> columns;
    QList<ConditionCode> conditions;
    QList<OrderCode> order;

    QString whereClause() const;
    QString orderByClause() const;
};

// The six parallel lists of the columns to print.
struct ColumnDefinitions
{
    QStringList fields, alignments, masks, totalise, widths, titles;
    int size() const { return int(fields.size()); }
};

// A statement and its parameters, in order.
struct BuiltStatement
{
    QString sql;
    db::Params params;
};

// The field definitions of a query name ("QC", "QV", "QP", "QCL"): the only source of the
// column expressions of a statement. Rows a company file carries never reach the SQL.
const QList<QueryField> &KnownFields(const QString &queryName);

// The comparison names of a class, in code order.
QStringList ComparisonTexts(FieldClass fieldClass);
QString ConnectiveText(int connective);
// Whether the comparison takes two values (between, not between).
bool TakesTwoValues(FieldClass fieldClass, int comparison);

// One condition as SQL with its parameters. A value that is no value of the field's class, a
// missing value or an unknown field or comparison selects nothing ("1 = 0"), never everything.
BuiltStatement CompileCondition(const QueryField *field, const ConditionCode &condition);

// The statement over `source` (a procedure call whose parameters are `sourceParams`) with the
// filter and order of a definition: each condition bound, LIKE patterns escaped, parentheses
// balanced, order fields only from the known fields.
BuiltStatement BuildStatement(const QString &source, const db::Params &sourceParams, const QList<QueryField> &fields,
                              const QString &whereClause, const QString &orderByClause, bool filterActive,
                              bool orderActive);

// Report definitions of one query name, kept in DefQuery as key/value rows.
class TNBIBQuery
{
public:
    explicit TNBIBQuery(const QString &queryName = {});

    QString QueryName;
    QString CurrentDefinition;
    bool FilterActive = false;
    bool OrderActive = false;

    // The rows the statement reads: a procedure call and its parameters.
    void setSource(const QString &source, const db::Params &params)
    {
        m_source = source;
        m_sourceParams = params;
    }
    const QList<QueryField> &fields() const { return KnownFields(QueryName); }
    const QueryField *field(int number) const;

    static QString ReadDefValue(db::Transaction &tr, const QString &typ, const QString &qry, const QString &section,
                                const QString &key);
    static void WriteDefValue(db::Transaction &tr, const QString &typ, const QString &qry, const QString &section,
                              const QString &key, const QString &value);
    // The names of the query's report definitions, sorted.
    QStringList ListReportDefinitions(db::Transaction &tr) const;

    QString DescribeColumns(db::Transaction &tr, const QString &report) const;
    QString DescribeFilter(db::Transaction &tr, const QString &report) const;
    QString DescribeOrder(db::Transaction &tr, const QString &report) const;
    QString describeCondition(const ConditionCode &condition) const;
    QString describeOrder(const OrderCode &order) const;
    ColumnDefinitions ReadColumnDefinitions(db::Transaction &tr, const QString &report) const;

    // Flags take the definition last chosen in the manager.
    void SetFilterActive(db::Transaction &tr, bool flag);
    void SetOrderActive(db::Transaction &tr, bool flag);
    BuiltStatement BuildStatement(db::Transaction &tr) const;

    ReportDefinition readDefinition(db::Transaction &tr, const QString &report) const;
    // Why the definition cannot be stored under its name ("" old name for a new one).
    std::optional<QString> saveRefusal(db::Transaction &tr, const QString &oldName, const ReportDefinition &def) const;
    // Replaces the old definition by the new one in the caller's transaction; the caller
    // commits once, so a failure leaves the old definition whole. Columns that count are
    // numbered from 0 without gaps.
    std::optional<QString> saveDefinition(db::Transaction &tr, const QString &oldName,
                                          const ReportDefinition &def) const;
    // Removes every row of the definition.
    void deleteDefinition(db::Transaction &tr, const QString &report) const;
    // The manager's choice: current and remembered.
    void chooseDefinition(db::Transaction &tr, const QString &report);

private:
    QMap<QString, QString> reportRows(db::Transaction &tr, const QString &report) const;
    QString m_source;
    db::Params m_sourceParams;
};
