/*
 * Shows an order's row, instalments, commissions and invoices in four grids, switches its posting
 * state and reverses an invoice. The grids stand on queries shared through the data module, so
 * CarregaCicloPedido() first points those at Pedido and then reloads the grids. pointA() does this
 * and shows the state; pointB() needs the instalments loaded to choose its first cell. The two
 * buttons write through storeOrderState() and OrderReversal, then read the rows again, so that the
 * screen follows what is stored.
 */
#include "finance/settlement_dialog_083.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "finance/order_reversal.h"
#include "finance/order_state.h"
#include "finance/settlement_grid.h"
#include "platform/question_dialog.h"
#include "ui/template/house_font.h"

#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include <algorithm>

namespace repquib {

namespace {

const QString kSettlementNavy = QStringLiteral("#000080");
const QString kSettlementRed = QStringLiteral("#FF0000");

TemplateParameters settlementDialogParameters()
{
    TemplateParameters p;
    p.layout = TemplateParameters::Layout::Dialog;
    p.registeredName = QStringLiteral("RepForDet083");
    p.dialogSize = QSize(880, 484);
    p.fade.fadeInLimit = 220;
    p.fade.fadeInEndOpacity = 220;
    p.loadsPar = false;
    return p;
}

using Field = SettlementGrid::Field;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kCentre = Qt::AlignCenter;

QPushButton *settlementButton(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    // The parent owns the button, as with other Qt child widgets, so nothing here deletes it.
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

} // namespace

TRepForDet083::TRepForDet083(TDMTab &dm, QWidget *parent) : TelaPadrao(dm, settlementDialogParameters(), parent)
{
    setStyleSheet(QStringLiteral("TRepForDet083 { background-color: #F4F4F4; }"));
    // The base class has already created these widgets; here they are renamed, moved or hidden.
    Image1->setObjectName(QStringLiteral("Image5"));
    Image1->setGeometry(8, 8, 43, 43);
    TitleLabel->hide();
    Tela1->hide();

    // A field with an empty name is the narrow blank column, which grade() recognises by that name
    // and keeps at 12 pixels.
    m_pedido = new SettlementGrid(dm.QCapPed, QStringLiteral("CAPPED"), {QStringLiteral("PEDIDO")},
                                  {Field{{}, {}, false, {}}, Field{QStringLiteral("VALORENTREGUE"), {}, true, kRight},
                                   Field{QStringLiteral("VALORCOMISSAO"), QStringLiteral("ValorComissão"), true, kRight},
                                   Field{QStringLiteral("SALDOPEDIDO"), {}, true, kRight},
                                   Field{QStringLiteral("SALDOCOMISSAO"), {}, true, kRight}},
                                  this);
    // The key is the manufacturer and the number, because a posting numbers instalments within the
    // manufacturer; NRPEDIDO with SEQ is not what identifies them. This grid has no blank column,
    // so its column 0 is the title.
    m_debitos = new SettlementGrid(dm.QDebCli, QStringLiteral("DEBCLI"), {QStringLiteral("REPRESENTADA"), QStringLiteral("SEQ")},
                                   {Field{QStringLiteral("TITULO"), {}, true, {}},
                                    Field{QStringLiteral("DATAVENCIMENTO"), QStringLiteral("Dt.Vct."), true, {}},
                                    Field{QStringLiteral("VALOR"), {}, true, kRight}, Field{QStringLiteral("NF"), {}, true, {}},
                                    Field{QStringLiteral("DOCUMENTO"), {}, true, {}},
                                    Field{QStringLiteral("SITUACAO"), {}, true, kCentre}},
                                   this);
    // Commission movements are numbered within their order, hence PEDIDO and SEQ as the key.
    m_comissoes = new SettlementGrid(dm.QComVen, QStringLiteral("COMVEN"), {QStringLiteral("PEDIDO"), QStringLiteral("SEQ")},
                                     {Field{{}, {}, false, {}}, Field{QStringLiteral("PEDIDO"), {}, false, {}},
                                      Field{QStringLiteral("NF"), {}, false, kCentre},
                                      Field{QStringLiteral("CODIGOVENDEDOR"), {}, false, {}},
                                      Field{QStringLiteral("DATAMOVIMENTO"), {}, false, {}},
                                      Field{QStringLiteral("COMISSAOVENDEDOR"), {}, false, kRight}},
                                     this);
    // An invoice number belongs to a manufacturer: two of them may use the same one, so NF alone
    // would not identify the row.
    m_notas = new SettlementGrid(dm.QNfPed, QStringLiteral("NFPED"), {QStringLiteral("REP"), QStringLiteral("NF")},
                                 {Field{{}, {}, false, {}}, Field{QStringLiteral("NF"), {}, true, {}},
                                  Field{QStringLiteral("PEDIDO"), {}, true, kCentre},
                                  Field{QStringLiteral("DATAPEDIDO"), {}, true, {}},
                                  Field{QStringLiteral("DATAFATURAMENTO"), {}, true, {}},
                                  Field{QStringLiteral("VALOR"), {}, true, kRight}},
                                 this);
    // The commission model gets no handler for refused changes, since its grid is given no edit
    // triggers below.
    for (SettlementGrid *model : {m_pedido, m_debitos, m_notas})
        model->recusado = [this](const QString &reason) { MostraMensagem(reason); };

    DBGrid1 = grade(m_pedido, QStringLiteral("DBGrid1"), QStringLiteral("Pedido"), 27, 73);
    DBGridDebCli = grade(m_debitos, QStringLiteral("DBGridDebCli"), QStringLiteral("Débito do cliente"), 128, 90);
    DBGrid2 = grade(m_comissoes, QStringLiteral("DBGrid2"), QStringLiteral("Comissão do vendedor"), 242, 100);
    DBGrid3 = grade(m_notas, QStringLiteral("DBGrid3"), QStringLiteral("Notas lançadas "), 376, 100);
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Enter is handled in eventFilter() for both grids, and from either one it moves the
    // instalment grid.
    DBGrid1->installEventFilter(this);
    DBGridDebCli->installEventFilter(this);

    Label5 = new QLabel(QStringLiteral("Sit. ped.(clique para mudar)"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setGeometry(707, 23, 170, 18);
    // The caption stands until pointA() calls mostraSituacao() with the stored state.
    BitBtnStatus = settlementButton(this, QStringLiteral("BitBtnStatus"), QStringLiteral("ABERTO"), QRect(710, 44, 96, 28));
    DelDeb = settlementButton(this, QStringLiteral("DelDeb"), QStringLiteral("DELETA DÉBITO CLIENTE"), QRect(710, 167, 160, 25));
    BitBtn1 = settlementButton(this, QStringLiteral("BitBtn1"), QStringLiteral("DELETA COMISSÃO"), QRect(710, 280, 160, 25));
    BitBtn2 = settlementButton(this, QStringLiteral("BitBtn2"), QStringLiteral("E X T O R N A   N O T  A"),
                               QRect(710, 397, 160, 25));
    // Nothing to do yet: shown, but not offered.
    DelDeb->setEnabled(false);
    BitBtn1->setEnabled(false);
    connect(BitBtnStatus, &QPushButton::clicked, this, &TRepForDet083::BitBtnStatusClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TRepForDet083::BitBtn2Click);
}

QTableView *TRepForDet083::grade(SettlementGrid *model, const QString &name, const QString &caption, int top, int height)
{
    // A flat button that takes no focus serves as the heading, so the Tab key passes over it.
    auto *title = new QPushButton(caption, this);
    title->setObjectName(name + QStringLiteral("Titulo"));
    title->setFlat(true);
    title->setFocusPolicy(Qt::NoFocus);
    title->setStyleSheet(QStringLiteral("text-align: left; font-weight: bold; color: #000080;"));
    // The heading starts 22 pixels above the grid and is 20 high: for a grid at 128 it runs from
    // 106 to 126, leaving a gap of 2. A grid placed lower than another needs that much room above
    // it.
    title->setGeometry(65, top - 22, 640, 20);

    auto *view = new QTableView(this);
    view->setObjectName(name);
    view->setModel(model);
    // A view does not own its model or its delegate. The delegate gets the view as parent, and the
    // models were given the dialog, which therefore keeps them while the view shows them.
    view->setItemDelegate(new SettlementGridDelegate(view));
    view->setGeometry(65, top, 640, height);
    view->setFont(houseFont(QStringLiteral("Segoe UI Light"), 13));
    view->setStyleSheet(QStringLiteral("QTableView { color: #000080; } QHeaderView::section { font-size: 11px; }"));
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(20);
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    // The columns share the grid's width; the narrow empty one keeps 12 pixels.
    QHeaderView *header = view->horizontalHeader();
    // Has to come before the resizing below: a header does not make a section smaller than its
    // minimum, and the default minimum is wider than 12 pixels.
    header->setMinimumSectionSize(12);
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->field(c).name.isEmpty()) {
            header->setSectionResizeMode(c, QHeaderView::Fixed);
            header->resizeSection(c, 12);
        } else {
            header->setSectionResizeMode(c, QHeaderView::Stretch);
        }
    }
    return view;
}

void TRepForDet083::pointA()
{
    CarregaCicloPedido();
    const SharedQuery &capPed = dm().QCapPed;
    // An order without a row counts as state 0 and is shown as open.
    mostraSituacao(capPed.hasCurrentRow() ? capPed.value(QStringLiteral("LANCADO")).toInt() : 0);
}

void TRepForDet083::pointB()
{
    // Starts on the due date of the first instalment, column 1. Without instalments there is no
    // cell to choose, and the grid just gets the focus.
    if (m_debitos->rowCount() > 0)
        DBGridDebCli->setCurrentIndex(m_debitos->index(0, 1));
    DBGridDebCli->setFocus();
}

void TRepForDet083::mostraSituacao(int lancado)
{
    // Only 2 is shown as closed; 0 and 1 look the same. A click on an order in state 0 stores 1,
    // and the caption stays ABERTO.
    const bool fechado = lancado == 2;
    BitBtnStatus->setText(fechado ? QStringLiteral("FECHADO") : QStringLiteral("ABERTO"));
    const QString colour = fechado ? kSettlementRed : kSettlementNavy;
    BitBtnStatus->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour));
    Label5->setStyleSheet(QStringLiteral("color: %1;").arg(colour));
}

