// "GRAVA ITEM": the item under entry saved into the order with its sizes, prices
// and discounts, the order's running total shown, and the item grid read again.
#include "orders/order_window_037.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/item_save.h"
#include "orders/money_text.h"
#include "orders/order_item_state.h"
#include "orders/order_loading.h"
#include "orders/order_recalculation.h"
#include "orders/order_switches.h"
#include "platform/error_dialog.h"
#include "platform/shown_number.h"
#include "ui/template/empty_mark.h"

#include "ui/template/window_catalog.h"

#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"
#include "ui_order_items_screen_037.h"
#include "ui_order_switches_panel_037.h"

#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTextEdit>

namespace repquib {

namespace {

// The columns of the item grid: title, IMPPED column and how it shows.
struct ItemColumn {
    const char *title;
    const char *column;
    int decimals; // -1: as text
    bool grouped;
};
// AtualizaGradeItens builds both the titles and the select list from this table, so an entry's
// position is its grid column and its result column at once. An entry put in before DESCRICAO also
// moves the stretched section, which is set by the fixed index 2.
constexpr ItemColumn kItemColumns[] = {
    {"Item", "ITEM", -1, false},
    {"Produto", "PRODUTO", -1, false},
    {"Descrição", "DESCRICAO", -1, false},
    {"Cor", "COMPLEMENTO", -1, false},
    {"Qtd.", "QTDTOTAL", 0, true},
    {"Valor digitado", "VALORDIGITADO", 2, true},
    {"Desc.(%)", "PERCDES", 3, false},
    {"Ipi(%)", "IPIPER", 2, false},
    {"St(%)", "SUBTRI", 2, false},
    {"Preço unitário", "PRECOUNITARIO", 2, true},
};

QString cellText(const QVariant &value, const ItemColumn &column)
{
    if (column.decimals < 0 || value.isNull())
        return shownText(value.toString().trimmed()); // the mark of an empty text shows empty
    return shownNumber(value.toDouble(), column.decimals, column.grouped);
}

} // namespace

// Collects the screen as it stands and checks nothing: the typed numbers stay text, and the save
// hands them back as its checks left them. tipo, sizes and quantity are not filled here;
// GravaItemClick adds them once the quantities have been matched to the product's grid.
ItemEntry TRepForDet037::screenEntry()
{
    Ui::OrderItemsScreen037 &it = *m_items;
    const bool noCheck = verificarOn();
    int pedido = 0;
    readPedido(pedido);

    ItemEntry entry;
    entry.pedido = pedido;
    entry.manufacturer = m_header->CodigoFornecedor->text().toInt();
    entry.noProductCheck = noCheck;
    if (m_item->product) {
        const ProductRow &p = *m_item->product;
        entry.codLinha = p.codLinha.toInt();
        entry.codClasse = p.codClasse.toInt();
        entry.seqUsuario = p.seqUsuario.toInt();
        bool ok = false;
        const int lanPorRef = p.lanPorRef.toInt(&ok);
        // toInt gives 0 for a null or unreadable value as well, so the field is only set from a
        // real number and otherwise keeps the default of ItemEntry.
        if (ok && !p.lanPorRef.isNull())
            entry.lanPorRef = lanPorRef;
    }
    entry.codDaFabrica = it.COD_DA_FABRICA->text();
    entry.descricao = it.DesP->text();
    entry.corP = it.CorP->text();
    entry.unidade = it.Unidade->text();
    entry.comDes = it.ComDes->toPlainText();
    entry.valDig = it.ValDig->text();
    entry.desconto = it.Desconto->text();
    entry.percIpi = it.PercIpi->text();
    entry.subTri = it.SubTri->text();
    entry.valDes = it.ValDes->text();
    entry.changeExisting = m_item->Alterou == 1;
    entry.launchByColour = m_item->LanPorCor != 0;
    entry.withoutIpi = manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::SI);
    entry.withoutSt = manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::SB);
    entry.discountOnItems = manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::IncItens);
    entry.typedPriceWithTaxes = countsTypedPriceWithTaxes(ParEmp);
    return entry;
}

