// The item screen's product data, prices and taxes: the fields filled from the
// chosen product, the table price, the client's last price, the item reference
// and its check against the order's items, the quantity check that guards the
// price fields, the price and discount fields and the item calculation.
#include "orders/order_window_037.h"

#include "orders/order_header_store.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/item_field_steps.h"
#include "orders/item_price_fields.h"
#include "orders/item_save.h"
#include "orders/money_text.h"
#include "orders/order_field_keys.h"
#include "orders/order_header_store.h"
#include "orders/order_item_state.h"
#include "orders/order_loading.h"
#include "orders/order_switches.h"
#include "platform/question_dialog.h"
#include "platform/shown_number.h"
#include "ui/template/empty_mark.h"
#include "ui/template/entry_colours.h"

#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"
#include "ui_order_items_screen_037.h"
#include "ui_order_switches_panel_037.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace repquib {

namespace {

// Fills the item fields from the chosen product or from an item already in the order, checks them
// as they are entered and left, and recalculates the item. bindItemFields attaches these steps to
// the fields. They share m_item: the product and its prices, QtdTot as the summed quantity, Teste
// as the result of the last check, and Refused for a field whose value was turned down. Key2 tells
// the leaving steps whether Escape was pressed, in which case the percentage fields are neither
// checked nor calculated. CalculaItem brings the figures together, and its callers set QtdTot to 0
// first when the quantities must be summed again.
QString decimals(double value, int places)
{
    return shownNumber(value, places, false);
}

// A saved figure as its field shows it, or with all its decimals when that form would
// drop some: the item saved again must keep what it holds.
QString keptFigure(double value, const QString &shown)
{
    // Both figures go through roundMoney, so only a difference that survives that rounding brings
    // up the long form.
    return roundMoney(typedNumberOrZero(withoutThousandsDots(shown))) == roundMoney(value) ? shown
                                                                                           : plainNumberText(value);
}

// The dots go before the number is read: "1.500,00" is read as "1500,00".
double fieldNumber(const QLineEdit *field)
{
    return typedNumberOrZero(withoutThousandsDots(field->text()));
}

} // namespace

