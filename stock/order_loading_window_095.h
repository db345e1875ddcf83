#pragma once

#include "data/mem_dataset.h"
#include "platform/report/prepared_report.h"
#include "order_query/order_list_window.h"
#include "stock/load_building.h"
#include "stock/load_reading.h"

#include <functional>
#include <memory>

class QCheckBox;
class QFrame;
class QPlainTextEdit;

namespace repquib {

namespace Ui {
class LoadsPanel095;
}

class LoadGridModel;
class StockGridModel;

// The order loading window: lists the orders of a period not yet in an effectuated
// load, marks them and builds a load of the marked orders by product or by class; the
// loads panel shows the loads and the lines of one, whose cells can be corrected.
class TRepForDet095 : public JanelaListaPedidos {
    Q_OBJECT
public:
    explicit TRepForDet095(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet095() override;

    int PorClasse = 0;  // the kind of the load being built
    QString NomCar;     // the name of the load just built

    QPushButton *CadGruCli = nullptr;    // "Ordem de carga"
    QPushButton *SpeedButton1 = nullptr; // "Ordem de carga por classe"
    QPushButton *SpeedButton18 = nullptr; // "Busca ordem de carga"

    // The loads panel.
    QFrame *TelCar = nullptr;
    QTableView *DBGrid3 = nullptr; // loads
    QTableView *DBGrid2 = nullptr; // lines of the load
    QCheckBox *Todos = nullptr;    // "Mostrar todos ": ticked, only the open loads
    QPushButton *SpeedButton14 = nullptr; // "Imprime"
    QPushButton *SpeedButton19 = nullptr; // "Efetiva ordem de carga"
    QPushButton *SpeedButton17 = nullptr; // "Retorna"
    // The remarks of the last order read and of all orders of the last load built.
    QPlainTextEdit *ObsPed = nullptr;
    QPlainTextEdit *ObsTodas = nullptr;

    // The working sets of the last load built.
    MemDataSet TRepresentatividade;
    MemDataSet TRepresentatividade2;
    MemDataSet TLote;

    // The moment that names the next load; the current one when not set (tests).
    QDateTime momentoDaCarga;
    // Shows a load's printout: by default the preview window, modal. Tests look instead.
    std::function<void(report::PreparedReport, const QString &title)> preview;

    void CadGruCliClick();
    void SpeedButton1Click();
    void SpeedButton18Click();
    void TodosClick();
    void DBGrid3CellClick(const QModelIndex &index);
    void SpeedButton14Click();
    void SpeedButton19Click();
    void SpeedButton17Click();

protected:
    PesquisaPedidosParametros parametrosPesquisa() override;
    const PrintoutPolicy &politicaImpressao() const override;
    void depoisPesquisa() override;
    void pointB() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void montaCarga(TipoCarga tipo);
    void mostraPainel();
    void posicionaPainel();
    // Lists the loads and the lines of the last; false when its lines cannot be read.
    bool listaCargasDoPainel(bool soAbertas);
    void mostraLinhasDe(const QString &nome);
    void habilitaMontagem(bool habilitada);
    // The load on which the loads grid stands; a notice and none when there is none.
    std::optional<NomeCarga> cargaSelecionada();
    void mostraAlocacao(const AlocacaoCarga &alocacao);

    std::unique_ptr<Ui::LoadsPanel095> m_ui;
    StockGridModel *m_cargas = nullptr;
    LoadGridModel *m_linhas = nullptr;
    bool m_montando = false;
};

} // namespace repquib
