#include "exchange/remote_update/order_import.h"

#include "data/column_widths.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "exchange/order_header_insert.h"
#include "exchange/remote_update/order_records.h"
#include "exchange/remote_update/update_file.h"
#include "exchange/remote_update/update_line.h"

#include <QStringList>

namespace repquib {

namespace {

struct OrderRowShape {
    const UpdateRecordKind &kind;
    const char *table;
    const char *stage;
};

OrderRowShape orderRowShape(OrderRowImporter::Row row)
{
    switch (row) {
    case OrderRowImporter::Row::Item: return {orderItemRecordKind(), "IMPPED", "Corpo do pedido"};
    case OrderRowImporter::Row::ItemDiscount: return {itemDiscountRecordKind(), "PERMUL", "Descontos Múlt.Corpo"};
    case OrderRowImporter::Row::OrderDiscount: break;
    }
    return {orderDiscountRecordKind(), "PERMULFIN", "Descontos Múltiplos"};
}

SharedQuery &orderRowQuery(TDMTab &dm, OrderRowImporter::Row row)
{
    switch (row) {
    case OrderRowImporter::Row::Item: return dm.QImpPed;
    case OrderRowImporter::Row::ItemDiscount: return dm.QPerMul;
    case OrderRowImporter::Row::OrderDiscount: break;
    }
    return dm.QPerMulFin;
}

} // namespace

void ExcluiPedidoExistente(FbConnection &db, int pedido)
{
    // Items go with every discount of the order, also those whose item is gone already.
    for (const char *sql : {"delete from PERMUL where PEDIDO = ?", "delete from IMPPED where PEDIDO = ?",
                            "delete from PERMULFIN where PEDIDO = ?", "delete from CAPPED where PEDIDO = ?"})
        Statement(db, QString::fromLatin1(sql)).exec({pedido});
}

QString unsentOrdersQuestion(const QList<int> &orders)
{
    QStringList numbers;
    for (int pedido : orders)
        numbers << QString::number(pedido);
    return QStringLiteral("HÁ %1 PEDIDO(S) DESTE COMPUTADOR NO PERÍODO DA ATUALIZAÇÃO AINDA NÃO ENVIADO(S) PARA A "
                          "CENTRAL: %2\nDESEJA EXCLUÍ-LOS? RESPONDENDO NÃO, ELES SÃO MANTIDOS.")
        .arg(orders.size())
        .arg(numbers.join(QStringLiteral(", ")));
}

bool OrderHeaderImporter::importRecord(UpdateFileCursor &cursor, UpdateImportContext &context)
{
    if (cursor.current().startsWith(kPeriodRecord)) {
        ExcluiPedidosPeriodo(cursor.current(), context);
        cursor.next();
        return true;
    }
    ImportaCapaTexto(cursor, context);
    return true;
}

void OrderHeaderImporter::ExcluiPedidosPeriodo(const QByteArray &line, UpdateImportContext &context)
{
    const int length = static_cast<int>(kPeriodRecord.size());
    const std::optional<QDate> first = readUpdateDate(line.mid(length, 10));
    const std::optional<QDate> last = readUpdateDate(line.mid(length + 10, 10));
    if (line.size() != length + 20 || !first || !last)
        throw UpdateFileRefused(QStringLiteral("período dos pedidos inválido"));
    context.progress(QStringLiteral("Pedidos"), QString());

    FbConnection &db = context.dm.DalmorQuib;
    Statement period(db, QStringLiteral("select PEDIDO, BORDERO, PEDIDOVENDEDOR from CAPPED "
                                        "where DATAPEDIDO between ? and ? order by PEDIDO"));
    period.exec({*first, *last});
    QList<int> orders;
    QList<int> unsent;
    while (period.next()) {
        const int pedido = period.value(0).toInt();
        orders << pedido;
        if (period.value(1).toInt() != 2 && period.value(2).toInt() == 0)
            unsent << pedido;
    }
    period.close();
    if (!unsent.isEmpty() && !context.ask(unsentOrdersQuestion(unsent)))
        m_state->kept.insert(unsent.cbegin(), unsent.cend());
    for (int pedido : orders) {
        if (m_state->kept.count(pedido) != 0)
            continue;
        ExcluiPedidoExistente(db, pedido);
        // A period line after the headers removes them too: their later lines have no order.
        m_state->imported.erase(pedido);
    }
}

void OrderHeaderImporter::ImportaCapaTexto(UpdateFileCursor &cursor, UpdateImportContext &context)
{
    const int line = cursor.lineNumber();
    const QByteArray code = cursor.code();
    std::optional<QVariantMap> header = readUpdateRecord(orderHeaderRecordKind(), cursor.current());
    cursor.next();
    // The remark run belongs to this header whether or not it is stored.
    const QString remark = cursor.code() == kOrderRemarkRun ? cursor.readMemoRun(kOrderRemarkRun) : QString();
    if (!header) {
        context.drop(line, code, QStringLiteral("número do pedido inválido; o pedido, seus itens e descontos não "
                                                "foram importados"));
        return;
    }
    const int pedido = header->value(QStringLiteral("Pedido")).toInt();
    if (m_state->kept.count(pedido) != 0) {
        context.drop(line, code, QStringLiteral("pedido %1: o pedido deste computador ainda não enviado foi mantido; o "
                                                "pedido recebido, seus itens e descontos não foram importados")
                                     .arg(pedido));
        return;
    }
    if (!remark.isEmpty())
        header->insert(QStringLiteral("OBSERVACAO"), remark);
    if (const std::optional<OverlongText> overlong = overlongUpdateText(orderHeaderRecordKind(), schemaTable(QStringLiteral("CAPPED")), *header)) {
        context.drop(line, code, QStringLiteral("pedido %1: %2").arg(pedido).arg(fieldWidthMessage(overlong->column, overlong->width)));
        return;
    }

    context.progress(QStringLiteral("Capa do pedido"), QString::number(pedido));
    ExcluiPedidoExistente(context.dm.DalmorQuib, pedido);
    insertOrderHeaderRow(context.dm.QCapPed, *header);
    m_state->imported.insert(pedido);
}

bool OrderRowImporter::importRecord(UpdateFileCursor &cursor, UpdateImportContext &context)
{
    const int line = cursor.lineNumber();
    const QByteArray code = cursor.code();
    const OrderRowShape shape = orderRowShape(m_row);
    const std::optional<QVariantMap> row = readUpdateRecord(shape.kind, cursor.current());
    cursor.next();
    if (!row) {
        context.drop(line, code, QStringLiteral("campo de identificação inválido"));
        return true;
    }
    const int pedido = row->value(QStringLiteral("Pedido")).toInt();
    if (m_state->imported.count(pedido) == 0) {
        context.drop(line, code, QStringLiteral("pedido %1 não importado").arg(pedido));
        return true;
    }
    const TableDef &table = schemaTable(QString::fromLatin1(shape.table));
    if (const std::optional<OverlongText> overlong = overlongUpdateText(shape.kind, table, *row)) {
        context.drop(line, code, QStringLiteral("pedido %1: %2").arg(pedido).arg(fieldWidthMessage(overlong->column, overlong->width)));
        return true;
    }
    context.progress(QString::fromUtf8(shape.stage),
                     m_row == Row::Item
                         ? QStringLiteral("%1 /  %2").arg(pedido).arg(row->value(QStringLiteral("PRODUTO")).toString())
                         : QString::number(pedido));
    try {
        insertRow(orderRowQuery(context.dm, m_row), table, *row);
    } catch (const DbError &error) {
        // Two items of one product and colour each bring the discounts of both.
        if (!isKeyClash(error))
            throw;
        context.drop(line, code, QStringLiteral("pedido %1: registro repetido").arg(pedido));
    }
    return true;
}

} // namespace repquib
