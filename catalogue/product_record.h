#pragma once

#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace repquib {

class SharedQuery;
class TDMTab;

// A product's key: its manufacturer (COD_LINHA), class and number within the class.
struct ChaveProduto {
    int linha = 0;
    int classe = 0;
    int seq = 0;
    bool operator==(const ChaveProduto &) const = default;
};

// A product as the registration window holds it: codes as numbers, every other
// value as the text of its field. Amounts are in the Brazilian format.
struct CamposProduto {
    int linha = 0;
    int classe = 0;
    QString codDaFabrica;
    QString codBarra;
    QString unidade;
    QString precoVenda;
    QString descricao;
    QString colecao; // LINHA: the collection's text
    QString percIpi;
    QString embalagem1;
    int ativado = 0;
    QString perCom;
    int lanPorRef = 0;
    QString subTri;
    QString altura;
    QString largura;
    QString profundidade;
    QString estoque;
    QString precoCompra;
    QString precoMinimo;
    // The columns whose fields still show what they were filled with, by the values they were
    // filled with: a save stores those as they were read (a mark, a null, more places than shown).
    // ESTOQUE here is the product's own share of its code's stock, not the balance shown.
    QVariantMap lidos;
};

// The column values of a product's fields (PRODUTO columns, the key and SEQTAM left
// out). An empty amount is 0; one that is not a number throws DbError naming it, so
// nothing is written.
QVariantMap valoresProduto(const CamposProduto &campos);

// The writes and reads of the product catalogue (PRODUTO with its prices PREPRO,
// colours CORPRO and sizes TAMPRO) through the shared queries of the data module.
// Writes that belong together run in one transaction; failures throw DbError.
class ProdutoStore {
public:
    explicit ProdutoStore(TDMTab &dm);

    // QPro on a manufacturer's products in key order.
    void abreDaRepresentada(int linha);
    // QPro on the list of the product window: a manufacturer's products, narrowed to a
    // class when classe holds text and to a collection when colecao does.
    void abreLista(int linha, const QString &classe, const QString &colecao);
    // Moves QPro to a product; false when it is not among its rows.
    bool localiza(const ChaveProduto &key);
    // The key of QPro's current row; nothing without one.
    std::optional<ChaveProduto> chaveAtual() const;

    // A new product under the next free number of its manufacturer and class; QPro is then
    // reopened on the manufacturer's products. Returns the new key. A balance typed is its
    // code's, as the window shows it (data/code_stock.h): the product holds what the code's other
    // products don't; without one (ESTOQUE among the values read) it holds the share given there.
    ChaveProduto inclui(const CamposProduto &campos);
    // Rewrites every column of a product but its key, size grid and weight; false when the
    // product is gone. The stock as for inclui(): a balance typed sets the stock of the code
    // the product has now; without one the product keeps its own share, so that the stock
    // summed over its code, and over the code it leaves, stays as it was. QPro is reopened on
    // the manufacturer's products.
    bool altera(const ChaveProduto &key, const CamposProduto &campos);

    // Deletes the product's sizes, colours and prices (in that order), in one transaction.
    void eliminaDependentes(const ChaveProduto &key);
    // Deletes the product with its dependent rows, in one transaction.
    void elimina(const ChaveProduto &key);
    // Deletes every product of the list abreLista() shows for these values, with their
    // dependent rows, in one transaction: all go or none. progress is told each
    // product's code before it goes. Returns how many went.
    int eliminaTodos(int linha, const QString &classe, const QString &colecao,
                     const std::function<void(const QString &codigo)> &progress = {});

    // The colour names of a product.
    QStringList leCores(const ChaveProduto &key);
    // Replaces the product's colours by one row per non-empty name, numbered from 1
    // in list order, in one transaction.
    void gravaCores(const ChaveProduto &key, const QStringList &names);

    // The next free number of a manufacturer's class: the manufacturer's last number
    // + 1, raised past the numbers the class already uses.
    int novaSequencia(int linha, int classe);

    static constexpr int kInsertAttempts = 5;

private:
    void deleteDependents(const ChaveProduto &key);
    void deleteProduct(const ChaveProduto &key);
    bool exists(const ChaveProduto &key);

    TDMTab &m_dm;
};

// The report of a change of a product that another computer deleted.
QString productGoneMessage();

// The product's selection conditions of the list, with their bound values.
struct SelecaoProdutos {
    QString where;
    QVariantMap params;
};
SelecaoProdutos selecaoLista(int linha, const QString &classe, const QString &colecao);

} // namespace repquib
