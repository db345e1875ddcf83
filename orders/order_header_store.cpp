/*
 * Writes and compares CAPPED header rows, mostly through the shared queries of TDMTab. insert
 * draws a number from the manufacturer's counter and stores a complete row in one transaction.
 * update and differs take their columns and values from the same two functions, so what is
 * compared is what would be written. Each use of QCapPed or QRep replaces the SQL it held before,
 * so a result has to be read before the query is used again.
 */
#include "orders/order_header_store.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/schema.h"
#include "data/statement.h"
#include "data/table_rows.h"
#include "orders/uncalculated_order.h"

#include <QVariantMap>

namespace repquib {

namespace {

const QString kDot = QStringLiteral(".");

QVariantMap newHeaderRow(const OrderHeaderValues &v, int nrBloco)
{
    // Every column gets its value of a new order: "." for texts, 0 for numbers, and
    // DATAPROGRAMACAO stays null.
    QVariantMap row;
    const TableDef &table = schemaTable(QStringLiteral("CAPPED"));
    for (const ColumnDef &column : table.columns) {
        switch (column.type) {
        case ColumnType::Varchar:
        case ColumnType::TextBlob:
            row.insert(column.name, kDot);
            break;
        case ColumnType::Date:
        case ColumnType::Timestamp:
            break;
        default:
            row.insert(column.name, 0);
            break;
        }
    }
    // insert replaces the value already under a name, so these assignments have to come after the
    // loop that fills in the defaults.
    row.insert(QStringLiteral("PEDIDO"), v.pedido);
    row.insert(QStringLiteral("PEDIDOREP"), QStringLiteral("0"));
    row.insert(QStringLiteral("CODIGOVENDEDOR"), v.codigoVendedor);
    row.insert(QStringLiteral("CODIGOCLIENTE"), v.codigoCliente);
    row.insert(QStringLiteral("CODIGOFORNECEDOR"), v.codigoFornecedor);
    row.insert(QStringLiteral("DATAPEDIDO"), v.dataPedido);
    row.insert(QStringLiteral("DATAENTREGA"), v.dataEntrega);
    row.insert(QStringLiteral("COMPRADOR"), v.comprador);
    row.insert(QStringLiteral("OBSERVACAO"), v.observacao);
    row.insert(QStringLiteral("CONDICAOPAGAMENTO"), v.condicaoPagamento);
    row.insert(QStringLiteral("VALORPEDIDO"), v.valorPedido);
    row.insert(QStringLiteral("COLECAO"), v.colecao);
    // The number just drawn from the counter goes in here; v.pedSeqRep plays no part in a new row.
    row.insert(QStringLiteral("PEDSEQREP"), nrBloco);
    row.insert(QStringLiteral("REFERENCIA"), v.referencia);
    row.insert(QStringLiteral("ORDCOM"), v.ordCom);
    return row;
}

} // namespace

int OrderHeaderStore::insert(const OrderHeaderValues &values)
{
    // Each pass opens its own transaction, and the last of the kAttempts tries passes its error on
    // to the caller. Only drawing the number is tried again: an error while the row is inserted or
    // committed leaves the loop at once.
    for (int attempt = 1;; ++attempt) {
        // The manufacturer's counter (master data) and the header (main) land together or not at all.
        FbTransaction both(m_dm.DalmorQuib, m_dm.DalmorQuibTransFB);
        int nrBloco = 0;
        try {
            nrBloco = nextNrBloco(values.codigoFornecedor);
        } catch (const DbError &) {
            // Another window is taking a Nr Bloco of this manufacturer: read it again.
            if (attempt >= kAttempts)
                throw;
            continue;
        }
        SharedQuery &q = m_dm.QCapPed;
        q.close();
        insertRow(q, schemaTable(QStringLiteral("CAPPED")), newHeaderRow(values, nrBloco));
        both.commit();
        return nrBloco;
    }
}

int OrderHeaderStore::nextNrBloco(int codRep)
{
    // The increment locks the manufacturer's row until the header is stored.
    SharedQuery &q = m_dm.QRep;
    // A null counter counts as 0, so the first number is 1.
    q.setSql(QStringLiteral("update Repres set PedSeq = coalesce(PedSeq, 0) + 1 Where CODIGO=:CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codRep);
    q.execSql();
    if (q.rowsAffected() == 0)
        return 1; // no such manufacturer: its first number, with no counter to advance
    // Read in the transaction that made the increment, the row already shows it: a counter of 41
    // comes back as 42.
    q.setSql({QStringLiteral("select * from REPRES"), QStringLiteral("where Codigo = :CODIGO")});
    q.setParam(QStringLiteral("CODIGO"), codRep);
    q.open();
    return q.asInteger(QStringLiteral("PEDSEQ"));
}

const QStringList &OrderHeaderStore::updatedColumns()
{
    // updatedValues lists its values in this same order, and the two are paired by position. A
    // column added, removed or moved here needs the same change there.
    static const QStringList columns{
        QStringLiteral("PEDSEQREP"),  QStringLiteral("CODIGOVENDEDOR"), QStringLiteral("CODIGOCLIENTE"),
        QStringLiteral("CODIGOFORNECEDOR"), QStringLiteral("DATAPEDIDO"), QStringLiteral("DATAENTREGA"),
        QStringLiteral("COMPRADOR"),  QStringLiteral("CONDICAOPAGAMENTO"), QStringLiteral("COLECAO"),
        QStringLiteral("REFERENCIA"), QStringLiteral("ORDCOM")};
    return columns;
}

namespace {

// The values an update writes, in the order of updatedColumns(): those the user left as read
// are written as read.
QVariantList updatedValues(const OrderHeaderValues &v)
{
    const QVariantList typed{v.pedSeqRep,  v.codigoVendedor, v.codigoCliente,     v.codigoFornecedor,
                             v.dataPedido, v.dataEntrega,    v.comprador,         v.condicaoPagamento,
                             v.colecao,    v.referencia,     v.ordCom};
    const QStringList &columns = OrderHeaderStore::updatedColumns();
    QVariantList values;
    // The typed value is used only when the column is missing from kept. A null kept there is
    // still an entry, so it is written back as null and not replaced by the field's text.
    for (qsizetype i = 0; i < columns.size(); ++i)
        values << v.kept.value(columns.at(i), typed.at(i));
    return values;
}

} // namespace

bool OrderHeaderStore::update(const OrderHeaderValues &v)
{
    const QStringList &columns = updatedColumns();
    QStringList assignments;
    // Each column name also names its parameter, as in COLECAO=:COLECAO, which lets the loop below
    // set the values by column name.
    for (const QString &column : columns)
        assignments << QStringLiteral("%1=:%1").arg(column);
    SharedQuery &q = m_dm.QCapPed;
    q.setSql(QStringLiteral("Update CapPed Set %1  Where Pedido=:Pedido").arg(assignments.join(QStringLiteral(", "))));
    const QVariantList values = updatedValues(v);
    for (qsizetype i = 0; i < columns.size(); ++i)
        q.setParam(columns.at(i), values.at(i));
    q.setParam(QStringLiteral("Pedido"), v.pedido);
    q.execSql();
    return q.rowsAffected() > 0;
}

bool OrderHeaderStore::differs(const OrderHeaderValues &v)
{
    // With "=" a null would never match, not even another null, and a header kept with a null
    // column would count as changed.
    QStringList same{QStringLiteral("PEDIDO = ?")};
    for (const QString &column : updatedColumns())
        same << column + QStringLiteral(" is not distinct from ?");
    Statement count(m_dm.DalmorQuib,
                    QStringLiteral("select count(*) from CAPPED where %1").arg(same.join(QStringLiteral(" and "))));
    // The order number comes first because its placeholder opens the condition; the values follow
    // in column order.
    const bool unchanged = count.scalar(QVariantList{v.pedido} << updatedValues(v)).toInt() > 0;
    if (unchanged)
        return false;
    // A count of 0 means either other values or no such order, so a second query tells the two
    // apart.
    return !Statement(m_dm.DalmorQuib, QStringLiteral("select PEDIDO from CAPPED where PEDIDO = ?")).scalar({v.pedido}).isNull();
}

bool OrderHeaderStore::manufacturerRemark(int codRep, QString &remark)
{
    SharedQuery &q = m_dm.QRep;
    q.setSql({QStringLiteral("select * from REPRES"), QStringLiteral("where Codigo = :CODIGO")});
    q.setParam(QStringLiteral("CODIGO"), codRep);
    q.open();
    // On false, remark keeps whatever the caller had in it.
    if (!q.hasCurrentRow() || q.asInteger(QStringLiteral("OBSPED")) != 1)
        return false;
    const QVariant text = q.value(QStringLiteral("OBSERVACAO"));
    // Text that arrives as raw bytes is decoded as UTF-8; any other value converts directly.
    remark = text.typeId() == QMetaType::QByteArray ? QString::fromUtf8(text.toByteArray()) : text.toString();
    return true;
}

void OrderHeaderStore::storeOrderValueDiscount(int pedido, double value)
{
    FbConnection &main = m_dm.DalmorQuib;
    FbTransaction transaction(main);
    // The value is bound twice, once to store and once to compare. The cast brings the comparison
    // to four decimals, so 10 against a stored 10.0000 touches no row, while a stored null differs
    // from any number and is replaced.
    Statement store(main, QStringLiteral("update CAPPED set VALDESDIG = ? where PEDIDO = ? "
                                         "and VALDESDIG is distinct from cast(? as numeric(18, 4))"));
    store.exec({value, pedido, value});
    // A row is counted only when the discount really changed, so leaving the field as it was does
    // not send the order back for calculation.
    if (store.rowsAffected() > 0)
        markUncalculated(main, pedido);
    transaction.commit();
}

} // namespace repquib
