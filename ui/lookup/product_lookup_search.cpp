/*
 * Loads the PRODUTO rows into the shared query at activation and from then on narrows them through
 * a single row filter. The searches and the class and collection setters change the typed
 * condition or the filter fields, then call applyFilter(), which rebuilds the filter from all of
 * them. The caller's fields must be set before activate(), which copies them into the filters in
 * force.
 */
#include "ui/lookup/product_lookup_search.h"

#include "data/dmtab.h"
#include "data/shared_query.h"
#include "ui/lookup/like_pattern.h"
#include "ui/lookup/lookup_keys.h"

namespace repquib {

ProductLookupSearch::ProductLookupSearch(TDMTab &dm) : m_dm(dm) {}

SharedQuery &ProductLookupSearch::query() const
{
    return m_dm.QPro;
}

QString ProductLookupSearch::searchField(int tipo)
{
    switch (tipo) {
    case 0:
        return QStringLiteral("COD_DA_FABRICA");
    case 1:
        return QStringLiteral("DESCRICAO");
    case 5:
        return QStringLiteral("LINHA");
    case 6:
        return QStringLiteral("COD_BARRA");
    default:
        return {};
    }
}

ListEntries ProductLookupSearch::activate()
{
    FilCol.clear();
    FilCla = FilClaTra;
    FilRep = FilRepTra;
    if (!FilColTra.isEmpty())
        FilCol = FilColTra;
    // A second activation must not inherit the text typed during the first.
    m_typed.reset();
    if (!FilProTra.isEmpty()) {
        m_typed = Typed{QStringLiteral("COD_DA_FABRICA"), FilProTra};
        CodigoT = FilProTra;
    }

    SharedQuery &q = query();
    // QPro is shared, so a filter left on it is dropped before the new rows are loaded.
    q.clearFilter();
    q.setSql(QStringLiteral("select COD_LINHA, COD_DA_FABRICA, Cod_Classe, Seq_Usuario,  DESCRICAO, PRECO_VENDA, "
                            "PERCIPI, SUBTRI, LINHA, COD_BARRA from PRODUTO"));
    q.open();
    applyFilter();
    // Comes last, so that the cursor is placed with the start filters already in force.
    standOnStartProduct();
    return {};
}

void ProductLookupSearch::standOnStartProduct()
{
    SharedQuery &q = query();
    for (int moved = 0; moved < NumLer; ++moved) {
        if (!q.next())
            break;
    }
    // Without a product to stand on, the cursor stays where the moves above left it.
    if (CodLinhaS == 0)
        return;
    const int linha = q.fieldIndex(QStringLiteral("COD_LINHA"));
    const int classe = q.fieldIndex(QStringLiteral("COD_CLASSE"));
    const int seq = q.fieldIndex(QStringLiteral("SEQ_USUARIO"));
    for (int i = 0; i < q.recordCount(); ++i) {
        // All three columns must agree; when no row matches, the cursor is not moved again.
        if (q.value(i, linha).toInt() == CodLinhaS && q.value(i, classe).toInt() == CodClasseS
            && q.value(i, seq).toInt() == SeqUsuarioS) {
            q.moveTo(i);
            return;
        }
    }
}

void ProductLookupSearch::search(const QString &text, int tipo)
{
    if (text.isEmpty()) {
        if (!FilColTra.isEmpty())
            FilCol = FilColTra;
        m_typed.reset();
        applyFilter();
        return;
    }
    const QString field = searchField(tipo);
    // A tipo that searches nothing leaves CodigoT and the previous typed condition as they were.
    if (field.isEmpty())
        return;
    CodigoT = text;
    // Factory codes are searched as typed, other fields in ASCII capitals: "mesa" becomes "MESA"
    // for tipo 1 but stays "mesa" for tipo 0.
    m_typed = Typed{field, tipo == 0 ? text : asciiUpperCase(text)};
    applyFilter();
}

void ProductLookupSearch::AplicaFiltroClasse(int classe)
{
    FilCla = classe;
    // Kept in the caller's field too, so that a later activate() starts with the same class.
    FilClaTra = classe;
    m_typed.reset();
    applyFilter();
}

void ProductLookupSearch::AplicaFiltroColecao(const QString &colecao)
{
    FilCol = colecao;
    FilColTra = colecao;
    m_typed.reset();
    applyFilter();
}

void ProductLookupSearch::DesfazClasse()
{
    AplicaFiltroClasse(0);
}

void ProductLookupSearch::DesfazColecao()
{
    AplicaFiltroColecao(QString());
}

void ProductLookupSearch::applyFilter()
{
    SharedQuery &q = query();
    if (!m_typed && FilCla == 0 && FilCol.isEmpty() && FilRep == 0) {
        q.clearFilter();
        return;
    }
    std::optional<LikePattern> pattern;
    FieldRef typedField(m_typed ? m_typed->field : QString());
    if (m_typed)
        pattern.emplace(LikePattern::containing(m_typed->text));
    // Everything is captured by value because the filter outlives this call; a changed field takes
    // effect only when applyFilter() runs again.
    q.setFilter([pattern, typedField, classe = FilCla, colecao = FilCol, rep = FilRep,
                 classeField = FieldRef(QStringLiteral("COD_CLASSE")), colecaoField = FieldRef(QStringLiteral("LINHA")),
                 repField = FieldRef(QStringLiteral("COD_LINHA"))](const RowView &row) {
        if (rep != 0 && row.value(repField).toInt() != rep)
            return false;
        if (classe != 0 && row.value(classeField).toInt() != classe)
            return false;
        if (!colecao.isEmpty() && SharedQuery::textOf(row.value(colecaoField)) != colecao)
            return false;
        if (pattern) {
            const QVariant value = row.value(typedField);
            // A null column value never matches a typed text.
            return !value.isNull() && pattern->matches(SharedQuery::textOf(value));
        }
        return true;
    });
}

} // namespace repquib