// Works in stages, each of which can end the click: the code is compared with the chosen product,
// the quantities are matched to its sizes, and the entry goes to ItemSave. Only a saved result
// reaches the resets at the end; after a refusal the entry stays on the screen to be corrected.
void TRepForDet037::GravaItemClick()
{
    Ui::OrderItemsScreen037 &it = *m_items;
    const bool noCheck = verificarOn();
    // The chosen product must still match the text exactly: with "100" chosen and the field since
    // edited to "1001", the save is refused. With the check switched off, an item may be saved
    // without a product.
    if (!noCheck && (!m_item->product || m_item->product->codDaFabrica.toString() != it.COD_DA_FABRICA->text())) {
        // The code typed names no product chosen on this screen.
        MostraMensagem(0, QStringLiteral("Produto Inválido"));
        it.COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
        return;
    }
    ItemEntry entry = screenEntry();

    ItemSaveResult result;
    try {
        // The quantities by the product's grid: a product with sizes whose grid
        // number cannot be read is refused before anything is written.
        SlotTexts captions;
        SlotTexts boxes;
        const std::array<QPushButton *, kSizeSlots> buttons{it.T1C, it.T2C,  it.T3C,  it.T4C,  it.T5C,
                                                            it.T6C, it.T7C,  it.T8C,  it.T9C,  it.T10C,
                                                            it.T11C, it.T12C, it.T13C, it.T14C, it.T15C};
        const std::array<QLineEdit *, kSizeSlots> fields{it.T1, it.T2,  it.T3,  it.T4,  it.T5,  it.T6,  it.T7, it.T8,
                                                         it.T9, it.T10, it.T11, it.T12, it.T13, it.T14, it.T15};
        // Caption and quantity are paired by index alone, so the two arrays above must list their
        // widgets in the same order. The refusal below also uses the index of a caption to find
        // its box.
        for (int k = 0; k < kSizeSlots; ++k) {
            captions[k] = buttons[k]->text();
            boxes[k] = fields[k]->text();
        }
        SizeGridCatalogue catalogue(dm());
        const std::vector<ProductSize> sizes = noCheck ? std::vector<ProductSize>() : m_item->sizes;
        const ItemSizeFill fill = fillItemSizes(catalogue, entry.codLinha, m_item->product ? m_item->product->seqTam : QVariant(),
                                                sizes, captions, boxes, noCheck || m_item->SemGrade == 0);
        if (fill.refused) {
            MostraMensagem(0, fill.message);
            QWidget *focus = it.COD_DA_FABRICA;
            // outsideGrid holds the caption that was refused. With captions P, M, G and "M"
            // refused, k = 1 matches and the focus goes to T2; with no caption named, it goes to
            // the code field.
            for (int k = 0; k < kSizeSlots && !fill.columns.outsideGrid.isEmpty(); ++k) {
                if (captions[k] == fill.columns.outsideGrid)
                    focus = fields[k];
            }
            focus->setFocus(Qt::OtherFocusReason);
            return;
        }
        entry.tipo = fill.columns.tipo;
        // std::copy does no bounds check: entry.sizes must have room for every column the fill
        // delivers.
        std::copy(fill.columns.columns.begin(), fill.columns.columns.end(), entry.sizes.begin());
        entry.quantity = fill.columns.total;
        m_item->QtdTot = entry.quantity;

        // The button is off from here until the outcome is known. Both a refusal and a success
        // switch it on again below; after a database error in the save it stays off until
        // COD_DA_FABRICAEnter enables it.
        it.GravaItem->setEnabled(false);
        result = ItemSave(dm()).saveClicked(entry);
    } catch (const DbError &error) {
        // Nothing of the item was written; the button waits for the next product.
        showErrorDialog(error.message());
        return;
    }

    // The fields as the checks left them.
    it.DesP->setText(result.entry.descricao);
    it.CorP->setText(result.entry.corP);
    it.ValDig->setText(result.entry.valDig);
    it.Desconto->setText(result.entry.desconto);
    it.PercIpi->setText(result.entry.percIpi);
    it.SubTri->setText(result.entry.subTri);
    // The first save may answer that the item is launched by reference. The checked entry then
    // goes through GravaLancamentoPorCor, and its result replaces the first one for everything
    // that follows.
    if (result.launchByReference)
        result = GravaLancamentoPorCor(result.entry);
    if (!result.saved) {
        it.GravaItem->setEnabled(true);
        MostraMensagem(0, result.message);
        QWidget *focus = nullptr;
        switch (result.focus) {
        case ItemField::ValDig: focus = it.ValDig; break;
        case ItemField::CodDaFabrica: focus = it.COD_DA_FABRICA; break;
        case ItemField::DesP: focus = it.DesP; break;
        case ItemField::CorP: focus = it.CorP; break;
        case ItemField::Desconto: focus = it.Desconto; break;
        case ItemField::PercIpi: focus = it.PercIpi; break;
        case ItemField::SubTri: focus = it.SubTri; break;
        case ItemField::None: break;
        }
        // A field that is hidden, as bindItems leaves CorP, is passed over, and the focus stays
        // where it was.
        if (focus && focus->isVisible())
            focus->setFocus(Qt::OtherFocusReason);
        return;
    }

    it.ValLiqDis->setText(formatAmount(result.price.valLiqComImp));
    m_item->held.clear(); // read again when the code field is entered next
    // Must be reset before the focus moves below: with ConPerMul still 1, COD_DA_FABRICAEnter
    // would stop at checkProductCodeFree and send the user to the discount field.
    m_item->ConPerMul = 0;
    m_item->Alterou = 0;
    it.GravaItem->setEnabled(true);
    SitPed = 999;
    // The running total of the order; the stored totals wait for its calculation.
    m_item->RetItem = 9;
    // RetItem is 9 by now, which keeps showOrderTotalOnItems from replacing this total with the
    // stored VALORPEDIDO when the code field is entered.
    RecalculaTotalItens();
    AtualizaGradeItens();
    Sai = 999;
    if (m_switches->Limpar->isChecked()) {
        // clear() runs COD_DA_FABRICAChange at once through textChanged, so Sai holds 777 for that
        // one call and is back at 999 before the focus moves.
        Sai = 777;
        it.COD_DA_FABRICA->clear();
        Sai = 999;
    }
    it.COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
    continueBestSellers();
}

