#pragma once

#include "order_query/order_list.h"
#include "order_query/order_search.h"
#include "printout/order_printout.h"
#include "printout/printout_fields.h"
#include "ui/template/period_panel.h"
#include "ui/template/screen_template.h"
#include "ui/template/selection_filter.h"

#include <memory>

class QLabel;
class QPushButton;
class QTableView;

namespace repquib {

namespace Ui {
class OrderListPage;
}

class PrintoutPolicy;
class TrocaPagina;

// What a list window sets on its shell.
struct ListaPedidosParametros {
    TemplateParameters tela;
    SelectionFilterParameters filtros;
    PeriodPanelParameters periodo;
    QList<ListaPedidos::Coluna> colunas;
    QString legendaExecuta;      // the search button's caption
    int diasAtras = 20;          // the first period starts this many days before today
    bool marcas = true;          // rows are marked by double click, "Seleciona todos" and "Tira Seleção"
};

// The shell of the order list windows (ListaPedidos with TrocaPagina): page 1 with
// the filters, the period and the search button Executa; page 2 with the list DBGrid1
// and its previous/next buttons; the marks by double click, "Seleciona todos" and "Tira
// Seleção" (unless the window has no marks); "Ver pedidos" on the current row. Each
// window gives its search and adds its own buttons to the footer.
class JanelaListaPedidos : public TelaPadrao {
    Q_OBJECT
public:
    JanelaListaPedidos(TDMTab &dm, ListaPedidosParametros parametros, QWidget *parent = nullptr);
    ~JanelaListaPedidos() override;

    ListaPedidos &TCapPed() { return *m_lista; }
    PainelPeriodo *Periodo = nullptr;
    FiltroSelecao *Filtros = nullptr;
    QPushButton *Executa = nullptr;
    TrocaPagina *Paginas = nullptr;
    QTableView *DBGrid1 = nullptr;
    QLabel *Label5 = nullptr;
    QPushButton *SpeedButton12 = nullptr;
    QPushButton *SpeedButton13 = nullptr;
    QPushButton *SpeedButton4 = nullptr; // "Seleciona todos"; null without marks
    QPushButton *SpeedButton9 = nullptr; // "Tira Seleção"; null without marks
    QPushButton *VerPed = nullptr;

    // The printout working fields of the window.
    PrintoutFields campos;
    // The printout's settings (tests replace the preview).
    PrintoutOptions opcoesImpressao;

    // "Executar Pesquisa": rebuilds the list, showing each order's number on Executa.
    void ExecutaClick();
    // Double click on the list: toggles the row's mark.
    virtual void DBGrid1DblClick();
    void SpeedButton4Click();
    void SpeedButton9Click();
    // "Ver pedidos": previews the current row's order in its manufacturer's layout.
    virtual void VerPedClick();
    // "Ciclo Pedido": points QCapPed at the order and opens its settlement dialog.
    void abreCicloPedido(int pedido);
    // The current row's order number; 0 with an empty list.
    int pedidoAtual() const;

protected:
    // The window's own search.
    virtual PesquisaPedidosParametros parametrosPesquisa() = 0;
    // The window's copy of the order printout ("Ver pedidos" and the window's mailings);
    // the order window's unless the window has one of its own.
    virtual const PrintoutPolicy &politicaImpressao() const;
    // After each search (the window switches page or focuses the grid).
    virtual void depoisPesquisa() {}

    // A button of the footer, in the order added.
    QPushButton *botaoRodape(const QString &name, const QString &text);
    // The list page, where a window adds its panels.
    QWidget *paginaLista() const;
    void keyboardShown(bool shown) override;

private:
    void sincronizaGrade(int visivel);

    ListaPedidosParametros m_parametros;
    std::unique_ptr<Ui::OrderListPage> m_ui;
    ListaPedidos *m_lista = nullptr;
};

} // namespace repquib
