/*
 * Looks up products by factory code through one query prepared in the constructor, with a cache in
 * front of it; find sets only the parameter, so the SQL of QPro must stay unchanged between calls.
 */
#include "reports/catalogue_products.h"

#include "data/shared_query.h"

namespace repquib {

ProductsByCode::ProductsByCode(SharedQuery &QPro) : m_QPro(QPro)
{
    m_QPro.close();
    m_QPro.clearFilter();
    m_QPro.setSql(QStringList{QStringLiteral("select COD_DA_FABRICA, DESCRICAO, COD_LINHA from PRODUTO"),
                              QStringLiteral(" Where COD_DA_FABRICA = :Codigo")});
}

std::optional<CatalogueProduct> ProductsByCode::find(const QString &code)
{
    const auto known = m_known.constFind(code);
    if (known != m_known.constEnd())
        return *known;
    m_QPro.setParam(QStringLiteral("Codigo"), code);
    m_QPro.open();
    std::optional<CatalogueProduct> product;
    if (m_QPro.recordCount() > 0 && m_QPro.text(0, 0) == code)
        product = CatalogueProduct{m_QPro.text(0, 0), m_QPro.text(0, 1), m_QPro.value(0, 2).toInt()};
    // Codes without a product are stored as empty results, so they are not queried again either.
    m_known.insert(code, product);
    return product;
}

} // namespace repquib
