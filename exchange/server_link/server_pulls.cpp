/*
 * Turns server replies into rows for the local tables and replaces the local products with such
 * rows. pulledRows receives a reply into a memory table, then filters and maps it row by row.
 * replaceProducts hands product rows to a TableReplacement and clears the dependent tables of
 * products that do not come back. The pull functions at the end each describe one master table, so
 * that the same steps can run for any of them.
 */
#include "exchange/server_link/server_pulls.h"

#include "data/fb_connection.h"
#include "data/mem_dataset.h"
#include "data/schema.h"
#include "exchange/server_link/server_data.h"
#include "exchange/server_link/table_replacement.h"

#include <set>
#include <tuple>

namespace repquib {

std::vector<QVariantMap> pulledRows(MemDataSet &table, const TServerMethods1Client::DataSets &reply,
                                    const QString &method, const ColumnMap &map,
                                    const std::function<bool(const ServerRow &)> &keep, PassedOverRows *passedOver)
{
    // Called with the default RefuseReply, so an unreadable value in any column fails the whole
    // reply; the errors caught below come from null or unconvertible values.
    receiveInto(table, reply, method, map.fields());
    std::vector<QVariantMap> rows;
    rows.reserve(static_cast<std::size_t>(table.recordCount()));
    for (int row = 0; row < table.recordCount(); ++row) {
        const ServerRow source(table, row);
        // The filter runs outside the try, so a ServerValueError it raises ends the pull even when
        // passedOver is given.
        if (keep && !keep(source))
            continue;
        try {
            rows.push_back(map.row(source));
        } catch (const ServerValueError &error) {
            if (!passedOver)
                throw;
            passedOver->named << passedOver->name(source) + QStringLiteral(": ") + error.message();
            // The index is the row's place in the memory table, not in the result: of three rows
            // with the second unusable, two are returned and 1 is noted here.
            passedOver->rows.push_back(row);
        }
    }
    return rows;
}

void replaceProducts(FbConnection &db, const std::vector<QVariantMap> &products,
                     const std::function<void(const QVariantMap &product)> &progress)
{
    const QStringList key{QStringLiteral("COD_LINHA"), QStringLiteral("COD_CLASSE"), QStringLiteral("SEQ_USUARIO")};
    // Keys are compared as integers, so a 7 and a "7" from different sources match.
    std::set<std::tuple<int, int, int>> returning;
    for (const QVariantMap &product : products)
        returning.emplace(product.value(key[0]).toInt(), product.value(key[1]).toInt(), product.value(key[2]).toInt());

    const QStringList sizeKey{QStringLiteral("CODIGOFORNECEDOR"), QStringLiteral("CODIGOCLASSE"), QStringLiteral("SEQUENCIA")};
    const QStringList priceKey{QStringLiteral("LINHA"), QStringLiteral("CLASSE"), QStringLiteral("SEQ")};
    TableReplacement replacement(db, schemaTable(QStringLiteral("PRODUTO")));
    // local is read by position and must hold line, class and sequence in that order. If (1, 2, 3)
    // is among the new products its dependent rows stay; if not, they are deleted from the three
    // tables. One local serves all three because sizeKey and priceKey list their columns in the
    // same order.
    replacement.beforeDelete = [&](const QVariantList &local) {
        if (returning.count({local.value(0).toInt(), local.value(1).toInt(), local.value(2).toInt()}))
            return;
        deleteByKey(db, QStringLiteral("TAMPRO"), sizeKey, local);
        deleteByKey(db, QStringLiteral("CORPRO"), sizeKey, local);
        deleteByKey(db, QStringLiteral("PREPRO"), priceKey, local);
    };
    // Both hooks must be in place before replace, which does the work.
    replacement.afterInsert = progress;
    replacement.replace(products);
}

namespace {

MasterDataPull pullOf(const char *table, const char *method, const char *what, ColumnMap map,
                      TServerMethods1Client::DataSets (TServerMethods1Client::*call)())
{
    // The lambda keeps only the member pointer, so describing a pull contacts no server; the call
    // happens when a proxy is passed in.
    return {QString::fromLatin1(table), QString::fromLatin1(method), QString::fromUtf8(what), std::move(map),
            [call](TServerMethods1Client &proxy) { return (proxy.*call)(); }};
}

} // namespace

MasterDataPull represPull()
{
    // The third text is worded to fit updateStepFailure, giving "ATUALIZAÇÃO DOS DADOS DOS
    // FORNECEDORES".
    return pullOf("REPRES", "LerRepres", "DOS FORNECEDORES", represMap(), &TServerMethods1Client::LerRepres);
}

MasterDataPull linhasPull()
{
    return pullOf("LINHA", "PegaLinha", "DAS LINHAS", linhaMap(), &TServerMethods1Client::PegaLinha);
}

MasterDataPull classesPull()
{
    return pullOf("CLASSE", "PegaClasse", "DAS CLASSES", classeMap(), &TServerMethods1Client::PegaClasse);
}

MasterDataPull produtosPull()
{
    return pullOf("PRODUTO", "PegaProdutos", "DOS PRODUTOS", produtoMap(), &TServerMethods1Client::PegaProdutos);
}

MasterDataPull vendedoresPull()
{
    return pullOf("VENDEDOR", "LerVendedor", "DOS VENDEDORES", vendedorMap(), &TServerMethods1Client::LerVendedor);
}

} // namespace repquib
