/*
 * Builds the order window's frame and steers the moves between its header, item and final screens.
 * Tabs, buttons and swipes test shared integer flags first: Cond (0 refuses the item and final
 * screens), NaoFazPag (1 refuses tabs and swipes), SitPed (999 refuses the close and several ways
 * back to the header) and Sai (111 holds back a notice or a focus move). focusMoved follows the
 * application's focus and turns it into one PedidoEnter and one PedidoExit per visit to the number
 * field. buildFrame must run before the bind methods, which use its widgets; pointB fills the
 * window, and closeSteps gives back what it holds.
 */
#include "orders/order_window_037.h"
#include "orders/order_window_037_texts.h"

#include "data/computer_flags.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/order_date_field.h"
#include "orders/order_header_fields.h"
#include "orders/order_in_use.h"
#include "orders/order_item_state.h"
#include "orders/order_numbering.h"
#include "orders/order_switches.h"
#include "orders/order_window_scaling.h"
#include "ui/template/entry_colours.h"
#include "ui/template/focus_moves.h"
#include "ui/template/focus_reason.h"
#include "ui/template/message_window.h"
#include "ui/template/period_calendar.h"
#include "ui/template/period_dates.h"
#include "ui/template/window_catalog.h"

#include "orders/client_history.h"
#include "ui_order_adjustments_panel_037.h"
#include "ui_order_client_history_panel_037.h"
#include "ui_order_client_remark_panel_037.h"
#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"
#include "ui_order_items_screen_037.h"
#include "ui_order_switches_panel_037.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGestureEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QSwipeGesture>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace repquib {

using namespace order_window_texts;

namespace {


// The settings handed to the base template before any widget of this window exists, which is why
// this is a free function and not a method.
TemplateParameters orderWindowParameters()
{
    TemplateParameters p;
    p.title = QStringLiteral("Inclusão de pedidos - 037");
    p.registeredName = QStringLiteral("RepForDet037");
    p.escCloses = false; // Esc belongs to the fields: in the number field it closes
    p.fade.fadeInStep = 10;
    p.footerHeight = 50;
    p.keyboardExtraHeight = 150;
    p.keyboardRestoresDesignHeight = false;
    p.minimiseList = {QStringLiteral("RepForDet003")};
    p.referenceScreen = orderWindowReferenceScreen;
    return p;
}

// True for a focus event that userMovedFocus does not put down to the user, such as another window
// coming to the front; the delivery date is then neither entered nor left.
bool windowSwitch(const QEvent *event)
{
    return !userMovedFocus(event);
}


// A flat footer command. Without a focus policy a click leaves the focus in the field being typed,
// so pressing it does not by itself count as leaving that field. The parent owns the button.
QPushButton *footerButton(QWidget *parent, const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; } QPushButton:disabled { color: gray; }"));
    return button;
}

} // namespace

// The Ui objects are only empty holders until buildFrame runs setupUi on them; a bind method
// called before it would use widget pointers that are not set.
TRepForDet037::TRepForDet037(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, orderWindowParameters(), parent),
      m_header(std::make_unique<Ui::OrderHeaderScreen037>()),
      m_items(std::make_unique<Ui::OrderItemsScreen037>()),
      m_final(std::make_unique<Ui::OrderFinalScreen037>()),
      m_switches(std::make_unique<Ui::OrderSwitchesPanel037>()),
      m_adjustments(std::make_unique<Ui::OrderAdjustmentsPanel037>()),
      m_remark(std::make_unique<Ui::OrderClientRemarkPanel037>()),
      m_history(std::make_unique<Ui::OrderClientHistoryPanel037>()),
      m_inUse(std::make_unique<OrderInUseMark>(dm))
{
    setWindowTitle(QStringLiteral("Inclusão de pedidos"));
    buildFrame();
    bindHeader();
    bindScreens();
    bindSwitches();
    bindFieldKeys();
    bindPickLists();
    bindCommissionSplit();
    bindParties();
    bindTerms();
    bindClientPanels();
    bindAdjustments();
    bindItems();
    bindOperations();
    bindDiscounts();
    bindLaunches();
}

