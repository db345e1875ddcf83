/*
 * Loads the order records of an update file into the local tables, one record per importRecord
 * call, leaving the cursor past whatever the record took up. Headers and rows meet in the shared
 * OrderImportState: a header's number enters `imported` only once it is stored, and a row whose
 * order is not there is dropped, so a header must be read before its rows. Records that cannot be
 * used are reported through context.drop and reading goes on, while a bad period line or an
 * unexpected database error is thrown.
 */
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

// What the importer of one row kind works with, looked up once.
struct OrderRowShape {
    // Each kind given here must have a Pedido column, as its index is used directly; PRODUTO may
    // be missing.
    OrderRowShape(const UpdateRecordKind &kind, const char *table, const char *stage)
        : kind(kind),
          table(schemaTable(QString::fromLatin1(table))),
          stage(QString::fromUtf8(stage)),
          pedidoField(static_cast<std::size_t>(updateColumnIndex(kind, u"Pedido"))),
          produtoField(updateColumnIndex(kind, u"PRODUTO"))
    {
    }
    const UpdateRecordKind &kind;
    const TableDef &table;
    QString stage;
    std::size_t pedidoField;
    int produtoField; // -1 for the order discounts
};

const OrderRowShape &orderRowShape(OrderRowImporter::Row row)
{
    // All three shapes are built at the first call, whichever row is asked for, and serve every
    // later record.
    static const OrderRowShape item(orderItemRecordKind(), "IMPPED", "Corpo do pedido");
    static const OrderRowShape itemDiscount(itemDiscountRecordKind(), "PERMUL", "Descontos Múlt.Corpo");
    static const OrderRowShape orderDiscount(orderDiscountRecordKind(), "PERMULFIN", "Descontos Múltiplos");
    switch (row) {
    case OrderRowImporter::Row::Item: return item;
    case OrderRowImporter::Row::ItemDiscount: return itemDiscount;
    // Leaves the switch for the final return; a new Row value without a case of its own would be
    // taken for an order discount.
    case OrderRowImporter::Row::OrderDiscount: break;
    }
    return orderDiscount;
}

SharedQuery &orderRowQuery(TDMTab &dm, OrderRowImporter::Row row)
{
    // Must name the query of the same table as orderRowShape gives for the row, because one insert
    // uses both.
    switch (row) {
    case OrderRowImporter::Row::Item: return dm.QImpPed;
    case OrderRowImporter::Row::ItemDiscount: return dm.QPerMul;
    case OrderRowImporter::Row::OrderDiscount: break;
    }
    return dm.QPerMulFin;
}

} // namespace

// The header goes last, so no item or discount outlives it while the statements run. For an order
// that is not stored the deletes match nothing, which lets a header be replaced without looking it
// up first.
void ExcluiPedidoExistente(FbConnection &db, int pedido)
{
    // Items go with every discount of the order, also those whose item is gone already.
    for (const char *sql : {"delete from PERMUL where PEDIDO = ?", "delete from IMPPED where PEDIDO = ?",
                            "delete from PERMULFIN where PEDIDO = ?", "delete from CAPPED where PEDIDO = ?"})
        Statement(db, QString::fromLatin1(sql)).exec({pedido});
}