// m_keys receives what a field accepts and the step back to the field before it; m_itemSteps
// receives what happens when a field is entered or left. The order of the registrations follows
// the fields on the way back, from ValDes up to ReferenciaItem.
void TRepForDet037::bindItemFields()
{
    using Accepts = OrderFieldKeys::Accepts;
    Ui::OrderItemsScreen037 &it = *m_items;
    // A hidden or disabled target is not tried, and the focus then stays where it is.
    auto back = [](QWidget *target) {
        return [target] {
            if (target->isVisible() && target->isEnabled())
                target->setFocus(Qt::BacktabFocusReason);
        };
    };
    m_keys->add(it.ReferenciaItem, {Accepts::Any, back(it.DesP), {}});
    m_keys->add(it.T1, {Accepts::Values, back(it.ReferenciaItem), {}});
    const std::array<QLineEdit *, kSizeSlots> boxes{it.T1, it.T2, it.T3, it.T4, it.T5, it.T6, it.T7, it.T8,
                                                    it.T9, it.T10, it.T11, it.T12, it.T13, it.T14, it.T15};
    const std::array<QPushButton *, kSizeSlots> buttons{it.T1C, it.T2C, it.T3C, it.T4C, it.T5C, it.T6C, it.T7C, it.T8C,
                                                        it.T9C, it.T10C, it.T11C, it.T12C, it.T13C, it.T14C, it.T15C};
    for (int k = 0; k < kSizeSlots; ++k) {
        // T1 is registered above with its own rule and steps back to ReferenciaItem; from the
        // second box on, each steps back to its neighbour.
        if (k > 0)
            m_keys->add(boxes[k], {Accepts::Digits, back(boxes[k - 1]), {}});
        boxes[k]->hide();
        buttons[k]->hide();
        QSizePolicy policy = boxes[k]->sizePolicy();
        // A hidden box keeps its space, so the row does not shift when a product uses fewer sizes.
        policy.setRetainSizeWhenHidden(true);
        boxes[k]->setSizePolicy(policy);
        buttons[k]->setSizePolicy(policy);
        connect(buttons[k], &QPushButton::clicked, this, [this, k] { sizeButtonClicked(k); });
        m_itemSteps->watch(boxes[k], {}, [this, k] { checkSizeInGrid(k); });
    }
    // While a saved item is being changed (Alterou is 1) the way back skips the quantities and
    // goes to ReferenciaItem.
    m_keys->add(it.Unidade, {Accepts::Any, [this] {
                                 if (m_item->Alterou == 1)
                                     m_items->ReferenciaItem->setFocus(Qt::BacktabFocusReason);
                                 else
                                     FocaPrimeiraQuantidade();
                             }, {}});
    m_keys->add(it.ValDig, {Accepts::Values, back(it.Unidade), {}});
    m_keys->add(it.PercIpi, {Accepts::Values, back(it.ValDig), {}});
    m_keys->add(it.SubTri, {Accepts::Values, back(it.PercIpi), {}});
    m_keys->add(it.Desconto, {Accepts::Values, back(it.SubTri), {}});
    m_keys->add(it.ValDes, {Accepts::Values, back(it.Desconto), {}});

    m_itemSteps->watch(it.ReferenciaItem, {}, [this] { ReferenciaItemExit(); });
    m_itemSteps->watch(it.Unidade, [this] { quantityFieldEnter(); }, {});
    m_itemSteps->watch(it.ValDig, [this] { quantityFieldEnter(); }, [this] { ValDigExit(); });
    m_itemSteps->watch(it.PercIpi, [this] { taxFieldEnter(); }, [this] {
        if (Key2 == Qt::Key_Escape || percentRefused(m_items->PercIpi, kPercIpiLabel, PercentUse::TaxRate))
            return;
        // A QtdTot of 0 makes CalculaItem sum the size boxes again.
        m_item->QtdTot = 0;
        QString price = m_items->ValDig->text();
        // Only the first dot is taken out of the shown price: "1.500,00" becomes "1500,00".
        // CalculaItem removes dots for itself when it reads the field.
        const qsizetype dot = price.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            m_items->ValDig->setText(price.remove(dot, 1));
        CalculaItem();
    });
    m_itemSteps->watch(it.SubTri, [this] { taxFieldEnter(); }, [this] {
        if (Key2 == Qt::Key_Escape || percentRefused(m_items->SubTri, kSubTriLabel, PercentUse::TaxRate))
            return;
        m_item->QtdTot = 0;
        CalculaItem();
    });
    // Entering the discount only notes the unit price in Teste; a price of zero does not send the
    // focus away, as it does for the two tax fields.
    m_itemSteps->watch(it.Desconto, [this] { m_item->Teste = fieldNumber(m_items->ValDig); }, [this] {
        if (Key2 == Qt::Key_Escape || percentRefused(m_items->Desconto, kDescontoLabel, PercentUse::Discount))
            return;
        m_item->QtdTot = 0;
        CalculaItem();
    });
    m_itemSteps->watch(it.ValDes, {}, [this] { ValDesExit(); });

    // The order's discount in value, on the final screen: money as the item fields take it.
    QLineEdit *valDesDig = m_final->VALDESDIG;
    m_keys->add(valDesDig, {Accepts::Values, back(m_final->ObsPed), QColor(Qt::white)});
    m_itemSteps->hook(valDesDig, [this](QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return with an empty carrier code also clears the carrier's name. The handler still
        // returns false, so the key goes on to its usual use.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_final->CodTra->text().isEmpty())
            m_final->LTra->clear();
        return false;
    });
    m_itemSteps->watch(valDesDig, [this] { SitPed = 999; }, [this] { VALDESDIGExit(); });
    // F2 in the discount field does the same as a click on SpeedButton13.
    m_itemSteps->hook(it.Desconto, [this](QEvent *event) {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(event)->key() != Qt::Key_F2)
            return false;
        SpeedButton13Click();
        return true;
    });
    m_itemSteps->hook(it.GravaItem, [this](QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        // Key2 is noted for every key, as the leaving steps of other fields read it.
        Key2 = static_cast<QKeyEvent *>(event)->key();
        if (Key2 != Qt::Key_Escape)
            return false;
        m_items->ValDes->setFocus(Qt::BacktabFocusReason);
        return true;
    });
}

