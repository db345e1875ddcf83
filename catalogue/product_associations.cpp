/*
 * Reads and writes the prices, colours and sizes tied to a product, which is named by three
 * numbers: manufacturer, class and sequence. Two helpers do the common work: one opens a list on a
 * product's rows, the other runs a single write in its own transaction and tells whether it
 * touched a row. The methods that need several statements to succeed together hold a transaction
 * themselves. Lists and writes share the same queries of TDMTab, so a list must be opened again
 * after a write.
 */
#include "catalogue/product_associations.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/fb_connection.h"
#include "data/shared_query.h"

#include <initializer_list>
#include <utility>

namespace repquib {

namespace {

// The parameters that name a product's manufacturer, class and number in a statement.
struct ParametrosProduto {
    // The names differ by table: prices use LINHA, CLASSE and SEQ, while colours and sizes use
    // CODIGOFORNECEDOR, CODIGOCLASSE and SEQUENCIA.
    const char *linha;
    const char *classe;
    const char *seq;
};

// Binds the three parts of the key under the names a statement gives them. The manufacturer is
// key.linha, even where the column is called CODIGOFORNECEDOR.
void bindProduct(SharedQuery &q, const ChaveProduto &key, const char *linha, const char *classe, const char *seq)
{
    q.setParam(QString::fromLatin1(linha), key.linha);
    q.setParam(QString::fromLatin1(classe), key.classe);
    q.setParam(QString::fromLatin1(seq), key.seq);
}

// Opens q on rows of a product; on the last one when last is set.
void abreDoProduto(SharedQuery &q, const QStringList &sql, const ChaveProduto &key, const ParametrosProduto &names,
                   bool last)
{
    // The query is shared, and a filter left on it by an earlier use could hide rows of this
    // product.
    q.clearFilter();
    q.setSql(sql);
    bindProduct(q, key, names.linha, names.classe, names.seq);
    q.open();
    if (last)
        q.last();
}

// Runs one write on rows of a product in its own transaction; true when it touched
// any row.
bool gravaNoProduto(SharedQuery &q, const QStringList &sql, const ChaveProduto &key, const ParametrosProduto &names,
                    std::initializer_list<std::pair<const char *, QVariant>> params)
{
    FbTransaction transaction(q.connection());
    q.setSql(sql);
    bindProduct(q, key, names.linha, names.classe, names.seq);
    // The values beyond the product's key, such as a colour number or a new description.
    for (const auto &[name, value] : params)
        q.setParam(QString::fromLatin1(name), value);
    q.execSql();
    // Taken while the query still holds the result of this statement. No row touched is not an
    // error: the commit follows all the same and the caller gets false.
    const bool touched = q.rowsAffected() > 0;
    transaction.commit();
    return touched;
}

// Both name the same three columns and differ only in letter case, following the statements they
// go with: the first fits kProdutoCor, the second the updates and deletes of a single colour or
// size.
constexpr ParametrosProduto kChaveCorPro{"CODIGOFORNECEDOR", "CODIGOCLASSE", "SEQUENCIA"};
constexpr ParametrosProduto kChaveLinhaCor{"CODIGOFORNECEDOR", "CODIGOClasse", "Sequencia"};

// CORPRO and TAMPRO name the product by the same columns, so the colour and size statements share
// this condition.
const char *const kProdutoCor = "where CODIGOFORNECEDOR = :CODIGOFORNECEDOR AND CODIGOCLASSE = :CODIGOCLASSE AND "
                                "SEQUENCIA = :SEQUENCIA";

} // namespace

std::optional<ChaveProduto> produtoAtual(const TDMTab &dm)
{
    const SharedQuery &q = dm.QPro;
    // A closed query or one without a row is checked first; the handler below covers a row whose
    // fields cannot be read as numbers, for instance when QPro was opened with other columns.
    if (!q.isActive() || !q.hasCurrentRow())
        return std::nullopt;
    try {
        return ChaveProduto{q.asInteger(QStringLiteral("Cod_Linha")), q.asInteger(QStringLiteral("Cod_Classe")),
                            q.asInteger(QStringLiteral("Seq_Usuario"))};
    } catch (const DbError &) {
        return std::nullopt;
    }
}

std::optional<int> numeroListado(const SharedQuery &q, const QString &field)
{
    // The read itself is the test: a missing row or field shows as DbError and becomes an empty
    // result, which callers can check without a handler of their own.
    try {
        return q.asInteger(field);
    } catch (const DbError &) {
        return std::nullopt;
    }
}

// Prices.

PrecosProduto::PrecosProduto(TDMTab &dm) : m_dm(dm) {}

// The statement has no ORDER BY, so with last set the cursor goes to the last row in the
// database's order, not to the highest reference.
void PrecosProduto::abre(const ChaveProduto &key, bool last)
{
    abreDoProduto(m_dm.QPrePro,
                  {QStringLiteral("select * from PrePro"),
                   QStringLiteral("where LINHA = :LINHA AND CLASSE = :CLASSE AND SEQ = :SEQ")},
                  key, {"LINHA", "CLASSE", "SEQ"}, last);
}

// Searches only the rows already open, so abre must have run for the product in question; a closed
// query gives false.
bool PrecosProduto::localiza(const QString &referencia)
{
    SharedQuery &q = m_dm.QPrePro;
    return q.isActive() && q.locate(QStringLiteral("REFERENCIA"), referencia);
}

// Tries the update first and lets its row count decide. If the product has reference A, a new
// price for A touches one row and the result is false; for a reference B it doesn't have, no row
// is touched, B is inserted and the result is true.
bool PrecosProduto::grava(const ChaveProduto &key, const QString &referencia, double preco)
{
    SharedQuery &q = m_dm.QPrePro;
    FbTransaction transaction(q.connection());
    q.setSql(QStringLiteral("update  PREPRO set  Preco=:Preco Where LINHA=:LINHA and Classe=:Classe and Seq=:Seq and "
                            "Referencia=:Referencia"));
    bindProduct(q, key, "LINHA", "Classe", "Seq");
    q.setParam(QStringLiteral("Referencia"), referencia);
    q.setParam(QStringLiteral("Preco"), preco);
    q.execSql();
    const bool added = q.rowsAffected() == 0;
    if (added) {
        // The values follow the order of the table's columns, as none are named. The parameters
        // are bound again because this is a new statement.
        q.setSql(QStringLiteral("insert into PREPRO values (:Linha, :Classe, :Seq, :Referencia, :PRECO)"));
        bindProduct(q, key, "Linha", "Classe", "Seq");
        q.setParam(QStringLiteral("Referencia"), referencia);
        q.setParam(QStringLiteral("PRECO"), preco);
        q.execSql();
    }
    transaction.commit();
    return added;
}

bool PrecosProduto::elimina(const ChaveProduto &key, const QString &referencia)
{
    // Without the reference in the condition this would delete the product's whole price list.
    return gravaNoProduto(m_dm.QPrePro,
                          {QStringLiteral("delete from PREPRO where LINHA =:LINHA and Classe =:Classe and Seq =:Seq and "
                                          "Referencia =:Referencia")},
                          key, {"LINHA", "Classe", "Seq"}, {{"Referencia", referencia}});
}

// Colours.

CoresProduto::CoresProduto(TDMTab &dm) : m_dm(dm) {}

void CoresProduto::abre(const ChaveProduto &key, bool ordered, bool last)
{
    QStringList sql{QStringLiteral("Select * from CORPRO"), QString::fromLatin1(kProdutoCor)};
    // Without the order, last would not reliably lead to the highest colour number.
    if (ordered)
        sql << QStringLiteral("ORDER BY CODIGOFORNECEDOR, CODIGOCLASSE, SEQUENCIA, SEQUENCIACOR");
    abreDoProduto(m_dm.QCorPro, sql, key, kChaveCorPro, last);
}

bool CoresProduto::localiza(int sequencia)
{
    SharedQuery &q = m_dm.QCorPro;
    return q.isActive() && q.locate(QStringLiteral("SEQUENCIACOR"), sequencia);
}

// Reads the highest number and inserts the next in one transaction: no colours gives 1, a highest
// number of 4 gives 5. There is no second attempt here; if the insert fails, the DbError goes to
// the caller.
int CoresProduto::inclui(const ChaveProduto &key, const QString &descricao)
{
    SharedQuery &q = m_dm.QCorPro;
    FbTransaction transaction(q.connection());
    q.setSql({QStringLiteral("select max(SEQUENCIACOR) as ULTIMO from CORPRO"), QString::fromLatin1(kProdutoCor)});
    bindProduct(q, key, "CODIGOFORNECEDOR", "CODIGOCLASSE", "SEQUENCIA");
    q.open();
    const QVariant last = q.value(QStringLiteral("ULTIMO"));
    const int sequencia = (last.isNull() ? 0 : last.toInt()) + 1;
    q.setSql(QStringLiteral(
        "insert into CORPRO values (:CODIGOFORNECEDOR, :CodigoClasse, :Sequencia, :SequenciaCor, :Descricao)"));
    bindProduct(q, key, "CODIGOFORNECEDOR", "CodigoClasse", "Sequencia");
    q.setParam(QStringLiteral("SequenciaCor"), sequencia);
    q.setParam(QStringLiteral("Descricao"), descricao);
    q.execSql();
    transaction.commit();
    return sequencia;
}

bool CoresProduto::altera(const ChaveProduto &key, int sequencia, const QString &descricao)
{
    const QString sql = QStringLiteral("update  CORPRO set  DESCRICAO=:DESCRICAO Where CODIGOFORNECEDOR=:CODIGOFORNECEDOR and "
                                       "CODIGOClasse=:CODIGOClasse and Sequencia=:Sequencia and SequenciaCor=:SequenciaCor");
    // The result is false when no row matched the product and the colour number, so the caller can
    // tell that nothing was renamed.
    return gravaNoProduto(m_dm.QCorPro, {sql}, key, kChaveLinhaCor, {{"SequenciaCor", sequencia}, {"DESCRICAO", descricao}});
}

bool CoresProduto::elimina(const ChaveProduto &key, int sequencia)
{
    const QString sql = QStringLiteral("delete from CORPRO where CODIGOFORNECEDOR =:CODIGOFORNECEDOR and CODIGOClasse "
                                       "=:CODIGOClasse and Sequencia =:Sequencia and SequenciaCor =:SequenciaCor");
    return gravaNoProduto(m_dm.QCorPro, {sql}, key, kChaveLinhaCor, {{"SequenciaCor", sequencia}});
}

void CoresProduto::abreOferecidas(int rep)
{
    // Uses QCor, not QCorPro, so the product's own colours can stay listed beside the ones on
    // offer.
    SharedQuery &q = m_dm.QCor;
    q.clearFilter();
    q.setSql({QStringLiteral("SELECT *  FROM Cor"), QStringLiteral("Where REP  = :Rep"), QStringLiteral(" or REP  = 0")});
    q.setParam(QStringLiteral("Rep"), rep);
    q.open();
}

// Sizes.

TamanhosProduto::TamanhosProduto(TDMTab &dm) : m_dm(dm) {}

void TamanhosProduto::abreGrades(int rep)
{
    SharedQuery &q = m_dm.QRepTam;
    q.clearFilter();
    q.setSql({QStringLiteral("select * from REPTAM"), QStringLiteral("where CODIGOREP = :CODIGOREP"),
              QStringLiteral("ORDER BY CODIGOREP, Seq")});
    q.setParam(QStringLiteral("CODIGOREP"), rep);
    q.open();
    // With the order by Seq, this is the grid with the manufacturer's highest number.
    q.last();
}

void TamanhosProduto::abre(const ChaveProduto &key, bool last)
{
    abreDoProduto(m_dm.QTamPro,
                  {QStringLiteral("Select * from TAMPRO"), QString::fromLatin1(kProdutoCor),
                   QStringLiteral("ORDER BY CODIGOFORNECEDOR, CODIGOCLASSE, SEQUENCIA, SEQUENCIATAM")},
                  key, kChaveCorPro, last);
}

// Works in three steps: read the grid, replace the size rows, record the grid in the product. They
// share one transaction, so a failure midway does not leave the product with its old sizes deleted
// and the new ones incomplete.
bool TamanhosProduto::transfere(const ChaveProduto &key, int seqGrade)
{
    SharedQuery &q = m_dm.QTamPro;
    FbTransaction transaction(q.connection());
    // The grid is read first: without it the product keeps its sizes.
    q.setSql(QStringLiteral("select * from REPTAM where CODIGOREP = :CODIGOREP and SEQ = :SEQ"));
    q.setParam(QStringLiteral("CODIGOREP"), key.linha);
    q.setParam(QStringLiteral("SEQ"), seqGrade);
    q.open();
    // Leaves before any write, so there is nothing to commit.
    if (!q.hasCurrentRow())
        return false;
    // The titles are copied out now, because the delete and the inserts below reuse the query that
    // holds the grid's row.
    QStringList titles;
    for (int i = 1; i <= kTitulosTransferidos; ++i) {
        const QVariant title = q.value(QStringLiteral("T%1").arg(i));
        titles << (title.isNull() ? QString() : SharedQuery::textOf(title));
    }

    q.setSql({QStringLiteral("delete from TAMPRO"), QString::fromLatin1(kProdutoCor)});
    bindProduct(q, key, "CODIGOFORNECEDOR", "CODIGOCLASSE", "SEQUENCIA");
    q.execSql();
    // Counts the titles kept, not their places in the grid: with T1 "P", T2 "." and T3 "M", the
    // sizes become P as 1 and M as 2.
    int sequencia = 0;
    for (const QString &title : titles) {
        if (title.isEmpty() || title == QLatin1String("."))
            continue;
        q.setSql(QStringLiteral(
            "insert into TAMPRO values (:CODIGOFORNECEDOR, :CodigoClasse, :Sequencia, :SequenciaTam, :Tamanho)"));
        bindProduct(q, key, "CODIGOFORNECEDOR", "CodigoClasse", "Sequencia");
        q.setParam(QStringLiteral("SequenciaTam"), ++sequencia);
        q.setParam(QStringLiteral("Tamanho"), title);
        q.execSql();
    }
    // The product is updated before the commit, so SEQTAM and the size rows change together.
    SharedQuery &produto = m_dm.QPro;
    produto.setSql(QStringLiteral("update  PRODUTO set  SEQTAM=:SEQTAM Where COD_LINHA=:COD_LINHA AND "
                                  "COD_CLASSE=:COD_CLASSE AND SEQ_USUARIO=:SEQ_USUARIO"));
    bindProduct(produto, key, "COD_LINHA", "COD_CLASSE", "SEQ_USUARIO");
    produto.setParam(QStringLiteral("SEQTAM"), seqGrade);
    produto.execSql();
    transaction.commit();

    // QPro now holds the update, so it is opened again on this product for the windows that read
    // their key from it. The transfer is already committed by then: a DbError from here on doesn't
    // undo it.
    produto.clearFilter();
    produto.setSql({QStringLiteral("select * from PRODUTO"), QStringLiteral("where COD_LINHA = :COD_LINHA"),
                    QStringLiteral("and  Cod_Classe = :COD_CLASSE"), QStringLiteral("and  Seq_Usuario = :SEQ_USUARIO")});
    bindProduct(produto, key, "COD_LINHA", "COD_CLASSE", "SEQ_USUARIO");
    produto.open();
    return true;
}

void TamanhosProduto::eliminaTodos(const ChaveProduto &key)
{
    const QStringList sql{QStringLiteral("delete from TAMPRO"), QString::fromLatin1(kProdutoCor)};
    // The result is dropped, as a product without sizes is no failure here. PRODUTO.SEQTAM is not
    // changed and still names the grid last transferred.
    gravaNoProduto(m_dm.QTamPro, sql, key, kChaveCorPro, {});
}

// The other sizes keep their numbers: deleting 2 from 1, 2, 3 leaves 1 and 3.
bool TamanhosProduto::elimina(const ChaveProduto &key, int sequenciaTam)
{
    const QString sql = QStringLiteral("delete from TAMPRO where CODIGOFORNECEDOR =:CODIGOFORNECEDOR and CODIGOClasse "
                                       "=:CODIGOClasse and Sequencia =:Sequencia and SequenciaTam =:SequenciaTam");
    return gravaNoProduto(m_dm.QTamPro, {sql}, key, kChaveLinhaCor, {{"SequenciaTam", sequenciaTam}});
}

} // namespace repquib