// The first call builds the model and sets up the view; later calls keep both and replace only the
// rows, so the method can be called after any change to the items.
void TRepForDet037::AtualizaGradeItens()
{
    QTableView *grid = m_items->DBGridItem;
    auto *model = qobject_cast<QStandardItemModel *>(grid->model());
    if (!model) {
        model = new QStandardItemModel(grid);
        QStringList titles;
        for (const ItemColumn &column : kItemColumns)
            titles << QString::fromUtf8(column.title);
        model->setHorizontalHeaderLabels(titles);
        grid->setModel(model);
        grid->verticalHeader()->hide();
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    int pedido = 0;
    readPedido(pedido);
    try {
        QStringList columns;
        for (const ItemColumn &column : kItemColumns)
            columns << QString::fromLatin1(column.column);
        Statement rows(dm().DalmorQuib, QStringLiteral("select %1 from IMPPED where PEDIDO = ? order by ITEM")
                                            .arg(columns.join(QStringLiteral(", "))));
        rows.exec({pedido});
        // The old rows go only once the query has run, so a select that fails leaves the grid as
        // it was.
        model->setRowCount(0);
        while (rows.next()) {
            QList<QStandardItem *> cells;
            for (int c = 0; c < static_cast<int>(std::size(kItemColumns)); ++c) {
                auto *cell = new QStandardItem(cellText(rows.value(c), kItemColumns[c]));
                if (kItemColumns[c].decimals >= 0)
                    cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                cells << cell;
            }
            // The model takes ownership of the cells here, and setRowCount(0) deletes them at the
            // next refresh.
            model->appendRow(cells);
        }
    } catch (const DbError &) {
        return; // the grid shows what it held
    }
    if (model->rowCount() > 0)
        grid->scrollToBottom();
}

// When clearPending answers true, the order is marked with SitPed 999, just as after a saved item.
// An error is not reported, because the same rows are tried again later.
void TRepForDet037::LimpaPerMulPendente()
{
    int pedido = 0;
    if (!readPedido(pedido))
        return;
    try {
        // Rows typed for a product and colour saved before counted for that item.
        if (CascadeDiscounts(dm(), pedido).clearPending())
            SitPed = 999;
    } catch (const DbError &) {
        // Rows that could not go now go at the next item or when the window closes.
    }
}

} // namespace repquib
