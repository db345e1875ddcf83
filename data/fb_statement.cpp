/*
 * Runs one prepared Firebird statement through the client library's descriptor areas, from bound
 * values to stored rows. Construction prepares the text, sizes an input and an output area and
 * notes the statement's type. execute() restores the input layout, writes each value into it and
 * runs the statement; fetchAll() then copies the output area row by row into a ResultStore, so the
 * two are called in that order. The number of rows a run touched is asked of the engine late: a
 * RunCounts linked to the statement gets it on request, or just before the statement runs again or
 * is destroyed.
 */
#include "data/fb_statement.h"

#include "data/db_error.h"
#include "data/fixed_point.h"
#include "data/result_store.h"

#include <QDate>
#include <QDateTime>
#include <QStringEncoder>
#include <QTime>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <utility>

namespace repquib {

namespace {

constexpr unsigned short kDialect = SQL_DIALECT_V6;
constexpr qsizetype kSegment = 32 * 1024;

// A value the engine should get as NULL: no value, or a null string, byte array or date.
bool isNullValue(const QVariant &value)
{
    // QVariant::isNull() does not report a null string or an invalid date held inside, so the held
    // types are checked one by one.
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString: // read in place: no copy of the text
        return static_cast<const QString *>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(value.constData())->isNull();
    case QMetaType::QDate:
        return !value.toDate().isValid();
    case QMetaType::QDateTime:
        return !value.toDateTime().isValid();
    case QMetaType::QTime:
        return !value.toTime().isValid();
    default:
        return false;
    }
}

// The store takes number cells as 64 raw bits. Copying the bytes keeps the sign of an integer and
// the fraction of a double, which a numeric cast of the double would lose.
std::uint64_t bitsOf(std::int64_t value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

std::uint64_t bitsOf(double value)
{
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <typename T>
T read(const char *data)
{
    T value;
    std::memcpy(&value, data, sizeof value);
    return value;
}

template <typename T>
void write(char *data, T value)
{
    std::memcpy(data, &value, sizeof value);
}

// The number a value holds; read in place when it holds an int or a double, as most bound values
// do, with the same result as the conversions.
std::int64_t wholeNumber(const QVariant &value)
{
    if (value.typeId() == QMetaType::Int)
        return *static_cast<const int *>(value.constData());
    return value.toLongLong();
}

double realNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
        return *static_cast<const double *>(value.constData());
    case QMetaType::Int:
        return *static_cast<const int *>(value.constData());
    default:
        return value.toDouble();
    }
}

std::int64_t infoNumber(const char *data, short length)
{
    return isc_portable_integer(reinterpret_cast<const ISC_UCHAR *>(data), length);
}

} // namespace

// ---------------------------------------------------------------------------

// A descriptor area and the memory its variables point into.
struct FbStatement::Buffer {
    XSQLDA *area = nullptr;
    std::vector<char> data;
    std::vector<short> nulls;
    std::vector<QByteArray> texts; // input texts, alive until the next run

    explicit Buffer(int count) { allocate(count); }
    ~Buffer() { std::free(area); }
    Buffer(const Buffer &) = delete;
    Buffer &operator=(const Buffer &) = delete;

