#pragma once

#include "exchange/server_link/server_methods.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace repquib {

class MemDataSet;

// The data set of a reply that must hold exactly one. Throws ServerDataError naming the method
// when the server sent null, no data set or more than one.
const StoredDataSet &soleDataSet(const TServerMethods1Client::DataSets &list, const QString &method);

// Closes the memory table and fills it with the data set's columns and rows.
void loadMemoryTable(MemDataSet &table, const StoredDataSet &dataSet);

// What a reply holding a value that cannot be read (UnreadableValue) is worth.
enum class UnreadableValues {
    RefuseReply, // nothing of it: the step that asked for it fails
    RefuseRow,   // all but the rows that hold one, refused as each is read (ServerValueError)
};

// The reply's one data set into a memory table, once it is known to hold every field the caller
// reads (by name, without regard to case) and, unless `unreadable` lets the rows answer for
// themselves, no value that cannot be read. Throws ServerDataError, and the table is then left
// as it was.
void receiveInto(MemDataSet &table, const TServerMethods1Client::DataSets &list, const QString &method,
                 const QStringList &fields, UnreadableValues unreadable = UnreadableValues::RefuseReply);

// A value of a server row that the step cannot use: null where a value is needed, or not
// convertible to the kind the step reads.
class ServerValueError : public std::runtime_error {
public:
    explicit ServerValueError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// One row of a memory table filled from the server, read by field name as the kind the step
// needs. A null text reads as empty; a null or unconvertible number or date, and any value that
// could not be read, throws ServerValueError naming the field and the value.
class ServerRow {
public:
    ServerRow(const MemDataSet &table, int row) : m_table(table), m_row(row) {}

    QString text(const QString &field) const;
    int integer(const QString &field) const;
    double number(const QString &field) const;
    // Four decimals, as the money columns keep it.
    double money(const QString &field) const;
    QDate date(const QString &field) const;
    // The bytes of a blob; empty for a null.
    QByteArray bytes(const QString &field) const;
    // Whether the row has the field (by name, without regard to case).
    bool has(const QString &field) const;
    bool isNull(const QString &field) const;
    // The value as it came, for naming the row in a message; never throws.
    QString shown(const QString &field) const;

private:
    // The value of the field; throws ServerValueError for one that could not be read.
    QVariant readable(const QString &field) const;
    [[noreturn]] void invalid(const QString &field) const;

    const MemDataSet &m_table;
    int m_row;
};

} // namespace repquib