TRepForDet037::~TRepForDet037()
{
    // Freed without being closed (the program ending on a request of the system while
    // the window is open): the order is left free and the reservation given back, as
    // the window's own close does.
    if (!m_closeStepsDone)
        closeSteps();
    // The dialog's own destruction hides it and moves the focus: by then this window is
    // gone, so it no longer follows the focus.
    disconnect(m_focusWatch);
}

// Creates the tabs, the footer commands, the three pages and the panels over them, then connects
// what moves between pages. The casts rely on the template giving TelaTop and TelaRodaPe
// horizontal box layouts.
void TRepForDet037::buildFrame()
{
    // The tabs of the three screens in the top bar.
    auto *top = static_cast<QHBoxLayout *>(TelaTop->layout());
    const QString tabStyle = QStringLiteral("QRadioButton { color: white; font-size: 16pt; } "
                                            "QRadioButton:checked { color: rgb(255, 255, 140); font-weight: bold; }");
    Pag1 = new QRadioButton(QStringLiteral("Capa"), TelaTop);
    Pag2 = new QRadioButton(QStringLiteral("Itens"), TelaTop);
    Pag3 = new QRadioButton(QStringLiteral("Finalização"), TelaTop);
    // The tabs follow the title: with the title at index 1 they go in at 2, 3 and 4. If the title
    // were not in the layout, indexOf would give -1 and the tabs would start at 0.
    int place = top->indexOf(TitleLabel) + 1;
    for (QRadioButton *tab : {Pag1, Pag2, Pag3}) {
        tab->setStyleSheet(tabStyle);
        tab->setFocusPolicy(Qt::NoFocus);
        top->insertWidget(place++, tab);
    }
    Pag1->setObjectName(QStringLiteral("Pag1"));
    Pag2->setObjectName(QStringLiteral("Pag2"));
    Pag3->setObjectName(QStringLiteral("Pag3"));
    Pag1->setChecked(true);

    // The window-wide commands in the footer.
    auto *footer = static_cast<QHBoxLayout *>(TelaRodaPe->layout());
    CapaRapida = footerButton(TelaRodaPe, QStringLiteral("CapaRapida"), QStringLiteral("Capa rápida - F2"));
    SpeedButton31 = footerButton(TelaRodaPe, QStringLiteral("SpeedButton31"), QStringLiteral("Últimos ped. - F3"));
    VerPed = footerButton(TelaRodaPe, QStringLiteral("VerPed"), QStringLiteral("Ver pedidos"));
    ImpMat = footerButton(TelaRodaPe, QStringLiteral("ImpMat"), QStringLiteral("Imp.Matricial"));
    EnviaEmail = footerButton(TelaRodaPe, QStringLiteral("EnviaEmail"), QStringLiteral("Por email"));
    // Each button goes in before the footer's last entry. The count is read again at every turn,
    // so the order of the list is kept: with 3 entries the first goes in at 2, the next at 3.
    for (QPushButton *button : {CapaRapida, SpeedButton31, VerPed, ImpMat, EnviaEmail})
        footer->insertWidget(footer->count() - 1, button);

    // The three screens, one shown at a time, in the template's work area.
    Tela1->setObjectName(QStringLiteral("AreaTelas"));
    // The selector takes the object name set just above, so the white border stays on the work
    // area and is not inherited by every widget inside it.
    Tela1->setStyleSheet(QStringLiteral("#AreaTelas { background-color: white; border: 5px solid white; }"));
    auto *area = new QVBoxLayout(Tela1);
    area->setContentsMargins(0, 0, 0, 0);
    m_screens = new QStackedWidget(Tela1);
    m_screens->setObjectName(QStringLiteral("Telas"));
    area->addWidget(m_screens);
    auto *tela1 = new QWidget;
    m_header->setupUi(tela1);
    // Named after setupUi, so that this name stands whatever name the form gives its top widget;
    // the same holds for the other pages and panels.
    tela1->setObjectName(QStringLiteral("Tela1"));
    auto *tela2 = new QWidget;
    m_items->setupUi(tela2);
    tela2->setObjectName(QStringLiteral("Tela2"));
    auto *tela3 = new QWidget;
    m_final->setupUi(tela3);
    tela3->setObjectName(QStringLiteral("Tela3"));
    // The order of adding fixes the indexes 0, 1 and 2. telaAtual and the MostraTela methods
    // depend on it.
    m_screens->addWidget(tela1);
    m_screens->addWidget(tela2);
    m_screens->addWidget(tela3);
    QFont title = m_header->Label12->font();
    title.setPointSize(18);
    title.setBold(true);
    for (QLabel *label : {m_header->Label12, m_items->LabelTela2, m_final->LabelTela3})
        label->setFont(title);

    // Panels over the screens.
    TelaAjuste = new QFrame(tela2);
    m_switches->setupUi(TelaAjuste);
    TelaAjuste->setObjectName(QStringLiteral("TelaAjuste"));
    Pajuste = new QFrame(m_screens);
    m_adjustments->setupUi(Pajuste);
    Pajuste->setObjectName(QStringLiteral("Pajuste"));
    for (QFrame *panel : {TelaAjuste, Pajuste}) {
        panel->setStyleSheet(QStringLiteral("QFrame { background-color: rgb(128, 128, 64); } "
                                            "QLabel, QCheckBox { color: yellow; font-size: 12pt; }"));
        panel->adjustSize();
        panel->hide();
    }
    Cal = new PeriodCalendar(tela1);
    Cal->setObjectName(QStringLiteral("Cal"));
    Cal->hide();

    // A radio button is already checked when clicked arrives, so a refused click has to set the
    // tabs back to the page still shown. Unchecking the checked tab of the group has no effect; it
    // is checking the right one that moves the mark.
    connect(Pag1, &QRadioButton::clicked, this, [this] {
        if (NaoFazPag == 1 || SitPed == 999) {
            Pag1->setChecked(telaAtual() == 1);
            Pag2->setChecked(telaAtual() == 2);
            Pag3->setChecked(telaAtual() == 3);
            return;
        }
        MostraTela1();
    });
    connect(Pag2, &QRadioButton::clicked, this, [this] {
        if (NaoFazPag == 1)
            return;
        // Without an order number there is nothing to show items for: the user is sent to the
        // number field.
        if (m_header->Pedido->text().isEmpty()) {
            Pag2->setChecked(false);
            Pag1->setChecked(telaAtual() == 1);
            Sai = 111;
            m_header->Pedido->setFocus(Qt::OtherFocusReason);
            return;
        }
        MostraTela2();
    });
    connect(Pag3, &QRadioButton::clicked, this, [this] {
        if (NaoFazPag == 1)
            return;
        if (m_header->Pedido->text().isEmpty()) {
            Pag3->setChecked(false);
            Pag1->setChecked(telaAtual() == 1);
            return;
        }
        MostraTela3();
    });
    connect(CapaRapida, &QPushButton::clicked, this, &TRepForDet037::IniciaNovoPedido);
    connect(SpeedButton31, &QPushButton::clicked, this, &TRepForDet037::AbreUltimosPedidos);
    connect(VerPed, &QPushButton::clicked, this, &TRepForDet037::VerPedClick);
    connect(ImpMat, &QPushButton::clicked, this, &TRepForDet037::ImpMatClick);
    connect(EnviaEmail, &QPushButton::clicked, this, &TRepForDet037::EnviaEmailClick);

    Image1->installEventFilter(this); // after the template's: the order's close runs first
    // Qt delivers gestures only to widgets that grab them. The viewport receives the touch, so
    // both the grab and the filter belong on it and not on the scroll area.
    ScrollBox1->viewport()->grabGesture(Qt::SwipeGesture);
    ScrollBox1->viewport()->installEventFilter(this);
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

// Sets up the number, manufacturer, delivery date and order date of the header and its save
// buttons. The keys and focus of the filtered fields are handled in eventFilter.
void TRepForDet037::bindHeader()
{
    QLineEdit *pedido = m_header->Pedido;
    // Up to eight digits, or none. The largest number, 99999999, fits an int, and the empty text
    // must pass because leaving the field empty is how a new number is asked for.
    pedido->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), pedido));
    pedido->installEventFilter(this);
    // textEdited fires for typing only, so a number set by the program, as pointB does with
    // PedTra, does not run PedidoChange.
    connect(pedido, &QLineEdit::textEdited, this, &TRepForDet037::PedidoChange);

    // The manufacturer shows by its name; its F2 chooses it while a new header is typed.
    // The collection shows when a manufacturer requires one.
    for (QWidget *hidden : std::initializer_list<QWidget *>{m_header->CodigoFornecedor, m_header->Colecao,
                                                            m_header->SpeedButton6, m_header->LabelColecao,
                                                            m_header->DataEntregaD})
        hidden->hide();
    m_header->SpeedButton3->setEnabled(false);
    m_header->SpeedButton3->setToolTip(QStringLiteral("Escolhe a representada do pedido novo"));
    connect(m_header->SpeedButton3, &QToolButton::clicked, this, &TRepForDet037::SpeedButton3Click);
    // A 0 in the mask accepts a digit without requiring it, so a half-typed date can be left in
    // the field; the check as the focus leaves is what catches it.
    m_header->DataEntregaD->setInputMask(QStringLiteral("00/00/0000;_"));
    m_header->DataEntregaD->installEventFilter(this);

    OrderDateField::Hooks hooks;
    // MostraTela1 may move the focus to the number field, so it is called only when another page
    // is shown; otherwise entering the date could throw the user out of it.
    hooks.entered = [this] {
        if (telaAtual() != 1)
            MostraTela1();
    };
    hooks.escape = [this] { m_header->Pedido->setFocus(Qt::BacktabFocusReason); };
    hooks.notice = [this](const QString &text) { MostraMensagem(0, text); };
    m_dataPedido = new OrderDateField(1, m_header->DataPedido, m_header->SpeedButton23, Cal, hooks);

    connect(m_header->GraCap, &QPushButton::clicked, this, &TRepForDet037::GraCapClick);
    connect(m_header->GraCapItem, &QPushButton::clicked, this, &TRepForDet037::GraCapItemClick);
    for (QPushButton *later : {m_header->CopiaPedido, m_header->EliminaPedido,
                               m_header->CancelaPedido})
        connect(later, &QPushButton::clicked, this, &TRepForDet037::notAvailable);
    for (QPushButton *button : {m_header->GraCap, m_header->GraCapItem})
        button->installEventFilter(this);
}

