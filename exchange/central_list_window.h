#pragma once

#include "exchange/central_send.h"
#include "order_query/order_list_window.h"

#include <optional>

namespace repquib {

// What a window that sends orders to the central office says of itself.
struct JanelaEnvioCentralParametros {
    QString titulo;        // the title bar: "... - 042"
    QString legenda;       // the window's caption
    QString nomeRegistro;  // "RepForDet042"
    QString legendaExecuta; // the search button before the first search
    QString legendaEnvio;  // the footer's send button ("CadGruCli")
};

// The order list of the windows that send orders to the central office (by FTP, through
// the cloud folder, into the central database): page 1 with the manufacturer and client
// filters and the period of the last 20 days, page 2 with the orders taken on this
// computer, the unsent ones marked "X", the marks, "Ver pedidos" and the send button.
// Each window gives only its send step, through CadGruCliClick and the helpers below.
class JanelaEnvioCentral : public JanelaListaPedidos {
    Q_OBJECT
public:
    JanelaEnvioCentral(TDMTab &dm, const JanelaEnvioCentralParametros &parametros, QWidget *parent = nullptr);

    QPushButton *CadGruCli = nullptr;
    // The folder where the packages are written (tests point it elsewhere).
    QString pastaTrabalho = packageWorkFolder();
    // The clock of the package stamps (tests fix it).
    std::function<QDateTime()> agora = [] { return QDateTime::currentDateTime(); };

    virtual void CadGruCliClick() = 0;

protected:
    PesquisaPedidosParametros parametrosPesquisa() override;
    // The list page, where the orders found are marked and sent.
    void depoisPesquisa() override;

    // Shows only the rows marked "X"; with none marked, says so, shows every row again and
    // returns false.
    bool filtraParaEnvio();
    // The rows marked "X", in list order, as a package takes them.
    QList<PackageOrder> pedidosParaEnvio();
    // Sends the marked orders toward the destination: each order left out for its client's
    // tax number is told as the send goes, and a failure is shown with its cause (the marks
    // then stay as they were). Returns what was sent, or nothing after a failure. The list
    // keeps its filter and its marks.
    std::optional<SendResult> enviaPacote(PackageDestination &destino);
    // The closing notice of a send: the window's own, then the send's notes; it stays until the
    // user closes it when it carries the only word of a text that went with "?".
    void mostraEnvio(const SendResult &result, const QString &aviso);
};

// The notice of a send without a marked row.
QString avisoNadaMarcado();
// The notice of a send in which every marked order was left out: nothing went.
QString avisoNenhumEnviado();

} // namespace repquib
