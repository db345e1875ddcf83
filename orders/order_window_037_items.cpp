// The item screen's product choice: the code field and its search as the user
// types, the product grid with the colours of its current product, the product
// lookup, the description and its complement, and the product picture.
#include "orders/order_window_037.h"
#include "orders/order_window_037_sai.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/statement.h"
#include "orders/cascade_discount.h"
#include "orders/item_field_steps.h"
#include "orders/order_field_keys.h"
#include "orders/order_item_state.h"
#include "orders/order_loading.h"
#include "orders/pick_list_panel.h"
#include "orders/pick_lists.h"
#include "orders/product_picture.h"
#include "orders/product_search.h"
#include "ui/template/entry_colours.h"
#include "ui/template/window_catalog.h"

#include "ui_order_header_screen_037.h"
#include "ui_order_items_screen_037.h"
#include "ui_order_switches_panel_037.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPixmap>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTextEdit>

namespace repquib {

namespace {

// The code field while products are not looked up in the catalogue.
const QColor kNoCheckEntry(255, 217, 217);

using namespace order_window_sai;

const QString kPerMulPendente = QStringLiteral("Vc deve gravar o item ou ELIMINAR OS DESCONTOS MULTIPLOS DO ITEM");

// The cast is unchecked: use it only on views that bindItems has given a QStandardItemModel.
QStandardItemModel *modelOf(QAbstractItemView *view)
{
    return static_cast<QStandardItemModel *>(view->model());
}

// Without this the layout would close the gap and shift the neighbouring fields each time the
// product search hides one of these.
void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

} // namespace

// Creates the item state and wires the item screen. The state and the field steps come first
// because the connections and handlers below use them. It is meant for one run per window: a
// second one would connect every signal again and wrap TelaCon's closed handler twice.
void TRepForDet037::bindItems()
{
    m_item = std::make_unique<ItemScreenState>();
    m_itemSteps = new ItemFieldSteps(this);
    Ui::OrderItemsScreen037 &it = *m_items;

    // Fields that stay hidden on this screen, and those that come and go in place.
    for (QWidget *hidden : std::initializer_list<QWidget *>{it.CorP, it.LabelCorP, it.SpeedButton9, it.FatMul,
                                                            it.LabelFatMul, it.LPreco, it.EstLab,
                                                            it.DbGridMosraProximo, it.TelAss, it.ComDes})
        hidden->hide();
    for (QWidget *inPlace : std::initializer_list<QWidget *>{it.DesP, it.Unidade, it.ValDig, it.LPreco, it.EstLab,
                                                             it.TelaMostraItem})
        keepPlaceWhenHidden(inPlace);
    it.FatMul->setText(QStringLiteral("1"));
    // textEdited fires for the user's edits only, so the setText inside does not call this again.
    // setText also moves the caret to the end: after typing x into "ABC" behind the B, the caret
    // is put back from 4 to 3.
    connect(it.DesP, &QLineEdit::textEdited, this, [field = it.DesP](const QString &text) {
        if (text != text.toUpper()) {
            const int caret = field->cursorPosition();
            field->setText(text.toUpper());
            field->setCursorPosition(caret);
        }
    });

    // The product grid: code and description, no title row; the colours beside it.
    auto *found = new QStandardItemModel(0, 2, it.DbGridMosraProximo);
    it.DbGridMosraProximo->setModel(found);
    it.DbGridMosraProximo->horizontalHeader()->hide();
    it.DbGridMosraProximo->verticalHeader()->hide();
    it.DbGridMosraProximo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    it.DbGridMosraProximo->setSelectionBehavior(QAbstractItemView::SelectRows);
    it.DbGridMosraProximo->setSelectionMode(QAbstractItemView::SingleSelection);
    it.DbGridMosraProximo->setColumnWidth(0, 150);
    it.DbGridMosraProximo->setColumnWidth(1, 450);
    it.DbGridMosraProximo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *colours = new QStandardItemModel(0, 1, it.DBGrCorPro);
    colours->setHorizontalHeaderLabels({QStringLiteral("Cores")});
    it.DBGrCorPro->setModel(colours);
    it.DBGrCorPro->verticalHeader()->hide();
    it.DBGrCorPro->horizontalHeader()->setStretchLastSection(true);
    it.DBGrCorPro->setEditTriggers(QAbstractItemView::NoEditTriggers);
    it.TelAss->setStyleSheet(QStringLiteral("#TelAss { background-color: rgb(230, 230, 250); }"));
    connect(found, &QAbstractItemModel::modelReset, this, [this] { MostraCoresProduto(); });
    // The connection has to follow setModel, which gives the view a new selection model; one made
    // earlier would listen to the old one.
    connect(it.DbGridMosraProximo->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { MostraCoresProduto(); });
    connect(it.DbGridMosraProximo, &QAbstractItemView::doubleClicked, this, [this] { EscolheProdutoGrade(); });
    m_itemSteps->hook(it.DbGridMosraProximo, [this](QEvent *event) {
        if (event->type() == QEvent::FocusIn) {
            // Leaving the code field has just shown DesP, Unidade and ValDig again through
            // COD_DA_FABRICAExit, so the grid hides them once more when it gets the focus.
            for (QWidget *hidden : std::initializer_list<QWidget *>{m_items->DesP, m_items->CorP, m_items->FatMul,
                                                                    m_items->Unidade, m_items->ValDig})
                hidden->hide();
            MostraCoresProduto();
        } else if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            Key2 = key->key();
            return DbGridMosraProximoKey(key->key(), key->text());
        }
        return false;
    });

