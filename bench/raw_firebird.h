#pragma once

// The engine's own client interface, used by the raw twin of each benchmark: the
// same work in the same run with nothing of the system in between.
#include <QByteArray>
#include <QString>
#include <QVariant>

#include <firebird/Interface.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace repquib::bench {

// One fetched row read through its metadata: integers, doubles (the statements cast the
// fixed-point columns), dates and texts.
class RawRow {
public:
    RawRow(Firebird::ThrowStatusWrapper &status, Firebird::IMessageMetadata *meta, const std::vector<unsigned char> &buffer)
        : m_status(status), m_meta(meta), m_buffer(buffer)
    {
    }
    unsigned count() const { return m_meta->getCount(&m_status); }
    bool isNull(unsigned column) const
    {
        short flag = 0;
        std::memcpy(&flag, &m_buffer[m_meta->getNullOffset(&m_status, column)], sizeof flag);
        return flag != 0;
    }
    int integer(unsigned column) const { return read<int>(column); }
    // A number of any kind the engine stores: integer, scaled fixed point or double; 0 for a null.
    double numeric(unsigned column) const
    {
        switch (m_meta->getType(&m_status, column) & ~1u) {
        case SQL_SHORT:
            return read<short>(column);
        case SQL_LONG:
            return read<int>(column);
        case SQL_INT64:
            return static_cast<double>(read<long long>(column)) * std::pow(10.0, m_meta->getScale(&m_status, column));
        case SQL_FLOAT:
            return read<float>(column);
        default:
            return read<double>(column);
        }
    }
    // The position of a column by its name.
    unsigned column(const char *name) const
    {
        const unsigned count = m_meta->getCount(&m_status);
        for (unsigned i = 0; i < count; ++i) {
            if (std::strcmp(m_meta->getField(&m_status, i), name) == 0)
                return i;
        }
        throw std::runtime_error(std::string("no column ") + name);
    }
    double number(unsigned column) const { return read<double>(column); }
    // Days since the engine's epoch (17/11/1858).
    int date(unsigned column) const { return read<int>(column); }
    std::string text(unsigned column) const
    {
        if (isNull(column))
            return {};
        const unsigned offset = m_meta->getOffset(&m_status, column);
        short length = 0;
        std::memcpy(&length, &m_buffer[offset], sizeof length);
        return std::string(reinterpret_cast<const char *>(&m_buffer[offset + sizeof length]), static_cast<std::size_t>(length));
    }

private:
    template <class T>
    T read(unsigned column) const
    {
        T value{};
        if (!isNull(column))
            std::memcpy(&value, &m_buffer[m_meta->getOffset(&m_status, column)], sizeof value);
        return value;
    }

    Firebird::ThrowStatusWrapper &m_status;
    Firebird::IMessageMetadata *m_meta;
    const std::vector<unsigned char> &m_buffer;
};

// Commits the transactions of the two databases as one, in two phases: the engine's distributed
// commit, which describes both parts in each database before either commits, as the system commits
// the writes that belong together across its main and master-data databases.
inline void commitTogether(Firebird::IMaster *master, Firebird::ThrowStatusWrapper &status, Firebird::ITransaction *first,
                           Firebird::ITransaction *second)
{
    master->getDtc()->join(&status, first, second)->commit(&status);
}

class RawDatabase {
public:
    // Whether the attachment turns the engine's synchronous page writes off in the file, for
    // good: for data that need not outlive a crash of the machine.
    enum class DiskWrites { AsSet, WithoutWaiting };

    explicit RawDatabase(const QString &path, DiskWrites writes = DiskWrites::AsSet);
    // A database reached through a server: "host/port:path", with that account.
    RawDatabase(const QString &connectString, const QString &user, const QString &password);
    ~RawDatabase();
    RawDatabase(const RawDatabase &) = delete;
    RawDatabase &operator=(const RawDatabase &) = delete;

    Firebird::IMaster *master() { return m_master; }
    Firebird::ThrowStatusWrapper &status() { return m_status; }
    Firebird::IAttachment *attachment() { return m_attachment; }
    Firebird::ITransaction *begin(bool readOnly = false);
    Firebird::IStatement *prepare(Firebird::ITransaction *transaction, const char *sql)
    {
        return m_attachment->prepare(&m_status, transaction, 0, sql, 3, 0);
    }

    // Frees a prepared statement without throwing, for destructors.
    void freeStatement(Firebird::IStatement *statement) noexcept;

    // Runs a select in a read-only transaction and fetches every row; returns the rows.
    int fetchAll(const char *sql);
    // The same, handing each row over.
    void select(const char *sql, const std::function<void(const RawRow &)> &each);

private:
    void attach(const QByteArray &connectString, const QString &user, const QString &password,
                DiskWrites writes = DiskWrites::AsSet);

    Firebird::IMaster *m_master;
    Firebird::ThrowStatusWrapper m_status;
    Firebird::IAttachment *m_attachment = nullptr;
};

// A statement whose parameters are set by position in its input message.
class RawStatement {
public:
    RawStatement(RawDatabase &db, Firebird::ITransaction *transaction, const char *sql);
    ~RawStatement();
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    int parameterCount() const { return static_cast<int>(m_offsets.size()); }
    void setNull(int index);
    void setInt(int index, int value);
    void setText(int index, const QByteArray &utf8);
    // Any value by the parameter's type: integers, scaled fixed point, doubles, dates, texts
    // and text blobs (written into a new blob of the transaction); null for a null value.
    void setValue(int index, const QVariant &value, Firebird::ITransaction *transaction);
    void setDate(int index, unsigned year, unsigned month, unsigned day);
    // A blob made in the transaction with the text as its content.
    void setBlobText(int index, Firebird::ITransaction *transaction, const QByteArray &utf8);
    void execute(Firebird::ITransaction *transaction);
    // Runs a select and returns the first column of its first row as an integer; 0 when it
    // gives no row or a null.
    int fetchInt(Firebird::ITransaction *transaction);
    // Runs a select and hands each of its rows over.
    void fetchRows(Firebird::ITransaction *transaction, const std::function<void(const RawRow &)> &each);

private:
    RawDatabase &m_db;
    Firebird::IStatement *m_statement = nullptr;
    Firebird::IMessageMetadata *m_in = nullptr;
    std::vector<unsigned char> m_buffer;
    std::vector<unsigned> m_offsets, m_nullOffsets, m_types, m_lengths;
    std::vector<int> m_scales;
};

} // namespace repquib::bench