// Shows the product held in m_item. showProductData returns optional values, and one that is not
// set leaves its field or its m_item entry as it was; PrecoPro is the exception and is taken over
// each time. Without a product nothing changes.
void TRepForDet037::MostraDadosProduto()
{
    if (!m_item->product)
        return;
    Ui::OrderItemsScreen037 &it = *m_items;
    std::optional<double> clientSt;
    try {
        clientSt = ProductData(dm()).clientSt(CodRep, CodCli);
    } catch (const DbError &) {
        // A failed read counts as no rate for this client, and the product is still shown.
        clientSt.reset();
    }
    // The stock shown is the code's, read now: the products held for the search may be older.
    try {
        if (const std::optional<QVariant> stock = ProductData(dm()).codeStock(*m_item->product))
            m_item->product->estoque = *stock;
    } catch (const DbError &) {
        // The product's own stock, as read with it, stays.
    }
    const ProductDataFields f = showProductData(*m_item->product, m_item->PrecoPro, clientSt);
    if (f.desP)
        it.DesP->setText(shownText(*f.desP));
    if (f.codDaFabrica && it.COD_DA_FABRICA->text() != *f.codDaFabrica)
        it.COD_DA_FABRICA->setText(*f.codDaFabrica);
    // The three parts are taken over together or not at all: together they identify the product in
    // IMPPED, where ReferenciaItemExit and CarregaItemLancado look for it, and a mixture would
    // find another one.
    if (f.codLinha && f.codClasse && f.seqUsuario) {
        m_item->CodLinha = *f.codLinha;
        m_item->CodClasse = *f.codClasse;
        m_item->SeqUsuario = *f.seqUsuario;
    }
    it.FatMul->setText(QStringLiteral("1"));
    m_item->PrecoPro = f.precoPro;
    if (f.precoProOri)
        m_item->PrecoProOri = *f.precoProOri;
    if (f.valDig)
        it.ValDig->setText(*f.valDig);
    if (f.lPreco) {
        // The price and stock labels appear together, even when only the price has a new text.
        it.LPreco->setText(*f.lPreco);
        it.LPreco->show();
        it.EstLab->show();
    }
    if (f.estLab)
        it.EstLab->setText(*f.estLab);
    if (f.unidade)
        it.Unidade->setText(shownText(*f.unidade));
    if (f.preco)
        m_item->Preco = *f.preco;
    if (f.percIpi)
        it.PercIpi->setText(*f.percIpi);
    if (f.subTri)
        it.SubTri->setText(*f.subTri);
    for (QWidget *shown : std::initializer_list<QWidget *>{it.DesP, it.Unidade, it.ValDig, it.TelaMostraItem})
        shown->show();
}

// Replaces the price by the table's price for one reference. After a failed read PrecoPro and the
// fields stay as they were; a price for which tablePriceTexts gives no texts changes PrecoPro but
// not the fields.
void TRepForDet037::PrecoTabela(const QString &reference)
{
    if (!m_item->product)
        return;
    const ProductRow &p = *m_item->product;
    try {
        m_item->PrecoPro =
            ProductData(dm()).tablePrice(p.codLinha.toInt(), p.codClasse.toInt(), p.seqUsuario.toInt(), reference);
    } catch (const DbError &) {
        return; // the reference price stays
    }
    if (const std::optional<TablePriceTexts> texts = tablePriceTexts(m_item->PrecoPro)) {
        m_items->LPreco->setText(texts->lPreco);
        m_items->ValDig->setText(texts->valDig);
        m_items->LPreco->show();
    }
}

