/*
 * Lists a manufacturer's products by class together with the stocked lots of each. Products come
 * from a query narrowed by the filters; lots are read once for all products and indexed by code,
 * so no query is made per product. One loop fills both data sets, a product row and the lot rows
 * of its code. Both are sorted at the end, and the finer order inside each sort key is the one in
 * which rows were appended.
 */
#include "reports/products_by_class_099.h"

#include "data/code_stock.h"
#include "data/dmtab.h"
#include "reports/class_names.h"
#include "stock/lots.h"
#include "ui/template/selection_filter_values.h"

#include <QHash>

#include <vector>

namespace repquib {

// Lote, DataVencimento and QTDLOTE stay empty in these rows, since a product's lots go to the
// other data set.
ReportRows ProductsByClassReport::products()
{
    // Named as the layout's master band calls it.
    return ReportRows(QStringLiteral("TRepresentatividade2"), {{QStringLiteral("Id"), FieldType::Integer},
                                                               {QStringLiteral("Chave"), FieldType::Text, 90},
                                                               {QStringLiteral("Lote"), FieldType::Text, 30},
                                                               {QStringLiteral("Produto"), FieldType::Text, 20},
                                                               {QStringLiteral("Descricao"), FieldType::Text, 120},
                                                               {QStringLiteral("QTDTOTAL"), FieldType::Float},
                                                               {QStringLiteral("CodCla"), FieldType::Text, 4},
                                                               {QStringLiteral("DescricaoClasse"), FieldType::Text, 90},
                                                               {QStringLiteral("DataVencimento"), FieldType::Text, 10},
                                                               {QStringLiteral("QTDLOTE"), FieldType::Float}});
}

ReportRows ProductsByClassReport::lots()
{
    // The shape of the load's lots, whose detail band the report shares.
    return ReportRows(QStringLiteral("TLote"), {{QStringLiteral("Id"), FieldType::Integer},
                                                {QStringLiteral("Lote"), FieldType::Text, 30},
                                                {QStringLiteral("DataVencimento"), FieldType::Text, 10},
                                                {QStringLiteral("QTDLOTE"), FieldType::Float},
                                                {QStringLiteral("Chave"), FieldType::Text, 90},
                                                {QStringLiteral("Produto"), FieldType::Text, 20},
                                                {QStringLiteral("Carga"), FieldType::Float},
                                                {QStringLiteral("CodFor"), FieldType::Integer}});
}

// Both data sets are emptied before anything is read, so a run that fails leaves no rows of the
// previous one.
void ProductsByClassReport::build(TDMTab &dm, const SelectionFilterValues &filters, ProdutosAtivados ativados,
                                  ReportRows &TRepresentatividade2, ReportRows &TLote, const RunProgress &progress)
{
    TRepresentatividade2.clear();
    TLote.clear();
    const QHash<int, QString> classNames = readClassNames(dm.QCla);

    SharedQuery &QPro = dm.QPro;
    QPro.close();
    QPro.clearFilter();
    // Each product's stock is its code's, over every manufacturer's product of the code, as
    // its lots below are the code's.
    QPro.setSql(QStringList{QStringLiteral("select COD_DA_FABRICA, COD_CLASSE, DESCRICAO, ") + codeStockColumn(QStringLiteral("PRODUTO"))
                                + QStringLiteral(" as ESTOQUE, COD_LINHA from PRODUTO"),
                            QStringLiteral("where COD_LINHA = :CodRepFil")});
    QPro.setParam(QStringLiteral("CodRepFil"), filters.CodRepFil);
    if (ativados != ProdutosAtivados::Todos) {
        QPro.addSql(QStringLiteral(" and ATIVADO = :Ativado"));
        QPro.setParam(QStringLiteral("Ativado"), ativados == ProdutosAtivados::Ativados ? 0 : 1);
    }
    // Code 0 means no class filter, so products stored with class 0 can't be picked out by it.
    if (filters.CodClafil != 0) {
        QPro.addSql(QStringLiteral(" and COD_CLASSE = :CodClafil"));
        QPro.setParam(QStringLiteral("CodClafil"), filters.CodClafil);
    }
    if (!filters.ColFil.isEmpty()) {
        QPro.addSql(QStringLiteral(" and LINHA = :ColFil"));
        QPro.setParam(QStringLiteral("ColFil"), filters.ColFil);
    }
    QPro.addSql(QStringLiteral(" ORDER BY COD_DA_FABRICA"));
    QPro.open();

    // The lots with stock, as the allocation of a load reads them, by product.
    const std::vector<Lote> withStock = Lotes(dm.DalmorQuib).comEstoque();
    // The index holds pointers into withStock, which must therefore stay alive and unchanged until
    // the loop below is done. Appending keeps each product's lots in the order read.
    QHash<QString, std::vector<const Lote *>> lotsOf;
    for (const Lote &lote : withStock)
        lotsOf[lote.codPro].push_back(&lote);

    // Runs on across products and isn't reset, so each lot row gets its own Id even when two
    // products list the same lot.
    int lotId = 0;
    for (int row = 0; row < QPro.recordCount(); ++row) {
        if (progress)
            progress(row + 1);
        const QString produto = QPro.text(row, 0);
        const int classe = QPro.value(row, 1).toInt();
        // Classes missing from the register all take this one name, so their products are sorted
        // together as a single class; the class code still tells them apart.
        const QString className = classNames.value(classe, QStringLiteral("Produto Sem Classe"));
        const QString classCode = QString::number(classe);
        const int codFor = QPro.value(row, 4).toInt();
        // A code without lots yields an empty list, so the product adds no lot row but still gets
        // its own row below.
        for (const Lote *lote : lotsOf.value(produto)) {
            // Chave carries the class code here, the same value as CodCla in the product row,
            // whereas the product row's own Chave carries the class name. The expiry is stored as
            // day-first text, which would not sort by date.
            TLote.append({++lotId, lote->lote, lote->dataVencimento.toString(QStringLiteral("dd/MM/yyyy")), lote->estoque,
                          classCode, produto, 0.0, codFor});
        }
        TRepresentatividade2.append({row + 1, className, QString(), produto, QPro.text(row, 2), QPro.value(row, 3).toDouble(),
                                     classCode, className, QString(), QVariant()});
    }
    // The key is the class name alone. The order by code within a class comes from the query, so
    // it relies on the sort keeping rows of equal key as they were appended.
    TRepresentatividade2.sortBy({QStringLiteral("Chave")});
    // Sorted by product only, for the same reason: the order of a product's lots is already that
    // of the reading.
    TLote.sortBy({QStringLiteral("Produto")});
}

} // namespace repquib
