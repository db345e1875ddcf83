#pragma once

#include "data/mem_dataset.h"
#include "stock/load_allocation.h"

#include <vector>

namespace repquib {

// The working sets of a load as in-memory data sets, with their fields in the order
// the load's printouts and its effectuation read them:
// TRepresentatividade (Seq, Produto, Descricao, Qtd, OBS), the product summary of a load
// by product; TRepresentatividade2 (Id, Chave, Lote, Produto, Descricao, QTDTOTAL,
// CodCla, DescricaoClasse, DataVencimento, QTDLOTE), the product summary of a load by
// class; TLote (Lote, DataVencimento, QTDLOTE, Chave, Id, Produto, Carga, CodFor, Pedido,
// ItemPed, IdLote), the rows of its lot allocation, IdLote naming the LOTE row taken from.
MemDataSet criaTRepresentatividade();
MemDataSet criaTRepresentatividade2();
MemDataSet criaTLote();

// Replaces the rows of a working set made by the functions above. Fields that the
// allocation leaves empty stay null.
void preencheTRepresentatividade(MemDataSet &dataSet, const std::vector<ResumoProduto> &rows);
void preencheTRepresentatividade2(MemDataSet &dataSet, const std::vector<ResumoClasse> &rows);
void preencheTLote(MemDataSet &dataSet, const std::vector<LinhaLote> &rows);

} // namespace repquib
