#pragma once

#include "exchange/server_link/server_methods.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace repquib {

class MemDataSet;

// The data set of a reply that must hold exactly one. Throws RestError naming the method when
// the server sent null, no data set or more than one.
const StoredDataSet &soleDataSet(const TServerMethods1Client::DataSets &list, const QString &method);

// Closes the memory table and fills it with the data set's columns and rows.
void loadMemoryTable(MemDataSet &table, const StoredDataSet &dataSet);

// The reply's one data set into a memory table, once it is known to hold every field the caller
// reads (by name, without regard to case). Throws RestError, and the table is then left as it was.
void receiveInto(MemDataSet &table, const TServerMethods1Client::DataSets &list, const QString &method,
                 const QStringList &fields);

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
// needs. A null text reads as empty; a null or unconvertible number or date throws
// ServerValueError naming the field.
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

private:
    [[noreturn]] void invalid(const QString &field) const;

    const MemDataSet &m_table;
    int m_row;
};

} // namespace repquib
