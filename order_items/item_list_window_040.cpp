/*
 * Runs the item window of one order: a grid of items, the discount steps of the current item, and
 * two floating panels for a step template and the price references. The constructor builds widgets
 * and connections; pointB then creates the list and model for Pedido, so it must run before the
 * items can be worked on. Moving the current cell leads to refreshRow, which updates size columns,
 * quantity and steps for ItemSalva. Changes go through guard to OrderItemList or its pricing, and
 * showRecalculation takes over recalculated results and sets ErroQtd, which Image1Click tests
 * before closing.
 */
#include "order_items/item_list_window_040.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "order_items/item_list_model.h"
#include "order_items/order_item_list.h"
#include "orders/cascade_step_grid.h"
#include "orders/money_text.h"
#include "orders/posted_items.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "ui/template/entry_colours.h"
#include "ui/template/rounded_corners.h"

#include "ui_item_list_reference_panel_040.h"
#include "ui_item_list_template_panel_040.h"
#include "ui_item_list_window_040.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace repquib {

namespace {

const QString kItemEliminado = QStringLiteral("Item eliminado!!!!!");
const QString kQuantidadeZerada = QStringLiteral("ALGUM ITEM ESTÁ COM QUANTIDADE ZERADA - CORRIJA POR FAVOR!!");

TemplateParameters windowParameters()
{
    TemplateParameters p;
    p.title = QStringLiteral("Itens do pedido - 040");
    p.escCloses = false; // the close image alone closes, so a zero quantity can hold the window
    p.fade.fadeInStep = 10;
    p.keyboardRestoresDesignHeight = false;
    p.minimiseAllIncludesSelf = true;
    p.minimiseList = {QStringLiteral("RepForDet037")};
    return p;
}

// Both %1 places take the panel's object name, so the colours apply to that frame and its labels
// and not to other frames inside the window.
const char *const kPanelStyle = "QFrame#%1 { background-color: rgb(0, 45, 66); } "
                                "QFrame#%1 QLabel { color: white; background: transparent; font-size: 12pt; }";

// The panel must already have its object name, which setupUi gives it; with another name the
// selector would match nothing.
void stylePanel(QWidget *panel)
{
    panel->setStyleSheet(QString::fromLatin1(kPanelStyle).arg(panel->objectName()));
}

void prepareGrid(QTableView *grid)
{
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
}

// Builds one read-only row for a standard item model. The items are bare pointers until appendRow
// hands them to the model, which then owns them.
QList<QStandardItem *> rowItems(const QStringList &texts)
{
    QList<QStandardItem *> items;
    for (const QString &text : texts) {
        auto *item = new QStandardItem(text);
        item->setEditable(false);
        items << item;
    }
    return items;
}

} // namespace

