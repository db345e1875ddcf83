/*
 * Runs SQL directly through Firebird's client interfaces, as a yardstick for the benchmarks. A
 * RawDatabase owns the attachment and a status object that turns engine errors into exceptions; a
 * RawStatement borrows both, so it must be destroyed before its database. Each statement keeps one
 * message buffer laid out as the engine describes it: the setters write parameters into it, and
 * executing or fetching sends it within a transaction the caller supplies. The buffer is not
 * cleared afterwards, so values hold until they are set again.
 */
#include "bench/raw_firebird.h"

#include "data/firebird_settings.h"

#include <QDate>
#include <QFile>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace repquib::bench {

using namespace Firebird;

// m_status is made from m_master, so the master pointer has to be initialised first. The path is
// encoded the way the system encodes file names, while the other constructor sends its connect
// string as UTF-8.
RawDatabase::RawDatabase(const QString &path, DiskWrites writes)
    : m_master(fb_get_master_interface()), m_status(m_master->getStatus())
{
    const FirebirdCredentials credentials = firebirdCredentials();
    attach(QFile::encodeName(path), credentials.user, credentials.password, writes);
}

RawDatabase::RawDatabase(const QString &connectString, const QString &user, const QString &password)
    : m_master(fb_get_master_interface()), m_status(m_master->getStatus())
{
    attach(connectString.toUtf8(), user, password);
}

void RawDatabase::attach(const QByteArray &connectString, const QString &user, const QString &password,
                         DiskWrites writes)
{
    IXpbBuilder *dpb = m_master->getUtilInterface()->getXpbBuilder(&m_status, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&m_status, isc_dpb_user_name, user.toUtf8().constData());
    dpb->insertString(&m_status, isc_dpb_password, password.toUtf8().constData());
    // With this connection character set text travels as UTF-8 both ways, which is why setText
    // takes UTF-8 bytes and measures its limit in bytes.
    dpb->insertString(&m_status, isc_dpb_lc_ctype, "UTF8");
    // Turns forced writes off, so a commit does not wait for the disk. Firebird keeps this setting
    // in the database file itself, so it outlasts the attachment.
    if (writes == DiskWrites::WithoutWaiting)
        dpb->insertInt(&m_status, isc_dpb_force_write, 0);
    IProvider *provider = m_master->getDispatcher();
    m_attachment = provider->attachDatabase(&m_status, connectString.constData(),
                                            dpb->getBufferLength(&m_status), dpb->getBuffer(&m_status));
    // Only the attachment outlives this call. The provider is reference-counted and is released;
    // the builder is disposed of.
    provider->release();
    dpb->dispose();
}

RawDatabase::~RawDatabase()
{
    if (m_attachment) {
        // A benchmark that failed half-way may have left a transaction open, and the engine
        // refuses to detach from it: the attachment is then let go and ends with the program.
        CheckStatusWrapper status(m_master->getStatus());
        // The local status records an error instead of throwing, as an exception leaving a
        // destructor would end the program. A successful detach also gives up the interface, so
        // release is called only after a failure.
        m_attachment->detach(&status);
        if (status.getState() & IStatus::STATE_ERRORS)
            m_attachment->release();
        status.dispose();
    }
    m_status.dispose();
}

// Called from the RawStatement destructor, hence noexcept and a status that does not throw. As
// with detach, a successful free also gives up the interface, and release is needed only when it
// fails.
void RawDatabase::freeStatement(IStatement *statement) noexcept
{
    CheckStatusWrapper status(m_master->getStatus());
    statement->free(&status);
    if (status.getState() & IStatus::STATE_ERRORS)
        statement->release();
    status.dispose();
}

ITransaction *RawDatabase::begin(bool readOnly)
{
    const unsigned char readTpb[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_read, isc_tpb_wait};
    const unsigned char writeTpb[] = {isc_tpb_version3, isc_tpb_concurrency, isc_tpb_write, isc_tpb_wait};
    // One length serves both blocks because each has four bytes. If an item is added to only one
    // of them, the length must be chosen along with the block.
    return m_attachment->startTransaction(&m_status, sizeof readTpb, readOnly ? readTpb : writeTpb);
}

