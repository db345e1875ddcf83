#pragma once

#include "order_query/order_list_window.h"

class QLineEdit;

namespace repquib {

class QueryModel;

// The order cycle list: the orders of a period (optionally of one manufacturer and one
// client) with their value, delivered value, balance and posting state, or one order
// reached by its number typed in NumPed (also typed straight into the list). The list is
// the shared QCapPed itself, so after the settlement dialog it shows the order that was
// opened. "Acessa detalhes", Enter or a double click open the settlement dialog on the
// current order, "Ver pedidos" previews it; NomRep and NomCli name the current order's
// manufacturer and client.
class TRepForDet082 : public JanelaListaPedidos {
    Q_OBJECT
public:
    explicit TRepForDet082(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet082() override;

    QLineEdit *NumPed = nullptr;
    QLineEdit *Edit1 = nullptr; // the hidden buffer of what is typed into the list
    QLineEdit *NomRep = nullptr;
    QLineEdit *NomCli = nullptr;
    QPushButton *AceDet = nullptr;

    // The period list on QCapPed, on its last row.
    void PesquisaPedidos();
    // QCapPed on the one order; errors leave the list as it was.
    void PesquisaNumeroPedido(int pedido);
    // The names of the current order's manufacturer and client; errors leave them.
    void ShowOrderNames();
    // The settlement dialog on the current order; nothing with an empty list.
    void OpenOrderCycle();
    void VerPedClick() override;
    void DBGrid1DblClick() override;

protected:
    PesquisaPedidosParametros parametrosPesquisa() override;
    const PrintoutPolicy &politicaImpressao() const override;
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildListPage();
    void mostraLista();
    void numPedMudou(const QString &text);
    bool teclaNaLista(QKeyEvent *event);

    QueryModel *m_model = nullptr;
    bool m_mascara = false; // the money columns' mask, set by a period search
};

} // namespace repquib
