/*
 * Collects the items of the stock-entry invoices of a period into the rows that report 100 prints.
 * One joined query reads invoices and items together, each item's code is then looked up in the
 * catalogue, and the finished rows are sorted by product. The query's column order, the positions
 * read in the loop and the field order of dataSet depend on one another and must change together.
 */
#include "reports/stock_entries_100.h"

#include "data/dmtab.h"
#include "orders/money_text.h"
#include "reports/catalogue_products.h"
#include "reports/report_request.h"

namespace repquib {

namespace {

// A null price stays null, so a price that was not entered remains distinct from a price of 0;
// others are rounded as money.
QVariant stockEntryAmount(const QVariant &value)
{
    return value.isNull() ? QVariant() : QVariant(roundMoney(value.toDouble()));
}

} // namespace

ReportRows StockEntriesReport::dataSet()
{
    // Named as the layout's data link calls it.
    return ReportRows(QStringLiteral("frxDBDatasetAnaEnt"), {{QStringLiteral("SEQ"), FieldType::Integer},
                                                             {QStringLiteral("PRODUTO"), FieldType::Text, 20},
                                                             {QStringLiteral("DESPRO"), FieldType::Text, 90},
                                                             {QStringLiteral("NOTAFISCAL"), FieldType::Text, 60},
                                                             {QStringLiteral("DATMOV"), FieldType::Date},
                                                             {QStringLiteral("QUANTIDADE"), FieldType::Float},
                                                             {QStringLiteral("PRECOVENDA"), FieldType::Currency},
                                                             {QStringLiteral("PRECOMINIMO"), FieldType::Currency},
                                                             {QStringLiteral("PRECOCOMPRA"), FieldType::Currency},
                                                             {QStringLiteral("LOTE"), FieldType::Text, 30}});
}

void StockEntriesReport::build(TDMTab &dm, const ReportRequest &request, ReportRows &TAnaEnt, const RunProgress &progress)
{
    TAnaEnt.clear();
    // The items of each invoice of the period: its supplier's lines of that invoice number.
    SharedQuery &QMovEstE = dm.QMovEstE;
    QMovEstE.close();
    // The loop reads these columns by position: 0 is the ID, 1 the invoice number, 2 the date, 3
    // the product, 4 the quantity, 5 to 7 the prices and 8 the lot. The join needs supplier and
    // number together, because two suppliers can use the same invoice number.
    QMovEstE.setSql(QStringList{
        QStringLiteral("select c.ID, c.NOTAFISCAL, c.DATAMOVIMENTO, e.PRODUTO, e.QUANTIDADE, e.PRECOVENDA, e.PRECOMINIMO,"),
        QStringLiteral(" e.PRECOCOMPRA, e.LOTE"),
        QStringLiteral("from MOVESTECAB c join MOVESTE e on e.CODLINHA = c.CODIGOFORNECEDOR and e.NOTAFISCAL = c.NOTAFISCAL")});
    // Adds the first condition, hence "where"; the prefix "c." ties the date to the invoice, not
    // to its item.
    addPeriod(QMovEstE, QStringLiteral("DATAMOVIMENTO"), request.periodos.value(0), QStringLiteral("where"), QStringLiteral("c."));
    QMovEstE.addSql(QStringLiteral("order by c.ID, e.ID"));
    QMovEstE.open();

    ProductsByCode products(dm.QPro);
    for (int row = 0; row < QMovEstE.recordCount(); ++row) {
        if (progress)
            progress(QMovEstE.value(row, 0).toInt());
        // The row takes code and description from the catalogue's product, so an item without one
        // has nothing to be grouped under.
        const std::optional<CatalogueProduct> product = products.find(QMovEstE.text(row, 3));
        if (!product)
            continue;
        // Values stand in the order of dataSet; the leading null is SEQ, which is not filled here.
        TAnaEnt.append({QVariant(), product->codigo, product->descricao, QMovEstE.text(row, 1), QMovEstE.value(row, 2),
                        QMovEstE.value(row, 4), stockEntryAmount(QMovEstE.value(row, 5)),
                        stockEntryAmount(QMovEstE.value(row, 6)), stockEntryAmount(QMovEstE.value(row, 7)),
                        QMovEstE.text(row, 8)});
    }
    TAnaEnt.sortBy({QStringLiteral("PRODUTO")});
}

} // namespace repquib