// The current order's number goes into the search along with the product, client and manufacturer
// codes. An error is not reported, since the two labels are only information.
void TRepForDet037::UltimoPrecoCliente()
{
    if (!m_item->product)
        return;
    int pedido = 0;
    readPedido(pedido);
    try {
        const LastClientPrice last = ProductData(dm()).lastClientPrice(
            m_item->product->codDaFabrica.toString(), CodCli, m_header->CodigoFornecedor->text().toInt(), pedido);
        m_items->UltPed1->setText(last.line1);
        m_items->UltPed2->setText(last.line2);
    } catch (const DbError &) {
        // The labels keep what they showed.
    }
}

// Acts only when the price field holds exactly "0,00"; any other text, including "0", is left
// alone. It then shows the product's own price and stock.
void TRepForDet037::precoZeradoPeloCatalogo()
{
    if (m_items->ValDig->text() != QLatin1String("0,00") || !m_item->product)
        return;
    const ProductRow &p = *m_item->product;
    bool priceOk = false;
    bool stockOk = false;
    const double price = p.precoVenda.toDouble(&priceOk);
    const double stock = p.estoque.toDouble(&stockOk);
    // If either figure is no number, neither is used. The field then gets "0", so a second call no
    // longer matches "0,00" and does nothing.
    if (!priceOk || !stockOk) {
        m_items->LPreco->setText(formatCurrency(0));
        m_items->ValDig->setText(QStringLiteral("0"));
        return;
    }
    m_items->LPreco->setText(formatCurrency(price));
    m_items->EstLab->setText(QStringLiteral("EST.: ") + shownQuantity(stock));
    m_items->ValDig->setText(formatAmount(price));
}

// Empties the size boxes, price, IPI rate, net value and unit for the next item. Desconto and
// ValDes are not touched here.
void TRepForDet037::LimpaCamposItem()
{
    Ui::OrderItemsScreen037 &it = *m_items;
    for (QLineEdit *box : {it.T1, it.T2, it.T3, it.T4, it.T5, it.T6, it.T7, it.T8, it.T9, it.T10, it.T11, it.T12,
                           it.T13, it.T14, it.T15, it.ValDig, it.PercIpi, it.ValLiqDis, it.Unidade})
        box->clear();
    // With the St switch checked the ST rate stays in the field and carries over to the next item.
    if (!m_switches->St->isChecked())
        it.SubTri->clear();
    it.UltPed1->clear();
    it.UltPed2->clear();
    it.FatMul->setText(QStringLiteral("1"));
}

// Finds out whether the product in this colour is already in the order. If it is, the user either
// changes the saved line or is sent back to the product code.
void TRepForDet037::ReferenciaItemExit()
{
    if (Key2 == Qt::Key_Escape && m_item->Alterou == 1)
        m_items->COD_DA_FABRICA->setFocus(Qt::BacktabFocusReason);
    if (verificarOn() || !m_item->product)
        return;
    // An empty colour becomes "." in the field as well as in the query. CarregaItemLancado reads
    // the colour from the field, so both must look for the same value.
    const QString cor = m_items->CorP->text().isEmpty() ? QStringLiteral(".") : m_items->CorP->text();
    m_items->CorP->setText(cor);
    int pedido = 0;
    readPedido(pedido);
    const int found =
        Statement(dm().DalmorQuib, QStringLiteral("select count(*) from IMPPED where PEDIDO = ? and FORNECEDOR = ? "
                                                  "and CLASSE = ? and SEQUSUARIO = ? and COR = ?"))
            .scalar({pedido, m_item->CodLinha, m_item->CodClasse, m_item->SeqUsuario, cor})
            .toInt();
    // Reset before the question, so an item not yet in the order, or a "no", leaves Alterou at 0.
    // It becomes 1 just before the saved line is loaded.
    m_item->Alterou = 0;
    if (found == 0)
        return;
    if (askQuestion(QStringLiteral("Já lançado - Alterar?"), true) == Answer::Yes) {
        m_item->Alterou = 1;
        CarregaItemLancado();
        return;
    }
    m_items->COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
}