// Connects the buttons that move between the pages. The two on the item page refuse to leave it
// while NaoFazPag is 1, since the reference launch is still open.
void TRepForDet037::bindScreens()
{
    connect(m_items->VoltaCapa, &QPushButton::clicked, this, [this] {
        if (NaoFazPag == 1) {
            MostraMensagem(0, QStringLiteral("VC DEVE FECHAR A TELA DE LANÇAMENTO DE REFERÊNCIAS"));
            return;
        }
        Sai = 999;
        m_screens->setCurrentIndex(0);
        Pag1->setChecked(true);
        m_header->Pedido->setFocus(Qt::OtherFocusReason);
    });
    connect(m_items->FinalizaPedido, &QPushButton::clicked, this, [this] {
        if (NaoFazPag == 1) {
            MostraMensagem(0, QStringLiteral("VC DEVE FECHAR A TELA DE LANÇAMENTO DE REFERÊNCIAS"));
            return;
        }
        Sai = 999;
        MostraTela3();
    });
    connect(m_final->RetornaItens, &QPushButton::clicked, this, &TRepForDet037::MostraTela2);
    connect(m_final->RetornaCapa, &QPushButton::clicked, this, [this] {
        // An order not calculated keeps the user on the final screen. MostraTela3 is called again
        // after the notice to put the focus back in the remark.
        if (SitPed == 999) {
            MostraMensagem(0, kNaoCalculado);
            MostraTela3();
            return;
        }
        MostraTela1();
    });
    // Item entry, calculation and the final-screen panels come with their own classes.
    connect(m_items->ItensPedido, &QPushButton::clicked, this, &TRepForDet037::ItensPedidoClick);
    for (QPushButton *later : {m_final->CalPedIDO, m_final->ProgramaPedido, m_final->RateioComissao})
        connect(later, &QPushButton::clicked, this, &TRepForDet037::notAvailable);
}

