#pragma once

#include "order_items/best_sellers.h"

#include <QDate>
#include <QFrame>

#include <memory>
#include <optional>

class QAbstractTableModel;
class QTableView;

namespace repquib {

namespace Ui {
class BestSellersPanelUi;
}

class RankingModel;
class TDMTab;

// The panel "Produtos mais vendidos nos últimos 6 meses" (TelRan) of the item
// screen: the ranking with the client's latest purchases, where the user types
// the quantities to import; "IMPORTAR PARA O PEDIDO" saves them as items.
class BestSellersPanel : public QFrame {
    Q_OBJECT
public:
    BestSellersPanel(TDMTab &dm, QWidget *parent = nullptr);
    ~BestSellersPanel() override;

    // "MAIS VENDIDOS": builds the ranking, or offers to keep the one built.
    void MontaMaisVendidos(const OrderContext &order, const QDate &today = QDate::currentDate());
    void SpeedButton70Click(); // "IMPORTAR PARA O PEDIDO"
    void SpeedButton72Click(); // "CANCELA"
    void MostraClick();
    // After the product handed over was saved: the next row marked for import,
    // largest Qtd first, marked imported. Empty when none is left.
    std::optional<ProductRow> nextMarked();

    std::vector<RankingRow> &ranking() { return m_rows; }
    QTableView *DBGrid6() const;
    QAbstractTableModel *model() const;
    // The products marked for import, shown while the ones handed over are entered.
    QFrame *TelaLanTam() const;
    // The rows the grid shows (all, or those the client bought), by Qtd.
    int shownRows() const;

Q_SIGNALS:
    // The import stopped at a product that needs sizes or colours: the item
    // screen takes it over.
    void productHanded(const repquib::ProductRow &product);
    // The import is over (items were saved): the running total is the caller's.
    void imported();
    void cancelled();

private:
    void showRanking();

    TDMTab &m_dm;
    std::unique_ptr<Ui::BestSellersPanelUi> m_ui;
    std::unique_ptr<BestSellers> m_sellers;
    std::vector<RankingRow> m_rows;
    RankingModel *m_model = nullptr;
    QFrame *m_toImport = nullptr;
    RankingModel *m_toImportModel = nullptr;
};

} // namespace repquib