// Orders 12 and 15 give "HÁ 2 PEDIDO(S) ... CENTRAL: 12, 15"; the list is not shortened.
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
    // The period prefix begins with the header's own code 006, so it is tested first; otherwise
    // the period would be read as a header.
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
    // The prefix takes 7 bytes and each date 10, so a valid line has exactly 27, as in
    // 006DATA01/03/202431/03/2024.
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
    // The numbers are gathered and the query closed before the question and the deletes, so
    // neither happens with a cursor open on CAPPED.
    QList<int> orders;
    QList<int> unsent;
    while (period.next()) {
        const int pedido = period.value(0).toInt();
        orders << pedido;
        // Both conditions must hold: BORDERO other than 2 and PEDIDOVENDEDOR 0. A NULL converts to
        // 0, so an order with neither column filled counts as not sent.
        if (period.value(1).toInt() != 2 && period.value(2).toInt() == 0)
            unsent << pedido;
    }
    period.close();
    // One answer covers the whole list, and nothing is asked when the list is empty. The numbers
    // kept here also turn away received headers later.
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
    // Line number and code are taken before the cursor moves, so that a drop names the header and
    // not the line after it.
    const int line = cursor.lineNumber();
    const QByteArray code = cursor.code();
    std::optional<UpdateRecordValues> header = readUpdateRecordValues(orderHeaderRecordKind(), cursor.current());
    cursor.next();
    // The remark run belongs to this header whether or not it is stored.
    const QString remark = cursor.code() == kOrderRemarkRun ? cursor.readMemoRun(kOrderRemarkRun) : QString();
    if (!header) {
        context.drop(line, code, QStringLiteral("número do pedido inválido; o pedido, seus itens e descontos não "
                                                "foram importados"));
        return;
    }
    static const int pedidoField = updateColumnIndex(orderHeaderRecordKind(), u"Pedido");
    const int pedido = (*header)[static_cast<std::size_t>(pedidoField)].toInt();
    if (m_state->kept.count(pedido) != 0) {
        context.drop(line, code, QStringLiteral("pedido %1: o pedido deste computador ainda não enviado foi mantido; o "
                                                "pedido recebido, seus itens e descontos não foram importados")
                                     .arg(pedido));
        return;
    }
    static const TableDef &table = schemaTable(QStringLiteral("CAPPED"));
    // Every refusal comes before the delete below, so a header that does not fit its columns
    // leaves the local order as it was.
    if (const std::optional<OverlongText> overlong = overlongUpdateText(orderHeaderRecordKind(), table, *header)) {
        context.drop(line, code, QStringLiteral("pedido %1: %2").arg(pedido).arg(fieldWidthMessage(overlong->column, overlong->width)));
        return;
    }
    std::vector<QVariant> row = updateRecordTableRow(orderHeaderRecordKind(), table, std::move(*header));
    if (!remark.isEmpty()) {
        // The distance from the first column is the place of OBSERVACAO in the row, which follows
        // the order of the table's columns.
        static const std::size_t observacao = static_cast<std::size_t>(table.column(QStringLiteral("OBSERVACAO")) - table.columns.data());
        row[observacao] = remark;
    }

    context.progress(QStringLiteral("Capa do pedido"), QString::number(pedido));
    // Delete, insert, then mark: if the insert throws, the order is not in `imported`.
    ExcluiPedidoExistente(context.dm.DalmorQuib, pedido);
    insertOrderHeaderValues(context.dm.QCapPed, row);
    m_state->imported.insert(pedido);
}

bool OrderRowImporter::importRecord(UpdateFileCursor &cursor, UpdateImportContext &context)
{
    const int line = cursor.lineNumber();
    const QByteArray code = cursor.code();
    const OrderRowShape &shape = orderRowShape(m_row);
    std::optional<UpdateRecordValues> row = readUpdateRecordValues(shape.kind, cursor.current());
    cursor.next();
    if (!row) {
        context.drop(line, code, QStringLiteral("campo de identificação inválido"));
        return true;
    }
    const int pedido = (*row)[shape.pedidoField].toInt();
    // This one test covers rows of a header that was refused, kept out, removed by a later period
    // line or never received.
    if (m_state->imported.count(pedido) == 0) {
        context.drop(line, code, QStringLiteral("pedido %1 não importado").arg(pedido));
        return true;
    }
    const TableDef &table = shape.table;
    if (const std::optional<OverlongText> overlong = overlongUpdateText(shape.kind, table, *row)) {
        context.drop(line, code, QStringLiteral("pedido %1: %2").arg(pedido).arg(fieldWidthMessage(overlong->column, overlong->width)));
        return true;
    }
    // Only items read produtoField, which makes its -1 for the order discounts harmless here.
    context.progress(shape.stage, m_row == Row::Item
                                      ? QStringLiteral("%1 /  %2")
                                            .arg(pedido)
                                            .arg((*row)[static_cast<std::size_t>(shape.produtoField)].toString())
                                      : QString::number(pedido));
    try {
        // The row is moved away by this call, so the handler below may use only the order number
        // read earlier.
        insertRowValues(orderRowQuery(context.dm, m_row), table, updateRecordTableRow(shape.kind, table, std::move(*row)));
    } catch (const DbError &error) {
        // Two items of one product and colour each bring the discounts of both.
        if (!isKeyClash(error))
            throw;
        context.drop(line, code, QStringLiteral("pedido %1: registro repetido").arg(pedido));
    }
    return true;
}

} // namespace repquib
