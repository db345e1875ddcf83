/*
 * Reads, inserts, changes and deletes products, along with the TAMPRO, CORPRO and PREPRO rows that
 * share their key of line, class and sequence. Typed texts are first turned into column values,
 * which the insert and the update then adjust for stock. The shared QPro query serves both the
 * open list and the statements on PRODUTO, so running one of these loses the list: inclui and
 * altera reopen it, while the deletions leave that to the caller. deleteDependents and
 * deleteProduct open no transaction and rely on the one their caller holds.
 */
#include "catalogue/product_record.h"

#include "data/code_stock.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/schema.h"
#include "data/shared_query.h"
#include "data/table_rows.h"
#include "platform/shown_number.h"
#include "registrations/brazilian_amount.h"

#include <optional>

namespace repquib {

namespace {

// The list and the mass deletion share this order, so products are deleted in the order in which
// they are listed.
const QString kOrdemProdutos = QStringLiteral("ORDER BY COD_LINHA, COD_CLASSE, SEQ_USUARIO");

// Blank text counts as zero, while text that cannot be read throws with the field's name. inclui
// and altera convert before they open their transaction, so a bad amount stops them before
// anything is written.
double amount(const QString &text, const char *field)
{
    if (text.trimmed().isEmpty())
        return 0.0;
    const std::optional<double> value = parseBrazilianAmount(text);
    if (!value)
        throw DbError(QStringLiteral("'%1' não é um valor válido (%2).").arg(text, QString::fromLatin1(field)));
    return *value;
}

// Only a text of length zero becomes ".."; one made of blanks is kept as it is.
QString textOr(const QString &text)
{
    return text.isEmpty() ? QStringLiteral("..") : text;
}

// The parameter names are passed in because the tables name the same three key parts differently:
// COD_LINHA in PRODUTO is CODIGOFORNECEDOR in CORPRO and Linha in PREPRO.
void bindKey(SharedQuery &q, const ChaveProduto &key, const char *linha, const char *classe, const char *seq)
{
    q.setParam(QString::fromLatin1(linha), key.linha);
    q.setParam(QString::fromLatin1(classe), key.classe);
    q.setParam(QString::fromLatin1(seq), key.seq);
}

// The product's own stock when a balance was typed: the balance is the code's, so the product
// holds it less what the code's other products hold. None when no balance was typed: the product
// keeps its share, and the stock summed over its code, and over a code it leaves, stays as it was.
std::optional<double> typedOwnStock(FbConnection &master, const CamposProduto &campos, const QVariant &balance,
                                    const ChaveProduto &key)
{
    if (campos.lidos.contains(QStringLiteral("ESTOQUE")))
        return std::nullopt;
    // With a typed balance of 10 and 4 held by the code's other products, this product gets 6. The
    // product's own row is left out by its key, so its old stock does not count.
    const double besides = codeStockBesides(master, campos.codDaFabrica, key.linha, key.classe, key.seq);
    return roundShown(balance.toDouble() - besides, 4);
}

} // namespace

QVariantMap valoresProduto(const CamposProduto &c)
{
    QVariantMap v;
    v.insert(QStringLiteral("COD_DO_FORNECEDOR"), c.codDaFabrica);
    v.insert(QStringLiteral("COD_DA_FABRICA"), c.codDaFabrica);
    v.insert(QStringLiteral("COD_BARRA"), textOr(c.codBarra));
    v.insert(QStringLiteral("UNIDADE"), textOr(c.unidade));
    v.insert(QStringLiteral("PRECO_VENDA"), amount(c.precoVenda, "PRECO_VENDA"));
    v.insert(QStringLiteral("DESCRICAO"), textOr(c.descricao));
    v.insert(QStringLiteral("LINHA"), textOr(c.colecao));
    v.insert(QStringLiteral("PERCIPI"), amount(c.percIpi, "PERCIPI"));
    v.insert(QStringLiteral("EMBALAGEM1"), textOr(c.embalagem1));
    v.insert(QStringLiteral("ATIVADO"), c.ativado);
    v.insert(QStringLiteral("PERCOM"), amount(c.perCom, "PERCOM"));
    v.insert(QStringLiteral("LANPORREF"), c.lanPorRef);
    v.insert(QStringLiteral("SUBTRI"), amount(c.subTri, "SUBTRI"));
    v.insert(QStringLiteral("ALTURA"), amount(c.altura, "ALTURA"));
    v.insert(QStringLiteral("LARGURA"), amount(c.largura, "LARGURA"));
    v.insert(QStringLiteral("PROFUNDIDADE"), amount(c.profundidade, "PROFUNDIDADE"));
    v.insert(QStringLiteral("PESO"), 0.0);
    v.insert(QStringLiteral("ESTOQUE"), amount(c.estoque, "ESTOQUE"));
    v.insert(QStringLiteral("PRECO_COMPRA"), amount(c.precoCompra, "PRECO_COMPRA"));
    v.insert(QStringLiteral("PRECO_MINIMO"), amount(c.precoMinimo, "PRECO_MINIMO"));
    // The values in lidos go in last and replace those converted from text. The texts are still
    // converted above, so an unreadable one throws even when lidos holds that field.
    for (auto it = c.lidos.cbegin(); it != c.lidos.cend(); ++it)
        v.insert(it.key(), it.value());
    return v;
}

QString productGoneMessage()
{
    return QStringLiteral("Nada foi gravado: o produto não existe mais.");
}

SelecaoProdutos selecaoLista(int linha, const QString &classe, const QString &colecao)
{
    SelecaoProdutos s;
    s.where = QStringLiteral("where COD_LINHA = :COD_LINHA");
    s.params.insert(QStringLiteral("COD_LINHA"), linha);
    if (!classe.isEmpty()) {
        bool ok = false;
        const int code = classe.trimmed().toInt(&ok);
        s.where += QStringLiteral(" and Cod_Classe = :COD_CLASSE");
        // A class that is not a number is searched as 0 instead of being dropped, which would
        // widen the selection, and so a mass deletion, to the other classes.
        s.params.insert(QStringLiteral("COD_CLASSE"), ok ? code : 0);
    }
    if (!colecao.isEmpty()) {
        s.where += QStringLiteral(" and Linha = :LINHA");
        s.params.insert(QStringLiteral("LINHA"), colecao);
    }
    return s;
}

ProdutoStore::ProdutoStore(TDMTab &dm) : m_dm(dm) {}

void ProdutoStore::abreDaRepresentada(int linha)
{
    abreLista(linha, QString(), QString());
}

void ProdutoStore::abreLista(int linha, const QString &classe, const QString &colecao)
{
    const SelecaoProdutos s = selecaoLista(linha, classe, colecao);
    SharedQuery &q = m_dm.QPro;
    q.clearFilter();
    q.setSql({QStringLiteral("select * from PRODUTO"), s.where, kOrdemProdutos});
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // The cursor ends on the last row, so a caller that needs a certain product has to call
    // localiza afterwards.
    q.last();
}

// Compares the key row by row through views and moves the cursor only on a match, so a result of
// false leaves the current row as it was. Only the open rows are searched, so a product hidden by
// the list's filter is not found.
bool ProdutoStore::localiza(const ChaveProduto &key)
{
    SharedQuery &q = m_dm.QPro;
    if (!q.isActive())
        return false;
    for (int row = 0; row < q.recordCount(); ++row) {
        const RowView view = q.rowView(row);
        if (view.value(QStringLiteral("COD_LINHA")).toInt() == key.linha
            && view.value(QStringLiteral("COD_CLASSE")).toInt() == key.classe
            && view.value(QStringLiteral("SEQ_USUARIO")).toInt() == key.seq) {
            q.moveTo(row);
            return true;
        }
    }
    return false;
}

std::optional<ChaveProduto> ProdutoStore::chaveAtual() const
{
    const SharedQuery &q = m_dm.QPro;
    if (!q.isActive() || !q.hasCurrentRow())
        return std::nullopt;
    try {
        return ChaveProduto{q.asInteger(QStringLiteral("COD_LINHA")), q.asInteger(QStringLiteral("COD_CLASSE")),
                            q.asInteger(QStringLiteral("SEQ_USUARIO"))};
    } catch (const DbError &) {
        // QPro may hold the result of another statement, such as the count from exists, that lacks
        // the key columns. A DbError while reading them counts as no current product.
        return std::nullopt;
    }
}

// Replaces the statement in QPro, so a list open there is gone after this call.
bool ProdutoStore::exists(const ChaveProduto &key)
{
    SharedQuery &q = m_dm.QPro;
    q.setSql(QStringLiteral("select count(*) as N from PRODUTO where COD_LINHA = :COD_LINHA and "
                            "COD_CLASSE = :COD_CLASSE and SEQ_USUARIO = :SEQ_USUARIO"));
    bindKey(q, key, "COD_LINHA", "COD_CLASSE", "SEQ_USUARIO");
    q.open();
    return q.asInteger(QStringLiteral("N")) > 0;
}

// Starts one above the last sequence of the line's highest class, or at 1 when the line has no
// products, then counts up until the number is free in the given class. If the highest class ends
// at 7 and class 1 already has 8 and 9, a new product in class 1 gets 10.
int ProdutoStore::novaSequencia(int linha, int classe)
{
    SharedQuery &q = m_dm.QPro;
    q.setSql({QStringLiteral("select first 1 SEQ_USUARIO from PRODUTO"), QStringLiteral("where COD_LINHA = :COD_LINHA"),
              QStringLiteral("ORDER BY COD_CLASSE desc, SEQ_USUARIO desc")});
    q.setParam(QStringLiteral("COD_LINHA"), linha);
    q.open();
    int candidate = q.hasCurrentRow() ? q.asInteger(QStringLiteral("SEQ_USUARIO")) + 1 : 1;
    while (exists({linha, classe, candidate}))
        ++candidate;
    return candidate;
}

ChaveProduto ProdutoStore::inclui(const CamposProduto &campos)
{
    QVariantMap values = valoresProduto(campos);
    values.insert(QStringLiteral("COD_LINHA"), campos.linha);
    values.insert(QStringLiteral("COD_CLASSE"), campos.classe);
    values.insert(QStringLiteral("SEQTAM"), 0);
    // The balance is kept outside the loop because an attempt overwrites ESTOQUE with the
    // product's own share. For a balance of 10 with 4 held elsewhere the share is 6, and a second
    // attempt starting from 6 would store 2.
    const QVariant estoque = values.value(QStringLiteral("ESTOQUE"));
    const TableDef &table = schemaTable(QStringLiteral("PRODUTO"));
    for (int attempt = 1;; ++attempt) {
        // The sequence stays 0 until novaSequencia returns, which lets the handler tell an earlier
        // failure from a number already taken.
        ChaveProduto key{campos.linha, campos.classe, 0};
        try {
            // Declared inside the try block, so the transaction object is gone before the handler
            // queries with exists.
            FbTransaction transaction(m_dm.QPro.connection());
            key.seq = novaSequencia(campos.linha, campos.classe);
            values.insert(QStringLiteral("SEQ_USUARIO"), key.seq);
            if (const std::optional<double> own = typedOwnStock(m_dm.QPro.connection(), campos, estoque, key))
                values.insert(QStringLiteral("ESTOQUE"), *own);
            insertRow(m_dm.QPro, table, values);
            transaction.commit();
        } catch (const DbError &) {
            // Another computer may have taken the number meanwhile: take the next one.
            if (key.seq == 0 || attempt == kInsertAttempts || !exists(key))
                throw;
            continue;
        }
        // Choosing the number and inserting have replaced the list's statement. The line's
        // products are reopened without class or collection filter.
        abreDaRepresentada(campos.linha);
        return key;
    }
}

// The key selects the row and is not itself changed: the class in campos is not written. Returns
// false when no row has that key, and the list is reopened in that case too.
bool ProdutoStore::altera(const ChaveProduto &key, const CamposProduto &campos)
{
    QVariantMap values = valoresProduto(campos);
    SharedQuery &q = m_dm.QPro;
    FbTransaction transaction(q.connection());
    // Without a balance typed the stock is not written: the product keeps its share as it is now,
    // moved meanwhile or not. PESO has no field: the product keeps the weight an import gave it.
    const std::optional<double> own =
        typedOwnStock(q.connection(), campos, values.value(QStringLiteral("ESTOQUE")), key);
    // Each entry left in values is bound as a parameter below, so ESTOQUE stays in the map only
    // when the statement names it.
    if (own)
        values.insert(QStringLiteral("ESTOQUE"), *own);
    else
        values.remove(QStringLiteral("ESTOQUE"));
    values.remove(QStringLiteral("PESO"));
    q.setSql(QStringLiteral(
                 "update  PRODUTO set COD_DO_FORNECEDOR=:COD_DO_FORNECEDOR, COD_DA_FABRICA=:COD_DA_FABRICA, "
                 "COD_BARRA=:COD_BARRA, UNIDADE=:UNIDADE, PRECO_VENDA=:PRECO_VENDA, PRECO_MINIMO=:PRECO_MINIMO, "
                 "PRECO_COMPRA=:PRECO_COMPRA, DESCRICAO=:DESCRICAO, LINHA=:LINHA, PERCIPI=:PERCIPI, "
                 "EMBALAGEM1=:EMBALAGEM1, ATIVADO=:ATIVADO, PERCOM=:PERCOM, LANPORREF=:LANPORREF, SUBTRI=:SUBTRI, "
                 "ALTURA=:ALTURA, LARGURA=:LARGURA, PROFUNDIDADE=:PROFUNDIDADE")
             + (own ? QStringLiteral(", ESTOQUE=:ESTOQUE ") : QStringLiteral(" "))
             + QStringLiteral("Where COD_LINHA=:COD_LINHA AND COD_CLASSE=:COD_CLASSE AND SEQ_USUARIO=:SEQ_USUARIO"));
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.setParam(it.key(), it.value());
    bindKey(q, key, "COD_LINHA", "COD_CLASSE", "SEQ_USUARIO");
    q.execSql();
    // Read before abreDaRepresentada reuses the same query for the list.
    const bool changed = q.rowsAffected() > 0;
    transaction.commit();
    abreDaRepresentada(campos.linha);
    return changed;
}

// Deletes the product's rows in the three dependent tables, each through its own shared query, so
// QPro and its current row are not touched. The caller has to hold the transaction and commit it.
void ProdutoStore::deleteDependents(const ChaveProduto &key)
{
    SharedQuery &tam = m_dm.QTamPro;
    tam.clearFilter();
    tam.setSql(QStringLiteral("delete from TAMPRO where CODIGOFORNECEDOR =:CODIGOFORNECEDOR and "
                              "CODIGOClasse =:CODIGOClasse and Sequencia =:Sequencia"));
    bindKey(tam, key, "CODIGOFORNECEDOR", "CODIGOClasse", "Sequencia");
    tam.execSql();

    SharedQuery &cor = m_dm.QCorPro;
    cor.clearFilter();
    cor.setSql(QStringLiteral("delete from CorPro where CODIGOFORNECEDOR =:CODIGOFORNECEDOR and "
                              "CODIGOClasse =:CODIGOClasse and Sequencia =:Sequencia"));
    bindKey(cor, key, "CODIGOFORNECEDOR", "CODIGOClasse", "Sequencia");
    cor.execSql();

    SharedQuery &pre = m_dm.QPrePro;
    pre.clearFilter();
    pre.setSql(QStringLiteral("delete from PrePro where Linha =:Linha and CLASSE =:CLASSE and Seq =:Seq"));
    bindKey(pre, key, "Linha", "CLASSE", "Seq");
    pre.execSql();
}

// elimina and eliminaTodos hold the transaction, so the product and its dependent rows go with one
// commit.
void ProdutoStore::deleteProduct(const ChaveProduto &key)
{
    deleteDependents(key);
    SharedQuery &q = m_dm.QPro;
    q.setSql(QStringLiteral(
        "delete from PRODUTO Where COD_LINHA=:COD_LINHA AND COD_CLASSE=:COD_CLASSE AND SEQ_USUARIO=:SEQ_USUARIO"));
    bindKey(q, key, "COD_LINHA", "COD_CLASSE", "SEQ_USUARIO");
    q.execSql();
}

// Removes the sizes, colours and prices tables' rows for this key while the PRODUTO row itself
// stays.
void ProdutoStore::eliminaDependentes(const ChaveProduto &key)
{
    FbTransaction transaction(m_dm.QPro.connection());
    deleteDependents(key);
    transaction.commit();
}

void ProdutoStore::elimina(const ChaveProduto &key)
{
    FbTransaction transaction(m_dm.QPro.connection());
    deleteProduct(key);
    transaction.commit();
}

int ProdutoStore::eliminaTodos(int linha, const QString &classe, const QString &colecao,
                               const std::function<void(const QString &)> &progress)
{
    // One transaction spans the whole selection, so an error at any product leaves the loop before
    // the single commit at the end.
    FbTransaction transaction(m_dm.QPro.connection());
    const SelecaoProdutos s = selecaoLista(linha, classe, colecao);
    SharedQuery &q = m_dm.QPro;
    q.clearFilter();
    q.setSql({QStringLiteral("select COD_LINHA, COD_CLASSE, SEQ_USUARIO, Linha, COD_DA_FABRICA  from PRODUTO"), s.where,
              kOrdemProdutos});
    for (auto it = s.params.cbegin(); it != s.params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // The keys are copied out first because deleteProduct puts its own statement into QPro, which
    // would end a walk over these rows.
    std::vector<std::pair<ChaveProduto, QString>> products;
    for (int row = 0; row < q.recordCount(); ++row) {
        const RowView view = q.rowView(row);
        products.push_back({{view.value(QStringLiteral("COD_LINHA")).toInt(), view.value(QStringLiteral("COD_CLASSE")).toInt(),
                             view.value(QStringLiteral("SEQ_USUARIO")).toInt()},
                            view.asString(QStringLiteral("COD_DA_FABRICA"))});
    }
    for (const auto &[key, code] : products) {
        // The callback may be empty. It receives the code before that product is deleted.
        if (progress)
            progress(code);
        deleteProduct(key);
    }
    transaction.commit();
    // Counts the products selected, not the rows the delete statements reported.
    return static_cast<int>(products.size());
}

// The order by SEQUENCIACOR gives the names back in the order in which gravaCores numbered them.
QStringList ProdutoStore::leCores(const ChaveProduto &key)
{
    SharedQuery &q = m_dm.QCorPro;
    q.clearFilter();
    q.setSql({QStringLiteral("Select * from CORPRO"), QStringLiteral("where CODIGOFORNECEDOR = :CODIGOFORNECEDOR"),
              QStringLiteral(" AND CODIGOCLASSE = :CODIGOCLASSE"), QStringLiteral(" AND SEQUENCIA    = :SEQUENCIA"),
              QStringLiteral("ORDER BY SEQUENCIACOR")});
    bindKey(q, key, "CODIGOFORNECEDOR", "CODIGOCLASSE", "SEQUENCIA");
    q.open();
    QStringList names;
    const int column = q.fieldIndex(QStringLiteral("DESCRICAO"));
    for (int row = 0; row < q.recordCount(); ++row)
        names << q.text(row, column);
    return names;
}

// Replaces the product's whole set of colours: the old rows are deleted and the names inserted
// anew under one commit. An empty list therefore leaves the product with no colours.
void ProdutoStore::gravaCores(const ChaveProduto &key, const QStringList &names)
{
    SharedQuery &q = m_dm.QCorPro;
    q.clearFilter();
    FbTransaction transaction(q.connection());
    q.setSql(QStringLiteral("delete from CorPro where CODIGOFORNECEDOR =:CODIGOFORNECEDOR and "
                            "CODIGOClasse =:CODIGOClasse and Sequencia =:Sequencia"));
    bindKey(q, key, "CODIGOFORNECEDOR", "CODIGOClasse", "Sequencia");
    q.execSql();
    int seq = 0;
    for (const QString &name : names) {
        // Empty rows of the list are skipped: the names after them are kept.
        if (name.trimmed().isEmpty())
            continue;
        // The insert names no columns, so the values have to follow the column order of CORPRO.
        q.setSql(QStringLiteral(
            "insert into CORPRO values (:CODIGOFORNECEDOR, :CodigoClasse, :Sequencia, :SequenciaCor, :Descricao)"));
        bindKey(q, key, "CODIGOFORNECEDOR", "CodigoClasse", "Sequencia");
        // The number rises only for names that are stored, so "Azul", "" and "Verde" are numbered
        // 1 and 2 without a gap.
        q.setParam(QStringLiteral("SequenciaCor"), ++seq);
        q.setParam(QStringLiteral("Descricao"), name);
        q.execSql();
    }
    transaction.commit();
}

} // namespace repquib