// Builds the window without its items: m_list and m_model are created later in pointB, which is
// why several slots test them first.
TRepForDet040::TRepForDet040(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, windowParameters(), parent),
      m_ui(std::make_unique<Ui::ItemListPanel040>()),
      m_template(std::make_unique<Ui::ItemListTemplatePanel040>()),
      m_reference(std::make_unique<Ui::ItemListReferencePanel040>())
{
    setWindowTitle(QStringLiteral("ITENS DO PEDIDO"));
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    m_panel = new QWidget(Tela1);
    m_ui->setupUi(m_panel);
    auto *area = new QVBoxLayout(Tela1);
    area->setContentsMargins(0, 0, 0, 0);
    area->addWidget(m_panel);
    for (QWidget *panel : {static_cast<QWidget *>(m_ui->Tela1Lista), static_cast<QWidget *>(m_ui->TelaPerMulItem)})
        stylePanel(panel);
    m_ui->TituloPerMulItem->setStyleSheet(QStringLiteral("font-weight: bold;"));

    // The two panels are children of Tela1 but not in its layout, so they float over the list.
    // They keep the size from their forms and stay hidden until a footer button opens them.
    auto *templateFrame = new QFrame(Tela1);
    m_template->setupUi(templateFrame);
    m_templatePanel = templateFrame;
    stylePanel(m_templatePanel);
    m_templatePanel->setFixedSize(m_templatePanel->size());
    m_templatePanel->hide();
    auto *referenceFrame = new QFrame(Tela1);
    m_reference->setupUi(referenceFrame);
    m_referencePanel = referenceFrame;
    stylePanel(m_referencePanel);
    m_referencePanel->setFixedSize(m_referencePanel->size());
    m_referencePanel->hide();

    // The three small models have the window as parent and live as long as it does; their rows are
    // cleared and refilled rather than the models replaced.
    m_steps = new QStandardItemModel(0, 2, this);
    m_steps->setHorizontalHeaderLabels({QStringLiteral("Seq"), QStringLiteral("Percentual")});
    m_templateRows = new QStandardItemModel(0, 2, this);
    m_templateRows->setHorizontalHeaderLabels({QStringLiteral("SEQ"), QStringLiteral("PERCENTUAL")});
    m_references = new QStandardItemModel(0, 1, this);
    m_references->setHorizontalHeaderLabels({QStringLiteral("REFERENCIA")});
    m_ui->DBGrid7->setModel(m_steps);
    m_template->DBGrid9->setModel(m_templateRows);
    m_reference->GridCon->setModel(m_references);
    for (QTableView *grid : {m_ui->DBGrid7, m_template->DBGrid9, m_reference->GridCon}) {
        prepareGrid(grid);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    }
    m_ui->DBGrid1->verticalHeader()->hide();
    m_ui->DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_ui->DBGrid1->installEventFilter(this);

    buildFooter();
    bindPercentField(m_ui->PerMul, m_ui->Button1);
    bindPercentField(m_template->PerMulTem, m_template->Button25);

    connect(m_ui->Button1, &QPushButton::clicked, this, &TRepForDet040::Button1Click);
    connect(m_ui->SpeedButton9, &QPushButton::clicked, this, &TRepForDet040::SpeedButton9Click);
    connect(m_template->Button25, &QPushButton::clicked, this, &TRepForDet040::Button25Click);
    connect(m_template->SpeedButton15, &QPushButton::clicked, this, &TRepForDet040::SpeedButton15Click);
    connect(m_template->SpeedButton7, &QPushButton::clicked, this, &TRepForDet040::SpeedButton7Click);
    connect(m_template->SpeedButton8, &QPushButton::clicked, this, &TRepForDet040::SpeedButton8Click);
    connect(m_reference->SpeedButton16, &QPushButton::clicked, this, &TRepForDet040::SelecionaReferencia);
    connect(m_reference->SpeedButton17, &QPushButton::clicked, this, &TRepForDet040::SpeedButton17Click);
    // Moves the current row by a page and clamps it to the list: in a list of 30 rows, 21 down
    // from row 15 gives 36 and stops at 29, and 21 up from row 5 stops at 0. With no current cell
    // the column falls back to 0.
    const auto pageRows = [this](int rows) {
        QTableView *grid = m_ui->DBGrid1;
        if (m_model && m_model->rowCount() > 0) {
            const int row = std::clamp(grid->currentIndex().row() + rows, 0, m_model->rowCount() - 1);
            grid->setCurrentIndex(m_model->index(row, std::max(grid->currentIndex().column(), 0)));
        }
        grid->setFocus();
    };
    // The same for columns. With no current cell the column is -1, so one step right lands on
    // column 0 and one step left is clamped to 0.
    const auto stepColumn = [this](int columns) {
        QTableView *grid = m_ui->DBGrid1;
        if (m_model && m_model->rowCount() > 0) {
            const QModelIndex at = grid->currentIndex();
            const int column = std::clamp(at.column() + columns, 0, m_model->columnCount() - 1);
            grid->setCurrentIndex(m_model->index(std::max(at.row(), 0), column));
        }
        grid->setFocus();
    };
    connect(m_ui->SpeedButton2, &QPushButton::clicked, this, [pageRows] { pageRows(-21); });
    connect(m_ui->SpeedButton3, &QPushButton::clicked, this, [pageRows] { pageRows(21); });
    connect(m_ui->SpeedButton11, &QPushButton::clicked, this, [stepColumn] { stepColumn(1); });
    connect(m_ui->SpeedButton12, &QPushButton::clicked, this, [stepColumn] { stepColumn(-1); });

    Image1->installEventFilter(this); // after the template's: the zero-quantity check runs first
}

// Defined here, where the ui_ headers are included, because unique_ptr needs the complete Ui types
// to delete them.
TRepForDet040::~TRepForDet040() = default;