void TRepForDet037::notAvailable()
{
    MostraMensagem(0, notAvailableMessage());
}

void TRepForDet037::setTitleLine(const QString &text)
{
    m_header->Label12->setText(text);
}

// Only kind 1 is passed on as it is; any other becomes 0. The namespace is written out because the
// member hides the free function of the same name, and the plain name would look up the member
// itself.
void TRepForDet037::MostraMensagem(int kind, const QString &text)
{
    repquib::MostraMensagem(kind == 1 ? 1 : 0, text);
}

void TRepForDet037::LeParametro()
{
    Par = repquib::LeParametro(dm());
}

// Fills the client query, shows the saved switches of this computer and puts the focus in the
// number field, which starts the order entry through focusMoved.
void TRepForDet037::pointB()
{
    SharedQuery &cli = dm().QCli;
    // The query is shared, so a filter left by another user of it would hide clients from the
    // list.
    cli.clearFilter();
    // Leaves out clients in situation 1 or 3. In SQL a null Situacao fails both comparisons too,
    // so such a client is not listed either.
    cli.setSql({QStringLiteral("select Codigo,NOME,CIDADE,TELEFONE,CGC,EMAIL,NOMEFAN, SITUACAO, CODVEN, CONTATO, "
                               "CODIGOTRANSPORTADORA from CLIENTE"),
                QStringLiteral("where Situacao <> 1 and Situacao <> 3"), QStringLiteral("ORDER BY NOME")});
    cli.open();
    // Rests on the caller's client; when that client is not in the list, for instance because of
    // its situation, the first by name becomes the current one.
    if (!cli.locate(QStringLiteral("Codigo"), CodCli))
        cli.first();

    const std::pair<QCheckBox *, ComputerSwitch> boxes[] = {
        {m_switches->Limpar, ComputerSwitch::Limpar}, {m_switches->Verificar, ComputerSwitch::Verificar},
        {m_switches->PreAnt, ComputerSwitch::PreAnt}, {m_switches->CalDes, ComputerSwitch::CalDes},
        {m_switches->St, ComputerSwitch::St}};
    for (const auto &[box, which] : boxes)
        box->setChecked(computerSwitchChecked(Par, which));

    // PedTra 0 means the caller handed over no order, and the number field keeps what it holds.
    if (PedTra != 0)
        m_header->Pedido->setText(QString::number(PedTra));
    m_header->Pedido->setFocus(Qt::OtherFocusReason);
}