// Reads the whole result in a read-only transaction of its own and returns the number of rows.
// Each row overwrites the last in a single buffer, so the fetching is measured without storing
// anything.
int RawDatabase::fetchAll(const char *sql)
{
    ITransaction *transaction = begin(true);
    IStatement *statement = m_attachment->prepare(&m_status, transaction, 0, sql, SQL_DIALECT_V6,
                                                  IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *out = statement->getOutputMetadata(&m_status);
    std::vector<unsigned char> row(out->getMessageLength(&m_status));
    IResultSet *cursor = statement->openCursor(&m_status, transaction, nullptr, nullptr, out, 0);
    int rows = 0;
    while (cursor->fetchNext(&m_status, row.data()) == IStatus::RESULT_OK)
        ++rows;
    cursor->close(&m_status);
    out->release();
    statement->free(&m_status);
    transaction->commit(&m_status);
    return rows;
}

void RawDatabase::select(const char *sql, const std::function<void(const RawRow &)> &each)
{
    ITransaction *transaction = begin(true);
    IStatement *statement = m_attachment->prepare(&m_status, transaction, 0, sql, SQL_DIALECT_V6,
                                                  IStatement::PREPARE_PREFETCH_METADATA);
    IMessageMetadata *out = statement->getOutputMetadata(&m_status);
    std::vector<unsigned char> buffer(out->getMessageLength(&m_status));
    IResultSet *cursor = statement->openCursor(&m_status, transaction, nullptr, nullptr, out, 0);
    // Made once, before the first fetch: it looks at the buffer that each fetch overwrites. The
    // callback must therefore copy whatever it wants to keep beyond its own call.
    const RawRow row(m_status, out, buffer);
    while (cursor->fetchNext(&m_status, buffer.data()) == IStatus::RESULT_OK)
        each(row);
    cursor->close(&m_status);
    out->release();
    statement->free(&m_status);
    transaction->commit(&m_status);
}

// Asks the engine once for each parameter's place, type, length and scale, so that the setters
// need no further calls to find where a value goes.
RawStatement::RawStatement(RawDatabase &db, ITransaction *transaction, const char *sql) : m_db(db)
{
    m_statement = db.attachment()->prepare(&db.status(), transaction, 0, sql, SQL_DIALECT_V6,
                                           IStatement::PREPARE_PREFETCH_METADATA);
    m_in = m_statement->getInputMetadata(&db.status());
    m_buffer.assign(m_in->getMessageLength(&db.status()), 0);
    const unsigned count = m_in->getCount(&db.status());
    for (unsigned i = 0; i < count; ++i) {
        m_offsets.push_back(m_in->getOffset(&db.status(), i));
        m_nullOffsets.push_back(m_in->getNullOffset(&db.status(), i));
        // The lowest bit only says that the parameter may be null. Clearing it lets the setters
        // compare with one constant: 497, a nullable integer, becomes 496, which is SQL_LONG.
        m_types.push_back(m_in->getType(&db.status(), i) & ~1u);
        m_lengths.push_back(m_in->getLength(&db.status(), i));
        m_scales.push_back(m_in->getScale(&db.status(), i));
        // The zeroed buffer would read as "present, value 0". Marking each parameter null means
        // that one never set is sent as NULL.
        setNull(static_cast<int>(i));
    }
}

RawStatement::~RawStatement()
{
    m_in->release();
    m_db.freeStatement(m_statement);
}

// A null flag of -1 means NULL and 0 means present. The value's bytes stay as they were, so each
// setter that stores a value must also set the flag back to 0.
void RawStatement::setNull(int index)
{
    const auto i = static_cast<std::size_t>(index);
    const short null = -1;
    std::memcpy(&m_buffer[m_nullOffsets[i]], &null, sizeof null);
}

void RawStatement::setInt(int index, int value)
{
    const auto i = static_cast<std::size_t>(index);
    // Refuses other types rather than converting, since four bytes written to a parameter of
    // another size would spoil the message. setValue is the one that converts.
    if (m_types[i] != SQL_LONG)
        throw std::logic_error("not an integer parameter");
    std::memcpy(&m_buffer[m_offsets[i]], &value, sizeof value);
    const short present = 0;
    std::memcpy(&m_buffer[m_nullOffsets[i]], &present, sizeof present);
}

void RawStatement::setText(int index, const QByteArray &utf8)
{
    const auto i = static_cast<std::size_t>(index);
    // The limit is the declared length in bytes, not characters. Checking it before the copy keeps
    // a long text from running into the next parameter.
    if (m_types[i] != SQL_VARYING || static_cast<unsigned>(utf8.size()) > m_lengths[i])
        throw std::logic_error("not a text parameter, or too long");
    const auto length = static_cast<unsigned short>(utf8.size());
    // A VARCHAR in the message is a two-byte length followed by the bytes, with no terminator:
    // "PP" is stored as the length 2 and two letters.
    std::memcpy(&m_buffer[m_offsets[i]], &length, sizeof length);
    std::memcpy(&m_buffer[m_offsets[i] + sizeof length], utf8.constData(), length);
    const short present = 0;
    std::memcpy(&m_buffer[m_nullOffsets[i]], &present, sizeof present);
}

// Converts the value to the parameter's own type. The cases that hand over to setInt or setText
// return at once, as those clear the null flag themselves; the others break and reach the shared
// lines at the end.
void RawStatement::setValue(int index, const QVariant &value, ITransaction *transaction)
{
    const auto i = static_cast<std::size_t>(index);
    if (value.isNull()) {
        setNull(index);
        return;
    }
    unsigned char *at = &m_buffer[m_offsets[i]];
    switch (m_types[i]) {
    case SQL_LONG: setInt(index, value.toInt()); return;
    case SQL_SHORT: {
        const auto n = static_cast<short>(value.toInt());
        std::memcpy(at, &n, sizeof n);
        break;
    }
    case SQL_INT64: {
        // The scale is zero or negative and counts decimals: with -2, 1007.90 is multiplied by 100
        // and stored as 100790. Rounding matters because the product of two doubles can fall just
        // below the whole number, and a plain cast would then lose one unit.
        const auto n = static_cast<std::int64_t>(std::llround(value.toDouble() * std::pow(10.0, -m_scales[i])));
        std::memcpy(at, &n, sizeof n);
        break;
    }
    case SQL_DOUBLE: {
        const double d = value.toDouble();
        std::memcpy(at, &d, sizeof d);
        break;
    }
    case SQL_FLOAT: {
        const auto f = static_cast<float>(value.toDouble());
        std::memcpy(at, &f, sizeof f);
        break;
    }
    case SQL_TYPE_DATE: {
        const QDate date = value.toDate();
        const ISC_DATE encoded = m_db.master()->getUtilInterface()->encodeDate(
            static_cast<unsigned>(date.year()), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
        std::memcpy(at, &encoded, sizeof encoded);
        break;
    }
    case SQL_VARYING: setText(index, value.toString().toUtf8()); return;
    case SQL_BLOB: {
        ISC_QUAD id{};
        // The message carries only the blob's id. The blob belongs to this transaction, so the
        // statement must be executed in the same one.
        IBlob *blob = m_db.attachment()->createBlob(&m_db.status(), transaction, &id, 0, nullptr);
        const QByteArray bytes = value.typeId() == QMetaType::QByteArray ? value.toByteArray() : value.toString().toUtf8();
        // An empty value writes no segment but still gets a blob, so the column receives an empty
        // blob and not NULL.
        if (!bytes.isEmpty())
            blob->putSegment(&m_db.status(), static_cast<unsigned>(bytes.size()), bytes.constData());
        blob->close(&m_db.status());
        std::memcpy(at, &id, sizeof id);
        break;
    }
    default: throw std::logic_error("parameter type not handled");
    }
    const short present = 0;
    std::memcpy(&m_buffer[m_nullOffsets[i]], &present, sizeof present);
}

void RawStatement::setDate(int index, unsigned year, unsigned month, unsigned day)
{
    const auto i = static_cast<std::size_t>(index);
    if (m_types[i] != SQL_TYPE_DATE)
        throw std::logic_error("not a date parameter");
    const ISC_DATE date = m_db.master()->getUtilInterface()->encodeDate(year, month, day);
    std::memcpy(&m_buffer[m_offsets[i]], &date, sizeof date);
    const short present = 0;
    std::memcpy(&m_buffer[m_nullOffsets[i]], &present, sizeof present);
}

// Like the blob case of setValue, for text already in UTF-8: the transaction given here must be
// the one the statement is then executed in.
void RawStatement::setBlobText(int index, ITransaction *transaction, const QByteArray &utf8)
{
    const auto i = static_cast<std::size_t>(index);
    if (m_types[i] != SQL_BLOB)
        throw std::logic_error("not a blob parameter");
    ISC_QUAD id{};
    IBlob *blob = m_db.attachment()->createBlob(&m_db.status(), transaction, &id, 0, nullptr);
    blob->putSegment(&m_db.status(), static_cast<unsigned>(utf8.size()), utf8.constData());
    blob->close(&m_db.status());
    std::memcpy(&m_buffer[m_offsets[i]], &id, sizeof id);
    const short present = 0;
    std::memcpy(&m_buffer[m_nullOffsets[i]], &present, sizeof present);
}

// Returns the first column of the first row, and 0 both for no row and for NULL. The product
// benchmark relies on this: an empty table gives 0 as the last number, so numbering starts at 1.
int RawStatement::fetchInt(ITransaction *transaction)
{
    ThrowStatusWrapper &status = m_db.status();
    IMessageMetadata *out = m_statement->getOutputMetadata(&status);
    std::vector<unsigned char> row(out->getMessageLength(&status));
    const unsigned offset = out->getOffset(&status, 0);
    const unsigned nullOffset = out->getNullOffset(&status, 0);
    IResultSet *cursor = m_statement->openCursor(&status, transaction, m_in, m_buffer.data(), out, 0);
    int value = 0;
    if (cursor->fetchNext(&status, row.data()) == IStatus::RESULT_OK) {
        short null = 0;
        std::memcpy(&null, &row[nullOffset], sizeof null);
        if (!null)
            std::memcpy(&value, &row[offset], sizeof value);
    }
    // The cursor has to be closed before the statement can be opened again, as happens when one
    // prepared look-up is repeated for many products.
    cursor->close(&status);
    out->release();
    return value;
}

// Unlike RawDatabase::select, works with the parameters set so far and in the caller's
// transaction, which it leaves open. The row handed to the callback is again a view of one reused
// buffer.
void RawStatement::fetchRows(ITransaction *transaction, const std::function<void(const RawRow &)> &each)
{
    ThrowStatusWrapper &status = m_db.status();
    IMessageMetadata *out = m_statement->getOutputMetadata(&status);
    std::vector<unsigned char> buffer(out->getMessageLength(&status));
    IResultSet *cursor = m_statement->openCursor(&status, transaction, m_in, m_buffer.data(), out, 0);
    const RawRow row(status, out, buffer);
    while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK)
        each(row);
    cursor->close(&status);
    out->release();
}

void RawStatement::execute(ITransaction *transaction)
{
    // The two null pointers mean that no output row is expected. The parameters stay in the
    // buffer, so a repeated run needs only the changed ones set.
    m_statement->execute(&m_db.status(), transaction, m_in, m_buffer.data(), nullptr, nullptr);
}

} // namespace repquib::bench
