/*
 * Takes a server reply into a memory table and reads it back field by field with strict
 * conversions. receiveInto picks out the single data set, checks its columns and, when asked, its
 * values, and only then replaces the table's content through loadMemoryTable. ServerRow reads that
 * table afterwards by row number; its typed readers go through readable, which stops unreadable
 * values, and end in invalid when a value does not fit. Trouble with the reply as a whole is a
 * ServerDataError, trouble with a single value a ServerValueError.
 */
#include "exchange/server_link/server_data.h"

#include "data/mem_dataset.h"
#include "orders/money_text.h"
#include "platform/rest_client.h"

#include <QDateTime>

#include <cmath>
#include <limits>

namespace repquib {

namespace {

FieldType memoryFieldType(StoredType type)
{
    switch (type) {
    case StoredType::Boolean:
    case StoredType::Integer:
        return FieldType::Integer;
    case StoredType::Float:
        return FieldType::Float;
    case StoredType::Money:
        return FieldType::Currency;
    case StoredType::Memo:
        return FieldType::Memo;
    case StoredType::Blob:
        return FieldType::Blob;
    // Both kinds are declared as Date; ServerRow::date accepts a QDate or a QDateTime and drops
    // the time of day.
    case StoredType::Date:
    case StoredType::DateTime:
        return FieldType::Date;
    case StoredType::Text:
    case StoredType::Time:
        return FieldType::Text;
    }
    return FieldType::Text;
}

} // namespace

// The result refers into the caller's list, so the list must outlive it.
const StoredDataSet &soleDataSet(const TServerMethods1Client::DataSets &list, const QString &method)
{
    if (!list)
        throw ServerDataError(QStringLiteral("O servidor não devolveu dados em %1.").arg(method));
    if (list->count() != 1)
        throw ServerDataError(QStringLiteral("O servidor devolveu %1 conjuntos de dados em %2; era esperado um.")
                            .arg(list->count())
                            .arg(method));
    return list->at(0);
}

void loadMemoryTable(MemDataSet &table, const StoredDataSet &dataSet)
{
    std::vector<FieldDef> fields;
    fields.reserve(dataSet.columns.size());
    for (const StoredColumn &column : dataSet.columns)
        fields.push_back({column.name, memoryFieldType(column.type), column.size, false, false, false});
    table.close();
    table.load(fields, dataSet.rows);
}

namespace {

bool unreadable(const QVariant &value)
{
    // An exact type test without conversion: text that merely makes no sense as a number or date
    // passes here and is left to the typed readers.
    return value.metaType() == QMetaType::fromType<UnreadableValue>();
}

} // namespace

void receiveInto(MemDataSet &table, const TServerMethods1Client::DataSets &list, const QString &method,
                 const QStringList &fields, UnreadableValues unreadableValues)
{
    const StoredDataSet &dataSet = soleDataSet(list, method);
    // Checked even when the data set has no rows, so an empty reply cannot hide a missing column.
    for (const QString &field : fields) {
        if (dataSet.columnIndex(field) < 0)
            throw ServerDataError(QStringLiteral("O servidor não enviou o campo %1 em %2.").arg(field, method));
    }
    if (unreadableValues == UnreadableValues::RefuseReply) {
        // The first unreadable value ends the scan. The message counts rows from 1, so rows[0] is
        // told as "linha 1".
        for (std::size_t row = 0; row < dataSet.rows.size(); ++row) {
            const QVariantList &values = dataSet.rows[row];
            // A value's position in the row is also its position in columns, which gives the name
            // for the message; a row must therefore not hold more values than there are columns.
            for (qsizetype column = 0; column < values.size(); ++column) {
                if (unreadable(values[column]))
                    throw ServerDataError(
                        QStringLiteral("Dados do servidor inválidos: valor da coluna %1, linha %2 do conjunto %3.")
                            .arg(dataSet.columns[static_cast<std::size_t>(column)].name)
                            .arg(row + 1)
                            .arg(method));
            }
        }
    }
    loadMemoryTable(table, dataSet);
}

QString ServerRow::shown(const QString &field) const
{
    // Read straight from the table and not through readable: invalid calls this method for its
    // message, so an unreadable value would send the two calling each other without end.
    const QVariant value = m_table.value(m_row, field);
    QString text = unreadable(value) ? value.value<UnreadableValue>().sent : value.toString();
    // A text of 40 characters stays whole; one of 41 becomes its first 40 and "...".
    if (text.size() > 40)
        text = text.left(40) + QStringLiteral("...");
    return text;
}

QVariant ServerRow::readable(const QString &field) const
{
    QVariant value = m_table.value(m_row, field);
    if (unreadable(value))
        invalid(field);
    return value;
}

void ServerRow::invalid(const QString &field) const
{
    throw ServerValueError(
        QStringLiteral("Valor inválido no campo %1 recebido do servidor: \"%2\".").arg(field, shown(field)));
}

QString ServerRow::text(const QString &field) const
{
    const QVariant value = readable(field);
    if (value.isNull())
        return {};
    // Bytes are decoded as UTF-8, the reverse of what bytes() does with a text.
    if (value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

int ServerRow::integer(const QString &field) const
{
    const QVariant value = readable(field);
    bool ok = false;
    qlonglong number = 0;
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // Only whole numbers pass: 12.0 gives 12, 12.5 is refused. The limit of 1e15 keeps the
        // cast to qlonglong defined and stays where a double still holds each whole number
        // exactly.
        ok = std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 1e15;
        number = ok ? static_cast<qlonglong>(d) : 0;
    } else if (value.typeId() == QMetaType::Bool) {
        ok = true;
        number = value.toBool() ? 1 : 0;
    } else if (!value.isNull()) {
        // " 42 " gives 42, while an empty text or "4,5" leaves ok false. A null value enters no
        // branch, so ok stays false for it too.
        number = value.toString().trimmed().toLongLong(&ok);
    }
    // The range is tested on the wide number before narrowing, so 3000000000 is refused instead of
    // wrapping to another value.
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        invalid(field);
    return static_cast<int>(number);
}

double ServerRow::number(const QString &field) const
{
    const QVariant value = readable(field);
    bool ok = false;
    double number = 0;
    if (value.typeId() == QMetaType::QString)
        number = value.toString().trimmed().toDouble(&ok);
    else if (!value.isNull() && value.canConvert<double>())
        number = value.toDouble(&ok);
    // Text such as "nan" or "inf" converts with ok true, so finiteness needs its own test.
    if (!ok || !std::isfinite(number))
        invalid(field);
    return number;
}

double ServerRow::money(const QString &field) const
{
    return roundMoney(number(field));
}

QDate ServerRow::date(const QString &field) const
{
    const QVariant value = readable(field);
    QDate day;
    if (value.typeId() == QMetaType::QDate)
        day = value.toDate();
    else if (value.typeId() == QMetaType::QDateTime)
        day = value.toDateTime().date();
    else if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        // The day-first form is tried before ISO: "05/03/2024" is 5 March, and "2024-03-05" fails
        // here and is read by the second attempt. A null or any other type leaves day invalid and
        // is refused below.
        day = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        if (!day.isValid())
            day = QDate::fromString(text, Qt::ISODate);
    }
    if (!day.isValid())
        invalid(field);
    return day;
}

QByteArray ServerRow::bytes(const QString &field) const
{
    const QVariant value = readable(field);
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QByteArray)
        return value.toByteArray();
    return value.toString().toUtf8();
}

bool ServerRow::isNull(const QString &field) const
{
    // Does not go through readable, so an unreadable value does not throw here and counts as not
    // null.
    return m_table.value(m_row, field).isNull();
}

bool ServerRow::has(const QString &field) const
{
    return m_table.fieldIndex(field) >= 0;
}

} // namespace repquib
