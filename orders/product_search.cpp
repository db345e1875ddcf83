/*
 * Finds products for the item screen, by text being typed, by confirmed code or by key. The
 * database searches all pass through rows, which puts the shared column list before the caller's
 * condition and sorts by factory code; only search may answer from the products held in memory
 * instead.
 */
#include "orders/product_search.h"

#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/held_products.h"

namespace repquib {

namespace {

// " and ..." conditions of the scope, with their values.
QString scoped(const ProductScope &scope, bool manufacturerOnly, QVariantList &values)
{
    // Values are appended in the order of their placeholders, so the caller must already have
    // added those of the conditions that stand before this text.
    QString sql;
    if (manufacturerOnly) {
        sql += QStringLiteral(" and COD_LINHA = ?");
        values << scope.codRep;
    }
    if (!scope.colecao.isEmpty()) {
        sql += QStringLiteral(" and LINHA = ?");
        values << scope.colecao;
    }
    return sql;
}

} // namespace

QString productSelect()
{
    // productRowOf reads these columns by position: a column added, removed or moved here must
    // change there too.
    return QStringLiteral("select DESCRICAO, COD_DA_FABRICA, COD_LINHA, COD_CLASSE, SEQ_USUARIO, PRECO_VENDA, "
                          "ESTOQUE, UNIDADE, PERCIPI, SUBTRI, LANPORREF, SEQTAM");
}

ProductRow productRowOf(const Statement &query)
{
    ProductRow r;
    r.descricao = query.value(0);
    r.codDaFabrica = query.value(1);
    r.codLinha = query.value(2);
    r.codClasse = query.value(3);
    r.seqUsuario = query.value(4);
    r.precoVenda = query.value(5);
    r.estoque = query.value(6);
    r.unidade = query.value(7);
    r.percIpi = query.value(8);
    r.subTri = query.value(9);
    r.lanPorRef = query.value(10);
    r.seqTam = query.value(11);
    return r;
}

ProductSearch::ProductSearch(TDMTab &dm, const HeldProducts *held) : m_dm(dm), m_held(held) {}

std::vector<ProductRow> ProductSearch::rows(const QString &where, const QVariantList &values)
{
    Statement query(m_dm.DalmorQuibTransFB, productSelect() + QStringLiteral(" from PRODUTO ") + where
                                                 + QStringLiteral(" order by COD_DA_FABRICA"));
    query.exec(values);
    std::vector<ProductRow> found;
    while (query.next())
        found.push_back(productRowOf(query));
    return found;
}

std::vector<ProductRow> ProductSearch::search(const QString &typed, const ProductScope &scope)
{
    if (m_held && !scope.allManufacturers && m_held->holds(scope.codRep))
        return m_held->search(typed, scope.colecao);
    Statement exact(m_dm.DalmorQuibTransFB,
                    QStringLiteral("select count(*) from PRODUTO where COD_DA_FABRICA = ? and COD_LINHA = ?"));
    // Looks at the manufacturer alone, not the collection: a code it has only in another
    // collection still counts as exact, and the search then finds nothing instead of falling back
    // to codes containing the text. Empty text is never exact and matches every code.
    const bool isCode = !typed.isEmpty() && exact.scalar({typed, scope.codRep}).toInt() > 0;
    QVariantList values;
    QString where;
    if (isCode) {
        where = QStringLiteral("where COD_DA_FABRICA = ?");
        values << typed;
    } else {
        where = QStringLiteral("where COD_DA_FABRICA like ?");
        values << QStringLiteral("%") + typed + QStringLiteral("%");
    }
    where += scoped(scope, !scope.allManufacturers, values);
    return rows(where, values);
}

std::vector<ProductRow> ProductSearch::confirm(const QString &code, const ProductScope &scope)
{
    QVariantList values{code};
    // rows takes the values by reference, so it sees those scoped appends, whichever argument is
    // evaluated first. The manufacturer condition applies even when the scope allows every
    // manufacturer.
    return rows(QStringLiteral("where COD_DA_FABRICA = ?") + scoped(scope, true, values), values);
}

std::optional<ProductRow> ProductSearch::product(int codLinha, int codClasse, int seqUsuario)
{
    const auto found = rows(QStringLiteral("where COD_LINHA = ? and COD_CLASSE = ? and SEQ_USUARIO = ?"),
                            {codLinha, codClasse, seqUsuario});
    if (found.empty())
        return std::nullopt;
    return found.front();
}

} // namespace repquib