// Adds the window's own buttons to the template's footer. The object names set in the loop are
// what footerButton searches for below, so a name changed in one place must be changed in the
// other.
void TRepForDet040::buildFooter()
{
    // The cast is unchecked and relies on the template giving TelaRodaPe a horizontal layout.
    auto *footer = static_cast<QHBoxLayout *>(TelaRodaPe->layout());
    const std::pair<const char *, QString> buttons[] = {
        {"Cadastro", QStringLiteral("Desc.mult.para todos")},
        {"SpeedButton4", QStringLiteral("Desc.mult.para os sem desc.")},
        {"SpeedButton1", QStringLiteral("Altera preço por referência")},
        {"SpeedButton6", QStringLiteral("Elim.todos desc.mult.")},
        {"SpeedButton5", QStringLiteral("Deleta item")},
        {"SpeedButton10", QStringLiteral("Deleta todos os itens")},
    };
    for (const auto &[name, text] : buttons) {
        auto *button = new QPushButton(text, TelaRodaPe);
        button->setObjectName(QString::fromLatin1(name));
        button->setFlat(true);
        // Without a focus policy a click on a footer button leaves the keyboard focus where it
        // was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QStringLiteral("QPushButton { color: white; font-size: 10pt; padding: 2px 4px; } "
                                             "QPushButton:hover { color: rgb(255, 255, 140); }"));
        // Inserting at count - 1 keeps the footer's last entry last and the new buttons in table
        // order: with 3 entries the first button goes to position 2, the next to position 3.
        footer->insertWidget(footer->count() - 1, button);
    }
    // The argument becomes TipDes: 1 applies the template to all items, 2 to the items without
    // steps.
    connect(footerButton(QStringLiteral("Cadastro")), &QPushButton::clicked, this, [this] { abreModelo(1); });
    connect(footerButton(QStringLiteral("SpeedButton4")), &QPushButton::clicked, this, [this] { abreModelo(2); });
    connect(footerButton(QStringLiteral("SpeedButton1")), &QPushButton::clicked, this, &TRepForDet040::SpeedButton1Click);
    connect(footerButton(QStringLiteral("SpeedButton6")), &QPushButton::clicked, this, &TRepForDet040::SpeedButton6Click);
    connect(footerButton(QStringLiteral("SpeedButton5")), &QPushButton::clicked, this, &TRepForDet040::SpeedButton5Click);
    connect(footerButton(QStringLiteral("SpeedButton10")), &QPushButton::clicked, this, &TRepForDet040::SpeedButton10Click);
}

// The validator lets through digits and commas, but also an empty text or several commas, so the
// text still has to be parsed when its button is clicked. The event filter handles colours, Enter,
// Escape and the keyboard.
void TRepForDet040::bindPercentField(QLineEdit *field, QWidget *)
{
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), field));
    field->installEventFilter(this);
}

QTableView *TRepForDet040::DBGrid1() const { return m_ui->DBGrid1; }
QTableView *TRepForDet040::DBGrid7() const { return m_ui->DBGrid7; }
QTableView *TRepForDet040::DBGrid9() const { return m_template->DBGrid9; }
QTableView *TRepForDet040::GridCon() const { return m_reference->GridCon; }
QLineEdit *TRepForDet040::PerMul() const { return m_ui->PerMul; }
QLineEdit *TRepForDet040::PerMulTem() const { return m_template->PerMulTem; }
QWidget *TRepForDet040::TelaPerMul() const { return m_templatePanel; }
QWidget *TRepForDet040::TelaCon() const { return m_referencePanel; }

QPushButton *TRepForDet040::footerButton(const QString &name) const
{
    return TelaRodaPe->findChild<QPushButton *>(name);
}

// Runs a step that may reach the database and turns the two expected failures into a message. The
// result says whether the step ran to its end, so callers can skip what depends on it; other
// exceptions pass through.
bool TRepForDet040::guard(const std::function<void()> &step)
{
    try {
        step();
        return true;
    } catch (const PostedItemsRefusal &refusal) {
        MostraMensagem(refusal.message());
        return false;
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return false;
    }
}

