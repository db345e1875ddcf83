#include "exchange/received_client.h"

#include "data/column_widths.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "orders/numbered_insert.h"
#include "orders/order_packet_rows.h"
#include "registrations/client_codes.h"
#include "registrations/client_origin.h"

#include <QDate>
#include <QStringList>

namespace repquib {

namespace {

const QString kClientTable = QStringLiteral("CLIENTE");

// The complements of the billing and delivery addresses, which no client packet carries: they
// start empty, as the registration leaves a complement nobody typed.
bool receivedClientNeverCarried(const QString &column)
{
    return column == QLatin1String("COMPLEMENTOCOB") || column == QLatin1String("COMPLEMENTOENT");
}

// A text the packet carries, as carried: an empty one stays empty and none stays none (a text
// blob, which the packet cannot tell empty from none, empty). One it does not carry: the
// placeholder of an older packet's missing field (the later fields: references, contacts'
// e-mails, SUFRAMA, site, the address numbers and complement), or empty.
QVariant receivedClientText(const PacketRow &record, const QString &column, bool blob)
{
    if (record.fields().index(column) < 0)
        return receivedClientNeverCarried(column) ? QStringLiteral("") : QStringLiteral("..");
    if (blob)
        return record.memo(column);
    const QVariant value = record.value(column);
    return value.isNull() ? QVariant() : QVariant(record.text(column, QStringLiteral("")));
}

bool receivedClientStartsAtZero(const QString &column)
{
    return column == QLatin1String("SITUACAO") || column == QLatin1String("SELECIONADO")
        || column == QLatin1String("TIPPED");
}

QString receivedClientInsertSql(const TableDef &table)
{
    QStringList markers;
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        markers << QStringLiteral("?");
    return QStringLiteral("insert into %1 values (%2)").arg(table.name, markers.join(QStringLiteral(", ")));
}

} // namespace

QVariantMap ReceivedClient::clientRow(const PacketRow &record)
{
    QVariantMap row;
    for (const ColumnDef &column : schemaTable(kClientTable).columns) {
        const QString name = column.name.toUpper();
        if (name == QLatin1String("CODIGO"))
            continue;
        if (receivedClientStartsAtZero(name)) {
            row.insert(name, 0);
            continue;
        }
        switch (column.type) {
        case ColumnType::Integer: row.insert(name, record.integerOr(name, 0)); break;
        case ColumnType::Date: // registered here today when the sender has no date
            row.insert(name, record.isEmpty(name) ? QDate::currentDate() : record.date(name));
            break;
        case ColumnType::TextBlob: row.insert(name, receivedClientText(record, name, true)); break;
        default: row.insert(name, receivedClientText(record, name, false)); break;
        }
    }
    return row;
}

int ReceivedClient::IncluiClienteRecebido(const PacketRow &record)
{
    return insert(clientRow(record));
}

int ReceivedClient::insert(const QVariantMap &row)
{
    const TableDef &table = schemaTable(kClientTable);
    refuseOverlongText(table, row);
    QVariantList values;
    values.reserve(static_cast<qsizetype>(table.columns.size()) - 1);
    for (std::size_t i = 1; i < table.columns.size(); ++i)
        values << row.value(table.columns[i].name.toUpper());
    NumberedInsert insert(m_dm.DalmorQuib, kClientTable, receivedClientInsertSql(table), QStringLiteral("CODIGO"));
    insert.highest = [this] { return highestClientCode(m_dm.DalmorQuib, &m_dm.DalmorQuibTransFB); };
    const int code = insert.insert(values);
    markClientsMadeHere(m_dm.DalmorQuib, {code});
    return code;
}

} // namespace repquib