// Leaves its answer in Teste: the first quantity that is not zero, not the sum. Boxes holding 0,
// nothing, 6 and 4 give 6. With no quantity Teste is 0, the message appears and the focus goes to
// DesP.
void TRepForDet037::ConfereQuantidade()
{
    Ui::OrderItemsScreen037 &it = *m_items;
    for (const QLineEdit *box : {it.T1, it.T2, it.T3, it.T4, it.T5, it.T6, it.T7, it.T8, it.T9, it.T10, it.T11, it.T12,
                                 it.T13, it.T14, it.T15}) {
        const double quantity = typedNumberOrZero(box->text());
        if (quantity != 0) {
            m_item->Teste = quantity;
            return;
        }
    }
    m_item->Teste = 0;
    MostraMensagem(0, QStringLiteral("Quantidade zerada"));
    it.DesP->setFocus(Qt::OtherFocusReason);
}

// Boxes that are hidden or disabled are passed over; when no box can be used the focus goes to the
// product code.
void TRepForDet037::FocaPrimeiraQuantidade()
{
    Ui::OrderItemsScreen037 &it = *m_items;
    for (QLineEdit *box : {it.T1, it.T2, it.T3, it.T4, it.T5, it.T6, it.T7, it.T8, it.T9, it.T10, it.T11, it.T12,
                           it.T13, it.T14, it.T15}) {
        if (box->isVisible() && box->isEnabled()) {
            box->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    it.COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
}

// Guards the unit and price fields: without a quantity the user is sent back. ConfereQuantidade
// has by then put the focus on DesP, and the code below gives it its final place.
void TRepForDet037::quantityFieldEnter()
{
    SomaQuantidadeReferencias();
    ConfereQuantidade();
    if (m_item->Teste != 0)
        return;
    m_items->TelAss->hide();
    const int lanPorRef = m_item->product ? m_item->product->lanPorRef.toInt() : 0;
    // For a lanPorRef of 2 or 3 the focus does not go to the size boxes but to the product code
    // when CanCor is 1, otherwise to DesP. Without a product the value counts as 0.
    if (lanPorRef == 2 || lanPorRef == 3) {
        (m_item->CanCor == 1 ? m_items->COD_DA_FABRICA : m_items->DesP)->setFocus(Qt::OtherFocusReason);
        return;
    }
    FocaPrimeiraQuantidade();
}

// A unit price of zero sends the focus back to the price, as there is nothing a tax rate could
// apply to.
void TRepForDet037::taxFieldEnter()
{
    m_item->Teste = unitPriceCheck(m_items->ValDig->text());
    if (m_item->Teste != 0)
        return;
    MostraMensagem(0, QStringLiteral("Valor Unitário zerado"));
    m_items->ValDig->setFocus(Qt::OtherFocusReason);
}

// True means that the caller must stop without calculating. The rule depends on the use, a tax
// rate or a discount.
bool TRepForDet037::percentRefused(QLineEdit *field, const QString &label, PercentUse use)
{
    // Another field's refusal is sending the focus back: this one waits, unchecked and
    // not calculated, until it is left again.
    if (m_item->Refused && m_item->Refused != field)
        return true;
    const QString refusal = percentRefusal(label, field->text(), use);
    if (refusal.isEmpty())
        return false;
    // Set before the focus moves, because sending it back makes another field lose it and run its
    // own leaving step.
    m_item->Refused = field;
    refuseAndSendBack(field, refusal);
    field->selectAll();
    // Cleared by a posted step and not at once, so the leaving steps set off by the returning
    // focus still find the refusal.
    m_itemSteps->post([this] { m_item->Refused = nullptr; });
    return true;
}

// leaveUnitPrice works on copies of the three texts. If it returns false they are dropped, and an
// empty price alone is turned into "0". If it returns true all three go back to the screen, since
// price and discounts depend on each other. Nothing is calculated here; that happens when a later
// field is left.
void TRepForDet037::ValDigExit()
{
    ItemPriceFields fields{m_items->ValDig->text(), m_items->Desconto->text(), m_items->ValDes->text()};
    const ItemReferencePrices prices{m_item->Preco, m_item->PrecoProOri};
    const bool escape = Key2 == Qt::Key_Escape;
    if (!leaveUnitPrice(fields, prices, m_switches->CalDes->isChecked(), escape)) {
        if (m_items->ValDig->text().trimmed().isEmpty())
            m_items->ValDig->setText(QStringLiteral("0"));
        return;
    }
    m_items->ValDig->setText(fields.valDig);
    m_items->Desconto->setText(fields.desconto);
    m_items->ValDes->setText(fields.valDes);
}

void TRepForDet037::ValDesExit()
{
    if (m_item->Refused && m_item->Refused != m_items->ValDes)
        return; // left as another field's refusal sends the focus back there

    ItemPriceFields fields{m_items->ValDig->text(), m_items->Desconto->text(), m_items->ValDes->text()};
    const ItemReferencePrices prices{m_item->Preco, m_item->PrecoProOri};
    const bool escape = Key2 == Qt::Key_Escape;
    if (!leaveValueDiscount(fields, prices, m_switches->CalDes->isChecked(), escape))
        return;
    m_items->Desconto->setText(fields.desconto);
    m_items->ValDes->setText(fields.valDes);
    // After Escape the texts are still written back, but the item is not recalculated.
    if (escape)
        return;
    m_item->QtdTot = 0;
    CalculaItem();
}

// Calculates the item from what the fields show now, for the order, product code and colour given.
// An unreadable price ends it early, and the earlier results stay in m_item and on the screen.
void TRepForDet037::CalculaItem()
{
    Ui::OrderItemsScreen037 &it = *m_items;
    // A QtdTot that is not 0 is used as it stands, so a caller that has changed a quantity must
    // set it to 0 first.
    if (m_item->QtdTot == 0)
        SomaQuantidades();
    const std::optional<double> price = readTypedNumber(withoutThousandsDots(it.ValDig->text()));
    if (!price)
        return;
    ItemPriceInput input;
    input.price = *price;
    input.quantity = m_item->QtdTot;
    input.valueDiscountPerUnit = fieldNumber(it.ValDes);
    input.discountPercent = typedPercentOrZero(it.Desconto->text());
    input.ipiRate = typedPercentOrZero(it.PercIpi->text());
    input.stRate = typedPercentOrZero(it.SubTri->text());
    // These three switches come from ParEmp, which CarregaAjustes loads for the manufacturer, and
    // not from the item's fields.
    input.withoutIpi = manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::SI);
    input.withoutSt = manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::SB);
    input.discountOnItems = manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::IncItens);
    int pedido = 0;
    readPedido(pedido);
    const ItemPriceResult result =
        CascadeDiscounts(dm(), pedido).calculateItem(input, it.COD_DA_FABRICA->text(), it.CorP->text());
    // All three results are kept in m_item, while the screen shows only the value with taxes.
    m_item->ValLiq = result.valLiq;
    m_item->ValLiqComImp = result.valLiqComImp;
    m_item->Des = result.des;
    it.ValLiqDis->setText(formatAmount(result.valLiqComImp));
}