// Connects the window to its order. Pedido must be set before this, because the list is created
// for that number.
void TRepForDet040::pointB()
{
    ArredondaPainel(m_ui->Tela1Lista);
    ArredondaPainel(m_ui->TelaPerMulItem);
    m_list = std::make_unique<OrderItemList>(dm(), Pedido);
    m_model = new ItemListModel(*m_list, this);
    // The model has to be set before the lines below: the header has no sections without it, and
    // setModel gives the grid a new selection model, which would drop an earlier currentChanged
    // connection.
    m_ui->DBGrid1->setModel(m_model);
    m_ui->DBGrid1->horizontalHeader()->setSectionResizeMode(ItemListModel::columnOf(QStringLiteral("DESCRICAO")),
                                                             QHeaderView::Interactive);
    connect(m_ui->DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &now, const QModelIndex &before) {
                // m_refreshing is set while the window itself reloads or moves the cell, so those
                // moves do not start another refresh; a move by the user or the paging buttons
                // does.
                if (!m_refreshing && (now.row() != before.row() || now.column() != before.column()))
                    refreshRow(true);
            });

    CarregaItensPedido();
    if (m_model->rowCount() > 0) {
        // The load has left the last row current, so the window opens on the last item. ItemSalva
        // must be set before the calls below, as the sum and the discount steps are taken for it.
        ItemSalva = m_model->itemAt(m_model->rowCount() - 1);
        AjustaColunasTamanho();
        SomaQuantidadeItem();
        positionOn(ItemSalva);
        MostraDescontosItem();
    }
    // The fixed width for DESCRICAO comes after the general resize, which would otherwise
    // overwrite it.
    m_ui->DBGrid1->resizeColumnsToContents();
    m_ui->DBGrid1->setColumnWidth(ItemListModel::columnOf(QStringLiteral("DESCRICAO")), 260);
    m_ui->DBGrid1->setFocus();
}

// Reloads the rows and makes the last one current without triggering a refresh. A caller that
// wants to stay on another item has to call positionOn afterwards.
void TRepForDet040::CarregaItensPedido()
{
    if (!m_model)
        return;
    m_refreshing = true;
    m_model->reload();
    if (m_model->rowCount() > 0)
        m_ui->DBGrid1->setCurrentIndex(m_model->index(m_model->rowCount() - 1, 0));
    m_refreshing = false;
}

int TRepForDet040::currentItem() const
{
    return m_model ? m_model->itemAt(m_ui->DBGrid1->currentIndex().row()) : 0;
}

// Makes the item's row current and keeps the column. It finds the row by item number, since row
// positions shift after a deletion or reload; an item no longer listed leaves the cell where it
// is.
void TRepForDet040::positionOn(int item)
{
    const int row = m_model ? m_model->rowOfItem(item) : -1;
    if (row < 0)
        return;
    m_refreshing = true;
    const int column = std::max(m_ui->DBGrid1->currentIndex().column(), 0);
    m_ui->DBGrid1->setCurrentIndex(m_model->index(row, column));
    m_refreshing = false;
}

// Brings everything that depends on the current row up to date. withSizes is false when the size
// columns may stay as they are.
void TRepForDet040::refreshRow(bool withSizes)
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    // Saved first, because the sum below can reload the model and lose the current cell, and
    // positionOn needs the item number to return to it.
    ItemSalva = currentItem();
    try {
        if (withSizes)
            AjustaColunasTamanho();
        SomaQuantidadeItem();
        positionOn(ItemSalva);
        MostraDescontosItem();
    } catch (const DbError &) {
        // A row that cannot be refreshed keeps what the grids show.
    }
}

// Sets the size columns to those of the current row's product, found by manufacturer, class and
// sequence. The row is taken from the grid, not from ItemSalva.
void TRepForDet040::AjustaColunasTamanho()
{
    const int row = m_ui->DBGrid1->currentIndex().row();
    const std::optional<ListedItem> item = m_list->item(m_model->itemAt(row));
    if (!item)
        return;
    const ListSizeColumns sizes = m_list->sizeColumns(item->fornecedor, item->classe, item->seqUsuario);
    m_model->setSizeColumns(sizes);
    if (!sizes.productFound)
        MostraMensagem(kProductNotFound);
}

void TRepForDet040::SomaQuantidadeItem()
{
    // A sum of 0 ends here without a reload, so the rows stay as shown.
    if (m_list->sumQuantity(ItemSalva) == 0)
        return;
    // Remembered before the reload, because positionOn falls back to column 0 when no cell is
    // current.
    const int column = m_ui->DBGrid1->currentIndex().column();
    m_refreshing = true;
    m_model->reload();
    m_refreshing = false;
    positionOn(ItemSalva);
    if (column >= 0)
        m_ui->DBGrid1->setCurrentIndex(m_model->index(m_ui->DBGrid1->currentIndex().row(), column));
}

