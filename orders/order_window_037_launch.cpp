// Launching many items at once from the item screen: the best sellers ("MAIS
// VENDIDOS") and a client's spreadsheet ("DO EXCEL"), whose panels the program
// hands over, and the colour panel of a product sold by colour.
#include "orders/order_window_037.h"
#include "orders/order_window_037_sai.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/option_flags.h"
#include "orders/cascade_discount.h"
#include "orders/colour_launch_panel.h"
#include "orders/item_field_steps.h"
#include "orders/item_save.h"
#include "orders/launch_by_reference.h"
#include "orders/money_text.h"
#include "orders/order_item_state.h"
#include "orders/order_loading.h"
#include "orders/order_recalculation.h"
#include "orders/order_switches.h"
#include "platform/error_dialog.h"

#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"
#include "ui_order_items_screen_037.h"

#include <QPushButton>
#include <QStackedWidget>

namespace repquib {

void TRepForDet037::bindLaunches()
{
    QWidget *screen = m_screens->widget(1);
    if (const ItemLaunchPanelsMaker &make = itemLaunchPanelsMaker()) {
        ItemLaunchPanels::Events events;
        events.imported = [this] { launchImported(); };
        events.handed = [this](const ProductRow &product) {
            FazImp = 1;
            takeProduct(product);
        };
        events.cancelled = [this](bool emptyCode) {
            if (emptyCode) {
                Sai = order_window_sai::kSaiWriting;
                m_items->COD_DA_FABRICA->clear();
            }
            Sai = order_window_sai::kSaiScreen;
            m_items->COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
        };
        m_launchPanels = make(dm(), screen, std::move(events));
    }
    connect(m_items->MaisVendidos, &QPushButton::clicked, this, &TRepForDet037::MaisVendidosClick);
    connect(m_items->DoExcel, &QPushButton::clicked, this, &TRepForDet037::DoExcelClick);

    TelLanCor = new ColourLaunchPanel(screen);
    TelLanCor->left = [this] { colourPanelLeft(); };
    TelLanCor->cancelled = [this] {
        m_items->TelAss->hide();
        m_item->RetItem = 9;
        NaoFazPag = 0;
        m_items->COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
        // After the code field's enter step, which clears it: the price and unit
        // fields send the focus back to the code instead of opening the panel again.
        m_itemSteps->post([this] { m_item->CanCor = 1; });
    };
}

OrderContext TRepForDet037::launchOrder()
{
    OrderContext order;
    readPedido(order.pedido);
    order.codRep = m_header->CodigoFornecedor->text().toInt();
    order.codCli = CodCli;
    order.colecao = m_header->Colecao->text();
    order.referencia = m_header->Referencia->text();
    order.withoutIpi = manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::SI);
    order.withoutSt = manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::SB);
    order.discountOnItems = manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::IncItens);
    order.typedPriceWithTaxes = countsTypedPriceWithTaxes(ParEmp);
    return order;
}

void TRepForDet037::MaisVendidosClick()
{
    if (!m_launchPanels) {
        notAvailable();
        return;
    }
    m_launchPanels->openBestSellers(launchOrder());
}

void TRepForDet037::DoExcelClick()
{
    if (!m_launchPanels) {
        notAvailable();
        return;
    }
    m_launchPanels->openSpreadsheet(launchOrder());
}

void TRepForDet037::launchImported()
{
    SitPed = 999;
    m_item->RetItem = 9;
    RecalculaTotalItens();
    AtualizaGradeItens();
    Sai = order_window_sai::kSaiWriting;
    m_items->COD_DA_FABRICA->clear();
    Sai = order_window_sai::kSaiScreen;
    m_items->COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
}

// A product brought up by the best sellers' import, filled in as the product
// choice fills it; the user enters its sizes or colours and saves.
void TRepForDet037::takeProduct(const ProductRow &row)
{
    Ui::OrderItemsScreen037 &it = *m_items;
    Sai = order_window_sai::kSaiWriting;
    it.COD_DA_FABRICA->setText(row.codDaFabrica.toString());
    m_item->product = row;
    m_item->CodLinha = row.codLinha.toInt();
    m_item->CodClasse = row.codClasse.toInt();
    m_item->SeqUsuario = row.seqUsuario.toInt();
    m_item->LanPorCor = 0;
    // The prices found for the product before it go with it, as on entering the code field.
    m_item->PrecoPro = 0;
    hideSizeSlots();
    LimpaCamposItem();
    MostraDadosProduto();
    MostraFotoProduto();
    UltimoPrecoCliente();
    MontaGradeTamanhos();
    PrecoTabela(m_header->Referencia->text());
    it.TelAss->hide();
    it.DbGridMosraProximo->hide();
    it.TelaMostraItem->show();
    const int lanPorRef = row.lanPorRef.toInt();
    if (lanPorRef == 2 || lanPorRef == 3)
        it.DesP->setFocus(Qt::OtherFocusReason);
    else
        FocaPrimeiraQuantidade();
}