double TRepForDet037::orderValueDiscount() const
{
    return typedNumberOrZero(m_final->VALDESDIG->text());
}

void TRepForDet037::VALDESDIGExit()
{
    QLineEdit *field = m_final->VALDESDIG;
    // Comes before the Escape test, so the field is never left empty. An empty text becomes "0",
    // passes the check below and is stored as no discount.
    if (field->text().trimmed().isEmpty())
        field->setText(QStringLiteral("0"));
    if (Key2 == Qt::Key_Escape)
        return;
    // "10,50" is ten and a half; "1.500,00" fifteen hundred; what is no amount is
    // refused, never written as another figure.
    const std::optional<double> value = readTypedNumber(field->text());
    // Zero is accepted and a negative amount is refused. Nothing has been stored at this point,
    // and the text stays selected for retyping.
    if (!value || *value < 0.0) {
        refuseAndSendBack(field, QStringLiteral("Desconto em valor: VALOR INVÁLIDO - DIGITE SÓ NÚMEROS, COM VÍRGULA "
                                                "NOS CENTAVOS (EX.: 10,50)"));
        field->selectAll();
        return;
    }
    int pedido = 0;
    readPedido(pedido);
    OrderHeaderStore(dm()).storeOrderValueDiscount(pedido, *value);
    // The formatted amount is shown only after the store call has returned, so an error there
    // leaves the typed text.
    field->setText(formatAmount(*value));
}