void TRepForDet040::MostraDescontosItem()
{
    const std::optional<ListedItem> item = m_list->item(ItemSalva);
    // Cleared before the test, so an item that no longer exists leaves an empty step grid instead
    // of the steps of the item shown before.
    m_steps->removeRows(0, m_steps->rowCount());
    if (!item)
        return;
    for (const PerMulRow &row : m_list->itemSteps(*item))
        m_steps->appendRow(rowItems({QString::number(row.seq), threeDecimals(row.percentual)}));
}

// Takes over the outcome of a recalculation. ErroQtd is set anew each time, so a later run without
// zero quantities releases the window for closing. The reload leaves the last row current, so
// callers go back to their item themselves.
void TRepForDet040::showRecalculation(const ItemListRecalculation &result)
{
    ErroQtd = result.zeroQuantity() ? 1 : 0;
    for (const QString &message : result.zeroQuantityMessages)
        MostraMensagem(message);
    CarregaItensPedido();
}

// If the recalculation throws, guard shows the message, and ErroQtd and the rows keep their
// earlier state.
void TRepForDet040::RecalculaItens()
{
    guard([this] { showRecalculation(m_list->pricing().recalculate()); });
}

// Adds the typed percentage as a step of the current item. Without a usable percentage or an item
// it just returns to the field.
void TRepForDet040::Button1Click()
{
    const std::optional<double> percent = typedStepPercent(m_ui->PerMul->text());
    const std::optional<ListedItem> item = m_model->rowCount() ? m_list->item(currentItem()) : std::nullopt;
    if (!percent || !item) {
        m_ui->PerMul->setFocus();
        return;
    }
    guard([&] { showRecalculation(m_list->addStep(*item, *percent)); });
    // The item was read before the recalculation, whose reload moves to the last row; its number
    // brings the grid back to the item the step was added to.
    ItemSalva = item->item;
    positionOn(ItemSalva);
    guard([this] { MostraDescontosItem(); });
    m_ui->PerMul->setFocus();
}

void TRepForDet040::SpeedButton9Click()
{
    const int row = m_ui->DBGrid7->currentIndex().row();
    const std::optional<ListedItem> item = m_list ? m_list->item(ItemSalva) : std::nullopt;
    if (row < 0 || !item)
        return;
    // The steps are read again and picked by the row's position in the grid; if fewer are stored
    // than are shown, the bounds test below stops the deletion.
    const std::vector<PerMulRow> steps = m_list->itemSteps(*item);
    if (row >= static_cast<int>(steps.size()))
        return;
    guard([&] { m_list->deleteStep(steps[static_cast<std::size_t>(row)]); });
    guard([this] { MostraDescontosItem(); });
}

void TRepForDet040::SpeedButton6Click()
{
    // The message and the refreshed step grid follow only when the deletion went through;
    // otherwise guard has already shown its own message.
    if (guard([this] { m_list->deleteAllSteps(); })) {
        guard([this] { MostraDescontosItem(); });
        MostraMensagem(QStringLiteral("Descontos eliminados"));
    }
}

void TRepForDet040::SpeedButton5Click()
{
    if (!m_model || m_model->rowCount() == 0)
        return;
    if (askQuestion(QStringLiteral("Elimina O ITEM?"), true) == Answer::Yes) {
        const std::optional<ListedItem> item = m_list->item(currentItem());
        if (item && guard([&] { m_list->deleteItem(*item); })) {
            // The reload moves to the last row without a refresh, so refreshRow is called
            // explicitly to show that item's sizes, quantity and steps.
            CarregaItensPedido();
            refreshRow(true);
            MostraMensagem(kItemEliminado);
        }
    }
    m_ui->DBGrid1->setFocus();
}

void TRepForDet040::SpeedButton10Click()
{
    if (askQuestion(QStringLiteral("Elimina TODOS OS ITENS?"), true) != Answer::Yes)
        return;
    if (guard([this] { m_list->deleteAllItems(); })) {
        CarregaItensPedido();
        // The step grid is emptied directly, because refreshRow returns at once on an empty list
        // and would leave the old steps on show.
        m_steps->removeRows(0, m_steps->rowCount());
        MostraMensagem(kItemEliminado);
    }
}

