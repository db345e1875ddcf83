#include "reports/programmed_orders_070.h"

#include "data/dmtab.h"
#include "reports/report_request.h"

#include <QHash>

namespace repquib {

namespace {

// REPRES.NOME of a manufacturer, read once per code; empty when there is no such row.
QString manufacturerName(SharedQuery &QRep, QHash<int, QString> &known, int code)
{
    const auto found = known.constFind(code);
    if (found != known.constEnd())
        return *found;
    QRep.close();
    QRep.setSql(QStringList{QStringLiteral("SELECT CODIGO, NOME FROM REPRES"), QStringLiteral(" WHERE CODIGO = :Codigo")});
    QRep.setParam(QStringLiteral("Codigo"), code);
    QRep.open();
    const QString name = QRep.isEmpty() ? QString() : QRep.asString(QStringLiteral("NOME"));
    known.insert(code, name);
    return name;
}

} // namespace

ReportRows ProgrammedOrdersReport::dataSet()
{
    return ReportRows(QStringLiteral("frxDBDatasetCapPed"),
                      {{QStringLiteral("SEL"), FieldType::Text, 1},
                       {QStringLiteral("PEDIDO"), FieldType::Integer},
                       {QStringLiteral("PEDIDOVENDEDOR"), FieldType::Integer},
                       {QStringLiteral("REPRESENTADA"), FieldType::Text, 60},
                       {QStringLiteral("CLIENTE"), FieldType::Text, 60},
                       {QStringLiteral("CondicaoPagamento"), FieldType::Text, 50},
                       {QStringLiteral("DataPedido"), FieldType::Date},
                       {QStringLiteral("DataEntrega"), FieldType::Text, 30},
                       {QStringLiteral("DesMul"), FieldType::Text, 80},
                       {QStringLiteral("ValorPedido"), FieldType::Currency},
                       {QStringLiteral("QTD"), FieldType::Float}});
}

void ProgrammedOrdersReport::build(TDMTab &dm, const ReportRequest &request, ReportRows &TCapPed, const RunProgress &progress)
{
    TCapPed.clear();
    SharedQuery &q = dm.QCapPed;
    q.close();
    q.setSql(QStringList{
        QStringLiteral("select c.PEDIDO, c.PEDIDOVENDEDOR, c.CODIGOFORNECEDOR, cl.NOME, c.CONDICAOPAGAMENTO, c.DATAPROGRAMACAO,"),
        QStringLiteral("       c.DATAENTREGA, c.DESMUL, c.VALORPEDIDO, c.QTDTOTAL"),
        QStringLiteral("from CAPPED c left join CLIENTE cl on cl.CODIGO = c.CODIGOCLIENTE")});
    addPeriod(q, QStringLiteral("DataProgramacao"), request.periodos.value(0), QStringLiteral("where"), QStringLiteral("c."));
    addConditions(q, conditionsOn(request.condicoes, QStringLiteral("CAPPED")), QStringLiteral("and"), QStringLiteral("c."));
    q.addSql(QStringLiteral("and (c.Programado <> 0)"));
    q.addSql(QStringLiteral("order by c.PEDIDO"));
    q.open();
    QHash<int, QString> manufacturers;
    const int rows = q.recordCount();
    for (int row = 0; row < rows; ++row) {
        const QVariant pedido = q.value(row, 0);
        if (progress)
            progress(pedido.toInt());
        TCapPed.append({QStringLiteral(" "), pedido, q.value(row, 1), manufacturerName(dm.QRep, manufacturers, q.value(row, 2).toInt()),
                        q.text(row, 3), q.text(row, 4), q.value(row, 5), q.text(row, 6), q.text(row, 7), q.value(row, 8),
                        q.value(row, 9)});
    }
}

void ProgrammedOrdersReport::byProgrammedDate(ReportRows &TCapPed)
{
    TCapPed.sortBy({QStringLiteral("DataPedido"), QStringLiteral("PEDIDO")});
}

WorkbookSheet ProgrammedOrdersReport::sheet(const ReportRequest &request)
{
    WorkbookSheet sheet;
    sheet.stem = QStringLiteral("PedidosProgramados");
    sheet.title = QStringLiteral("PEDIDOS PROGRAMADOS");
    const DatePeriod period = request.periodos.value(0);
    sheet.period = periodText(period.inicio, period.fim);
    sheet.filterLines = {QStringLiteral("REPRESENTADA: ") + request.filtros.label(Filtro::Representada),
                         QStringLiteral("CLIENTE: ") + request.filtros.label(Filtro::Cliente),
                         QStringLiteral("VENDEDOR: ") + request.filtros.label(Filtro::Vendedor)};
    sheet.columns = {{QStringLiteral("PEDIDO"), QStringLiteral("PEDIDO"), SheetCell::Number},
                     {QStringLiteral("DATA"), QStringLiteral("DataPedido"), SheetCell::Date},
                     {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), SheetCell::Text},
                     {QStringLiteral("REPRESETNADA"), QStringLiteral("REPRESENTADA"), SheetCell::Text},
                     {QStringLiteral("QTD."), QStringLiteral("QTD"), SheetCell::Quantity, true},
                     {QStringLiteral("TOTAL"), QStringLiteral("ValorPedido"), SheetCell::Amount, true}};
    sheet.totals = true;
    return sheet;
}

} // namespace repquib
