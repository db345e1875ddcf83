#pragma once

#include "orders/item_launch_panels.h"
#include "ui/template/screen_template.h"

#include <QString>

#include <memory>

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

namespace repquib {

namespace Ui {
class OrderHeaderScreen037;
class OrderItemsScreen037;
class OrderFinalScreen037;
class OrderSwitchesPanel037;
class OrderAdjustmentsPanel037;
class OrderClientRemarkPanel037;
class OrderClientHistoryPanel037;
} // namespace Ui

class OrderDateField;
struct LoadedOrder;
struct OrderHeaderValues;
class OrderFieldKeys;
class OrderInUseMark;
class PeriodCalendar;
class PickListPanel;
class CommissionSplitPanel;
class OrderCancellationPanel;
class OrderProgrammingPanel;
class CascadeDiscountPanel;
class OrderCascadePanel;
enum class PickKind;
struct HistoryOrder;
struct PickProduct;
struct ItemScreenState;
class ItemFieldSteps;
struct ProductRow;
struct ItemEntry;
struct ItemSaveResult;
enum class PercentUse;
class ColourLaunchPanel;

// The order window ("Inclusão de pedidos"): one order at a time is started or opened
// for one client and one manufacturer. Three screens (header, items, finalisation)
// chosen by the tabs Pag1 to Pag3; the header's number field is the gate: entering it
// leaves the order shown, leaving it empty reserves a new number, leaving it with a
// number opens that order. The logic lives in the classes of this folder; the window
// binds them to its widgets.
class TRepForDet037 : public TelaPadrao {
    Q_OBJECT
public:
    explicit TRepForDet037(TDMTab &dm, QWidget *parent = nullptr);
    ~TRepForDet037() override;

    // Inputs set by the caller before the window is shown.
    int PedTra = 0;
    int Cond = 0;
    int CodCli = 0;
    void setTitleLine(const QString &text); // Label12: "Pedido: " + the client's name

    // State shared by the order entry.
    int SitPed = 0;
    int PedOk = 0;
    int NaoFazPag = 0;
    int Sai = 0;
    int PedParCal = 0;
    int CodRep = 0;
    int PedidoReservado = 0;
    int NaoGravou = 0;
    int SaiCheck = 0;
    int NaoErro = 0;
    int CapRap = 0;
    int PelaCapaRepida = 0;
    int PedSeq = 0;
    int ErroCapa = 0;
    int Key2 = 0;
    QString ParEmp;
    QString FilCol;

    // The screen shown: 1 header, 2 items, 3 finalisation.
    int telaAtual() const;
    void MostraTela1();
    void MostraTela2();
    void MostraTela3();

    void MostraMensagem(int kind, const QString &text);
    void LeParametro();

    void ProximoNumeroPedido();
    // Gives back the number reserved and never given a header.
    void releaseReservation();
    void CarregaPedido();
    void LimpaCapaPedido();
    void MarcaPedidoEmUso();
    void LiberaPedidoEmUso();
    void IniciaNovoPedido();
    void AbreUltimosPedidos();
    void GraCapClick();
    void GraCapItemClick();
    // "ITENS DO PEDIDO": the order's item list, then the order counts as not calculated.
    void ItensPedidoClick();
    // The close image: frees the order and fades the window out.
    void Image1Click();
    // A horizontal swipe on the work area: forward (to the left) or back a screen.
    void ScrollBox1Gesture(bool forward);

    // The parties and terms of the header and the client's remarks and history
    // (order_window_037_parties.cpp, _terms.cpp, _client_panels.cpp, _adjustments.cpp).
    int ConCliObs = 0;
    int TipAju = 0;
    void CarregaRepresentada();
    void AvisaPrimeiroPedido();
    void SpeedButton32Click(); // "TROCAR CLIENTE"
    void MostraObservacaoCliente();
    void MostraObservacaoGeralCliente();
    void HisCliClick();
    void CarregaAjustes();
    // The printout layout of the adjustment panel set from the order's manufacturer, as
    // the order is loaded, its header stored or its manufacturer loaded again.
    void presetLayoutType();
    void GravaAjustes();
    // The price references of the product under entry (quick list kind 7).
    void abreReferenciasItem(const PickProduct &product);