    // The code field.
    connect(it.COD_DA_FABRICA, &QLineEdit::textChanged, this, [this] { COD_DA_FABRICAChange(); });
    m_itemSteps->watch(it.COD_DA_FABRICA, [this] { COD_DA_FABRICAEnter(); }, [this] { COD_DA_FABRICAExit(); });
    m_itemSteps->hook(it.COD_DA_FABRICA, [this](QEvent *event) {
        if (event->type() == QEvent::KeyPress)
            return COD_DA_FABRICAKey(static_cast<QKeyEvent *>(event)->key());
        if (event->type() == QEvent::MouseButtonDblClick)
            MostraTeclado();
        return false;
    });
    connect(it.SpeedButton8, &QToolButton::clicked, this, [this] {
        // The lookup would replace the item under entry, so it is not opened while that item has
        // discounts waiting to be saved or removed.
        if (!checkProductCodeFree())
            return;
        if (AbreConsultaProduto()) {
            MostraDadosProduto();
            m_items->TelaMostraItem->show();
        }
        m_items->DbGridMosraProximo->hide();
    });

    // The description and its complement.
    m_itemSteps->watch(it.DesP, [this] { DesPEnter(); }, [this] { colourEntry(m_items->DesP, kIdleEntry); });
    m_itemSteps->hook(it.DesP, [this](QEvent *event) {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        Key2 = key->key();
        if (key->key() == Qt::Key_F4) {
            // ComDes is hidden until F4 and floats over the screen at a fixed place. It is raised
            // and shown before it is given the focus, and hides itself when the focus leaves it.
            m_items->ComDes->move(6, 120);
            m_items->ComDes->raise();
            m_items->ComDes->show();
            m_items->ComDes->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            DesPEnterKey();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            m_items->COD_DA_FABRICA->setFocus(Qt::BacktabFocusReason);
            return true;
        }
        return false;
    });
    // The colour field that follows the complement never shows here: the
    // complement hands the focus on to the item's price reference.
    m_itemSteps->watch(it.ComDes, {}, [this] {
        m_items->ComDes->hide();
        m_items->ReferenciaItem->setFocus(Qt::TabFocusReason);
    });

    // The item's price-table reference: its quick list sets the item's price.
    auto referenceList = [this] { abreReferenciasItem(); };
    connect(it.SpeedButton12, &QToolButton::clicked, this, referenceList);
    m_itemSteps->hook(it.ReferenciaItem, [this, referenceList](QEvent *event) {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F2) {
            referenceList();
            return true;
        }
        return false;
    });
    // The pick panel serves other lists too, so the handler it already had is kept and called
    // first. A handler assigned to TelaCon after this point has to chain in the same way, or the
    // item's price reference stops working.
    const auto pickClosed = TelaCon->closed;
    TelaCon->closed = [this, pickClosed](PickKind kind, const QString &text, const QVariant &code) {
        if (pickClosed)
            pickClosed(kind, text, code);
        // Only a reference picked for the item sets its price; a panel closed with an empty text
        // leaves the price alone.
        if (kind == PickKind::ReferenciaItem && !text.isEmpty())
            PrecoTabela(text);
    };

    bindItemFields();
    connect(it.GravaItem, &QPushButton::clicked, this, [this] { GravaItemClick(); });
}

