/*
 * Adds up the items of the period's orders by product and works out each product's share of all
 * pieces. A single query delivers the items in order sequence; the first item of a product opens
 * its row and later ones add to it. Exact piece sums are kept beside the rows, since shares can be
 * computed only when the grand total is complete. A second pass then writes quantities and shares,
 * and the sort comes last because the sums are tied to the rows by position.
 */
#include "reports/product_share_074.h"

#include "data/dmtab.h"
#include "orders/money_text.h"
#include "reports/report_request.h"

#include <QHash>

#include <vector>

namespace repquib {

ReportRows ProductShareReport::dataSet()
{
    // Named as the layout's data link calls it.
    return ReportRows(QStringLiteral("frxDBDatasetCapPed"), {{QStringLiteral("Produto"), FieldType::Text, 20},
                                                             {QStringLiteral("Descricao"), FieldType::Text, 250},
                                                             {QStringLiteral("Complmento"), FieldType::Text, 40},
                                                             {QStringLiteral("Qtd"), FieldType::Float},
                                                             {QStringLiteral("Valor"), FieldType::Currency},
                                                             {QStringLiteral("Per"), FieldType::Float}});
}

// Grouping is done here rather than in SQL, so that a product's row can keep the description and
// complement of one particular item. QtdTot grows with every item, whichever product it belongs
// to.
double ProductShareReport::build(TDMTab &dm, const ReportRequest &request, ReportRows &TRepresentatividade,
                                 const RunProgress &progress)
{
    TRepresentatividade.clear();
    SharedQuery &q = dm.QImpPed;
    q.close();
    q.setSql(QStringList{QStringLiteral("select c.PEDIDO, i.PRODUTO, i.DESCRICAO, i.COMPLEMENTO, i.QTDTOTAL, i.PRECOTOTAL"),
                         QStringLiteral("from CAPPED c join IMPPED i on i.PEDIDO = c.PEDIDO")});
    // The period opens the where clause, so it must come before the conditions, which are joined
    // with "and".
    addPeriod(q, QStringLiteral("DataPedido"), request.periodos.value(0), QStringLiteral("where"), QStringLiteral("c."));
    // The manufacturer is put in directly from CodRepFil, ahead of the request's own conditions on
    // the order table.
    QList<FilterCondition> conditions{
        FilterCondition{Filtro::Representada, QStringLiteral("CAPPED"), QStringLiteral("CodigoFornecedor"), request.filtros.CodRepFil}};
    conditions += conditionsOn(request.condicoes, QStringLiteral("CAPPED"));
    addConditions(q, conditions, QStringLiteral("and"), QStringLiteral("c."));
    // This order settles which item is a product's first: the one in the lowest order number, and
    // within it the lowest item.
    q.addSql(QStringLiteral("order by c.PEDIDO, i.ITEM"));
    q.open();

    const int qtd = TRepresentatividade.fieldIndex(QStringLiteral("Qtd"));
    const int valor = TRepresentatividade.fieldIndex(QStringLiteral("Valor"));
    const int per = TRepresentatividade.fieldIndex(QStringLiteral("Per"));
    QHash<QString, int> rowOf; // by product code
    // Each product's pieces summed as they are, fractions included; its row prints the sum
    // and its share is taken from it, so that the shares add up to 100.
    std::vector<double> pieceSums;
    double QtdTot = 0;
    const int rows = q.recordCount();
    for (int row = 0; row < rows; ++row) {
        // Progress reports the order number, not a row count, so the same number comes again for
        // each item of an order.
        if (progress)
            progress(q.value(row, 0).toInt());
        // Cut to the width of the Produto field before the lookup, so the grouping key equals the
        // stored code; longer codes that agree in their first 20 characters fall into one row.
        const QString produto = q.text(row, 1).left(20);
        const double pieces = q.value(row, 4).toDouble();
        const double amount = q.value(row, 5).toDouble();
        // Rounding after each addition, here as in the product sums, keeps small binary remainders
        // from piling up over many items.
        QtdTot = roundMoney(QtdTot + pieces);
        const auto found = rowOf.constFind(produto);
        if (found == rowOf.constEnd()) {
            // The row number is taken before the append, so it is the index the new row will get,
            // and pieceSums grows in step with it. Qtd and Per start as 0.0 and are filled after
            // the loop.
            rowOf.insert(produto, TRepresentatividade.rowCount());
            pieceSums.push_back(roundMoney(pieces));
            TRepresentatividade.append({produto, q.text(row, 2), q.text(row, 3), 0.0, roundMoney(amount), 0.0});
        } else {
            const int at = *found;
            pieceSums[at] = roundMoney(pieceSums[at] + pieces);
            TRepresentatividade.setValue(at, valor, roundMoney(TRepresentatividade.value(at, valor).toDouble() + amount));
        }
    }
    for (int at = 0; at < TRepresentatividade.rowCount(); ++at) {
        // Qtd receives the printed form of the sum, while the share below uses the sum itself.
        // Sums of 30 and 10 make a total of 40 and shares of 75 and 25.
        TRepresentatividade.setValue(at, qtd, printedPieces(pieceSums[at]));
        // The total can be zero with rows present, when quantities cancel out or are all zero; the
        // share is then 0 instead of a division by zero.
        TRepresentatividade.setValue(at, per, QtdTot == 0 ? 0.0 : 100.0 * pieceSums[at] / QtdTot);
    }
    // Sorting moves rows away from their pieceSums index, so nothing may use that index after
    // this.
    TRepresentatividade.sortBy({QStringLiteral("Qtd"), QStringLiteral("Produto")});
    return QtdTot;
}

WorkbookSheet ProductShareReport::sheet(const ReportRequest &request)
{
    WorkbookSheet sheet;
    sheet.stem = QStringLiteral("MaisVendidos");
    sheet.title = QStringLiteral("REPRESENTATIVIVIDADE DOS PRODUTOS");
    const DatePeriod period = request.periodos.value(0);
    sheet.period = periodText(period.inicio, period.fim);
    // The manufacturer filter is hidden in this window: its label keeps "SEM FILTRO".
    sheet.filterLines = {QStringLiteral("REPRESENTADA: ") + request.filtros.label(Filtro::Representada),
                         QStringLiteral("CLIENTE: ") + request.filtros.label(Filtro::Cliente),
                         QStringLiteral("VENDEDOR: ") + request.filtros.label(Filtro::Vendedor)};
    sheet.titleRow = 1;
    // Columns are tied to fields by name, which is why the amount can stand before the quantity
    // here although the data set has them the other way round.
    sheet.columns = {{QStringLiteral("PRODUTO"), QStringLiteral("Produto"), SheetCell::Text},
                     {QStringLiteral("DESCRIÇÃO"), QStringLiteral("Descricao"), SheetCell::Text},
                     {QStringLiteral("COMPLEMENTO"), QStringLiteral("Complmento"), SheetCell::Text},
                     {QStringLiteral("VALOR"), QStringLiteral("Valor"), SheetCell::Amount},
                     {QStringLiteral("QUANTIDADE"), QStringLiteral("Qtd"), SheetCell::Quantity},
                     {QStringLiteral("PERCENTUAL"), QStringLiteral("Per"), SheetCell::Number}};
    return sheet;
}

} // namespace repquib