    // XSQLDA ends in an array of variables, hence the size macro. A new area has neither the
    // descriptions nor the pointers of the old one, so it must be described and laid out again
    // before use.
    void allocate(int count)
    {
        std::free(area);
        area = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(std::max(count, 1))));
        if (!area)
            throw std::bad_alloc();
        area->version = SQLDA_VERSION1;
        area->sqln = static_cast<ISC_SHORT>(std::max(count, 1));
    }

    // Points every variable at room for its described type.
    void layOut()
    {
        // Offsets first, pointers second: data gets its final size only after this loop, and
        // growing it later would move the memory the pointers aim at.
        std::vector<std::size_t> offsets;
        std::size_t size = 0;
        for (int i = 0; i < area->sqld; ++i) {
            const XSQLVAR &var = area->sqlvar[i];
            std::size_t length = static_cast<std::size_t>(var.sqllen);
            if ((var.sqltype & ~1) == SQL_VARYING)
                length += sizeof(short);
            // At least 8 bytes each, since bindValue() may widen a small parameter to a 64-bit
            // integer or a double in place. A VARCHAR of 10 bytes takes 12 at offset 0; a SMALLINT
            // after it starts at 16, the next multiple of 8.
            length = std::max<std::size_t>(length, 8);
            size = (size + 7) & ~std::size_t(7);
            offsets.push_back(size);
            size += length;
        }
        data.assign(size + 8, 0);
        nulls.assign(static_cast<std::size_t>(std::max<int>(area->sqld, 1)), 0);
        texts.assign(static_cast<std::size_t>(std::max<int>(area->sqld, 1)), {});
        for (int i = 0; i < area->sqld; ++i) {
            XSQLVAR &var = area->sqlvar[i];
            var.sqldata = data.data() + offsets[static_cast<std::size_t>(i)];
            var.sqlind = &nulls[static_cast<std::size_t>(i)];
        }
    }
};

// Prepares the text on the attachment and throws DbError with the engine's messages when it is
// refused. The attachment handle is kept by pointer and must outlive the statement; the
// transaction serves for the preparing alone, as each run brings its own.
FbStatement::FbStatement(isc_db_handle *attachment, isc_tr_handle *transaction, const QString &text)
    : m_text(text), m_attachment(attachment), m_in(std::make_unique<Buffer>(8)), m_out(std::make_unique<Buffer>(16))
{
    ISC_STATUS_ARRAY status = {};
    isc_dsql_allocate_statement(status, m_attachment, &m_handle);
    checkStatus(status, QString());
    const QByteArray utf8 = text.toUtf8();
    // Length 0 tells the client library that the text ends at its null byte. Preparing also fills
    // m_out with the output columns, as far as its 16 slots reach.
    isc_dsql_prepare(status, transaction, &m_handle, 0, utf8.constData(), kDialect, m_out->area);
    if (failed(status)) {
        // Freed here because the destructor does not run for a constructor that throws; the error
        // is built first, as the next call overwrites status.
        const DbError reason = engineError(status);
        isc_dsql_free_statement(status, &m_handle, DSQL_drop);
        throw reason;
    }
    describe();
}

FbStatement::~FbStatement()
{
    // Counts are asked of the statement handle, so they are fetched before it is dropped; an
    // exception must not leave a destructor.
    try {
        settleCounts();
    } catch (const DbError &) {
        // The engine can no longer tell them: the follower is left with none.
    }
    if (m_handle) {
        ISC_STATUS_ARRAY status = {};
        isc_dsql_free_statement(status, &m_handle, DSQL_drop);
    }
}

void FbStatement::describe()
{
    ISC_STATUS_ARRAY status = {};
    // sqld is what the statement has, sqln what the area can hold. A SELECT of 20 columns gives
    // sqld 20 over sqln 16 and is described once more into a larger area.
    if (m_out->area->sqld > m_out->area->sqln) {
        m_out->allocate(m_out->area->sqld);
        isc_dsql_describe(status, &m_handle, kDialect, m_out->area);
        checkStatus(status, QString());
    }
    m_out->layOut();

    isc_dsql_describe_bind(status, &m_handle, kDialect, m_in->area);
    checkStatus(status, QString());
    if (m_in->area->sqld > m_in->area->sqln) {
        m_in->allocate(m_in->area->sqld);
        isc_dsql_describe_bind(status, &m_handle, kDialect, m_in->area);
        checkStatus(status, QString());
    }
    m_in->layOut();
    m_inDescribed.assign(m_in->area->sqlvar, m_in->area->sqlvar + m_in->area->sqld);

    const char item = isc_info_sql_stmt_type;
    char answer[16] = {};
    isc_dsql_sql_info(status, &m_handle, 1, &item, sizeof answer, answer);
    checkStatus(status, QString());
    // The answer is the item code in byte 0, a two-byte length in bytes 1 and 2, and the value
    // from byte 3 on.
    const short length = static_cast<short>(infoNumber(answer + 1, 2));
    switch (infoNumber(answer + 3, length)) {
    case isc_info_sql_stmt_select:
        m_type = Type::Select;
        break;
    case isc_info_sql_stmt_select_for_upd:
        m_type = Type::SelectForUpdate;
        break;
    case isc_info_sql_stmt_exec_procedure:
        m_type = Type::Procedure;
        break;
    case isc_info_sql_stmt_ddl:
        m_type = Type::Ddl;
        break;
    case isc_info_sql_stmt_insert:
        m_type = Type::Insert;
        break;
    case isc_info_sql_stmt_update:
        m_type = Type::Update;
        break;
    case isc_info_sql_stmt_delete:
        m_type = Type::Delete;
        break;
    default:
        m_type = Type::Other;
        break;
    }
}

