#pragma once

#include "ui/template/screen_template.h"

#include <QString>

#include <array>
#include <functional>
#include <memory>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace repquib {

namespace Ui {
class ItemListPanel040;
class ItemListTemplatePanel040;
class ItemListReferencePanel040;
} // namespace Ui

class ItemListModel;
class OrderItemList;
struct ItemListRecalculation;

// "ITENS DO PEDIDO": the items of one order listed and corrected after they were
// entered. Cells are typed in place; the size columns carry the names of the
// current item's size grid; the item's cascade steps are shown beside the list;
// a discount template can be given to every item or to those without steps;
// items can be deleted and all prices changed to a price-table reference.
// The order window opens it modally with Pedido and CodRep set.
class TRepForDet040 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet040(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet040() override;

    // Inputs.
    int Pedido = 0;
    int CodRep = 0;

    // State.
    int ItemSalva = 0;
    int ErroQtd = 0;
    int TipDes = 0;
    QString Referencia;
    std::array<int, 15> T{};

    void CarregaItensPedido();
    void AjustaColunasTamanho();
    void SomaQuantidadeItem();
    void MostraDescontosItem();
    void RecalculaItens();
    void MontaListaReferenciasRepresentada();
    void SelecionaReferencia();

    // Handlers of the buttons.
    void Button1Click();        // "Grava" of the item's steps
    void SpeedButton9Click();   // "Deleta" of the item's steps
    void SpeedButton6Click();   // "Elim.todos desc.mult."
    void SpeedButton5Click();   // "Deleta item"
    void SpeedButton10Click();  // "Deleta todos os itens"
    void abreModelo(int tipDes); // "Desc.mult.para todos" (1), "...para os sem desc." (2)
    void Button25Click();       // "Grava" of the template
    void SpeedButton15Click();  // "Deleta" of the template
    void SpeedButton7Click();   // "Aplica"
    void SpeedButton8Click();   // "Sai"
    void SpeedButton1Click();   // "Altera preço por referência"
    void SpeedButton17Click();  // "CANCELA" of the reference panel
    // The close image.
    void Image1Click();

    // Widgets, for the tests.
    QTableView *DBGrid1() const;
    QTableView *DBGrid7() const;
    QTableView *DBGrid9() const;
    QTableView *GridCon() const;
    QLineEdit *PerMul() const;
    QLineEdit *PerMulTem() const;
    QWidget *TelaPerMul() const;
    QWidget *TelaCon() const;
    QPushButton *footerButton(const QString &name) const;
    ItemListModel *listModel() const { return m_model; }

protected:
    void pointB() override;
    void closeSteps() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildFooter();
    void bindPercentField(QLineEdit *field, QWidget *next);
    // R: the current row becomes ItemSalva, its sizes are summed and its steps shown.
    void refreshRow(bool withSizes);
    void positionOn(int item);
    int currentItem() const;
    void showRecalculation(const ItemListRecalculation &result);
    void showTemplate();
    bool guard(const std::function<void()> &step);

    std::unique_ptr<Ui::ItemListPanel040> m_ui;
    std::unique_ptr<Ui::ItemListTemplatePanel040> m_template;
    std::unique_ptr<Ui::ItemListReferencePanel040> m_reference;
    std::unique_ptr<OrderItemList> m_list;
    QWidget *m_panel = nullptr;
    QWidget *m_templatePanel = nullptr;
    QWidget *m_referencePanel = nullptr;
    ItemListModel *m_model = nullptr;
    QStandardItemModel *m_steps = nullptr;
    QStandardItemModel *m_templateRows = nullptr;
    QStandardItemModel *m_references = nullptr;
    bool m_refreshing = false;
};

} // namespace repquib
