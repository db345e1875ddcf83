#include "exchange/received_client.h"

#include "data/column_widths.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "orders/numbered_insert.h"
#include "orders/order_packet_rows.h"

#include <QDate>
#include <QStringList>

namespace repquib {

namespace {

const QString kClientTable = QStringLiteral("CLIENTE");

bool receivedClientFallsBack(const QString &column)
{
    static const QStringList columns{
        QStringLiteral("REFERENCIACOMERCIAL"), QStringLiteral("REFERENCIAREPRESENTANTE"), QStringLiteral("CODGRU"),
        QStringLiteral("EMAILCONFINANCEIRO"),  QStringLiteral("EMAILCONCOMPRA"),          QStringLiteral("SUFRAMA"),
        QStringLiteral("SITE"),                QStringLiteral("SITIPI"),                  QStringLiteral("SITEMAIL"),
        QStringLiteral("NUMERO"),              QStringLiteral("NUMEROCOB"),               QStringLiteral("NUMEROENT"),
        QStringLiteral("COMPLEMENTO"),         QStringLiteral("COMPLEMENTOCOB"),          QStringLiteral("COMPLEMENTOENT"),
    };
    return columns.contains(column);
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
        case ColumnType::TextBlob:
            row.insert(name, receivedClientFallsBack(name) ? record.memoOr(name, QStringLiteral("..")) : record.memo(name));
            break;
        default: row.insert(name, record.text(name)); break;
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
    return insert.insert(values);
}

} // namespace repquib