void TRepForDet040::showTemplate()
{
    m_templateRows->removeRows(0, m_templateRows->rowCount());
    for (const SeqPercent &row : m_list->cascades().templateRows())
        m_templateRows->appendRow(rowItems({QString::number(row.seq), threeDecimals(row.percentual)}));
    // The last row becomes current, so a step just added at the end is in view.
    if (m_templateRows->rowCount() > 0)
        m_template->DBGrid9->setCurrentIndex(m_templateRows->index(m_templateRows->rowCount() - 1, 0));
}

// Opens the template panel for one of the two modes. The stored template is cleared first so that
// each opening starts from an empty list, and TipDes keeps the mode until SpeedButton7Click
// applies it.
void TRepForDet040::abreModelo(int tipDes)
{
    TipDes = tipDes;
    guard([this] {
        m_list->cascades().clearTemplate();
        showTemplate();
    });
    m_templatePanel->move(444, 25);
    m_templatePanel->show();
    // The panel shares its parent with the list, so it has to be raised to lie on top.
    m_templatePanel->raise();
    m_template->PerMulTem->setFocus();
}

void TRepForDet040::Button25Click()
{
    const QString typed = m_template->PerMulTem->text();
    const std::optional<double> percent = readTypedPercent(typed);
    const QString refusal = percentRefusal(QStringLiteral("Desconto(%)"), typed, PercentUse::Discount);
    // Two different refusals: text that is no number gets the fixed message, while a number that
    // is not allowed as a discount gets the text from percentRefusal.
    if (!percent || !refusal.isEmpty()) {
        MostraMensagem(percent ? refusal : QStringLiteral("Percentual inocorreto"));
        m_template->PerMulTem->setFocus();
        return;
    }
    guard([&] {
        // The percentage is rounded before it is stored, so the template holds the same value that
        // will be applied.
        m_list->cascades().addTemplatePercent(roundMoney(*percent));
        showTemplate();
    });
    m_template->PerMulTem->setFocus();
}

void TRepForDet040::SpeedButton15Click()
{
    const int row = m_template->DBGrid9->currentIndex().row();
    if (row < 0 || row >= m_templateRows->rowCount())
        return;
    // The row is deleted by its shown SEQ and not by its position: with SEQ 1 and 3 listed, the
    // second row deletes 3, not 2.
    const int seq = m_templateRows->item(row, 0)->text().toInt();
    guard([&] {
        m_list->cascades().deleteTemplateRow(seq);
        showTemplate();
    });
}

void TRepForDet040::SpeedButton7Click()
{
    // 0 means that no mode has been chosen yet.
    if (TipDes == 0)
        return;
    guard([this] {
        showRecalculation(m_list->applyTemplate(TipDes == 1 ? TemplateMode::AllItems : TemplateMode::ItemsWithout));
    });
    // The recalculation has left the last row current without a refresh, so its quantity and steps
    // are brought up to date here. The panel stays open until SpeedButton8Click hides it.
    refreshRow(false);
}

void TRepForDet040::SpeedButton8Click()
{
    m_templatePanel->hide();
    // Goes to the first item; when that changes the current cell, currentChanged refreshes the
    // row.
    if (m_model && m_model->rowCount() > 0)
        m_ui->DBGrid1->setCurrentIndex(m_model->index(0, 0));
    m_ui->DBGrid1->setFocus();
}

// A price table error ends in a message and is not passed on, so SpeedButton1Click continues and
// opens the panel either way.
void TRepForDet040::MontaListaReferenciasRepresentada()
{
    try {
        m_list->pricing().fillReferenceList(CodRep);
    } catch (const DbError &) {
        MostraMensagem(QStringLiteral("PrePro.DB com erro!"));
        return;
    }
}

void TRepForDet040::SpeedButton1Click()
{
    MontaListaReferenciasRepresentada();
    // The old rows go before the query runs, so a failed read leaves the panel empty rather than
    // showing an earlier list.
    m_references->removeRows(0, m_references->rowCount());
    guard([this] {
        // The panel shows CONREF as stored, also when the price table could not be read.
        dm().QConRef.setSql(QStringLiteral("SELECT REFERENCIA FROM CONREF"));
        dm().QConRef.open();
        for (bool row = dm().QConRef.first(); row; row = dm().QConRef.next())
            m_references->appendRow(rowItems({dm().QConRef.asString(QStringLiteral("REFERENCIA"))}));
    });
    if (m_references->rowCount() > 0)
        m_reference->GridCon->setCurrentIndex(m_references->index(0, 0));
    m_referencePanel->move(1, 3);
    m_referencePanel->show();
    m_referencePanel->raise();
    m_reference->GridCon->setFocus();
}