int FbStatement::parameterCount() const
{
    return m_in->area->sqld;
}

int FbStatement::columnCount() const
{
    return m_out->area->sqld;
}

// Writes one value into the parameter's slot, converted to the described type or, where it does
// not fit, to a form the engine converts itself. Relies on execute() having put back the described
// layout: nullability is read from the low bit of sqltype, which is then forced on so that the
// engine looks at sqlind.
void FbStatement::bindValue(isc_tr_handle *transaction, int index, const QVariant &value)
{
    XSQLVAR &var = m_in->area->sqlvar[index];
    const bool nullable = (var.sqltype & 1) != 0;
    const int described = var.sqltype & ~1;
    var.sqltype = static_cast<ISC_SHORT>(var.sqltype | 1);
    if (isNullValue(value)) {
        // A column that takes no null gets the zero of its type (an empty text,
        // 0) when no value is given, as rows have always been written here.
        const bool zero = !nullable && described != SQL_TYPE_DATE && described != SQL_TIMESTAMP
            && described != SQL_TYPE_TIME && described != SQL_BLOB;
        if (!zero) {
            *var.sqlind = -1;
            return;
        }
        bindValue(transaction, index, described == SQL_TEXT || described == SQL_VARYING ? QVariant(QStringLiteral(""))
                                                                                      : QVariant(0));
        return;
    }
    *var.sqlind = 0;
    switch (described) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
        std::int64_t number = 0;
        if (var.sqlscale < 0) {
            // NUMERIC and DECIMAL columns are integers with a negative scale, so 12.34 at scale -2
            // is held as 1234. The limit below sits a little under 2^63, about 9.22e18, the first
            // value a signed 64-bit integer cannot hold.
            const double scaled = fixedPointUnits(realNumber(value), -var.sqlscale);
            // Beyond the 64 bits of the column the value would wrap round into another one.
            if (!std::isfinite(scaled) || scaled >= 9.2e18 || scaled <= -9.2e18)
                throw DbError(QStringLiteral("Valor fora do limite do campo: %1").arg(value.toDouble(), 0, 'g', 17));
            number = static_cast<std::int64_t>(scaled);
        } else
            number = wholeNumber(value);
        // In the parameter's own width when it fits, so the engine has nothing to convert; else
        // in 64 bits, and the engine refuses what the column cannot hold.
        if (described == SQL_LONG && number >= INT32_MIN && number <= INT32_MAX) {
            write(var.sqldata, static_cast<ISC_LONG>(number));
            break;
        }
        if (described == SQL_SHORT && number >= INT16_MIN && number <= INT16_MAX) {
            write(var.sqldata, static_cast<ISC_SHORT>(number));
            break;
        }
        var.sqltype = SQL_INT64 | 1;
        var.sqllen = sizeof(std::int64_t);
        write(var.sqldata, number);
        break;
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        if (described == SQL_FLOAT) {
            // Rounded here as the engine would; beyond single precision's range it goes as a double
            // for the engine to refuse.
            const double number = realNumber(value);
            if (std::isfinite(number) && std::fabs(number) <= std::numeric_limits<float>::max()) {
                write(var.sqldata, static_cast<float>(number));
                break;
            }
        }
        var.sqltype = SQL_DOUBLE | 1;
        var.sqllen = sizeof(double);
        write(var.sqldata, realNumber(value));
        break;
    case SQL_TYPE_DATE: {
        const QDate date = value.toDate();
        if (!date.isValid()) {
            *var.sqlind = -1;
            break;
        }
        // ISC_DATE counts days from the engine's own base date and QDate gives Julian days;
        // subtracting the base converts, and storeRow() keeps the engine's count.
        write(var.sqldata, static_cast<ISC_DATE>(date.toJulianDay() - kBaseJulianDay));
        break;
    }
    case SQL_TYPE_TIME:
        // The engine counts in ten-thousandths of a second: 00:00:01 is 1000 ms and goes as 10000.
        write(var.sqldata, static_cast<ISC_TIME>(value.toTime().msecsSinceStartOfDay() * 10));
        break;
    case SQL_TIMESTAMP: {
        const QDateTime moment = value.toDateTime();
        if (!moment.isValid()) {
            *var.sqlind = -1;
            break;
        }
        ISC_TIMESTAMP stamp;
        stamp.timestamp_date = static_cast<ISC_DATE>(moment.date().toJulianDay() - kBaseJulianDay);
        stamp.timestamp_time = static_cast<ISC_TIME>(moment.time().msecsSinceStartOfDay() * 10);
        write(var.sqldata, stamp);
        break;
    }
    case SQL_BOOLEAN:
        write(var.sqldata, static_cast<char>(value.toBool() ? 1 : 0));
        break;
    case SQL_BLOB: {
        // A blob is written under the run's transaction, and only its id goes into the parameter.
        // 70000 bytes go in three pieces of 32768, 32768 and 4464; an empty value writes no piece
        // and still gives a blob, not a null.
        const QByteArray bytes =
            value.typeId() == QMetaType::QString ? value.toString().toUtf8() : value.toByteArray();
        ISC_STATUS_ARRAY status = {};
        isc_blob_handle blob = 0;
        ISC_QUAD id{};
        isc_create_blob2(status, m_attachment, transaction, &blob, &id, 0, nullptr);
        checkStatus(status, QString());
        for (qsizetype at = 0; at < bytes.size(); at += kSegment) {
            const auto size = static_cast<unsigned short>(std::min(kSegment, bytes.size() - at));
            isc_put_segment(status, &blob, size, bytes.constData() + at);
            if (failed(status)) {
                const DbError reason = engineError(status);
                ISC_STATUS_ARRAY ignored = {};
                isc_cancel_blob(ignored, &blob);
                throw reason;
            }
        }
        isc_close_blob(status, &blob);
        checkStatus(status, QString());
        write(var.sqldata, id);
        break;
    }
    default: {
        // Texts go as they are, so the engine refuses what does not fit rather
        // than the value being cut. In the parameter's own form when their bytes fit (the engine
        // still counts their characters against the column).
        if (described == SQL_VARYING && value.typeId() == QMetaType::QString) {
            const QString &string = *static_cast<const QString *>(value.constData());
            // requiredSpace() is a worst case, so a text that passes can be encoded straight into
            // the slot. UTF-8 needs up to three bytes per UTF-16 unit: 40 plain letters count as
            // at least 120 against a length of 100, fail here, and take the exact check further
            // down.
            QStringEncoder utf8(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
            if (utf8.requiredSpace(string.size()) <= var.sqllen) {
                char *const start = var.sqldata + sizeof(short);
                write(var.sqldata, static_cast<short>(utf8.appendToBuffer(start, string) - start));
                break;
            }
        }
        if (described == SQL_VARYING && value.typeId() == QMetaType::QByteArray) {
            const QByteArray &bytes = *static_cast<const QByteArray *>(value.constData());
            if (bytes.size() <= var.sqllen) {
                write(var.sqldata, static_cast<short>(bytes.size()));
                std::memcpy(var.sqldata + sizeof(short), bytes.constData(), static_cast<std::size_t>(bytes.size()));
                break;
            }
        }
        // Kept in m_in->texts because sqldata may point at it below, and the engine reads it only
        // when the statement runs.
        QByteArray &text = m_in->texts[static_cast<std::size_t>(index)];
        text = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        if (text.size() > 32765)
            throw DbError(QStringLiteral("Texto longo demais para o parâmetro %1").arg(index + 1));
        if (described == SQL_VARYING && text.size() <= var.sqllen) {
            write(var.sqldata, static_cast<short>(text.size()));
            std::memcpy(var.sqldata + sizeof(short), text.constData(), static_cast<std::size_t>(text.size()));
            break;
        }
        // Declared as fixed text of exactly this size, without a length prefix. sqllen is a signed
        // short, and the size check above keeps the length within it.
        var.sqltype = SQL_TEXT | 1;
        var.sqllen = static_cast<ISC_SHORT>(text.size());
        var.sqldata = text.data();
        break;
    }
    }
}

