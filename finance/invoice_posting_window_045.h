#pragma once

#include "finance/invoice_posting.h"
#include "order_query/order_list_window.h"

#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTableView;

namespace repquib {

namespace Ui {
class PostingPanel045;
class InstalmentPanel045;
}

class InstalmentGrid;
class OrderFieldKeys;

// The invoice-posting window: lists the orders of a period (optionally of one
// manufacturer and one client, leaving out those fully invoiced), reaches an order by
// its number or from the list, and opens for it the posting panel Tela3 in which the
// user confirms or types the delivered amount, the percentages, the payment condition,
// the commission, the invoice number and date; "Efetiva" posts the invoice. When the
// posting wrote instalments they show in an editable grid until "Sair". "Ver pedidos"
// previews the order, "Ciclo Pedido" opens its settlement dialog.
class TRepForDet045 : public JanelaListaPedidos {
    Q_OBJECT
public:
    explicit TRepForDet045(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet045() override;

    QCheckBox *NaoVis = nullptr;
    QLineEdit *NumPed = nullptr;
    QLineEdit *Edit1 = nullptr; // the hidden mirror of what is typed into the list
    QPushButton *CadGruCli = nullptr;
    QPushButton *CicloPed = nullptr;
    QFrame *Tela3 = nullptr;
    QLineEdit *ValEnt = nullptr;
    QLineEdit *ComPed = nullptr;
    QLineEdit *ComVen = nullptr;
    QLineEdit *ConPag = nullptr;
    QLineEdit *ValCom = nullptr;
    QLineEdit *NotFis = nullptr;
    QLineEdit *DatFat = nullptr;
    QLineEdit *CodVen = nullptr;
    QLabel *NomVen = nullptr;
    QLabel *NomCli = nullptr;
    QLabel *NomRep = nullptr;
    QPushButton *BitBtn2 = nullptr; // "Efetiva"
    QPushButton *BitBtn1 = nullptr; // "Cancela"
    QFrame *TelDebCli = nullptr;
    QTableView *DBGridDebCli = nullptr;
    QPushButton *SpeedButton35 = nullptr; // "Sair"

    // Window state the panel and the posting share.
    QString Nf;          // the invoice number settled when NotFis was left
    double ValComOri = 0; // the commission proposed when ValCom was entered
    int Key2 = 0;        // the last key typed in NumPed or a panel field

    // Positions the shared queries on an order (QCapPed, QVen, QCli, QRep) and shows its names.
    void ShowOrderNames(int pedido);
    // Opens the posting panel for the current list row; nothing with an empty list.
    void OpenPostingPanel();
    // "Efetiva": plans the posting, asks its questions and writes it.
    void BitBtn2Click();
    // "Cancela": the panel closes, nothing is written.
    void BitBtn1Click();
    // "Sair" of the instalment grid: back to the list, searched again.
    void SpeedButton35Click();
    void CicloPedClick();
    void DBGrid1DblClick() override;
    void VerPedClick() override;

protected:
    PesquisaPedidosParametros parametrosPesquisa() override;
    const PrintoutPolicy &politicaImpressao() const override;
    void depoisPesquisa() override;
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildListPage();
    void buildPanel();
    void abrePainelNoPedido(int pedido);
    void entraCampo(QLineEdit *field);
    void saiCampo(QLineEdit *field);
    void carregaPedidoNoPainel();
    // The list row of the order in the panel; null when it is not listed.
    const PedidoListado *linhaDoPainel();
    void saiNotaFiscal();
    void saiCondicao();
    void teclaNaLista(QKeyEvent *event);
    void focaCampo(PanelField field);
    void voltaParaLista();

    std::unique_ptr<Ui::PostingPanel045> m_panel;
    std::unique_ptr<Ui::InstalmentPanel045> m_instalments;
    OrderFieldKeys *m_keys = nullptr;
    InstalmentGrid *m_grid = nullptr;
    int m_pedido = 0;        // the order in the panel
    QString m_condicao;      // its payment condition as stored
    bool m_focoNumPed = false;
};

} // namespace repquib
