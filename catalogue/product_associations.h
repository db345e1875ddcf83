#pragma once

#include "catalogue/product_record.h"

#include <QString>

#include <optional>

namespace repquib {

class SharedQuery;
class TDMTab;

// The key of the product on which QPro stands, as the association windows read it
// at every operation; nothing when QPro stands on no product.
std::optional<ChaveProduto> produtoAtual(const TDMTab &dm);
// The number in a field of the row a list's query stands on; nothing when it stands
// on no row or has no such field.
std::optional<int> numeroListado(const SharedQuery &q, const QString &field);

// A product's prices by reference (PREPRO), shown through QPrePro.
class PrecosProduto {
public:
    explicit PrecosProduto(TDMTab &dm);
    // QPrePro on the product's prices; on its last row when last is set.
    void abre(const ChaveProduto &key, bool last = false);
    // Moves QPrePro to a reference; false when the product has none such.
    bool localiza(const QString &referencia);
    // Changes the price of a reference the product has, or adds the reference, in
    // one transaction; true when it was added.
    bool grava(const ChaveProduto &key, const QString &referencia, double preco);
    bool elimina(const ChaveProduto &key, const QString &referencia);

private:
    TDMTab &m_dm;
};

// A product's colours (CORPRO), numbered within the product, shown through QCorPro.
class CoresProduto {
public:
    explicit CoresProduto(TDMTab &dm);
    void abre(const ChaveProduto &key, bool ordered, bool last);
    bool localiza(int sequencia);
    // Adds a colour under the product's next number (1 for its first) and returns it.
    int inclui(const ChaveProduto &key, const QString &descricao);
    // Renames a colour; false when the product has no colour of that number.
    bool altera(const ChaveProduto &key, int sequencia, const QString &descricao);
    bool elimina(const ChaveProduto &key, int sequencia);
    // QCor on the colours offered for a manufacturer: its own and those of all (REP 0).
    void abreOferecidas(int rep);

private:
    TDMTab &m_dm;
};

// A product's sizes (TAMPRO), copied from one of its manufacturer's size grids (REPTAM).
class TamanhosProduto {
public:
    explicit TamanhosProduto(TDMTab &dm);
    // QRepTam on the manufacturer's size grids, on the last one.
    void abreGrades(int rep);
    // QTamPro on the product's sizes in order; on the last when last is set.
    void abre(const ChaveProduto &key, bool last);
    // Replaces the product's sizes by the titles T1 to T15 of a grid of its
    // manufacturer (skipping the empty "." ones) and records the grid in
    // PRODUTO.SEQTAM, in one transaction; false, with nothing changed, when the
    // manufacturer has no such grid. QPro is left on the product alone.
    bool transfere(const ChaveProduto &key, int seqGrade);
    void eliminaTodos(const ChaveProduto &key);
    bool elimina(const ChaveProduto &key, int sequenciaTam);

    static constexpr int kTitulosTransferidos = 15;

private:
    TDMTab &m_dm;
};

} // namespace repquib