// Runs the statement with one value per marker, in order; a different number throws DbError. The
// rows of a query are left in an open cursor for fetchAll(), while a procedure's single row is
// already in m_out on return.
void FbStatement::execute(isc_tr_handle *transaction, const std::vector<const QVariant *> &values)
{
    // The previous run's counts and cursor go first: the new run replaces the counts a follower
    // still waits for, and the engine refuses to run a query whose cursor is open.
    settleCounts();
    closeCursor();
    ISC_STATUS_ARRAY status = {};
    const int parameters = parameterCount();
    if (static_cast<int>(values.size()) != parameters)
        throw DbError(QStringLiteral("%1 parâmetros para %2 marcadores").arg(values.size()).arg(parameters));
    // Every run starts from the described layout: the last run may have changed a variable's
    // type and length or pointed it at a text (nothing else of it).
    for (int i = 0; i < parameters; ++i) {
        XSQLVAR &var = m_in->area->sqlvar[i];
        const XSQLVAR &described = m_inDescribed[static_cast<std::size_t>(i)];
        var.sqltype = described.sqltype;
        var.sqllen = described.sqllen;
        var.sqldata = described.sqldata;
    }
    for (int i = 0; i < parameters; ++i)
        bindValue(transaction, i, *values[static_cast<std::size_t>(i)]);

    XSQLDA *in = parameters > 0 ? m_in->area : nullptr;
    if (m_type == Type::Procedure) {
        isc_dsql_execute2(status, transaction, &m_handle, kDialect, in, columnCount() > 0 ? m_out->area : nullptr);
    } else {
        isc_dsql_execute(status, transaction, &m_handle, kDialect, in);
        m_cursorOpen = !failed(status) && (m_type == Type::Select || m_type == Type::SelectForUpdate);
    }
    checkStatus(status, QString());
}

