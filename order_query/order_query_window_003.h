#pragma once

#include "order_query/order_list_window.h"

#include <memory>

class QButtonGroup;
class QFrame;
class QLineEdit;

namespace repquib {

namespace Ui {
class CancellationPanel003;
}

class TextPrinter;

// The order query window: finds the orders of a period by client, manufacturer and
// sales person; marks them, previews one, shows a cancellation, mails the marked
// orders to their clients, prints them as plain text, and hands one order back to the
// window that opened it (the main window reads PedTra, the order window PedOk with
// QCapPed on the order).
class TRepForDet003 : public JanelaListaPedidos {
    Q_OBJECT
public:
    explicit TRepForDet003(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet003() override;

    // Inputs.
    int Pelo001 = 0; // 1: opened by the main window
    // Outputs.
    int PedTra = 0;  // the order handed to the main window
    int PedOk = 0;   // 1: QCapPed stands on the order handed to the order window

    // Presets the client filter (the main window's current client).
    void filtraCliente(int codigo, const QString &nome);

    QPushButton *CadGruCli = nullptr;
    QPushButton *SElParPed = nullptr;
    QPushButton *SpeedButton1 = nullptr;
    QPushButton *CicloPed = nullptr;
    QPushButton *SpeedButton2 = nullptr;
    QFrame *TelCan = nullptr;
    QButtonGroup *QUEM = nullptr;
    QLineEdit *CanObs = nullptr;

    // The plain-text printer; the configured one when not set (tests give a file).
    std::function<std::unique_ptr<TextPrinter>()> impressoraTexto;

    void CadGruCliClick();
    void SpeedButton2Click();
    void MostraCancelamento();
    void DevolvePedido();
    void CicloPedClick();

protected:
    PesquisaPedidosParametros parametrosPesquisa() override;
    const PrintoutPolicy &politicaImpressao() const override;
    void depoisPesquisa() override;
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The marked rows, or the notice that none is marked.
    QList<PedidoListado> marcadosOuAviso();

    std::unique_ptr<Ui::CancellationPanel003> m_can;
    bool m_primeiraPesquisa = false;
};

} // namespace repquib