void TRepForDet083::CarregaCicloPedido()
{
    TDMTab &d = dm();
    // The queries are shared, so SQL, filter and position from an earlier use have to go. A filter
    // left in place could hide rows of this order. The parameter is set after the SQL text that
    // names it and before open(), which needs its value.
    const auto load = [this](SharedQuery &query, const QStringList &sql) {
        query.close();
        query.clearFilter();
        query.setSql(sql);
        query.setParam(QStringLiteral("Pedido"), Pedido);
        query.open();
        query.first();
    };
    load(d.QCapPed, {QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
    load(d.QDebCli, {QStringLiteral("select * from  DEBCLI   "), QStringLiteral("where NrPedido  = :Pedido")});
    load(d.QNfPed, {QStringLiteral("SELECT *  FROM NFPED"), QStringLiteral("where Pedido  = :Pedido")});
    load(d.QComVen, {QStringLiteral("select * from COMVEN"), QStringLiteral(" where PEDIDO  = :Pedido")});
    // The grids are reloaded once, after the four queries are open, so none of them shows rows of
    // the order loaded before.
    recarregaGrades();
}

void TRepForDet083::recarregaGrades()
{
    for (SettlementGrid *model : {m_pedido, m_debitos, m_comissoes, m_notas})
        model->reload();
}

void TRepForDet083::BitBtnStatusClick()
{
    SharedQuery &capPed = dm().QCapPed;
    if (!capPed.hasCurrentRow())
        return;
    // The new state comes from the row as it was last read, which is the one the button shows.
    const int lancado = switchedOrderState(capPed.value(QStringLiteral("LANCADO")).toInt());
    try {
        storeOrderState(dm().DalmorQuib, Pedido, lancado);
        // The query is read again before its grid is reloaded, or the grid would still show the
        // old LANCADO row. The caption changes last: if storing or reading fails, it keeps the
        // former state and the message is shown.
        capPed.open();
        capPed.first();
        m_pedido->reload();
        mostraSituacao(lancado);
    } catch (const DbError &error) {
        MostraMensagem(error.message());
    }
}

void TRepForDet083::BitBtn2Click()
{
    SharedQuery &notas = dm().QNfPed;
    // The invoice is the one under the grid's cursor; without a current cell, the query's own
    // position is used.
    const int row = DBGrid3->currentIndex().isValid() ? DBGrid3->currentIndex().row() : notas.recNo();
    // Either source can give a row that does not exist, for example with no invoices loaded, so
    // the range is tested before the row is read.
    if (!notas.isActive() || row < 0 || row >= notas.recordCount())
        return;
    // Manufacturer and number are both needed, as plan() looks the invoice up by the two together
    // with the order.
    const int rep = notas.value(row, notas.fieldIndex(QStringLiteral("REP"))).toInt();
    const QString nf = notas.text(row, notas.fieldIndex(QStringLiteral("NF"))).trimmed();
    try {
        // The question names the instalments already paid, which the reversal deletes.
        OrderReversal reversal(dm());
        const std::optional<ReversalPlan> plan = reversal.plan(Pedido, rep, nf);
        // Without a plan the invoice is no longer posted for this order. The question is then
        // asked without a list, a Yes writes nothing, and the reload below brings the grid up to
        // date.
        const QString question =
            plan ? reversalQuestionText(*plan) : QStringLiteral("Confirma o estorno da nota %1?").arg(nf);
        // An answer other than Yes leaves at once: nothing has been written, so nothing is read
        // again.
        if (askQuestion(question) != Answer::Yes)
            return;
        // The question may stay open for a long time, so write() checks the invoice and the number
        // of paid instalments again before it deletes anything.
        if (plan)
            reversal.write(*plan);
    } catch (const SettlementFailure &failure) {
        MostraMensagem(failure.message());
    } catch (const DbError &error) {
        MostraMensagem(error.message());
    }
    // Runs after a refused reversal as well as a successful one, because a refusal often means
    // that the rows on screen are out of date. It has its own try block, so an error in reading is
    // reported apart from the reversal's message.
    try {
        CarregaCicloPedido();
        const SharedQuery &capPed = dm().QCapPed;
        mostraSituacao(capPed.hasCurrentRow() ? capPed.value(QStringLiteral("LANCADO")).toInt() : 0);
    } catch (const DbError &error) {
        MostraMensagem(error.message());
    }
}

bool TRepForDet083::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == DBGrid1 || watched == DBGridDebCli) && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // An open cell editor takes its own keys; these reach the grid itself.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter reads the instalments again and moves their grid one column right.
            try {
                SharedQuery &debCli = dm().QDebCli;
                // The position is kept before open() and set again afterwards, so that Enter does
                // not send the query back to its start. A negative position, with no current row,
                // becomes 0.
                const int row = debCli.recNo();
                debCli.open();
                debCli.moveTo(std::max(row, 0));
                m_debitos->reload();
            } catch (const DbError &error) {
                MostraMensagem(error.message());
            }
            const QModelIndex current = DBGridDebCli->currentIndex();
            // From column 1 the cursor goes to 2; in the last of the six columns, 5, it stays
            // there. Without a current cell it goes to column 1, and the row of -1 that an invalid
            // index gives becomes 0.
            const int column = std::min(current.isValid() ? current.column() + 1 : 1, m_debitos->columnCount() - 1);
            DBGridDebCli->setCurrentIndex(m_debitos->index(std::max(current.row(), 0), column));
            // The key ends here, so the grid does not handle Enter a second time. This holds after
            // a failed reading too: the message is shown and the cursor still moves.
            return true;
        }
    }
    // Other keys and events, and those of other widgets, keep the base class's handling.
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