// Copies the row now in m_out into a new row of the store. Blobs are read whole at this point, so
// the transaction must still be running.
void FbStatement::storeRow(isc_tr_handle *transaction, ResultStore &store)
{
    store.beginRow();
    for (int c = 0; c < columnCount(); ++c) {
        const XSQLVAR &var = m_out->area->sqlvar[c];
        if ((var.sqltype & 1) && *var.sqlind < 0)
            continue; // cells start null
        const char *data = var.sqldata;
        switch (var.sqltype & ~1) {
        case SQL_VARYING:
            store.setBytes(c, data + sizeof(short), static_cast<std::size_t>(read<short>(data)));
            break;
        case SQL_TEXT:
            store.setBytes(c, data, static_cast<std::size_t>(var.sqllen));
            break;
        case SQL_SHORT:
            store.setNumber(c, bitsOf(static_cast<std::int64_t>(read<short>(data))));
            break;
        case SQL_LONG:
            store.setNumber(c, bitsOf(static_cast<std::int64_t>(read<ISC_LONG>(data))));
            break;
        case SQL_INT64:
            store.setNumber(c, bitsOf(static_cast<std::int64_t>(read<ISC_INT64>(data))));
            break;
        case SQL_FLOAT:
            store.setNumber(c, bitsOf(static_cast<double>(read<float>(data))));
            break;
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            store.setNumber(c, bitsOf(read<double>(data)));
            break;
        case SQL_TYPE_DATE:
            store.setNumber(c, bitsOf(static_cast<std::int64_t>(read<ISC_DATE>(data))));
            break;
        case SQL_TYPE_TIME:
            store.setNumber(c, read<ISC_TIME>(data));
            break;
        case SQL_TIMESTAMP: {
            const auto stamp = read<ISC_TIMESTAMP>(data);
            // Date and time share one cell, days in the upper 32 bits and ten-thousandths of a
            // second in the lower: day 1 at 00:00:01 is 4294967296 + 10000 = 4294977296.
            store.setNumber(c, (static_cast<std::uint64_t>(static_cast<std::uint32_t>(stamp.timestamp_date)) << 32)
                                   | stamp.timestamp_time);
            break;
        }
        case SQL_BOOLEAN:
            store.setNumber(c, data[0] != 0 ? 1 : 0);
            break;
        case SQL_BLOB: {
            ISC_QUAD id = read<ISC_QUAD>(data);
            ISC_STATUS_ARRAY status = {};
            isc_blob_handle blob = 0;
            isc_open_blob2(status, m_attachment, transaction, &blob, &id, 0, nullptr);
            checkStatus(status, QString());
            QByteArray bytes;
            char chunk[kSegment];
            for (;;) {
                unsigned short got = 0;
                const ISC_STATUS result = isc_get_segment(status, &blob, &got, sizeof chunk, chunk);
                // isc_segment means the segment is longer than the chunk and its rest comes with
                // the next call, so these bytes count too. A 40000-byte segment comes as 32768
                // with isc_segment, then 7232 with 0.
                if (result != 0 && status[1] != isc_segment)
                    break;
                bytes.append(chunk, got);
            }
            // The loop ends on the normal end code or on a failure. The error is built before
            // closing, and the blob is closed in either case before anything is thrown.
            const bool broken = status[1] != isc_segstr_eof;
            const DbError reason = broken ? engineError(status) : DbError(QString());
            ISC_STATUS_ARRAY closing = {};
            isc_close_blob(closing, &blob);
            if (broken)
                throw reason;
            store.setBytes(c, bytes.constData(), static_cast<std::size_t>(bytes.size()));
            break;
        }
        default:
            break; // arrays and unknown types read as null
        }
    }
}