// Gives back everything the window holds. The flag is set before anything else, so the destructor
// does not repeat the steps.
void TRepForDet037::closeSteps()
{
    // Whichever way the window goes, it leaves no reservation, no order marked in use
    // and no discounts of an item that was not saved.
    m_closeStepsDone = true;
    giveBackEmptyQuickOrder();
    LimpaPerMulPendente();
    // Image1Click frees the order before it sets m_leaving, so it is not freed a second time here.
    if (!m_leaving)
        LiberaPedidoEmUso();
    // NaoGravou 1 means PedidoReservado was reserved and never got a header. The DbError must be
    // caught here, because an exception leaving the destructor would end the program. The flag is
    // cleared even after a failure, so the release is not tried again.
    if (NaoGravou == 1) {
        try {
            OrderNumbering(dm()).release(PedidoReservado);
        } catch (const DbError &) {
            // The number stays reserved; numbering goes on above it.
        }
        NaoGravou = 0;
    }
}

// While the on-screen keyboard is up the tabs leave the top bar; they return when it goes.
void TRepForDet037::keyboardShown(bool shown)
{
    for (QWidget *tab : {static_cast<QWidget *>(Pag1), static_cast<QWidget *>(Pag2), static_cast<QWidget *>(Pag3),
                         static_cast<QWidget *>(At)})
        tab->setVisible(!shown);
}

int TRepForDet037::telaAtual() const
{
    return m_screens->currentIndex() + 1;
}

// Sai 111 works once: it is turned into 999 and the focus stays where it is. With any other value
// the focus goes to the number field, which leads to PedidoEnter if the user was not already in
// it.
void TRepForDet037::MostraTela1()
{
    m_screens->setCurrentIndex(0);
    Pag1->setChecked(true);
    if (Sai == 111)
        Sai = 999;
    else
        m_header->Pedido->setFocus(Qt::OtherFocusReason);
}

