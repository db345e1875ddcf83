#pragma once

#include "ui/template/screen_template.h"

class QLabel;
class QPushButton;
class QTableView;

namespace repquib {

class SettlementGrid;

// The order settlement dialog: where one order stands after its invoices were posted.
// Four grids over the shared queries, for the order in Pedido: the order's delivered
// amount and balances (QCapPed), the client's instalments (QDebCli), the sales people's
// commission movements (QComVen) and the posted invoices (QNfPed); the order, the
// instalments and the invoices are edited in their cells. The status button switches the
// order between open and closed, "E X T O R N A   N O T  A" reverses the invoice selected.
// Opened by the order query, invoice posting and order cycle windows with QCapPed on the
// order; on its close the four queries hold that order's rows.
class TRepForDet083 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet083(TDMTab &dm, QWidget *parent = nullptr);

    int Pedido = 0;

    QTableView *DBGrid1 = nullptr;      // the order
    QTableView *DBGridDebCli = nullptr; // its instalments
    QTableView *DBGrid2 = nullptr;      // its commission movements
    QTableView *DBGrid3 = nullptr;      // its invoices
    QLabel *Label5 = nullptr;
    QPushButton *BitBtnStatus = nullptr;
    QPushButton *DelDeb = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // (Re)loads the four shared queries for Pedido.
    void CarregaCicloPedido();
    // The status button: open becomes closed, anything else open.
    void BitBtnStatusClick();
    // Asks, then reverses the invoice selected in DBGrid3; nothing without one.
    void BitBtn2Click();

protected:
    void pointA() override;
    void pointB() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostraSituacao(int lancado);
    void recarregaGrades();
    QTableView *grade(SettlementGrid *model, const QString &name, const QString &caption, int top, int height);

    SettlementGrid *m_pedido = nullptr;
    SettlementGrid *m_debitos = nullptr;
    SettlementGrid *m_comissoes = nullptr;
    SettlementGrid *m_notas = nullptr;
};

} // namespace repquib
