/*
 * Builds the rows of the lots dated in a period by joining three sources in memory: the lots, the
 * supplier names and the products. The lots stay open on QLote while the loop walks them, so the
 * suppliers and products are read through other shared queries. The finished rows are sorted by
 * due date.
 */
#include "reports/lots_by_expiry_102.h"

#include "data/dmtab.h"
#include "reports/catalogue_products.h"
#include "reports/report_request.h"

#include <QHash>

namespace repquib {

// The order of the columns matters: build appends its values by position.
ReportRows LotsByExpiryReport::dataSet()
{
    // Named as the layout's data link calls it.
    return ReportRows(QStringLiteral("frxDBDataset"), {{QStringLiteral("Id"), FieldType::Integer},
                                                       {QStringLiteral("Lote"), FieldType::Text, 30},
                                                       {QStringLiteral("DataVencimento"), FieldType::Date},
                                                       {QStringLiteral("Estoque"), FieldType::Float},
                                                       {QStringLiteral("CodPro"), FieldType::Text, 20},
                                                       {QStringLiteral("DesPro"), FieldType::Text, 90},
                                                       {QStringLiteral("CodFor"), FieldType::Integer},
                                                       {QStringLiteral("NomeFor"), FieldType::Text, 90},
                                                       {QStringLiteral("NotaFiscal"), FieldType::Text, 20}});
}

void LotsByExpiryReport::build(TDMTab &dm, const ReportRequest &request, ReportRows &Tlote, const RunProgress &progress)
{
    Tlote.clear();
    SharedQuery &QLote = dm.QLote;
    QLote.close();
    QLote.setSql(QStringLiteral("select ID, LOTE, DATAVENCIMENTO, ESTOQUE, CODPRO, CODIGOFORNECEDOR, NOTAFISCAL from LOTE"));
    addPeriod(QLote, QStringLiteral("DataVencimento"), request.periodos.value(0));
    QLote.addSql(QStringLiteral("order by DATAVENCIMENTO, ID"));
    QLote.open();

    // The suppliers by code, read once.
    SharedQuery &QRep = dm.QRep;
    QRep.close();
    QRep.setSql(QStringLiteral("SELECT CODIGO, NOME FROM REPRES"));
    QRep.open();
    QHash<int, QString> suppliers;
    for (int row = 0; row < QRep.recordCount(); ++row) {
        const int code = QRep.value(row, 0).toInt();
        // The first name read for a code is kept; insert alone would replace it with a later one.
        if (!suppliers.contains(code))
            suppliers.insert(code, QRep.text(row, 1));
    }

    ProductsByCode products(dm.QPro);
    // A running number from 1, given before the final sort. The lot's own ID goes to the progress
    // callback and not into the row.
    int Id = 0;
    for (int row = 0; row < QLote.recordCount(); ++row) {
        // The callback is empty by default, and calling an empty std::function throws.
        if (progress)
            progress(QLote.value(row, 0).toInt());
        // CodFor is the product's codLinha and stays null without a product, while NomeFor is
        // looked up by the lot's own CODIGOFORNECEDOR and is empty for an unknown code.
        const std::optional<CatalogueProduct> product = products.find(QLote.text(row, 4));
        Tlote.append({++Id, QLote.text(row, 1), QLote.value(row, 2), QLote.value(row, 3),
                      product ? product->codigo : QString(), product ? product->descricao : QString(),
                      product ? QVariant(product->codLinha) : QVariant(), suppliers.value(QLote.value(row, 5).toInt()),
                      QLote.text(row, 6)});
    }
    Tlote.sortBy({QStringLiteral("DataVencimento")});
}

} // namespace repquib