// Shows the items only when Cond is not 0. Otherwise the user is returned to the header, on the
// number if it is empty and on the order date if not.
void TRepForDet037::MostraTela2()
{
    if (Cond != 0) {
        // The items need the manufacturer. When its code is missing the order is loaded once more,
        // and if it is still missing the page does not change.
        if (m_header->CodigoFornecedor->text().isEmpty()) {
            NaoErro = 999;
            CarregaPedido();
            if (m_header->CodigoFornecedor->text().isEmpty())
                return;
        }
        m_screens->setCurrentIndex(1);
        Sai = 111;
        m_items->COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
        Pag2->setChecked(true);
        return;
    }
    Pag1->setChecked(true);
    // The notice is shown only if Sai is not yet 111, and showing it sets 111, so a second refusal
    // in a row goes back to the header silently.
    if (Sai != 111) {
        MostraMensagem(0, kGravarCapa);
        Sai = 111;
    }
    m_screens->setCurrentIndex(0);
    focusField(m_header->Pedido->text().isEmpty() ? m_header->Pedido : m_header->DataPedido);
}

// Works as MostraTela2 does, but tells the user at every refusal, whatever Sai holds, and does not
// check the manufacturer.
void TRepForDet037::MostraTela3()
{
    if (Cond != 0) {
        m_screens->setCurrentIndex(2);
        m_final->ObsPed->setFocus(Qt::OtherFocusReason);
        Pag3->setChecked(true);
        return;
    }
    MostraMensagem(0, kGravarCapa);
    Pag1->setChecked(true);
    Sai = 111;
    m_screens->setCurrentIndex(0);
    focusField(m_header->Pedido->text().isEmpty() ? m_header->Pedido : m_header->DataPedido);
}

