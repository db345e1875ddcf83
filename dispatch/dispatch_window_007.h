#pragma once

#include "order_query/order_list_window.h"

class QCheckBox;

namespace repquib {

struct ResultadoEnvio;

// The dispatch window: lists the orders of a period still to be sent, preselected,
// and mails each manufacturer its selected orders (with a copy to each client unless
// NaoCopCli); previews and mails the summary sheet of one manufacturer's selection.
class TRepForDet007 : public JanelaListaPedidos {
    Q_OBJECT
public:
    explicit TRepForDet007(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet007() override;

    QString UsuEma = QStringLiteral("SEM USUARIO");
    QCheckBox *NaoCopCli = nullptr;
    QPushButton *CadGruCli = nullptr;
    QPushButton *SpeedButton1 = nullptr; // "Visualisar o borderô"
    QPushButton *SpeedButton2 = nullptr; // "Enviar borderô"

    void CadGruCliClick();
    void SpeedButton1Click();
    void SpeedButton2Click();

    // The sheet's preview (tests replace it); by default the modal preview window.
    std::function<void(report::PreparedReport, const QString &title)> previewBordero;

protected:
    PesquisaPedidosParametros parametrosPesquisa() override;
    const PrintoutPolicy &politicaImpressao() const override;
    void depoisPesquisa() override;
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The marked orders of the filtered manufacturer, or a notice and nothing.
    QList<PedidoListado> pedidosDoBordero();
    void aplicaResultado(const ResultadoEnvio &resultado);
};

} // namespace repquib