// Fills the store with the outcome of the last execute(). A statement without output columns hands
// over an empty column list, so the columns of an earlier result do not stay.
void FbStatement::fetchAll(isc_tr_handle *transaction, ResultStore &store)
{
    std::vector<ResultColumn> columns;
    columns.reserve(static_cast<std::size_t>(columnCount()));
    for (int c = 0; c < columnCount(); ++c) {
        const XSQLVAR &var = m_out->area->sqlvar[c];
        ResultColumn column;
        column.name = QString::fromUtf8(var.aliasname, var.aliasname_length).simplified();
        column.scale = var.sqlscale;
        switch (var.sqltype & ~1) {
        case SQL_SHORT:
            column.kind = var.sqlscale < 0 ? CellKind::Scaled : CellKind::Int16;
            break;
        case SQL_LONG:
            column.kind = var.sqlscale < 0 ? CellKind::Scaled : CellKind::Int32;
            break;
        case SQL_INT64:
            column.kind = var.sqlscale < 0 ? CellKind::Scaled : CellKind::Int64;
            break;
        case SQL_FLOAT:
        case SQL_DOUBLE:
        case SQL_D_FLOAT:
            column.kind = CellKind::Double;
            break;
        case SQL_TYPE_DATE:
            column.kind = CellKind::Date;
            break;
        case SQL_TYPE_TIME:
            column.kind = CellKind::Time;
            break;
        case SQL_TIMESTAMP:
            column.kind = CellKind::Timestamp;
            break;
        case SQL_BOOLEAN:
            column.kind = CellKind::Bool;
            break;
        case SQL_BLOB:
            column.kind = CellKind::Blob;
            break;
        default:
            column.kind = CellKind::Text;
            break;
        }
        columns.push_back(std::move(column));
    }
    const bool sameColumns = [&] {
        if (columns.size() != store.columns().size())
            return false;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const ResultColumn &a = columns[i];
            const ResultColumn &b = store.columns()[i];
            if (a.name != b.name || a.kind != b.kind || a.scale != b.scale)
                return false;
        }
        return true;
    }();
    if (sameColumns)
        store.clearRows();
    else
        store.reset(std::move(columns));

    if (m_type == Type::Procedure) {
        if (columnCount() > 0)
            storeRow(transaction, store);
        return;
    }
    if (!m_cursorOpen)
        return;
    ISC_STATUS_ARRAY status = {};
    for (;;) {
        // A result of 100 is the end of the rows, not an error, so it is tested before
        // checkStatus(). If a fetch throws, m_cursorOpen stays true and the next execute() closes
        // the cursor.
        const ISC_STATUS result = isc_dsql_fetch(status, &m_handle, kDialect, m_out->area);
        if (result == 100)
            break;
        checkStatus(status, QString());
        storeRow(transaction, store);
    }
    isc_dsql_free_statement(status, &m_handle, DSQL_close);
    m_cursorOpen = false;
}

