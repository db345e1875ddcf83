/*
 * Prepares the rows the stock tests start from and reads back what the operations stored, by plain
 * SQL and not through the code under test. Products are in DalmorQuibTransFB; lots, lot control
 * and invoices are in DalmorQuib, so each helper has to pick the right connection. The reads go
 * through mainValue or masterValue, and the run helpers commit each statement by itself.
 */
#include "tests/stock/stock_fixture.h"

#include "data/dmtab.h"
#include "tests/realistic/realistic_installation.h"

#include <QSqlError>
#include <QSqlQuery>

#include <stdexcept>

namespace repquib::testing {

namespace {

// Takes one statement of any kind, data changes included. The commit makes it visible to the
// transactions that follow, and a failure throws with the SQL text, which stops the test at its
// cause.
void runDdl(FbConnection &connection, const QString &sql)
{
    connection.open();
    QSqlDatabase db = connection.sqlDatabase();
    db.transaction();
    QSqlQuery query(db);
    if (!query.exec(sql) || !db.commit())
        throw std::runtime_error((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

} // namespace

StockFixture::StockFixture()
{
    RealisticInstallation::saveOwnCompany(dm());
    insertCodes(QStringLiteral("REPRES"), QStringLiteral("NOME"),
                {{5, QStringLiteral("FORNECEDOR CINCO")}, {6, QStringLiteral("FORNECEDOR SEIS")}});
}

// The key is put together from the arguments, not read back: 5, 1 and P1 give {5, 1, 1, P1}.
ProductKey StockFixture::addProduct(int codLinha, int seqUsuario, const QString &codDaFabrica, const QVariant &estoque,
                                    double preco)
{
    insert(QStringLiteral("PRODUTO"),
           {{QStringLiteral("COD_LINHA"), codLinha}, {QStringLiteral("COD_CLASSE"), 1},
            {QStringLiteral("SEQ_USUARIO"), seqUsuario}, {QStringLiteral("COD_DA_FABRICA"), codDaFabrica},
            {QStringLiteral("DESCRICAO"), QStringLiteral("PRODUTO ") + codDaFabrica},
            {QStringLiteral("ESTOQUE"), estoque}, {QStringLiteral("PRECO_VENDA"), preco},
            {QStringLiteral("PRECO_COMPRA"), preco}, {QStringLiteral("PRECO_MINIMO"), preco}});
    return {codLinha, 1, seqUsuario, codDaFabrica};
}

void StockFixture::addLotControl(int id, int fornecedor, const QString &lote, const QString &codPro, int quantidade)
{
    insert(QStringLiteral("CONTROLELOTE"),
           {{QStringLiteral("ID"), id}, {QStringLiteral("CODIGOFORNECEDOR"), fornecedor}, {QStringLiteral("LOTE"), lote},
            {QStringLiteral("CODIGOPRODUTO"), codPro}, {QStringLiteral("QUANTIDADE"), quantidade}});
}

// Looks the product up by line, class and sequence; the factory code plays no part.
QVariant StockFixture::stock(const ProductKey &key) const
{
    return masterValue(QStringLiteral("select ESTOQUE from PRODUTO where COD_LINHA = ? and COD_CLASSE = ? "
                                      "and SEQ_USUARIO = ?"),
                       {key.codLinha, key.codClasse, key.seqUsuario});
}

// A column name cannot be bound to a ? and is put into the text, so pass only fixed names. An
// empty price reads as 0.
double StockFixture::price(const ProductKey &key, const char *column) const
{
    return masterValue(QStringLiteral("select %1 from PRODUTO where COD_LINHA = ? and COD_CLASSE = ? "
                                      "and SEQ_USUARIO = ?")
                           .arg(QString::fromLatin1(column)),
                       {key.codLinha, key.codClasse, key.seqUsuario})
        .toDouble();
}

// A lot names its product by factory code, so the supplier is needed to keep equal codes apart.
QVariant StockFixture::lotStock(int fornecedor, const QString &lote, const QString &codPro) const
{
    return mainValue(QStringLiteral("select ESTOQUE from LOTE where CODIGOFORNECEDOR = ? and LOTE = ? and CODPRO = ?"),
                     {fornecedor, lote, codPro});
}

QVariant StockFixture::lotControl(int id) const
{
    return mainValue(QStringLiteral("select QUANTIDADE from CONTROLELOTE where ID = ?"), {id});
}

// The values fill the ? marks in order.
QVariant StockFixture::mainValue(const QString &sql, const QVariantList &values) const
{
    return firstValue(dm().DalmorQuib, sql, values);
}

QVariant StockFixture::masterValue(const QString &sql, const QVariantList &values) const
{
    return firstValue(dm().DalmorQuibTransFB, sql, values);
}

void StockFixture::runMain(const QString &sql) const
{
    runDdl(dm().DalmorQuib, sql);
}

void StockFixture::runMaster(const QString &sql) const
{
    runDdl(dm().DalmorQuibTransFB, sql);
}

} // namespace repquib::testing
