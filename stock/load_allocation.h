#pragma once

#include "stock/lots.h"

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace repquib {

// One line of a load (CARGA): an order item with the quantity to load.
struct LinhaCarga {
    int id = 0;
    QString descricaoNomeCarga;
    QString produto;          // factory code
    QString descricaoProduto;
    double qtdPed = 0;        // 0: the line takes no lot
    int itemPed = 0;
    int pedido = 0;
};

// An order of a load as the allocation reads it: its manufacturer, its remark and its
// lines in this load, by item.
struct PedidoDaCarga {
    int pedido = 0;
    int codigoFornecedor = 0;
    QString observacao;
    std::vector<LinhaCarga> linhas;
};

// The class of a product (PRODUTO.COD_CLASSE and CLASSE.DESCRICAO); the defaults are
// those of a product that is not found or whose class is not registered.
struct ClasseDoProduto {
    QString codCla = QStringLiteral("0");
    QString descricaoClasse = QStringLiteral("Produto Sem Classe");
};

// A row of the working set TLote: what one order of the load takes from one lot, or a
// product without lots with stock ("SEMLOTE"), or what the lots could not give ("FALTA").
struct LinhaLote {
    QString Lote;
    QString DataVencimento;         // dd/mm/yyyy, "SEM DATA" or "SEM SALDO NOS LOTES"
    std::optional<double> QTDLOTE;  // the lot's stock when the row was made; none on "SEMLOTE"
    QString Chave;                  // expiry as yyyymmdd + lot number; the product on the other rows
    int Id = 0;                     // running number
    QString Produto;
    double Carga = 0;               // taken from the lot; the missing quantity on "FALTA"
    int CodFor = 0;                 // the order's manufacturer
    std::optional<int> Pedido;      // the order; none on "FALTA"
                                    // (with ItemPed, its line that first reached the lot)
    std::optional<int> ItemPed;
    std::optional<int> IdLote;      // the LOTE row taken from; none on "SEMLOTE" and "FALTA"

    static QString semLote() { return QStringLiteral("SEMLOTE"); }
    static QString falta() { return QStringLiteral("FALTA"); }
};

// A row of the working set TRepresentatividade2: one product of a load by class.
struct ResumoClasse {
    int Id = 0;
    QString Chave;           // the class description; + "SEM DATA" + the product without lots
    QString Lote;            // the last lot the product's first line took from; empty without lots
    QString Produto;
    QString Descricao;
    double QTDTOTAL = 0;     // over the product's lines with a quantity
    QString CodCla;
    QString DescricaoClasse;
};

// A row of the working set TRepresentatividade: one product of a load by product.
struct ResumoProduto {
    QString Produto;
    QString Descricao;
    double Qtd = 0;
    QString OBS;             // the orders' remarks collected when the product first came
};

// The allocation of a load by class.
struct AlocacaoCarga {
    std::vector<LinhaLote> TLote;                  // by running number
    std::vector<ResumoClasse> TRepresentatividade2; // by running number
    QString ObsTodas;                              // the orders' remarks, one line each
};

// The product summary of a load by product.
struct ResumoCargaProduto {
    std::vector<ResumoProduto> TRepresentatividade; // in the order the products first come
    QString ObsTodas;
};

// The line an order's remark adds to the remarks of a load: "Ped.: " + number + " ==> "
// + its first two lines joined by "  /  " (either alone when the other is empty);
// empty when both are empty.
QString linhaObservacao(int pedido, const QString &observacao);

// The lot allocation of a load (RemontaCargaClasse), from the orders of the load in the
// order of its order list, the lots with stock and the classes of the products (by factory
// code). A product is its order's manufacturer's product of the line's factory code: each
// line with a positive quantity takes from the lots of that manufacturer and factory code,
// and from the lots of that factory code that serve every manufacturer (supplier 0 or the
// agency itself, 1: serveTodasRepresentadas), earliest expiry first (a lot without a date
// first, equal dates by lot ID), what earlier lines left in each; each order books what it
// takes from a lot on a row of its own, so that what every order took stays known. What the
// lots cannot give becomes a "FALTA" row. A product without lots gets one "SEMLOTE" row, at
// its first line; the summary has a row per factory code, as the load report prints it.
// Quantities are kept to four decimals. A product missing from `classes` has the default
// class.
AlocacaoCarga RemontaCargaClasse(const std::vector<PedidoDaCarga> &pedidos, const std::vector<Lote> &lotes,
                                 const QHash<QString, ClasseDoProduto> &classes);

// The product summary of a load (RemontaCargaProduto): the lines' quantities summed per
// product, whatever their quantity, in the order the products first come.
ResumoCargaProduto RemontaCargaProduto(const std::vector<PedidoDaCarga> &pedidos);

} // namespace repquib
