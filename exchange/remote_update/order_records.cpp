/*
 * Defines the field layout of the four order records and writes a sales person's orders with it.
 * The layouts serve both directions: the writer here and the readers of a received file go by the
 * same column lists, so a change in one list changes the file format. Writing starts in
 * GravaPedidosTexto, which puts out the period and then hands each order to writeOrder; that sends
 * the header, remark, order discounts and items, with an item's discounts right after it. A set of
 * lines kept per order stops discounts shared by two items from going twice, and texts the file
 * carries changed are gathered in the file's changedTexts.
 */
#include "exchange/remote_update/order_records.h"

#include "data/dmtab.h"
#include "data/shared_query.h"
#include "exchange/remote_update/update_file.h"
#include "exchange/remote_update/update_line.h"
#include "exchange/remote_update/update_publication.h"
#include "orders/uncalculated_order_calculation.h"

#include <QSet>

#include <functional>

namespace repquib {

namespace {

// A whole-number column without a text to stand for a null, unlike orderNumber. The Pedido of all
// four record kinds is declared this way.
UpdateColumn orderKey(const char *column)
{
    return {column, UpdateValueKind::Integer, nullptr};
}

// A null travels as "0" and, having no placeholder rule of its own, does not come back as a null.
UpdateColumn orderNumber(const char *column)
{
    return {column, UpdateValueKind::Integer, "0"};
}

// `placeholder` decides how the reader takes the text sent for a null: Itself keeps it as a value,
// Null turns it back into no value.
UpdateColumn orderAmount(const char *column, const char *whenNull = "0",
                         PlaceholderReads placeholder = PlaceholderReads::Itself)
{
    return {column, UpdateValueKind::Decimal, whenNull, placeholder};
}

// `whenNull` has no default because the columns differ between "." and "..", and the text chosen
// is part of the file format.
UpdateColumn orderText(const char *column, const char *whenNull, PlaceholderReads placeholder = PlaceholderReads::Itself)
{
    return {column, UpdateValueKind::Text, whenNull, placeholder};
}

UpdateRecordKind makeOrderHeaderRecordKind()
{
    // The order of this list is the order of the fields in the line, so a column put in the middle
    // shifts all that follow. Pedido must stay first: the file checker reports faults in it as
    // field 1. The remark is not listed because it travels in lines of its own after the header.
    return {"006",
            {
                orderKey("Pedido"),
                // The manufacturer's number, a text column, travels as a whole number ("0" otherwise).
                orderNumber("PEDIDOREP"),
                orderNumber("PEDIDOVENDEDOR"),
                orderNumber("CODIGOVENDEDOR"),
                orderNumber("CODIGOCLIENTE"),
                orderNumber("CODIGOFORNECEDOR"),
                orderNumber("CODIGOTRANSPORTADORA"),
                {"DATAPEDIDO", UpdateValueKind::Date, "01/01/1900"},
                orderText("DATAENTREGA", ".."),
                orderText("COMPRADOR", ".."),
                orderText("FORMAPAGAMENTO", ".."),
                orderText("CONDICAOPAGAMENTO", "."),
                orderAmount("VALORPEDIDO"),
                orderAmount("VALORENTREGUE"),
                orderAmount("VALORCOMISSAO"),
                orderAmount("SALDOPEDIDO"),
                orderAmount("SALDOCOMISSAO"),
                orderNumber("LANCADO"),
                orderText("COLECAO", "."),
                orderAmount("TOTIPI"),
                orderNumber("REAJUSTE"),
                orderText("REAJUSTECONDICIONAL", "."),
                orderAmount("TOTDES"),
                // No cascade of discounts travels as ".", and arrives as none, as an order without
                // one has it.
                orderText("DESMUL", ".", PlaceholderReads::Null),
                orderAmount("COMISSAOVENDEDOR"),
                orderAmount("COMISSAOPAGAVENDEDOR"),
                orderAmount("PERCAPL"),
                orderText("FORMAAPL", "."),
                orderAmount("QTDTOTAL"),
                orderNumber("ESTADO"),
                orderText("TABELA", "."),
                orderNumber("PEDSEQREP"),
                orderNumber("TABIND"),
                orderNumber("BORDERO"),
                orderText("FRETE", ".."),
                orderNumber("CANCELADO"),
                orderText("MOTIVO", "."),
                orderNumber("COTA"),
                orderAmount("PERAJU"),
                orderAmount("DIF"),
                orderAmount("TOTSUBTRI"),
                orderAmount("DIFIPI"),
                orderAmount("PERFAT"),
                orderAmount("PERCOMREP"),
                orderText("REFERENCIA", "."),
                orderAmount("PERNFPF"),
                orderAmount("VALORPF"),
                orderAmount("VALORPD"),
                orderAmount("VALDESDIG"),
                orderText("ORDCOM", "."),
                orderAmount("PERCOMVEN"),
                orderNumber("PROGRAMADO"),
                // No programming date travels as ".", and arrives as none.
                {"DATAPROGRAMACAO", UpdateValueKind::Date, ".", PlaceholderReads::Null},
                orderNumber("ENTFAT"),
                orderAmount("VALPEDCOM"),
                orderNumber("REDESPACHE"),
            }};
}

UpdateRecordKind makeOrderItemRecordKind()
{
    // These sixteen columns come first, which makes T1 field 16; the sizes and amounts appended
    // below complete the line at 36 fields.
    UpdateRecordKind kind{"007",
                          {
                              orderKey("Pedido"),
                              orderKey("FORNECEDOR"),
                              orderKey("CLASSE"),
                              orderKey("SEQUSUARIO"),
                              orderText("COR", "."),
                              orderNumber("SEQ"),
                              orderNumber("ITEM"),
                              orderText("PRODUTO", ".."),
                              orderAmount("QTDTOTAL"),
                              orderAmount("PRECOUNITARIO"),
                              orderAmount("PRECOTOTAL"),
                              orderText("DESCRICAO", ".."),
                              orderText("COMPLEMENTO", "."),
                              orderText("UNIDADE", ".."),
                              orderText("TIPO", "."),
                              orderAmount("T1"),
                          }};
    static const char *const sizes[] = {"T2", "T3", "T4", "T5", "T6", "T7", "T8",
                                        "T9", "T10", "T11", "T12", "T13", "T14", "T15"};
    // T2 to T15 become fields 17 to 30. A null in one of them travels as "." and arrives as null
    // again, whereas a null T1 travels as "0" and arrives as 0.
    for (const char *size : sizes)
        kind.columns.push_back(orderAmount(size, ".", PlaceholderReads::Null));
    kind.columns.push_back(orderAmount("PERCDES"));
    kind.columns.push_back(orderAmount("IPI"));
    kind.columns.push_back(orderAmount("IPIPER"));
    // No discount text travels as ".", and arrives as none, as an item without one has it.
    kind.columns.push_back(orderText("DES", ".", PlaceholderReads::Null));
    kind.columns.push_back(orderAmount("SUBTRI"));
    kind.columns.push_back(orderAmount("VALORDIGITADO"));
    return kind;
}

// Product and colour of a discount have no placeholder: the table keeps "*" where the item has
// none, and writeItemDiscounts looks them up under that mark.
UpdateColumn discountText(const char *column)
{
    return {column, UpdateValueKind::Text, nullptr};
}

// The rate has no placeholder either, so a null is not passed off as a discount of 0.
UpdateColumn discountRate()
{
    return {"PERCENTUAL", UpdateValueKind::Decimal, nullptr};
}

// Reads one column of the current row of a query.
UpdateRowReader currentRowOf(const SharedQuery &query)
{
    // Holds the query by reference, so it must not outlive it. Each call reads the row the query
    // stands on at that moment, which lets one reader serve a whole loop.
    return [&query](const QString &column) { return query.value(column); };
}

// Notes, for the publisher's notice, a row written whose texts the file carries changed.
void noteChangedTexts(QStringList &changedTexts, const QString &row, const UpdateRecordKind &kind,
                      const UpdateRowReader &valueOf, const QStringList &memoColumns = {})
{
    // A row without changed texts adds no line, so the notice names just the rows the user may
    // want to look at.
    if (const QStringList changed = changedUpdateTexts(kind, valueOf, memoColumns); !changed.isEmpty())
        changedTexts << changedUpdateTextsLine(row, changed);
}

// Writes a record per row of the query; with `written`, a line already written for the order
// (the same discount row found again under a second item of its product and colour) is not
// written twice. `rowName`, when given, names a row whose texts the file carries changed.
void writeRecordsOf(UpdateFileWriter &file, SharedQuery &query, const UpdateRecordKind &kind,
                    QSet<QByteArray> *written = nullptr, QStringList *changedTexts = nullptr,
                    const std::function<QString()> &rowName = {})
{
    // The parameters must be set before this call, as the same query object is used again for each
    // order or item.
    query.open();
    const UpdateRowReader valueOf = currentRowOf(query);
    for (bool more = query.first(); more; more = query.next()) {
        // A row that gives no record is passed over, and the rows after it are still written.
        const std::optional<QByteArray> line = writeUpdateRecord(kind, valueOf);
        if (!line)
            continue;
        if (written) {
            // The comparison is of the whole encoded line, so two rows that differ in any field
            // sent are both written.
            if (written->contains(*line))
                continue;
            written->insert(*line);
        }
        file.writeLine(*line);
        // Reached only for lines that really went into the file, so a skipped repeat is not
        // reported a second time.
        if (changedTexts && rowName)
            noteChangedTexts(*changedTexts, rowName(), kind, valueOf);
    }
}

// The queries of the order writer, prepared once per file.
struct OrderWriterQueries {
    // The sort orders fix the sequence of the lines. The item discounts are chosen by product and
    // colour and not by item number, which is why two items can find the same rows.
    explicit OrderWriterQueries(FbConnection &db)
        : orderDiscounts(QStringLiteral("QPerMulFinAtualizacao"), db,
                         {QStringLiteral("select * from PERMULFIN where Pedido = :Pedido ORDER BY SEQ")}),
          items(QStringLiteral("QImpPedAtualizacao"), db,
                {QStringLiteral("select * from ImpPed where Pedido = :Pedido ORDER BY Item")}),
          itemDiscounts(QStringLiteral("QPerMulAtualizacao"), db,
                        {QStringLiteral("select * from PERMUL where Pedido = :Pedido and Produto = :Produto "
                                        "and Cor = :Cor ORDER BY PEDIDO, SEQ")})
    {
    }
    SharedQuery orderDiscounts;
    SharedQuery items;
    SharedQuery itemDiscounts;
};

void writeItemDiscounts(UpdateFileWriter &file, OrderWriterQueries &q, QSet<QByteArray> &written,
                        QStringList &changedTexts)
{
    // Discounts of an item without colour or product are kept under "*".
    QString colour = q.items.asString(QStringLiteral("COR"));
    // The item record itself may carry "." for the colour, but PERMUL is searched with "*". The
    // file checker makes the same substitution when it compares a discount with its item, so the
    // two must change together.
    if (colour.isEmpty() || colour == QLatin1String("."))
        colour = QStringLiteral("*");
    QString product = q.items.asString(QStringLiteral("PRODUTO"));
    if (product.isEmpty())
        product = QStringLiteral("*");
    // The order number comes from the item row the items query stands on, so this must be called
    // before that query moves on.
    q.itemDiscounts.setParam(QStringLiteral("Pedido"), q.items.value(QStringLiteral("PEDIDO")));
    q.itemDiscounts.setParam(QStringLiteral("Produto"), product);
    q.itemDiscounts.setParam(QStringLiteral("Cor"), colour);
    // Say items 1 and 2 share product P and colour AZ with two discounts: both lines go after item
    // 1, and after item 2 the same two are found in `written` and left out. The row name is built
    // only after a line is written, from the discount row then current.
    writeRecordsOf(file, q.itemDiscounts, itemDiscountRecordKind(), &written, &changedTexts, [&q] {
        return QStringLiteral("PEDIDO %1, DESCONTO DO ITEM %2")
            .arg(q.itemDiscounts.asString(QStringLiteral("PEDIDO")), q.itemDiscounts.asString(QStringLiteral("ITEM")));
    });
}

void writeOrder(SalesPersonFile &file, const SharedQuery &orders, OrderWriterQueries &q)
{
    // The header is built before anything is written: if it gives no record, the order is left out
    // whole and no item or discount stands without its header.
    const std::optional<QByteArray> header = writeUpdateRecord(orderHeaderRecordKind(), currentRowOf(orders));
    if (!header)
        return;
    const QVariant pedido = orders.value(QStringLiteral("PEDIDO"));
    file.progress(QString(), pedido.toString());
    file.file.writeLine(*header);
    // Has to come straight after the header, since the importer reads the remark run at once and
    // the checker accepts it nowhere else.
    file.file.writeMemoRun(kOrderRemarkRun, orders.asString(QStringLiteral("OBSERVACAO")));
    // OBSERVACAO is named apart because it is not among the header's columns and would otherwise
    // not be looked at.
    noteChangedTexts(file.changedTexts, QStringLiteral("PEDIDO %1").arg(pedido.toString()), orderHeaderRecordKind(),
                     currentRowOf(orders), {QStringLiteral("OBSERVACAO")});

    q.orderDiscounts.setParam(QStringLiteral("Pedido"), pedido);
    // No set and no row name are passed: the query runs once per order, and the record has no text
    // column that could change.
    writeRecordsOf(file.file, q.orderDiscounts, orderDiscountRecordKind());

    q.items.setParam(QStringLiteral("Pedido"), pedido);
    q.items.open();
    const UpdateRowReader item = currentRowOf(q.items);
    // The discounts are looked up by product and colour: those of two items of one product and
    // colour go once, after the first of them.
    QSet<QByteArray> discountsWritten;
    // An item that gives no record is skipped together with its discounts, which would otherwise
    // follow another item and be refused by the checker.
    for (bool more = q.items.first(); more; more = q.items.next()) {
        const std::optional<QByteArray> line = writeUpdateRecord(orderItemRecordKind(), item);
        if (!line)
            continue;
        file.file.writeLine(*line);
        noteChangedTexts(file.changedTexts,
                         QStringLiteral("PEDIDO %1, ITEM %2 (%3)")
                             .arg(pedido.toString(), q.items.asString(QStringLiteral("ITEM")),
                                  q.items.asString(QStringLiteral("PRODUTO")).trimmed()),
                         orderItemRecordKind(), item);
        writeItemDiscounts(file.file, q, discountsWritten, file.changedTexts);
    }
}

} // namespace

const UpdateRecordKind &orderHeaderRecordKind()
{
    // Built at the first call and kept for the whole run, so callers may hold the reference, as
    // the importer's row shapes do. The other three record kinds work alike.
    static const UpdateRecordKind kind = makeOrderHeaderRecordKind();
    return kind;
}

const UpdateRecordKind &orderItemRecordKind()
{
    static const UpdateRecordKind kind = makeOrderItemRecordKind();
    return kind;
}

const UpdateRecordKind &itemDiscountRecordKind()
{
    // The checker reports faults in PRODUTO, COR and PERCENTUAL by number, as fields 3, 4 and 6,
    // so these places are tied to it.
    static const UpdateRecordKind kind{"088",
                                       {orderKey("Pedido"), orderKey("Item"), discountText("PRODUTO"),
                                        discountText("COR"), orderKey("SEQ"), discountRate()}};
    return kind;
}

const UpdateRecordKind &orderDiscountRecordKind()
{
    // SEQ must stay second, as a repeated sequence is reported as field 2.
    static const UpdateRecordKind kind{"008", {orderKey("Pedido"), orderKey("SEQ"), discountRate()}};
    return kind;
}

// `select` must end before any where clause, because the conditions are added after it. A period
// from 01/03/2024 to 31/03/2024 with code 12 gives three conditions; with code 0 the third is left
// out.
void selectFileOrders(SharedQuery &query, const SalesPersonFile &file, const QString &select)
{
    QStringList sql{select, QStringLiteral("where DataPedido between :Inicio and :Fim"),
                    // An order without a value is not sent, nor anything of it.
                    QStringLiteral("and VALORPEDIDO is not null")};
    if (file.salesPersonCode != 0)
        sql << QStringLiteral("and CodigoVendedor = :CodigoVendedor");
    query.setSql(sql);
    query.setParam(QStringLiteral("Inicio"), file.periodStart);
    query.setParam(QStringLiteral("Fim"), file.periodEnd);
    // Set under the same test as the clause above, so that the parameter is given only when the
    // SQL has it.
    if (file.salesPersonCode != 0)
        query.setParam(QStringLiteral("CodigoVendedor"), file.salesPersonCode);
}

void GravaPedidosTexto(SalesPersonFile &file)
{
    file.progress(QStringLiteral("Pedidos"), QString());
    // An order whose items were saved since its calculation would go at a value of 0: it is
    // calculated first, as its window calculates it, unless a user of another running program is
    // on it (the computer that receives the file calculates it).
    calculateUncalculatedOrders(file.dm);
    SharedQuery orders(QStringLiteral("QCapPedAtualizacao"), file.dm.DalmorQuib);
    selectFileOrders(orders, file, QStringLiteral("SELECT * FROM CAPPED"));
    orders.open();

    // Written even when no order follows, so the receiving computer still clears the period. It
    // also has to precede the headers, which the checker refuses without a period.
    file.file.writeLine(kPeriodRecord + updateDateText(file.periodStart) + updateDateText(file.periodEnd));
    OrderWriterQueries queries(file.dm.DalmorQuib);
    for (bool more = orders.first(); more; more = orders.next())
        writeOrder(file, orders, queries);
}

} // namespace repquib