void TRepForDet040::SpeedButton17Click()
{
    m_referencePanel->hide();
}

void TRepForDet040::SelecionaReferencia()
{
    const int row = m_reference->GridCon->currentIndex().row();
    if (row < 0 || row >= m_references->rowCount())
        return;
    m_referencePanel->hide();
    // Kept from the moment of choosing, before the question is asked, so it holds the chosen text
    // even when the answer is no.
    Referencia = m_references->item(row, 0)->text();
    // The price table of the order's manufacturer, as its header holds it.
    int linha = CodRep;
    // A header without a manufacturer falls back to CodRep; a failed read ends the action instead
    // of going on with a guess.
    if (!guard([&] { linha = m_list->pricing().headerManufacturer().value_or(CodRep); }))
        return;
    bool has = false;
    if (!guard([&] { has = m_list->pricing().priceTableHas(linha, Referencia); }))
        return;
    const QString question = has ? QStringLiteral("Processa Alteracao de preço?")
                                 : QStringLiteral("Deseja pegar o preço no cad.produto? ");
    if (askQuestion(question, true) != Answer::Yes)
        return;
    guard([&] { showRecalculation(m_list->pricing().reprice(linha, Referencia)); });
    // The reload after repricing has moved to the last row, so this refreshes that row's sizes,
    // quantity and steps.
    refreshRow(true);
}

// ErroQtd comes from the latest recalculation, so correcting a quantity does not free the window
// by itself: a recalculation has to run without finding a zero.
void TRepForDet040::Image1Click()
{
    if (ErroQtd == 1) {
        MostraMensagem(kQuantidadeZerada);
        m_ui->DBGrid1->setFocus();
        return;
    }
    BackToMainForm();
}

void TRepForDet040::closeSteps()
{
    m_ui->DBGrid1->setEnabled(false);
    // The list exists only after pointB. If the window is left before that, a temporary
    // CascadeDiscounts for the same order clears the template instead.
    if (m_list) {
        guard([this] { m_list->cascades().clearTemplate(); });
    } else {
        guard([this] { CascadeDiscounts(dm(), Pedido).clearTemplate(); });
    }
}

void TRepForDet040::resizeEvent(QResizeEvent *event)
{
    // The base class goes first, so that the viewport below is measured after its own handling.
    TelaPadrao::resizeEvent(event);
    // The list takes the height of the work area.
    const QMargins margins = ScrollBox1->widget()->layout()->contentsMargins();
    // A viewport of 700 with margins of 9 above and below gives 682. The lower bound of 0 covers a
    // viewport still smaller than its margins.
    Tela1->setMinimumHeight(std::max(0, ScrollBox1->viewport()->height() - margins.top() - margins.bottom()));
}

bool TRepForDet040::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        // With TecOri at 1 the click is left to the template. Otherwise Image1Click decides, and
        // returning true keeps the template from handling the same press again.
        if (TecOri == 1)
            return TelaPadrao::eventFilter(watched, event);
        Image1Click();
        return true;
    }
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (field && (field == m_ui->PerMul || field == m_template->PerMulTem)) {
        if (event->type() == QEvent::FocusIn)
            colourEntry(field, kFocusedEntry);
        else if (event->type() == QEvent::FocusOut)
            colourEntry(field, palette().color(QPalette::Base));
        else if (event->type() == QEvent::MouseButtonDblClick)
            MostraTeclado();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                (field == m_ui->PerMul ? m_ui->Button1 : m_template->Button25)->setFocus();
                return true;
            }
            if (key == Qt::Key_Escape) {
                m_ui->DBGrid1->setFocus();
                return true;
            }
        }
    }
    if (watched == m_ui->DBGrid1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter)) {
            // An open cell editor takes its own keys: this is the grid's Enter.
            refreshRow(true);
            // Held in a local variable and used after the reload, which moves the grid to the last
            // row, to bring it back to the item Enter was pressed on.
            const int item = ItemSalva;
            CarregaItensPedido();
            positionOn(item);
            return true;
        }
        // Swallowed, so that Escape on the list goes no further; in the percentage fields it leads
        // back to the list.
        if (key == Qt::Key_Escape)
            return true;
    }
    // Whatever was not consumed above goes on to the template, including the focus and
    // double-click events of the percentage fields.
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
