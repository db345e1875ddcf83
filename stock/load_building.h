#pragma once

#include "stock/load_allocation.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace repquib {

class NumberedInsert;
class Statement;
class TDMTab;

// How a load is built: NOMECARGA.TIPO.
enum class TipoCarga { PorProduto = 0, PorClasse = 1 };

// What a build wrote.
struct CargaMontada {
    QString NomCar;            // the new load's name
    int id = 0;                // its header
    int linhas = 0;            // CARGA lines written
    QList<int> pedidos;        // the orders loaded, in the order they were read
    ResumoCargaProduto resumo; // the product summary and the orders' remarks
    QString ObsPed;            // the remark of the last order read
};

// Builds one load from orders: its header (CriaNomeCarga), one line per order item
// (GravaLinhaCarga) and its order list, all in one transaction on the main database,
// so that either the whole load lands or nothing does. A load by class first takes
// each of its orders out of the open loads that hold it (RetiraPedidoCargas); a header
// left without lines then goes (EliminaCargaVazia), once every order has moved. A load
// by product leaves the other loads as they are. The load is named "Carga" + date as
// yyyymmdd + time as hhmm; when another load, order list or line already carries that
// name, the seconds are added, then "-2", "-3"...: two loads never share a name.
// Numbers are last + 1, taken inside the transaction. Throws DbError; nothing is
// written then.
class MontagemCarga {
public:
    explicit MontagemCarga(TDMTab &dm);
    ~MontagemCarga();

    // Called before each order is read (the window repaints).
    std::function<void(int pedido)> progresso;
    // The moment that names the load; the current one when not set.
    QDateTime agora;

    CargaMontada MontaCargaProduto(const QList<int> &pedidos);
    CargaMontada MontaCargaClasse(const QList<int> &pedidos);

private:
    struct Escrita;
    CargaMontada monta(TipoCarga tipo, const QList<int> &pedidos);
    QString CriaNomeCarga(TipoCarga tipo);
    bool nomeLivre(const QString &nome);
    void RetiraPedidoCargas(int pedido);
    void EliminaCargaVazia(const QString &nome);
    void GravaLinhaCarga(const LinhaCarga &linha);

    TDMTab &m_dm;
    std::unique_ptr<Escrita> m_escrita;
    CargaMontada m_carga;
    QStringList m_esvaziadas; // loads that lost lines to this one
};

} // namespace repquib