void TRepForDet037::continueBestSellers()
{
    if (FazImp != 1 || !m_launchPanels)
        return;
    if (const std::optional<ProductRow> next = m_launchPanels->nextBestSeller())
        takeProduct(*next);
}

void TRepForDet037::RecalculaTotalItens()
{
    int pedido = 0;
    readPedido(pedido);
    try {
        const OrderTotals totals = OrderRecalculation(dm()).runningTotal({.pedido = pedido,
                                                                          .switches = calculationSwitches(ParEmp),
                                                                          .orderValueDiscount = orderValueDiscount(),
                                                                          .sizesAsStored = false});
        m_items->TotPedItem->setText(formatCurrency(totals.valorPedido));
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

void TRepForDet037::AbreLancamentoCores()
{
    if (!m_item->product)
        return;
    const ProductRow &product = *m_item->product;
    std::vector<ColourLine> lines;
    try {
        const bool byName = ManufacturerFlags(ParEmp).isOn(ManufacturerFlags::position(ManufacturerFlags::LanModCor));
        lines = colourList(dm(), product.codLinha.toInt(), product.codClasse.toInt(), product.seqUsuario.toInt(), byName);
    } catch (const DbError &) {
        m_items->COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Beside the product code, from its top.
    QWidget *screen = m_screens->widget(1);
    const QPoint code = m_items->COD_DA_FABRICA->mapTo(screen, QPoint(0, 0));
    const int left = std::clamp(code.x() + 50, 0, std::max(0, screen->width() - TelLanCor->width()));
    const int top = std::clamp(code.y(), 0, std::max(0, screen->height() - TelLanCor->height()));
    TelLanCor->move(left, top);
    NaoFazPag = 1;
    m_item->LanPorCor = 1;
    TelLanCor->open(std::move(lines));
}

void TRepForDet037::SomaQuantidadeReferencias()
{
    const int lanPorRef = m_item->product ? m_item->product->lanPorRef.toInt() : 0;
    if (lanPorRef != 2 && lanPorRef != 3)
        return;
    int total = 0;
    for (const ColourLine &line : TelLanCor->lines())
        total += line.qtd;
    m_items->T1->setText(plainNumberText(total));
}

// Esc or "Sair" in the colour panel.
void TRepForDet037::colourPanelLeft()
{
    NaoFazPag = 0;
    const int lanPorRef = m_item->product ? m_item->product->lanPorRef.toInt() : 0;
    if (lanPorRef == 2)
        GravaLancamentoUnico();
    m_items->TelAss->hide();
    m_item->RetItem = 9;
    if (lanPorRef == 2) {
        RecalculaTotalItens();
        AtualizaGradeItens();
        m_items->COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
        continueBestSellers();
    } else {
        // The price is completed and "GRAVA ITEM" saves one item per colour.
        m_items->ValDig->setFocus(Qt::OtherFocusReason);
    }
}

// One item whose description lists the colours with their quantities.
void TRepForDet037::GravaLancamentoUnico()
{
    if (!m_item->product)
        return;
    const QString description = m_item->product->descricao.toString();
    const std::vector<ColourLine> &lines = TelLanCor->lines();
    const SingleLaunch launch = singleLaunch(description, lines);
    if (launch.total == 0)
        return;
    m_items->DesP->setText(launch.description);
    m_items->T1->setText(plainNumberText(launch.total));
    ItemSaveResult saved;
    try {
        saved = saveSingleLaunch(dm(), screenEntry(), description, lines);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    if (!saved.saved) {
        MostraMensagem(0, saved.message);
        return;
    }
    SitPed = 999;
}

// "GRAVA ITEM" for a product launched in line: one item per colour with a
// quantity, the price, IPI and ST typed once for all; the discounts typed for
// the product went to every one, and go from the pending rows now.
ItemSaveResult TRepForDet037::GravaLancamentoPorCor(const ItemEntry &checked)
{
    ItemSaveResult last;
    last.saved = true; // the screen moves on to the next product whatever was refused
    last.entry = checked;
    try {
        for (const ItemSaveResult &result : saveLaunchPerColour(dm(), checked, TelLanCor->lines())) {
            if (result.saved)
                last.price = result.price;
            else if (!result.message.isEmpty())
                MostraMensagem(0, result.message);
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    LimpaPerMulPendente();
    Cond = 9;
    return last;
}

} // namespace repquib