// Leaves the focus alone when the field is hidden or disabled, so callers need not know the state
// of the header.
void TRepForDet037::focusField(QWidget *field)
{
    if (field->isVisible() && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
}

void TRepForDet037::sendBackTo(QWidget *field)
{
    keyboardSentBackTo(field);
    field->setFocus(Qt::OtherFocusReason);
}

void TRepForDet037::refuseAndSendBack(QWidget *field, const QString &notice)
{
    sendBackTo(field);
    MostraMensagem(0, notice);
}

// True only for a whole number other than 0. The value in pedido is to be used only when this
// returns true.
bool TRepForDet037::readPedido(int &pedido) const
{
    return readInteger(m_header->Pedido->text(), pedido) && pedido != 0;
}

void TRepForDet037::focusMoved(QWidget *now)
{
    // Another window in front (a notice, a lookup) neither enters nor leaves the field;
    // the field is left once the focus lands on another control of this window, also
    // when that happens as this window comes back to the front.
    if (m_leaving || !now || now->window() != this)
        return;
    showFocusOnlyIn(now);
    QLineEdit *pedido = m_header->Pedido;
    if (now == pedido) {
        // The flag stays set while a notice or lookup is in front, so coming back to the number
        // field does not run PedidoEnter again and disturb the order shown.
        if (m_pedidoInside)
            return;
        m_pedidoInside = true;
        PedidoEnter();
        return;
    }
    if (!m_pedidoInside)
        return;
    // Cleared before the exit is queued, so further focus moves do not queue a second one.
    m_pedidoInside = false;
    colourEntry(pedido, kIdleEntry);
    // Runs once the focus has settled: the exit may show notices and move the focus.
    QTimer::singleShot(0, this, [this] {
        // Tested again because the window may have begun to close, or been disabled, between the
        // focus move and this call. With the window as context, Qt drops the call if the window is
        // destroyed first.
        if (!m_leaving && isEnabled())
            PedidoExit();
    });
}

// Moves one page at a time, 1 to 2 to 3 and back. A forward swipe on page 3 and a back swipe on
// page 1 do nothing.
void TRepForDet037::ScrollBox1Gesture(bool forward)
{
    EscondeTeclado();
    if (historyOpen(QStringLiteral("O HISTÓRICO DEVE SER FECHAD0")))
        return;
    if (m_header->Pedido->text().isEmpty()) {
        MostraMensagem(0, QStringLiteral("DEVE ESTABELECER O PEDIDO"));
        focusField(m_header->Pedido);
        Sai = 0;
        return;
    }
    if (NaoFazPag == 1)
        return;
    const int shown = telaAtual();
    if (forward && shown == 1) {
        MostraTela2();
    } else if (forward && shown == 2) {
        MostraTela3();
    } else if (!forward && shown == 3) {
        MostraTela2();
    } else if (!forward && shown == 2) {
        // Only the step from the items to the header is barred for an order not calculated; going
        // from the final screen back to the items stays open, so that the items can still be
        // changed.
        if (SitPed == 999) {
            MostraMensagem(0, kNaoCalculado);
            return;
        }
        m_screens->setCurrentIndex(0);
        Pag1->setChecked(true);
        focusField(m_header->Pedido);
    }
}

void TRepForDet037::Image1Click()
{
    // With TecOri at 1 the click only puts the keyboard away; closing takes another click.
    if (TecOri == 1) {
        EscondeTeclado();
        return;
    }
    if (historyOpen(QStringLiteral("O HISTÓRICO DEVE SER FECHADO")))
        return;
    LiberaPedidoEmUso();
    if (SitPed == 999) {
        MostraMensagem(0, kNaoCalculado);
        return;
    }
    // Set before the window fades out, so that focus changes during the close, and a PedidoExit
    // still queued, are ignored.
    m_leaving = true;
    FechaTela();
}

// When the history is visible this shows the notice, puts the focus in its grid and returns true;
// the caller must then stop.
bool TRepForDet037::historyOpen(const QString &notice)
{
    if (!TelHis->isVisible())
        return false;
    MostraMensagem(0, notice);
    m_history->DBGrid4->setFocus(Qt::OtherFocusReason);
    return true;
}

// Handles the events of the watched widgets. Returning true consumes the event; whatever is not
// consumed goes on to the template's own filter at the end.
bool TRepForDet037::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        Image1Click();
        // Consumed, so neither the template's filter nor the image acts on the same press, even
        // when Image1Click refused to close.
        return true;
    }
    if (watched == ScrollBox1->viewport() && event->type() == QEvent::Gesture) {
        auto *gestures = static_cast<QGestureEvent *>(event);
        // A swipe is reported several times while the finger moves; acting only on the finished
        // state turns one page per swipe. A swipe to the left goes forward, and a mainly vertical
        // one does nothing.
        if (auto *swipe = static_cast<QSwipeGesture *>(gestures->gesture(Qt::SwipeGesture));
            swipe && swipe->state() == Qt::GestureFinished) {
            if (swipe->horizontalDirection() == QSwipeGesture::Left)
                ScrollBox1Gesture(true);
            else if (swipe->horizontalDirection() == QSwipeGesture::Right)
                ScrollBox1Gesture(false);
        }
        return true;
    }
    if (watched == m_header->Pedido) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (pedidoKey(static_cast<QKeyEvent *>(event)->key()))
                return true;
            break;
        case QEvent::MouseButtonDblClick:
            colourEntry(m_header->Pedido, kFocusedEntry);
            MostraTeclado();
            break;
        default:
            break;
        }
    } else if (watched == m_header->DataEntregaD) {
        if (event->type() == QEvent::FocusIn && !windowSwitch(event)) {
            // Each new entry by the user forgets an earlier Esc, so the date is checked again on
            // the next exit.
            m_escInDataEntregaD = false;
        } else if (event->type() == QEvent::FocusOut && !windowSwitch(event) && !m_escInDataEntregaD
                   && !m_leaving && m_header->DataEntregaD->isVisible()
                   && !parseDate(m_header->DataEntregaD->text()).isValid()) {
            MostraMensagem(0, QStringLiteral("Data Inválida"));
            sendBackTo(m_header->DataEntregaD);
        }
    } else if ((watched == m_header->GraCap || watched == m_header->GraCapItem) && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Esc on either save button goes back to the order total instead of reaching the dialog.
        focusField(m_header->ValTotPed);
        return true;
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
