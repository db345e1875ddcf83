#pragma once

#include "stock/load_allocation.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>
#include <vector>

namespace repquib {

class TDMTab;

// A load's header (NOMECARGA).
struct NomeCarga {
    int id = 0;
    QString efetivado;          // "N" open, "S" effectuated
    QString descricaoNomeCarga; // the load's name, which its lines and order list carry
    QDate dataCarga;
    int tipo = 0;               // 0 by product, 1 by class
};

// Reads a stored load for its allocation, its printouts and its effectuation, each
// statement on its own or inside the transactions the caller holds. Every value is
// bound. Throws DbError.
class LeituraCarga {
public:
    explicit LeituraCarga(TDMTab &dm) : m_dm(dm) {}

    // The header of that name (the first, should there be two).
    std::optional<NomeCarga> cabecalho(const QString &nome);
    // The orders of the load: those of its order list in the order written, each once,
    // then those that have lines in the load but no row in its list, by number. Each
    // with its manufacturer, its remark and its lines in this load only, by item.
    std::vector<PedidoDaCarga> pedidos(const QString &nome);
    // The class of each product the orders load a quantity of: the class of the first
    // product with that factory code (by key) and the description of that class.
    QHash<QString, ClasseDoProduto> classes(const std::vector<PedidoDaCarga> &pedidos);

private:
    TDMTab &m_dm;
};

// The lot allocation of a stored load (RemontaCargaClasse) over the lots with stock now.
AlocacaoCarga alocaCarga(TDMTab &dm, const QString &nome);
// The product summary of a stored load (RemontaCargaProduto).
ResumoCargaProduto resumeCargaProduto(TDMTab &dm, const QString &nome);

} // namespace repquib