    // The item under entry on the item screen.
    const ItemScreenState &itemState() const { return *m_item; }

protected:
    void pointB() override;
    void closeSteps() override;
    void keyboardShown(bool shown) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFrame();
    void bindHeader();
    void bindScreens();
    void bindSwitches();
    void bindFieldKeys();
    void bindPickLists();
    void bindCommissionSplit();
    void bindParties();
    void bindTerms();
    void bindClientPanels();
    void bindAdjustments();
    void pickListOpening(PickKind kind, bool button);
    void quickHeaderRemarks(const QString &focus);
    void runQuickHeaderChain(bool fromCollection);
    void reopenOrderQuery();
    void showClientRemark(int codRep, bool general);
    void abrePickList(PickKind kind);
    QPoint pickListPlace(PickKind kind) const;
    void DevolveConsulta(PickKind kind, const QString &text, const QVariant &code);
    void notAvailable();
    // A change of a stored order was saved: an order received from the central office asks,
    // once per order opened, whether it becomes an order of this computer.
    void centralOrderChanged(int pedido);
    // The calculated order's total, discount and pieces in the final screen, as its printout
    // prints them.
    void showCalculatedFigures(int pedido);
    // The bottom bar's "Por email" and "Imp.Matricial", through the printout's operations.
    void VerPedClick();
    void EnviaEmailClick();
    void ImpMatClick();

    void PedidoEnter();
    void PedidoExit();
    void PedidoChange();
    bool pedidoKey(int key);
    void fillFromOrder(const LoadedOrder &order);
    void checkInUseAfterLoad();
    void showDeliveryField(bool dateField);
    // F2 beside "Código da representada": the manufacturer of a new header, chosen in
    // the manufacturer lookup; enabled while the header is new.
    void SpeedButton3Click();
    void updateManufacturerChoice();
    void showCollection();
    bool saveHeader(bool inserting);
    void keepUnchangedFields(OrderHeaderValues &values) const;
    bool currentClient(int &code);
    bool readPedido(int &pedido) const;
    // While the client's history is shown the window neither closes nor moves on.
    bool historyOpen(const QString &notice);
    bool headerStored() const;
    void focusMoved(QWidget *now);
    // The fields that still show the focus they lost while a notice was in front take
    // their leave colour: one field at a time shows the focus.
    void showFocusOnlyIn(QWidget *now);
    // The order of the last quick header, once stored, given back (header and number)
    // when it is left without items, unless it is the order about to be shown again.
    void giveBackEmptyQuickOrder(int keep = 0);
    void focusField(QWidget *field);
    // Back to a field whose value was refused as it was left: what was typed meanwhile goes
    // where the user went, never into it.
    void sendBackTo(QWidget *field);
    // A value refused once the focus has settled on another field: the keyboard goes back to the
    // refused field first, so that it is the one shown with the focus, and takes the keys, while
    // the notice says why.
    void refuseAndSendBack(QWidget *field, const QString &notice);
    void leaveWindow();

    void computerSwitchClicked(QCheckBox *box);
    void manufacturerSwitchClicked(QCheckBox *box);
    void restoreManufacturerSwitches();

    // The item screen: product choice, product data, sizes, prices and the item save.
    void bindItems();
    void bindItemFields();
    void COD_DA_FABRICAEnter();
    void COD_DA_FABRICAChange();
    // Reads the products of the header's manufacturer, unless they are held already.
    void holdManufacturerProducts();
    bool COD_DA_FABRICAKey(int key);
    void COD_DA_FABRICAExit();
    void PesquisaProduto();
    void MostraCoresProduto();
    void ConfereCodigoProduto();
    bool AbreConsultaProduto();
    void EscolheProdutoGrade();
    bool DbGridMosraProximoKey(int key, const QString &text);
    void MostraFotoProduto();
    void takeProduct(const ProductRow &row);
    void MostraDadosProduto();
    void PrecoTabela(const QString &reference);
    void UltimoPrecoCliente();
    void precoZeradoPeloCatalogo();
    void LimpaCamposItem();
    // A new order, or another order opened, starts its items with empty fields.
    void clearItemOfAnotherOrder();
    void DesPEnter();
    // Enter in the description: on to the first quantity.
    void DesPEnterKey();
    void abreReferenciasItem();
    void ReferenciaItemExit();
    void CarregaItemLancado();
    void ConfereQuantidade();
    void FocaPrimeiraQuantidade();
    void quantityFieldEnter();
    void MontaGradeTamanhos();
    void hideSizeSlots();
    void sizeButtonClicked(int slot);
    // A quantity in a size that is no column of the product's grid is refused at once.
    void checkSizeInGrid(int slot);
    void SomaQuantidades();
    void ValDigExit();
    void ValDesExit();
    void VALDESDIGExit();
    // The order's discount in value as "Desconto em valor" holds it; 0 when it is no amount.
    double orderValueDiscount() const;
    void taxFieldEnter();
    // Refuses what a percentage field holds, with a notice and the focus back in it;
    // false when the field is taken.
    bool percentRefused(QLineEdit *field, const QString &label, PercentUse use);
    void CalculaItem();
    void GravaItemClick();
    void AtualizaGradeItens();
    void LimpaPerMulPendente();
    void showOrderTotalOnItems();
    void MarcaPerMulTem();
    bool checkProductCodeFree();
    bool verificarOn() const;