void FbStatement::closeCursor()
{
    if (!m_cursorOpen)
        return;
    ISC_STATUS_ARRAY status = {};
    isc_dsql_free_statement(status, &m_handle, DSQL_close);
    m_cursorOpen = false;
}

FbStatement::RowCounts FbStatement::rowCounts()
{
    const char item = isc_info_sql_records;
    char answer[128] = {};
    ISC_STATUS_ARRAY status = {};
    isc_dsql_sql_info(status, &m_handle, 1, &item, sizeof answer, answer);
    checkStatus(status, QString());
    RowCounts counts;
    if (answer[0] != isc_info_sql_records)
        return counts;
    // Byte 0 is the item and bytes 1 and 2 the total length, so the entries start at 3. Each is a
    // kind byte, a two-byte length and the count: with a 4-byte count, one entry takes 7 bytes.
    // Kinds not named below, such as the selected rows, are stepped over.
    const char *cursor = answer + 3;
    const char *end = answer + sizeof answer;
    while (cursor < end && *cursor != isc_info_end) {
        const char kind = *cursor++;
        const short length = static_cast<short>(infoNumber(cursor, 2));
        cursor += 2;
        const auto count = static_cast<int>(infoNumber(cursor, length));
        cursor += length;
        if (kind == isc_info_req_insert_count)
            counts.inserted = count;
        else if (kind == isc_info_req_update_count)
            counts.updated = count;
        else if (kind == isc_info_req_delete_count)
            counts.deleted = count;
    }
    return counts;
}

// Links the follower to this statement's latest run, one follower at a time: an earlier one gets
// its counts first, and the new one lets go of any statement it followed.
void FbStatement::followCounts(RunCounts &follower)
{
    settleCounts();
    follower.forget();
    // forget() returns early for a follower already settled, so its old counts are cleared here.
    follower.m_counts = {};
    follower.m_statement = this;
    m_follower = &follower;
}

void FbStatement::settleCounts()
{
    if (!m_follower)
        return;
    // Both links are cut before the engine is asked, so when rowCounts() throws, no pointer is
    // left on either side and the destructor does not ask again.
    RunCounts &follower = *std::exchange(m_follower, nullptr);
    follower.m_statement = nullptr;
    follower.m_counts = rowCounts();
}

// ---------------------------------------------------------------------------

RowCounts RunCounts::counts()
{
    // The first call fetches the numbers from the engine and ends the link; later ones return what
    // was stored.
    if (m_statement)
        m_statement->settleCounts();
    return m_counts;
}

// Cuts the link without asking the engine. A follower whose counts are already settled keeps them.
void RunCounts::forget()
{
    if (!m_statement)
        return;
    m_statement->m_follower = nullptr;
    m_statement = nullptr;
    m_counts = {};
}

} // namespace repquib
