/*
 * Prepares one SQL statement in a transaction, sends typed parameters and reads result rows from a
 * single row buffer laid out by the output metadata. execute opens a cursor for selects; for other
 * statements it runs them at once and leaves any returned row pending for the first next(). The
 * readers convert a column to an integer, a scaled decimal, text or a date according to its
 * Firebird type. NULL gives 0, an empty string or nullDate(). The statement holds a share of the
 * transaction state, so the transaction and its attachment outlive it.
 */
#include "db/statement.h"

#include "db/dberror.h"
#include "db/firebird.h"

#include <cmath>
#include <cstring>

namespace db {

using namespace Firebird;

namespace {

constexpr unsigned CharsetUtf8 = 4;

qint64 powerOfTen(int exponent)
{
    qint64 p = 1;
    while (exponent-- > 0)
        p *= 10;
    return p;
}

// v × 10^shift, rounding half away from zero when shift is negative.
qint64 shiftDecimal(qint64 v, int shift)
{
    if (shift >= 0)
        return v * powerOfTen(shift);
    const qint64 divisor = powerOfTen(-shift);
    const qint64 quotient = v / divisor;
    const qint64 remainder = v % divisor;
    // Rounds half away from zero. With shift -2, 1234 gives 12 with remainder 34 and stays 12;
    // 1250 gives 13 and -1250 gives -13.
    if (2 * (remainder < 0 ? -remainder : remainder) >= divisor)
        return quotient + (v < 0 ? -1 : 1);
    return quotient;
}

// Exact reading of a decimal text ("-123.456") as units × 10^-scale.
qint64 parseDecimalText(QString text, int scale)
{
    text = text.trimmed();
    bool negative = text.startsWith(u'-');
    if (negative || text.startsWith(u'+'))
        text.remove(0, 1);
    const qsizetype point = text.indexOf(u'.');
    QString whole = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    const int fractionDigits = int(fraction.size());
    bool ok = true;
    // The digits are joined without the point, and the count of fraction digits sets the shift.
    // Example: "-123.456" at scale 2 reads 123456 with 3 fraction digits, shifts by -1 to 12346
    // (12345.6 rounded) and gives -12346.
    qint64 units = (whole + fraction).isEmpty() ? 0 : (whole + fraction).toLongLong(&ok);
    // Text that is not plain digits around one point gives 0.
    if (!ok)
        return 0;
    units = shiftDecimal(units, scale - fractionDigits);
    return negative ? -units : units;
}

QString decimalText(qint64 v, int scale)
{
    // A non-negative scale means whole units times 10^scale, printed without a point.
    if (scale >= 0)
        return QString::number(v * powerOfTen(scale));
    const qint64 divisor = powerOfTen(-scale);
    const qint64 magnitude = v < 0 ? -v : v;
    return QStringLiteral("%1%2.%3")
        .arg(v < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / divisor)
        .arg(magnitude % divisor, -scale, 10, QLatin1Char('0'));
}

template<typename T> T readAs(const unsigned char *p)
{
    T v;
    // memcpy reads a value at any offset of the row buffer regardless of alignment.
    std::memcpy(&v, p, sizeof v);
    return v;
}

template<typename T> void writeAs(unsigned char *p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

bool isSelect(unsigned type)
{
    // Only these statement types get a cursor in execute; all others run at once.
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

} // namespace

Statement::Statement(std::shared_ptr<fb::TransactionState> transaction, const QString &sql)
    : m_transaction(std::move(transaction))
{
    // A missing state or a null handle fails with a plain Error before any Firebird call.
    if (!m_transaction || !m_transaction->handle)
        throw Error(QStringLiteral("La transacción ya terminó."));
    fb::guarded(
        [&] {
            fb::Status status;
            const QByteArray text = sql.toUtf8();
            // Prepared with dialect 3, the same dialect the connection's parameter block sets.
            m_statement = m_transaction->attachment->handle->prepare(&status, m_transaction->handle,
                                                                     unsigned(text.size()), text.constData(), 3,
                                                                     IStatement::PREPARE_PREFETCH_METADATA);
            m_type = m_statement->getType(&status);
            m_outMeta = m_statement->getOutputMetadata(&status);
            const unsigned count = m_outMeta->getCount(&status);
            m_columns.reserve(count);
            for (unsigned i = 0; i < count; ++i) {
                m_columns.push_back({QString::fromUtf8(m_outMeta->getAlias(&status, i)), m_outMeta->getType(&status, i),
                                     m_outMeta->getSubType(&status, i), m_outMeta->getScale(&status, i),
                                     m_outMeta->getLength(&status, i), m_outMeta->getOffset(&status, i),
                                     m_outMeta->getNullOffset(&status, i)});
            }
            // One buffer holds the whole output row. Each column's value and null indicator sit at
            // the offsets recorded above, and execute() and next() write into it.
            m_row.assign(m_outMeta->getMessageLength(&status), 0);
        },
        m_transaction->attachment->database);
}

Statement::Statement(Statement &&other) noexcept
    : m_transaction(std::move(other.m_transaction)), m_statement(std::exchange(other.m_statement, nullptr)),
      m_cursor(std::exchange(other.m_cursor, nullptr)), m_outMeta(std::exchange(other.m_outMeta, nullptr)),
      m_columns(std::move(other.m_columns)), m_row(std::move(other.m_row)), m_type(other.m_type),
      m_pendingRow(other.m_pendingRow), m_onRow(other.m_onRow), m_affected(other.m_affected)
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The current handles are freed before this object takes the other's, which are cleared on
        // the other side.
        release();
        m_transaction = std::move(other.m_transaction);
        m_statement = std::exchange(other.m_statement, nullptr);
        m_cursor = std::exchange(other.m_cursor, nullptr);
        m_outMeta = std::exchange(other.m_outMeta, nullptr);
        m_columns = std::move(other.m_columns);
        m_row = std::move(other.m_row);
        m_type = other.m_type;
        m_pendingRow = other.m_pendingRow;
        m_onRow = other.m_onRow;
        m_affected = other.m_affected;
    }
    return *this;
}

Statement::~Statement()
{
    release();
}

void Statement::closeCursor() noexcept
{
    // Reset even when there is no cursor, so a pending row from a non-select is dropped too.
    m_pendingRow = m_onRow = false;
    if (!m_cursor)
        return;
    // After the transaction ended the cursor is gone on the server; only our handle is left.
    CheckStatusWrapper status(fb::master()->getStatus());
    m_cursor->close(&status);
    // If close fails, the handle is released instead, so it is given up either way.
    if (status.getState() & IStatus::STATE_ERRORS)
        m_cursor->release();
    status.dispose();
    m_cursor = nullptr;
}

void Statement::release() noexcept
{
    // The cursor is closed before the statement it came from is freed.
    closeCursor();
    if (m_outMeta)
        m_outMeta->release();
    m_outMeta = nullptr;
    if (m_statement) {
        CheckStatusWrapper status(fb::master()->getStatus());
        m_statement->free(&status);
        if (status.getState() & IStatus::STATE_ERRORS)
            m_statement->release();
        status.dispose();
    }
    m_statement = nullptr;
}

void Statement::execute(const Params &params)
{
    // Any previous cursor or pending row is dropped, so running execute again starts fresh
    // results.
    closeCursor();
    if (!m_transaction->handle)
        throw Error(QStringLiteral("La transacción ya terminó."));
    fb::guarded(
        [&] {
            fb::Status status;
            IMessageMetadata *described = m_statement->getInputMetadata(&status);
            struct Releaser
            {
                IReferenceCounted *r;
                ~Releaser()
                {
                    if (r)
                        r->release();
                }
            } describedReleaser{described};
            const unsigned count = described->getCount(&status);
            // The count must match exactly; extra or missing parameters throw before anything is
            // sent.
            if (unsigned(params.size()) != count)
                throw Error(
                    QStringLiteral("La sentencia espera %1 parámetros y recibió %2.").arg(count).arg(params.size()));

            IMessageMetadata *inMeta = nullptr;
            std::vector<QByteArray> texts(count);
            // With no parameters there is no input metadata, and the input buffer below stays
            // empty.
            if (count > 0) {
                IMetadataBuilder *builder = described->getBuilder(&status);
                Releaser builderReleaser{builder};
                for (unsigned i = 0; i < count; ++i) {
                    const Value &v = params[int(i)];
                    switch (v.kind()) {
                    case Value::Kind::Null: break; // keeps the described type, marked null below
                    case Value::Kind::Integer:
                    case Value::Kind::Boolean:
                    case Value::Kind::Decimal:
                        // Integers, booleans and decimals all go as 64-bit integers. A decimal's
                        // scale() is sent negated, so units 1234 with scale() 2 go as 1234 with
                        // scale -2, that is 12.34.
                        builder->setType(&status, i, SQL_INT64);
                        builder->setSubType(&status, i, 0);
                        builder->setLength(&status, i, sizeof(ISC_INT64));
                        builder->setScale(&status, i, v.kind() == Value::Kind::Decimal ? -v.scale() : 0);
                        break;
                    case Value::Kind::Text:
                        texts[i] = v.text().toUtf8();
                        builder->setType(&status, i, SQL_VARYING);
                        builder->setSubType(&status, i, 0);
                        // The declared length is the UTF-8 byte count, and at least 1 even for an
                        // empty string.
                        builder->setLength(&status, i, unsigned(std::max<qsizetype>(texts[i].size(), 1)));
                        builder->setScale(&status, i, 0);
                        builder->setCharSet(&status, i, CharsetUtf8);
                        break;
                    case Value::Kind::Date:
                        builder->setType(&status, i, SQL_TYPE_DATE);
                        builder->setSubType(&status, i, 0);
                        builder->setLength(&status, i, sizeof(ISC_DATE));
                        builder->setScale(&status, i, 0);
                        break;
                    }
                }
                inMeta = builder->getMetadata(&status);
            }
            Releaser inMetaReleaser{inMeta};

            // The buffer is sized from the built metadata, and each parameter has its own value
            // and null-indicator offsets in it.
            std::vector<unsigned char> buffer(inMeta ? inMeta->getMessageLength(&status) : 0, 0);
            for (unsigned i = 0; i < count; ++i) {
                const Value &v = params[int(i)];
                unsigned char *p = buffer.data() + inMeta->getOffset(&status, i);
                // -1 in the indicator marks NULL and 0 marks a value.
                writeAs<ISC_SHORT>(buffer.data() + inMeta->getNullOffset(&status, i),
                                   v.kind() == Value::Kind::Null ? -1 : 0);
                switch (v.kind()) {
                case Value::Kind::Null: break;
                case Value::Kind::Integer:
                case Value::Kind::Boolean:
                case Value::Kind::Decimal: writeAs<ISC_INT64>(p, v.integer()); break;
                case Value::Kind::Text:
                    // A VARYING value is a 16-bit byte count followed by the bytes, matching the
                    // length declared in the builder.
                    writeAs<ISC_USHORT>(p, ISC_USHORT(texts[i].size()));
                    std::memcpy(p + sizeof(ISC_USHORT), texts[i].constData(), size_t(texts[i].size()));
                    break;
                case Value::Kind::Date:
                    writeAs<ISC_DATE>(p,
                                      fb::util()->encodeDate(unsigned(v.date().year()), unsigned(v.date().month()),
                                                             unsigned(v.date().day())));
                    break;
                }
            }

            // With no parameters a null message pointer is passed instead of an empty buffer.
            void *in = buffer.empty() ? nullptr : buffer.data();
            if (isSelect(m_type)) {
                m_cursor = m_statement->openCursor(&status, m_transaction->handle, inMeta, in, m_outMeta, 0);
                // A select reports 0 affected rows; its rows come through next().
                m_affected = 0;
            } else {
                // A non-select with output columns writes its single row into the row buffer now,
                // and next() hands it out once.
                const bool hasRow = !m_columns.empty();
                m_statement->execute(&status, m_transaction->handle, inMeta, in, hasRow ? m_outMeta : nullptr,
                                     hasRow ? m_row.data() : nullptr);
                m_pendingRow = hasRow;
                m_affected = qint64(m_statement->getAffectedRecords(&status));
            }
        },
        m_transaction->attachment->database);
}

bool Statement::next()
{
    // The row written by a non-select execute is returned once, without a fetch.
    if (m_pendingRow) {
        m_pendingRow = false;
        m_onRow = true;
        return true;
    }
    if (!m_cursor) {
        m_onRow = false;
        return false;
    }
    m_onRow = fb::guarded(
        [&] {
            fb::Status status;
            // Any result other than RESULT_OK means there are no more rows. The cursor is then
            // closed, so later calls return false without a server call.
            return m_cursor->fetchNext(&status, m_row.data()) == IStatus::RESULT_OK;
        },
        m_transaction->attachment->database);
    if (!m_onRow)
        closeCursor();
    return m_onRow;
}

QString Statement::columnName(int column) const
{
    return m_columns.at(size_t(column)).name;
}

int Statement::column(const QString &name) const
{
    for (size_t i = 0; i < m_columns.size(); ++i) {
        // Names compare case-insensitively, and the first match wins when aliases repeat.
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    throw Error(QStringLiteral("La consulta no tiene la columna %1.").arg(name));
}

const unsigned char *Statement::field(int column) const
{
    // Every reader goes through here: it needs a current row and a column in range, and it gives
    // nullptr for NULL.
    if (!m_onRow)
        throw Error(QStringLiteral("La consulta no está en una fila."));
    if (column < 0 || size_t(column) >= m_columns.size())
        throw Error(QStringLiteral("La consulta no tiene la columna %1.").arg(column + 1));
    const Column &c = m_columns[size_t(column)];
    if (readAs<ISC_SHORT>(m_row.data() + c.nullOffset) != 0)
        return nullptr;
    return m_row.data() + c.offset;
}

bool Statement::isNull(int column) const
{
    return field(column) == nullptr;
}

qint64 Statement::scaled(int column, int scale) const
{
    const unsigned char *p = field(column);
    if (!p)
        return 0;
    const Column &c = m_columns[size_t(column)];
    switch (c.type) {
    // The column's scale is added to the wanted scale. Example: a value 1234 with column scale -2,
    // read at scale 2, shifts by 0 and stays 1234 cents; read at scale 0, it shifts by -2 and
    // gives 12.
    case SQL_SHORT: return shiftDecimal(readAs<ISC_SHORT>(p), c.scale + scale);
    case SQL_LONG: return shiftDecimal(readAs<ISC_LONG>(p), c.scale + scale);
    case SQL_INT64: return shiftDecimal(readAs<ISC_INT64>(p), c.scale + scale);
    case SQL_BOOLEAN: return shiftDecimal(*p ? 1 : 0, scale);
    // Floating values are multiplied by 10^scale and rounded to the nearest integer.
    case SQL_FLOAT: return qint64(std::llround(double(readAs<float>(p)) * double(powerOfTen(scale))));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return qint64(std::llround(readAs<double>(p) * double(powerOfTen(scale))));
    // Other types are read through text() and parsed as decimal text, so "12.5" at scale 2 gives
    // 1250.
    default: return parseDecimalText(text(column), scale);
    }
}

qint64 Statement::integer(int column) const
{
    return scaled(column, 0);
}

Cents Statement::cents(int column) const
{
    // Cents are the amount at 2 decimals, rounded half away from zero.
    return Cents(scaled(column, 2));
}

QString Statement::text(int column) const
{
    const unsigned char *p = field(column);
    if (!p)
        return QString();
    const Column &c = m_columns[size_t(column)];
    switch (c.type) {
    case SQL_VARYING:
        // The first two bytes give the length in bytes, followed by the UTF-8 bytes.
        return QString::fromUtf8(reinterpret_cast<const char *>(p) + sizeof(ISC_USHORT), readAs<ISC_USHORT>(p));
    case SQL_TEXT: {
        // CHAR columns come padded with blanks to their width.
        qsizetype n = c.length;
        // Only trailing spaces are trimmed, so a value that really ends in blanks loses them too.
        while (n > 0 && p[n - 1] == ' ')
            --n;
        return QString::fromUtf8(reinterpret_cast<const char *>(p), n);
    }
    case SQL_SHORT: return decimalText(readAs<ISC_SHORT>(p), c.scale);
    case SQL_LONG: return decimalText(readAs<ISC_LONG>(p), c.scale);
    case SQL_INT64: return decimalText(readAs<ISC_INT64>(p), c.scale);
    case SQL_BOOLEAN: return *p ? QStringLiteral("1") : QStringLiteral("0");
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return QString::number(c.type == SQL_FLOAT ? double(readAs<float>(p)) : readAs<double>(p), 'g', 15);
    case SQL_TYPE_DATE:
    // Dates and timestamps print as day/month/year, and the time part of a timestamp is left out.
    case SQL_TIMESTAMP: return date(column).toString(QStringLiteral("dd/MM/yyyy"));
    case SQL_BLOB:
        return fb::guarded(
            [&] {
                fb::Status status;
                ISC_QUAD id = readAs<ISC_QUAD>(p);
                IBlob *blob = m_transaction->attachment->handle->openBlob(&status, m_transaction->handle, &id, 0,
                                                                          nullptr);
                QByteArray bytes;
                char chunk[16384];
                unsigned got = 0;
                for (;;) {
                    // The blob is read in chunks until a result other than a full or partial
                    // segment, such as the end of the data.
                    const int result = blob->getSegment(&status, sizeof chunk, chunk, &got);
                    if (result != IStatus::RESULT_OK && result != IStatus::RESULT_SEGMENT)
                        break;
                    bytes.append(chunk, got);
                }
                blob->close(&status);
                return QString::fromUtf8(bytes);
            },
            m_transaction->attachment->database);
    default: throw Error(QStringLiteral("La columna %1 tiene un tipo que no se puede leer como texto.").arg(c.name));
    }
}

QDate Statement::date(int column) const
{
    const unsigned char *p = field(column);
    if (!p)
        return nullDate();
    const Column &c = m_columns[size_t(column)];
    ISC_DATE d;
    switch (c.type) {
    case SQL_TYPE_DATE: d = readAs<ISC_DATE>(p); break;
    // A timestamp gives only its date part.
    case SQL_TIMESTAMP: d = readAs<ISC_TIMESTAMP>(p).timestamp_date; break;
    // Other types are read as text, and the first ten characters are parsed as ISO "yyyy-MM-dd";
    // anything else gives an invalid QDate.
    default: return QDate::fromString(text(column).left(10), Qt::ISODate);
    }
    unsigned year = 0, month = 0, day = 0;
    fb::util()->decodeDate(d, &year, &month, &day);
    return QDate(int(year), int(month), int(day));
}

} // namespace db