// Colours DesMulAll red when the template of the order has discount rows and dark blue when it has
// none. A failed read counts as none.
void TRepForDet037::MarcaPerMulTem()
{
    int pedido = 0;
    readPedido(pedido);
    bool templateRows = false;
    try {
        templateRows = CascadeDiscounts(dm(), pedido).templateHasRows();
    } catch (const DbError &) {
        templateRows = false;
    }
    m_items->DesMulAll->setStyleSheet(templateRows ? QStringLiteral("color: rgb(255, 0, 0);")
                                                   : QStringLiteral("color: rgb(0, 0, 128);"));
}

void TRepForDet037::abreReferenciasItem()
{
    if (!m_item->product) {
        MostraMensagem(0, QStringLiteral("Produto não selecionado"));
        return;
    }
    // No value means the list could not be read and is reported. An empty list is a valid answer
    // and opens the panel without rows.
    const std::optional<QStringList> references =
        PickLists(dm()).MontaListaReferencias(CodRep, PickProduct{m_item->CodClasse, m_item->SeqUsuario});
    if (!references) {
        MostraMensagem(0, pickFailureMessage(PickKind::ReferenciaItem));
        return;
    }
    QList<PickRow> rows;
    for (const QString &reference : *references)
        rows.append({reference, {}});
    // The lower left corner of the field in this window's coordinates, so that the list opens
    // right below it.
    const QPoint place = m_items->ReferenciaItem->mapTo(this, QPoint(0, m_items->ReferenciaItem->height()));
    TelaCon->open(PickKind::ReferenciaItem, rows, place);
}

// Checked means that products are not checked: callers take true as leave to skip the search, the
// lookup and the comparison with the chosen product.
bool TRepForDet037::verificarOn() const
{
    return m_switches->Verificar->isChecked();
}

// While ConPerMul is 1, the item has multiple discounts that belong to no saved item. The method
// then shows the message and moves the focus itself, so a caller that gets false must stop without
// moving it again.
bool TRepForDet037::checkProductCodeFree()
{
    if (m_item->ConPerMul != 1)
        return true;
    MostraMensagem(0, kPerMulPendente);
    m_items->Desconto->setFocus(Qt::OtherFocusReason);
    return false;
}