// Puts the saved line back into the fields for changing. The order, the three product parts and
// the colour must be those of ReferenciaItemExit's count, or another line would be found.
void TRepForDet037::CarregaItemLancado()
{
    Ui::OrderItemsScreen037 &it = *m_items;
    int pedido = 0;
    readPedido(pedido);
    Statement row(dm().DalmorQuib,
                  QStringLiteral("select TIPO, QTDTOTAL, PERCDES, VALORDIGITADO, SUBTRI, IPIPER, T1, T2, T3, T4, T5, "
                                 "T6, T7, T8, T9, T10, T11, T12, T13, T14, T15 from IMPPED where PEDIDO = ? and "
                                 "FORNECEDOR = ? and CLASSE = ? and SEQUSUARIO = ? and COR = ? order by SEQ"));
    row.exec({pedido, m_item->CodLinha, m_item->CodClasse, m_item->SeqUsuario, it.CorP->text()});
    // Only the first line by SEQ is used; with no line the fields stay as they are.
    if (!row.next())
        return;
    std::array<QVariant, kSizeSlots> columns;
    // Six other columns come first in the select, so T1 is column 6 and T15 column 20. A column
    // added before T1 moves this offset and the indices below.
    for (int n = 0; n < kSizeSlots; ++n)
        columns[n] = row.value(6 + n);
    std::array<QLineEdit *, kSizeSlots> boxes{it.T1, it.T2, it.T3, it.T4, it.T5, it.T6, it.T7, it.T8,
                                              it.T9, it.T10, it.T11, it.T12, it.T13, it.T14, it.T15};
    SlotTexts captions;
    const std::array<QPushButton *, kSizeSlots> buttons{it.T1C, it.T2C, it.T3C, it.T4C, it.T5C, it.T6C, it.T7C, it.T8C,
                                                        it.T9C, it.T10C, it.T11C, it.T12C, it.T13C, it.T14C, it.T15C};
    // The captions are read off the buttons, so the size row has to be set up for this product
    // before this runs.
    for (int k = 0; k < kSizeSlots; ++k)
        captions[k] = buttons[k]->text();
    const LoadedSlots loaded = loadSavedSlots(m_item->sizes, captions, row.value(0), row.value(1), columns);
    for (int k = 0; k < kSizeSlots; ++k) {
        // A slot without a loaded value keeps the text of its box.
        if (loaded.boxes[k])
            boxes[k]->setText(*loaded.boxes[k]);
    }
    if (loaded.counter1)
        m_item->WT[0] = *loaded.counter1;
    const double desconto = row.value(2).toDouble();
    const double valDig = row.value(3).toDouble();
    const double subTri = row.value(4).toDouble();
    const double percIpi = row.value(5).toDouble();
    // The discount is shown with three decimals, the two tax rates with two. keptFigure switches
    // to the full figure where that would lose something, so saving again does not alter the line.
    it.Desconto->setText(keptFigure(desconto, decimals(desconto, 3)));
    it.ValDig->setText(keptFigure(valDig, formatAmount(valDig)));
    it.SubTri->setText(keptFigure(subTri, decimals(subTri, 2)));
    it.PercIpi->setText(keptFigure(percIpi, decimals(percIpi, 2)));
}

} // namespace repquib
