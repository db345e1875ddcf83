/*
 * Defines the columns shared by the order reports and opens the shared order query in two ways.
 * Both drop the previous result and filter, add the period before the other conditions, sort by
 * order number and open. Callers then read the rows from the query itself, so they must be done
 * with them before it is opened again.
 */
#include "reports/period_orders.h"

#include "data/shared_query.h"
#include "reports/report_request.h"

namespace repquib {

// Rows are appended by position, so a column added or moved here must be followed wherever rows
// are built.
ReportRows orderReportDataSet()
{
    // Names as wide as the columns they come from: a report prints them whole.
    return ReportRows(QStringLiteral("frxDBDatasetCapPed"),
                      {{QStringLiteral("SEL"), FieldType::Text, 1},
                       {QStringLiteral("PEDIDO"), FieldType::Integer},
                       {QStringLiteral("PEDIDOVENDEDOR"), FieldType::Integer},
                       {QStringLiteral("REPRESENTADA"), FieldType::Text, 80},
                       {QStringLiteral("CLIENTE"), FieldType::Text, 80},
                       {QStringLiteral("CondicaoPagamento"), FieldType::Text, 50},
                       {QStringLiteral("DataPedido"), FieldType::Date},
                       {QStringLiteral("DataEntrega"), FieldType::Text, 30},
                       {QStringLiteral("DesMul"), FieldType::Text, 80},
                       {QStringLiteral("ValorPedido"), FieldType::Currency},
                       {QStringLiteral("QTD"), FieldType::Float},
                       {QStringLiteral("CodCli"), FieldType::Integer}});
}

// dateColumn is named without a prefix, as c. is added to it. extra goes into the statement as
// written after "and", so it must be a complete SQL condition.
void openOrdersWithClients(SharedQuery &QCapPed, const ReportRequest &request, const QString &dateColumn, const QString &extra)
{
    QCapPed.close();
    QCapPed.clearFilter();
    // Callers read these columns by number, so their order is fixed. The left join keeps an order
    // whose client is missing, with empty names.
    QCapPed.setSql(QStringList{
        QStringLiteral("select c.PEDIDO, c.PEDIDOVENDEDOR, c.CODIGOFORNECEDOR, cl.NOMEFAN, cl.NOME, c.CONDICAOPAGAMENTO,"),
        QStringLiteral("       c.DATAPEDIDO, c.DATAPROGRAMACAO, c.DATAENTREGA, c.DESMUL, c.VALORPEDIDO, c.QTDTOTAL, c.CODIGOCLIENTE"),
        QStringLiteral("from CAPPED c left join CLIENTE cl on cl.CODIGO = c.CODIGOCLIENTE")});
    addPeriod(QCapPed, dateColumn, request.periodos.value(0), QStringLiteral("where"), QStringLiteral("c."));
    addConditions(QCapPed, conditionsOn(request.condicoes, QStringLiteral("CAPPED")), QStringLiteral("and"), QStringLiteral("c."));
    if (!extra.isEmpty())
        QCapPed.addSql(QStringLiteral("and ") + extra);
    QCapPed.addSql(QStringLiteral("order by c.PEDIDO"));
    QCapPed.open();
}

// select must stop before any where clause, because the period, the manufacturer and the sorting
// are appended to it. Its columns are named without a prefix here.
void openPeriodOrders(SharedQuery &QCapPed, const QString &select, const DatePeriod &period, int manufacturer)
{
    QCapPed.close();
    QCapPed.clearFilter();
    QCapPed.setSql(select);
    addPeriod(QCapPed, QStringLiteral("DataPedido"), period);
    // Manufacturer 0 means no narrowing; 10 keeps only the orders whose CodigoFornecedor is 10.
    if (manufacturer != 0)
        addConditions(QCapPed, {FilterCondition{Filtro::Representada, QStringLiteral("CAPPED"), QStringLiteral("CodigoFornecedor"), manufacturer}},
                      QStringLiteral("and"));
    QCapPed.addSql(QStringLiteral("order by PEDIDO"));
    QCapPed.open();
}

} // namespace repquib