// Readies the screen for the next item. The checks that can send the user elsewhere come before
// the fields are cleared, so an item held back by pending discounts still has its data on the
// screen. The order of the calls matters in several places below.
void TRepForDet037::COD_DA_FABRICAEnter()
{
    Ui::OrderItemsScreen037 &it = *m_items;
    if (telaAtual() != 2) {
        m_screens->setCurrentIndex(1);
        Pag2->setChecked(true);
    }
    it.GravaItem->setEnabled(true);
    m_item->PrecoPro = 0;
    m_item->CanCor = 0;
    for (QWidget *shown : std::initializer_list<QWidget *>{it.DesP, it.Unidade, it.ValDig, it.TelaMostraItem})
        shown->show();
    it.TelAss->hide();
    // Has to run before RetItem is set to 0 further down: after a save RetItem is 9, and that
    // value makes this call leave the running total on the label.
    showOrderTotalOnItems();

    if (Cond == 0) {
        // The focus is about to leave the code field, and with this value COD_DA_FABRICAExit
        // returns before it looks up a product.
        Sai = kSaiHeader;
        m_screens->setCurrentIndex(0);
        Pag1->setChecked(true);
        m_header->DataPedido->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_item->RetItem = 0;
    // "." is how the header shows a collection it could not read: no collection.
    m_item->FilCol = m_header->Colecao->text() == QLatin1String(".") ? QString() : m_header->Colecao->text();
    m_item->LanPorCor = 0;
    AtualizaGradeItens();
    MarcaPedidoEmUso();
    Pag2->setChecked(true);

    if (m_header->CodigoFornecedor->text().isEmpty()) {
        MostraMensagem(0, QStringLiteral("VOCE DEVE TER DADOS NA CAPA DO PEDIDO (PRIMEIRA TELA)"));
        m_screens->setCurrentIndex(0);
        Pag1->setChecked(true);
        m_header->Pedido->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_item->ProIgual.clear();
    // Done on entry so that the search at each keystroke can use the held list; when the list is
    // already that of CodRep, the call does nothing.
    holdManufacturerProducts();
    // From here, leaving the field looks up nothing. Enter changes Sai to kSaiConfirm, and that
    // lets COD_DA_FABRICAExit go on to confirm the code.
    Sai = kSaiScreen;
    MarcaPerMulTem();
    // Must come before the check below: it sets ConPerMul to 0 when the order has changed, and
    // otherwise the discounts of the order left behind would hold the user at the discount field
    // of the new one.
    clearItemOfAnotherOrder();
    if (!checkProductCodeFree())
        return;
    // Discounts typed for an item that was never saved go with it.
    LimpaPerMulPendente();
    colourEntry(it.COD_DA_FABRICA, verificarOn() ? kNoCheckEntry : kFocusedEntry);
    it.Image2->clear();
    it.LPreco->hide();
    it.EstLab->hide();
    it.DesP->clear();
    it.CorP->clear();
    it.ReferenciaItem->clear();
    hideSizeSlots();
    LimpaCamposItem();
    m_item->Alterou = 0; // an item loaded for change and left is not changed by the next save
    // Typing replaces the code shown.
    it.COD_DA_FABRICA->selectAll();
}

// FieldsOfOrder remembers which order the fields were typed for. Going from order 120 to 121
// removes the pending discounts of 120 and empties the fields; entering the field again within 121
// changes nothing. A previous value of 0 means no order yet, so there are no rows to remove.
void TRepForDet037::clearItemOfAnotherOrder()
{
    int pedido = 0;
    readPedido(pedido);
    const int previous = m_item->FieldsOfOrder;
    if (previous == pedido)
        return;
    m_item->FieldsOfOrder = pedido;
    // The discounts typed for an item of the order left, never saved, go with it.
    if (previous != 0 && m_item->ConPerMul == 1) {
        try {
            CascadeDiscounts(dm(), previous).clearPending();
        } catch (const DbError &) {
            // Left pending: that order's next item or its window's close takes them.
        }
    }
    m_item->ConPerMul = 0;
    m_item->Alterou = 0;
    // With no product held, GravaItemClick refuses a save until one is chosen again, unless the
    // check is switched off.
    m_item->product.reset();
    m_item->PrecoPro = m_item->PrecoProOri = m_item->Preco = 0;
    Ui::OrderItemsScreen037 &it = *m_items;
    // Clearing the code would run COD_DA_FABRICAChange, which returns at once under kSaiWriting.
    // The caller's value is put back because COD_DA_FABRICAExit still depends on it.
    const int sai = Sai;
    Sai = kSaiWriting;
    it.COD_DA_FABRICA->clear();
    Sai = sai;
    for (QLineEdit *field : {it.Desconto, it.ValDes, it.ValLiqDis})
        field->clear();
    it.ComDes->clear();
}

void TRepForDet037::showFocusOnlyIn(QWidget *now)
{
    m_keys->showFocusOnlyIn(now);
    QLineEdit *code = m_items->COD_DA_FABRICA;
    const QColor shown = code->palette().color(QPalette::Base);
    // The code field has two entry colours, one for each state of the product check, so both are
    // tested. Any other colour on it is left alone.
    if (now != code && (shown == kFocusedEntry || shown == kNoCheckEntry))
        colourEntry(code, kIdleEntry);
}

// The held list belongs to one manufacturer, so a change of CodRep loads it again. So does the
// first entry after a saved item, since GravaItemClick clears it.
void TRepForDet037::holdManufacturerProducts()
{
    if (m_item->held.holds(CodRep))
        return;
    try {
        m_item->held.load(dm(), CodRep);
    } catch (const DbError &) {
        m_item->held.clear(); // the search as the user types asks the database then
    }
}

// Runs at every change of the text, including those made by code. Code that sets the field without
// wanting a search must first set Sai to kSaiGrid or kSaiWriting.
void TRepForDet037::COD_DA_FABRICAChange()
{
    if (Sai == kSaiGrid || Sai == kSaiWriting)
        return;
    Ui::OrderItemsScreen037 &it = *m_items;
    it.DbGridMosraProximo->hide();
    it.TelAss->hide();
    if (verificarOn())
        return;
    if (!it.COD_DA_FABRICA->text().isEmpty()) {
        it.DbGridMosraProximo->show();
        it.DbGridMosraProximo->raise();
        it.TelAss->show();
        it.TelAss->raise();
        for (QWidget *hidden : std::initializer_list<QWidget *>{it.DesP, it.CorP, it.FatMul, it.Unidade, it.ValDig,
                                                                it.TelaMostraItem})
            hidden->hide();
    }
    try {
        PesquisaProduto();
        // Keeps the first code found as a sign that the text matched something: COD_DA_FABRICAExit
        // reads a non-empty TesPro as a reason to go back to the grid instead of reporting an
        // unknown code.
        m_item->TesPro = m_item->found.empty() ? QString() : m_item->found.front().codDaFabrica.toString();
    } catch (const DbError &) {
        m_item->TesPro.clear();
        it.TelAss->hide();
        it.TelaMostraItem->show();
    }
}

void TRepForDet037::PesquisaProduto()
{
    Ui::OrderItemsScreen037 &it = *m_items;
    QWidget *screen = m_screens->widget(1);
    // The grid and the colour panel are placed by hand, so the positions of their neighbours are
    // taken in the coordinates of the page. The grid runs down to 10 pixels above the page's end
    // but is at least 120 high: a page of 300 with top at 200 would leave 90, and gets 120.
    const int left = it.SpeedButton8->mapTo(screen, QPoint(0, 0)).x();
    const int top = it.Label28->mapTo(screen, QPoint(0, 0)).y();
    it.DbGridMosraProximo->setGeometry(left, top, 620, qMax(120, screen->height() - top - 10));
    const int assLeft = it.T15->mapTo(screen, QPoint(0, 0)).x() + it.T15->width() + 5;
    // The colour panel takes the room right of the last size but at least 160 pixels. On a page
    // 1000 wide with assLeft at 900 only 95 are left, so it gets 160 and moves left to 840.
    const int assWidth = qMax(160, screen->width() - assLeft - 5);
    it.TelAss->setGeometry(qMin(assLeft, screen->width() - assWidth), top, assWidth, it.DbGridMosraProximo->height());

    const QString typed = it.COD_DA_FABRICA->text();
    m_item->CodProProximo = QStringLiteral("%") + typed + QStringLiteral("%");
    // An empty code lists nothing: the grid only shows while something is typed.
    if (typed.isEmpty()) {
        m_item->found.clear();
    } else {
        ProductScope scope;
        scope.codRep = CodRep;
        dm().QUsu.open();
        // Only a user whose TIPO is 1 searches across all manufacturers; without a user row the
        // search stays with CodRep.
        scope.allManufacturers = dm().QUsu.hasCurrentRow() && dm().QUsu.asInteger(QStringLiteral("TIPO")) == 1;
        scope.colecao = m_item->FilCol;
        m_item->found = ProductSearch(dm(), &m_item->held).search(typed, scope);
    }
    QStandardItemModel *model = modelOf(it.DbGridMosraProximo);
    // Row n of the grid stands for found[n], and both MostraCoresProduto and EscolheProdutoGrade
    // index found by the current row. The rows therefore have to be filled in the order of found
    // and must not be sorted in the view.
    model->setRowCount(0);
    model->setRowCount(static_cast<int>(m_item->found.size()));
    for (int row = 0; row < model->rowCount(); ++row) {
        const ProductRow &product = m_item->found[static_cast<size_t>(row)];
        model->setItem(row, 0, new QStandardItem(product.codDaFabrica.toString()));
        model->setItem(row, 1, new QStandardItem(product.descricao.toString()));
    }
    if (model->rowCount() > 0)
        it.DbGridMosraProximo->setCurrentIndex(model->index(0, 0));
    // Called outright because a search without results sets no current row, and the colours of the
    // product shown before would otherwise stay.
    MostraCoresProduto();
}

void TRepForDet037::MostraCoresProduto()
{
    QStandardItemModel *colours = modelOf(m_items->DBGrCorPro);
    colours->setRowCount(0);
    const int row = m_items->DbGridMosraProximo->currentIndex().row();
    // The row is -1 when nothing is current. It is also checked against the size because
    // PesquisaProduto replaces found before it touches the rows of the grid.
    if (row < 0 || row >= static_cast<int>(m_item->found.size()))
        return;
    const ProductRow &product = m_item->found[static_cast<size_t>(row)];
    try {
        Statement rows(dm().DalmorQuibTransFB, QStringLiteral("select DESCRICAO from CORPRO where CODIGOFORNECEDOR = ? "
                                                              "and CODIGOCLASSE = ? and SEQUENCIA = ? "
                                                              "order by SEQUENCIACOR"));
        rows.exec({product.codLinha, product.codClasse, product.seqUsuario});
        while (rows.next())
            colours->appendRow(new QStandardItem(rows.value(0).toString()));
    } catch (const DbError &) {
        colours->setRowCount(0); // no current product: the list shows nothing
    }
}

// Returns true when the key is dealt with here and false when the field should treat it as usual.
// The key is also left in Key2.
bool TRepForDet037::COD_DA_FABRICAKey(int key)
{
    Key2 = key;
    Ui::OrderItemsScreen037 &it = *m_items;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Set before the focus moves, since COD_DA_FABRICAExit reads Sai when the field is left,
        // and it is that method which confirms the code and loads the product.
        Sai = kSaiConfirm;
        if (!checkProductCodeFree())
            return true;
        if (!it.COD_DA_FABRICA->text().isEmpty()) {
            // The description, hidden while the grid shows, is the next field again.
            for (QWidget *shown : std::initializer_list<QWidget *>{it.DesP, it.Unidade, it.ValDig})
                shown->show();
            focusNextField(it.COD_DA_FABRICA);
            return true;
        }
        Sai = kSaiScreen;
        if (AbreConsultaProduto()) {
            MostraDadosProduto();
            it.DBGridItem->show();
        }
        it.DbGridMosraProximo->hide();
        return true;
    case Qt::Key_F2:
        if (!checkProductCodeFree())
            return true;
        if (AbreConsultaProduto())
            MostraDadosProduto();
        it.DbGridMosraProximo->hide();
        return true;
    case Qt::Key_F3:
        DesMulAllClick();
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
        // The arrows step into the grid only while it is showing; otherwise they keep their normal
        // meaning in the field.
        if (it.DbGridMosraProximo->isVisible()) {
            it.DbGridMosraProximo->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    case Qt::Key_Escape:
        return true;
    default:
        return false;
    }
}

// Turns the typed code into the item's product. After the early returns for Sai and for the
// unchecked entry, the code gives one of three outcomes: no product, exactly one, or several that
// share it and need the lookup window.
void TRepForDet037::COD_DA_FABRICAExit()
{
    Ui::OrderItemsScreen037 &it = *m_items;
    colourEntry(it.COD_DA_FABRICA, kIdleEntry);
    for (QWidget *shown : std::initializer_list<QWidget *>{it.DesP, it.Unidade, it.ValDig})
        shown->show();
    // In these states the focus is leaving for another reason than a confirmed code, such as the
    // lookup window opening or the return to the header, and a search here would get in its way.
    if (Sai == kSaiScreen || Sai == kSaiWriting || Sai == kSaiHeader)
        return;
    if (verificarOn()) {
        // Without a catalogue product there is no size grid to build, so only the first quantity
        // box and its caption are shown.
        it.T1->show();
        it.T1C->show();
        it.DesP->setFocus(Qt::OtherFocusReason);
        return;
    }
    const QString code = it.COD_DA_FABRICA->text();
    std::vector<ProductRow> rows;
    try {
        ProductScope scope;
        scope.codRep = CodRep;
        scope.colecao = m_item->FilCol;
        rows = ProductSearch(dm()).confirm(code, scope);
    } catch (const DbError &) {
        // A failed read is treated like a code that was not found.
        rows.clear();
    }
    if (rows.empty()) {
        // The text matched products while it was typed but is no complete code, as "10" would be
        // for 100 and 101. The user is sent to the grid to choose one; only when nothing had
        // matched is the code reported as unknown.
        if (!m_item->TesPro.isEmpty()) {
            PesquisaProduto();
            it.DbGridMosraProximo->show();
            it.DbGridMosraProximo->raise();
            it.DbGridMosraProximo->setFocus(Qt::OtherFocusReason);
            return;
        }
        MostraMensagem(0, QStringLiteral("Código não existe"));
        it.DbGridMosraProximo->hide();
        sendBackTo(it.COD_DA_FABRICA);
        return;
    }
    it.DbGridMosraProximo->hide();
    it.TelaMostraItem->show();
    // With one row this is the product. With several it is only provisional: AbreConsultaProduto
    // replaces it with the user's choice, and when nothing is chosen it stays.
    m_item->product = rows.back();
    // A code several products share goes through the lookup.
    if (rows.size() < 2) {
        m_item->NumLer = 0;
    } else {
        // Handed to the lookup window as FilProTra. COD_DA_FABRICAEnter empties it again, so a
        // later lookup does not carry this code.
        m_item->ProIgual = code;
        AbreConsultaProduto();
        ++m_item->NumLer;
    }
    MostraDadosProduto();
    MostraFotoProduto();
    if (!m_switches->PreAnt->isChecked())
        UltimoPrecoCliente();
    MontaGradeTamanhos();
    PrecoTabela(m_header->Referencia->text());
    precoZeradoPeloCatalogo();
    it.DesP->setFocus(Qt::OtherFocusReason);
}

// Opens the lookup window and makes the chosen product the current one. The choice comes back
// through the shared query QPro: its current row gives the three keys, and the full product is
// read with them. False means there is no product, with the message already shown and the focus
// back on the code field.
bool TRepForDet037::AbreConsultaProduto()
{
    // Keeps both the change and the exit handling of the code field quiet while the window takes
    // the focus and while the code is written below. The value stays until the code field is next
    // entered or another step sets Sai.
    Sai = kSaiWriting;
    QVariantMap inputs;
    inputs.insert(QStringLiteral("CodLinhaS"), m_item->CodLinhaS);
    inputs.insert(QStringLiteral("CodClasseS"), m_item->CodClasseS);
    inputs.insert(QStringLiteral("SeqUsuarioS"), m_item->SeqUsuarioS);
    inputs.insert(QStringLiteral("NumLer"), m_item->NumLer);
    inputs.insert(QStringLiteral("FilRepTra"), m_header->CodigoFornecedor->text().toInt());
    inputs.insert(QStringLiteral("FilProTra"), m_item->ProIgual);
    inputs.insert(QStringLiteral("FilColTra"), m_header->Colecao->text());
    openWindow(33, inputs);

    std::optional<ProductRow> chosen;
    try {
        SharedQuery &pro = dm().QPro;
        if (pro.isActive() && pro.hasCurrentRow()) {
            const int linha = pro.asInteger(QStringLiteral("COD_LINHA"));
            const int classe = pro.asInteger(QStringLiteral("COD_CLASSE"));
            const int seq = pro.asInteger(QStringLiteral("SEQ_USUARIO"));
            chosen = ProductSearch(dm()).product(linha, classe, seq);
        }
    } catch (const DbError &) {
        // A failed read ends like a closed window without a choice, in the message below.
        chosen.reset();
    }
    if (!chosen) {
        MostraMensagem(0, QStringLiteral("Produto não selecionado"));
        m_items->COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
        return false;
    }
    m_item->product = chosen;
    // The copies ending in S are what the next call passes to the window, so it gets the product
    // chosen last.
    m_item->CodLinha = m_item->CodLinhaS = chosen->codLinha.toInt();
    m_item->CodClasse = m_item->CodClasseS = chosen->codClasse.toInt();
    m_item->SeqUsuario = m_item->SeqUsuarioS = chosen->seqUsuario.toInt();
    m_items->COD_DA_FABRICA->setText(chosen->codDaFabrica.toString());
    if (chosen->lanPorRef.toInt() == 2)
        m_items->CorP->setText(chosen->seqUsuario.toString());
    MontaGradeTamanhos();
    PrecoTabela(m_header->Referencia->text());
    m_items->DesP->show();
    m_items->DesP->setFocus(Qt::OtherFocusReason);
    return true;
}

// Takes the grid's current row as the product, by Enter or by double click. The row comes whole
// from found, so unlike a typed code it needs no confirming search.
void TRepForDet037::EscolheProdutoGrade()
{
    Ui::OrderItemsScreen037 &it = *m_items;
    const int row = it.DbGridMosraProximo->currentIndex().row();
    if (row < 0 || row >= static_cast<int>(m_item->found.size()))
        return;
    // A copy, not a reference: found is replaced by every new search, and a reference into it
    // would not outlive that.
    const ProductRow product = m_item->found[static_cast<size_t>(row)];
    m_item->CodEscolhido = product.codDaFabrica.toString();
    // From here on a change to the text of the code field starts no new search, which would show
    // the grid again and replace its rows.
    Sai = kSaiGrid;
    for (QWidget *shown : std::initializer_list<QWidget *>{it.DesP, it.Unidade, it.ValDig})
        shown->show();
    m_item->product = product;
    if (product.lanPorRef.toInt() != 0)
        it.CorP->setText(product.seqUsuario.toString());
    PrecoTabela(m_header->Referencia->text());
    MostraDadosProduto();
    MostraFotoProduto();
    if (!m_switches->PreAnt->isChecked())
        UltimoPrecoCliente();
    MontaGradeTamanhos();
    precoZeradoPeloCatalogo();
    it.DbGridMosraProximo->hide();
    it.TelAss->hide();
    it.TelaMostraItem->show();
    // Comes last because DesPEnter may open the colour panel at once, and the product, its prices
    // and its sizes must be in place by then.
    it.DesP->setFocus(Qt::OtherFocusReason);
}

// Lets the user go on typing while the grid has the focus: the characters go into the code field,
// whose change handler searches again and refills the grid.
bool TRepForDet037::DbGridMosraProximoKey(int key, const QString &text)
{
    Ui::OrderItemsScreen037 &it = *m_items;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        EscolheProdutoGrade();
        return true;
    case Qt::Key_Escape:
        it.COD_DA_FABRICA->setFocus(Qt::BacktabFocusReason);
        return true;
    case Qt::Key_Backspace: {
        QString code = it.COD_DA_FABRICA->text();
        code.chop(1);
        it.COD_DA_FABRICA->setText(code);
        // An emptied code hides the grid, so the focus has to go back to the code field. From
        // "AB1" a Backspace only leaves "AB" and a wider search.
        if (code.isEmpty())
            it.COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
        return true;
    }
    default:
        break;
    }
    if (text.size() != 1)
        return false; // arrows and the other keys move the grid as in any grid
    const QChar c = text.at(0);
    // Letters and digits count only within ASCII: a, 7, a dot or a space extend the code, while ç
    // or a hyphen is taken without effect.
    const bool extends = c == QLatin1Char(' ') || c == QLatin1Char('.') || (c.unicode() < 128 && c.isLetterOrNumber());
    if (extends) {
        it.COD_DA_FABRICA->setText(it.COD_DA_FABRICA->text() + c);
        it.COD_DA_FABRICA->setCursorPosition(it.COD_DA_FABRICA->text().size());
        // The change handler hides the grid before it shows it again, and a hidden widget loses
        // the focus, so it is given back here.
        it.DbGridMosraProximo->setFocus(Qt::OtherFocusReason);
    }
    return true;
}

void TRepForDet037::DesPEnter()
{
    Ui::OrderItemsScreen037 &it = *m_items;
    it.TelAss->hide();
    it.DbGridMosraProximo->hide();
    colourEntry(it.DesP, kFocusedEntry);
    for (QWidget *shown : std::initializer_list<QWidget *>{it.DesP, it.Unidade, it.ValDig})
        shown->show();
    // A product sold by colour takes its quantities in the colour panel.
    const int lanPorRef = m_item->product ? m_item->product->lanPorRef.toInt() : 0;
    // With lanPorRef at 2 or 3 the panel opens as soon as the description is entered, by whatever
    // way the focus got there. With the check switched off it never does.
    if (!verificarOn() && (lanPorRef == 2 || lanPorRef == 3))
        AbreLancamentoCores();
}

void TRepForDet037::DesPEnterKey()
{
    // A product sold by colour takes its quantities in the colour panel: Enter goes on as Tab.
    const int lanPorRef = m_item->product ? m_item->product->lanPorRef.toInt() : 0;
    if (!verificarOn() && (lanPorRef == 2 || lanPorRef == 3)) {
        focusNextField(m_items->DesP);
        return;
    }
    // The price reference beside it is chosen from its list when wanted (F2): Enter passes it by
    // to the quantity, the field filled next, after the check of an item already in the order
    // that leaving the reference makes.
    ReferenciaItemExit();
    // If leaving the reference has moved the focus elsewhere, it stays there; only an untouched
    // focus goes on to the quantities.
    if (focusWidget() == m_items->DesP) // the check kept the item under entry
        FocaPrimeiraQuantidade();
}

void TRepForDet037::MostraFotoProduto()
{
    if (!m_item->product)
        return;
    try {
        const QString dirFig =
            Statement(dm().DalmorQuibTransFB, QStringLiteral("select DIRFIG from REPRES where CODIGO = ?"))
                .scalar({CodRep})
                .toString();
        const std::optional<QString> path = productPicturePath(dirFig, m_item->product->codDaFabrica.toString());
        if (!path)
            return;
        QPixmap picture(*path);
        if (picture.isNull())
            return; // no file: the picture shown stays
        // Takes the smaller width and the smaller height of the label and the panel: 300x200 and
        // 250x220 give 250x200. A picture of 1000x500 then becomes 250x125, as its proportions are
        // kept.
        const QSize room = m_items->Image2->size().boundedTo(m_items->Panel12->contentsRect().size());
        m_items->Image2->setPixmap(picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } catch (const DbError &) {
        // The picture shown stays.
    }
}

void TRepForDet037::showOrderTotalOnItems()
{
    // Right after an item save the label holds the order's running total.
    if (m_item->RetItem == 9)
        return;
    // Shows the total from the order row as it was last read; the query is not opened or refreshed
    // here. Without a row, or with a value that is no number, the label keeps its text.
    SharedQuery &capPed = dm().QCapPed;
    if (!capPed.isActive() || !capPed.hasCurrentRow())
        return;
    bool ok = false;
    const double total = capPed.value(QStringLiteral("VALORPEDIDO")).toDouble(&ok);
    if (ok)
        m_items->TotPedItem->setText(formatCurrency(total));
}

} // namespace repquib
