/*
 * Keeps the size, colour and price queries on one product, identified by line, class and sequence.
 * The key is read from the current product row and compared with the one last shown, and the
 * queries are touched only when it differs or after forget(). The outcome of each opening is kept
 * as a flag for the grids.
 */
#include "ui/lookup/product_details.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/shared_query.h"

namespace repquib {

namespace {

// Opens one detail query for the product; false when it cannot be read.
bool openFor(SharedQuery &query, const QStringList &lines, const std::array<int, 3> &key)
{
    try {
        // The same three parameters are set for each statement, so the SQL passed in must use all
        // three names.
        query.setSql(lines);
        query.setParam(QStringLiteral("Linha"), key[0]);
        query.setParam(QStringLiteral("Classe"), key[1]);
        query.setParam(QStringLiteral("Sequencia"), key[2]);
        query.open();
        return true;
    } catch (const DbError &) {
        // Closing drops whatever the query still held, so a failed read cannot leave another
        // product's rows in the grid.
        query.close();
        return false;
    }
}

} // namespace

ProductDetails::ProductDetails(TDMTab &dm) : m_dm(dm) {}

bool ProductDetails::MostraDetalhesProduto(const SharedQuery &products)
{
    std::optional<Key> key;
    if (products.hasCurrentRow()) {
        bool whole[3] = {};
        // A key part that does not convert to a whole number makes the row count as no product,
        // instead of searching with a 0 in its place.
        const Key read{products.value(QStringLiteral("Cod_Linha")).toInt(&whole[0]),
                       products.value(QStringLiteral("Cod_Classe")).toInt(&whole[1]),
                       products.value(QStringLiteral("Seq_Usuario")).toInt(&whole[2])};
        if (whole[0] && whole[1] && whole[2])
            key = read;
    }
    // Two empty keys are equal too, so a second call without a product does nothing. If 12/3/7 is
    // shown and the row is still 12/3/7, the result is false.
    if (m_read && m_shown == key)
        return false;
    // The key is stored before the queries open, so a failed read is not tried again until the
    // product changes or forget() is called.
    m_read = true;
    m_shown = key;
    SharedQuery *queries[] = {&m_dm.QTamPro, &m_dm.QCorPro, &m_dm.QPrePro};
    if (!key) {
        for (SharedQuery *query : queries)
            query->close();
        m_active.fill(false);
        return true;
    }
    m_active[0] = openFor(m_dm.QTamPro,
                          {QStringLiteral("select * from TAMPRO"),
                           QStringLiteral("where CODIGOFORNECEDOR = :Linha and CODIGOCLASSE = :Classe and SEQUENCIA = :Sequencia"),
                           QStringLiteral("order by SEQUENCIATAM")},
                          *key);
    m_active[1] = openFor(m_dm.QCorPro,
                          {QStringLiteral("select * from CORPRO"),
                           QStringLiteral("where CODIGOFORNECEDOR = :Linha and CODIGOCLASSE = :Classe and SEQUENCIA = :Sequencia"),
                           QStringLiteral("order by SEQUENCIACOR")},
                          *key);
    // PREPRO names its key columns differently, but they take the same three values.
    m_active[2] = openFor(m_dm.QPrePro,
                          {QStringLiteral("select * from PREPRO"),
                           QStringLiteral("where LINHA = :Linha and CLASSE = :Classe and SEQ = :Sequencia"),
                           QStringLiteral("order by REFERENCIA")},
                          *key);
    return true;
}

} // namespace repquib
