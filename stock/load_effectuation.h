#pragma once

#include "stock/load_allocation.h"
#include "stock/load_reading.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace repquib {

class TDMTab;

// What an effectuation did, or why it did nothing.
struct CargaEfetivada {
    enum class Resultado { Efetivada, JaEfetivada, NaoEncontrada };
    Resultado resultado = Resultado::NaoEncontrada;
    NomeCarga cabecalho;
    AlocacaoCarga alocacao;     // the lots taken (a load by class)
    ResumoCargaProduto resumo;  // the products and the orders' remarks
    int lotesBaixados = 0;      // LOTEEFETIVADO rows written
    int itensAlterados = 0;     // order items whose quantity changed
    QStringList pedidosMantidos; // per order with a posting: why its items kept their quantities
    QList<int> pedidos;         // the orders recalculated, in the order run
};

// Makes a load final: the lots of its allocation are written off (a LOTEEFETIVADO row
// for each lot and order that takes from it, so that no order whose pieces came from a
// lot can be deleted or replaced unnoticed; the very LOTE row allocated lowered by what
// it gives), every order item of the load takes its line's quantity (its sizes kept as ordered;
// an order with a posting keeps its items as posted), each order of the
// load has its header totals recalculated and its stock exit undone and written again,
// and the load is marked effectuated ("S"). The allocation is made again from the load's
// stored lines over the lots as they stand, by class for a load of TIPO 1; a load by
// product takes no lot. A shortage row ("FALTA") takes nothing and leaves no row; a
// product without lots ("SEMLOTE") leaves its row with nothing taken.
//
// Everything runs in one transaction on each database, committed together once every
// write succeeded (as an order is saved): on any error, a lot that no longer covers
// what was allocated from it or a load effectuated meanwhile included, nothing is
// written. A load already effectuated is left as it is. Throws DbError; losing to another
// computer that wrote the same orders or lots at the same moment, with cargaConcorrenteMessage().
class EfetivacaoCarga {
public:
    explicit EfetivacaoCarga(TDMTab &dm) : m_dm(dm) {}

    // Called before each order is recalculated (the window repaints).
    std::function<void(int pedido)> progresso;

    CargaEfetivada efetiva(const QString &nome);

private:
    CargaEfetivada efetivaUmaVez(const QString &nome);
    void baixaLotes(CargaEfetivada &carga);
    void ajustaQuantidades(const std::vector<PedidoDaCarga> &pedidos, CargaEfetivada &carga);
    void recalculaPedidos(const std::vector<PedidoDaCarga> &pedidos, CargaEfetivada &carga);
    void marcaEfetivada(const NomeCarga &cabecalho);

    TDMTab &m_dm;
};

// The notice of a load that is already effectuated.
QString cargaJaEfetivadaMessage();
// The notice of a load whose effectuation lost to another computer's writes of the same
// orders or lots at the same moment: nothing was effectuated.
QString cargaConcorrenteMessage(const QString &nome);

// The question asked before effectuating a load, saying what will change for it: a load
// by class writes its lots off; a load by product takes no lot.
QString efetivacaoQuestionText(const NomeCarga &carga);

} // namespace repquib