    std::unique_ptr<Ui::OrderHeaderScreen037> m_header;
    std::unique_ptr<Ui::OrderItemsScreen037> m_items;
    std::unique_ptr<Ui::OrderFinalScreen037> m_final;
    std::unique_ptr<Ui::OrderSwitchesPanel037> m_switches;
    std::unique_ptr<Ui::OrderAdjustmentsPanel037> m_adjustments;
    std::unique_ptr<Ui::OrderClientRemarkPanel037> m_remark;
    std::unique_ptr<Ui::OrderClientHistoryPanel037> m_history;
    std::unique_ptr<OrderInUseMark> m_inUse;
    std::unique_ptr<ItemScreenState> m_item;
    ItemFieldSteps *m_itemSteps = nullptr;

    QStackedWidget *m_screens = nullptr;
    QRadioButton *Pag1 = nullptr;
    QRadioButton *Pag2 = nullptr;
    QRadioButton *Pag3 = nullptr;
    QPushButton *CapaRapida = nullptr;
    QPushButton *SpeedButton31 = nullptr;
    QPushButton *VerPed = nullptr;
    QPushButton *ImpMat = nullptr;
    QPushButton *EnviaEmail = nullptr;
    QFrame *TelaAjuste = nullptr;
    QFrame *Pajuste = nullptr;
    PeriodCalendar *Cal = nullptr;
    OrderDateField *m_dataPedido = nullptr;
    OrderFieldKeys *m_keys = nullptr;
    PickListPanel *TelaCon = nullptr;
    CommissionSplitPanel *TelRatCom = nullptr;
    int ConPgt = 0; // the payment-condition field a list serves: 0 header, 1 final screen
    QFrame *TelaCliObs = nullptr;
    QFrame *TelHis = nullptr;
    QList<HistoryOrder> m_historyOrders;
    QString m_generalRemarkOrder;   // the order for which the general remark was shown
    int m_remarkRep = 0;            // the manufacturer of the remark shown (0: the general one)
    PickKind m_pickReturning{};     // the list whose pick is going back into its field
    bool m_obsPedFailed = false;    // a failure to store the remark was reported already
    QMetaObject::Connection m_focusWatch; // follows the application's focus while the window lives

    // Calculation, copy, programming, deletion and cancellation (order_window_037_operations.cpp).
    void bindOperations();
    bool storedOrderOpen(int &pedido, int &codRep) const;
    void CalPedIDOClick();
    void SpeedButton33Click();
    void SpeedButton29Click();
    void EliminaPedido(int pedido);
    void SpeedButton52Click();
    void storeCancellation(bool cancelled);
    void SpeedButton59Click();
    void reloadProgrammed();
    void SpeedButton66Click();
    void programFollowUp(bool withItems);
    void SpeedButton67Click();
    OrderCancellationPanel *TelCan = nullptr;
    OrderProgrammingPanel *TelaPro = nullptr;
    PeriodCalendar *Cal2 = nullptr;

    // The cascading-discount panels of the item and final screens (order_window_037_discounts.cpp).
    void bindDiscounts();
    void SpeedButton13Click(); // "F2-Desc.mult.": the item's steps
    void DesMulAllClick();     // "F3 - Desc.mult.para todos": the template for new items
    void AbrePainelDescontos();
    void PerMulFinLClick();    // "Des.mul.sob.total": the order's steps
    void LimpaPerMulTem();
    CascadeDiscountPanel *TelaPerMul = nullptr;
    OrderCascadePanel *TelaPerMulFin = nullptr;

    // Launching many items at once: the best sellers, the client's spreadsheet and
    // the colour panel of a product sold by colour (order_window_037_launch.cpp).
    void bindLaunches();
    OrderContext launchOrder();
    void MaisVendidosClick();
    void DoExcelClick();
    void launchImported();
    void continueBestSellers();
    void RecalculaTotalItens();
    ItemEntry screenEntry();
    void AbreLancamentoCores();
    void SomaQuantidadeReferencias();
    void colourPanelLeft();
    void GravaLancamentoUnico();
    ItemSaveResult GravaLancamentoPorCor(const ItemEntry &checked);
    std::unique_ptr<ItemLaunchPanels> m_launchPanels;
    ColourLaunchPanel *TelLanCor = nullptr;
    int FazImp = 0; // a best seller was handed over: each item save brings up the next

    int m_quickNumber = 0; // the number the last quick header reserved
    int m_quickOrder = 0;  // that number once its header is stored, until the order is left
    bool m_pedidoInside = false;
    bool m_leaving = false;
    int m_centralOrderAsked = 0; // the central office's order last asked about
    bool m_closeStepsDone = false;
    bool m_escInDataEntregaD = false;
};

} // namespace repquib
