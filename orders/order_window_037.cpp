#include "orders/order_window_037.h"

#include "data/computer_flags.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "orders/header_check.h"
#include "orders/manufacturer_flags.h"
#include "orders/order_date_field.h"
#include "orders/order_dates.h"
#include "orders/order_field_keys.h"
#include "orders/order_header_store.h"
#include "orders/order_in_use.h"
#include "orders/order_loading.h"
#include "orders/order_numbering.h"
#include "orders/order_switches.h"
#include "platform/error_dialog.h"
#include "platform/question_dialog.h"
#include "ui/template/entry_colours.h"
#include "ui/template/message_window.h"
#include "ui/template/period_calendar.h"
#include "ui/template/period_dates.h"
#include "ui/template/window_catalog.h"

#include "ui_order_adjustments_panel_037.h"
#include "ui_order_final_screen_037.h"
#include "ui_order_header_screen_037.h"
#include "ui_order_items_screen_037.h"
#include "ui_order_switches_panel_037.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace repquib {

namespace {

const QString kNaoCalculado = QStringLiteral("PEDIDO NÃO FOI CALCULADO");
const QString kGravarCapa = QStringLiteral("DEVE SER GRAVADO A CAPA DO PEDIDO");
const QString kRegistroInexiste = QStringLiteral("Registro Inexiste");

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
    return p;
}

bool windowSwitch(const QEvent *event)
{
    const auto reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

bool blankOrDot(const QString &text)
{
    return text.isEmpty() || text == QStringLiteral(".");
}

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

TRepForDet037::TRepForDet037(TDMTab &dm, QWidget *parent)
    : TelaPadrao(dm, orderWindowParameters(), parent),
      m_header(std::make_unique<Ui::OrderHeaderScreen037>()),
      m_items(std::make_unique<Ui::OrderItemsScreen037>()),
      m_final(std::make_unique<Ui::OrderFinalScreen037>()),
      m_switches(std::make_unique<Ui::OrderSwitchesPanel037>()),
      m_adjustments(std::make_unique<Ui::OrderAdjustmentsPanel037>()),
      m_inUse(std::make_unique<OrderInUseMark>(dm))
{
    setWindowTitle(QStringLiteral("Inclusão de pedidos"));
    buildFrame();
    bindHeader();
    bindScreens();
    bindSwitches();
    bindFieldKeys();
}

TRepForDet037::~TRepForDet037() = default;

void TRepForDet037::buildFrame()
{
    // The tabs of the three screens in the top bar.
    auto *top = static_cast<QHBoxLayout *>(TelaTop->layout());
    const QString tabStyle = QStringLiteral("QRadioButton { color: white; font-size: 16pt; } "
                                            "QRadioButton:checked { color: rgb(255, 255, 140); font-weight: bold; }");
    Pag1 = new QRadioButton(QStringLiteral("Capa"), TelaTop);
    Pag2 = new QRadioButton(QStringLiteral("Itens"), TelaTop);
    Pag3 = new QRadioButton(QStringLiteral("Finalização"), TelaTop);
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
    for (QPushButton *button : {CapaRapida, SpeedButton31, VerPed, ImpMat, EnviaEmail})
        footer->insertWidget(footer->count() - 1, button);

    // The three screens, one shown at a time, in the template's work area.
    Tela1->setObjectName(QStringLiteral("AreaTelas"));
    Tela1->setStyleSheet(QStringLiteral("#AreaTelas { background-color: white; border: 5px solid white; }"));
    auto *area = new QVBoxLayout(Tela1);
    area->setContentsMargins(0, 0, 0, 0);
    m_screens = new QStackedWidget(Tela1);
    m_screens->setObjectName(QStringLiteral("Telas"));
    area->addWidget(m_screens);
    auto *tela1 = new QWidget;
    m_header->setupUi(tela1);
    tela1->setObjectName(QStringLiteral("Tela1"));
    auto *tela2 = new QWidget;
    m_items->setupUi(tela2);
    tela2->setObjectName(QStringLiteral("Tela2"));
    auto *tela3 = new QWidget;
    m_final->setupUi(tela3);
    tela3->setObjectName(QStringLiteral("Tela3"));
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
    for (QPushButton *button : {VerPed, ImpMat, EnviaEmail})
        connect(button, &QPushButton::clicked, this, &TRepForDet037::notAvailable);

    Image1->installEventFilter(this); // after the template's: the order's close runs first
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

void TRepForDet037::bindHeader()
{
    QLineEdit *pedido = m_header->Pedido;
    pedido->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}")), pedido));
    pedido->installEventFilter(this);
    connect(pedido, &QLineEdit::textEdited, this, &TRepForDet037::PedidoChange);

    // The manufacturer code stays hidden; the collection shows when a manufacturer requires one.
    for (QWidget *hidden : std::initializer_list<QWidget *>{m_header->CodigoFornecedor, m_header->SpeedButton3,
                                                            m_header->Label9, m_header->LR, m_header->Colecao,
                                                            m_header->SpeedButton6, m_header->LabelColecao,
                                                            m_header->DataEntregaD, m_final->ForPag,
                                                            m_final->LabelForPag})
        hidden->hide();
    m_header->SpeedButton6->setEnabled(false);
    m_header->SpeedButton3->setEnabled(false);
    m_header->DataEntregaD->setInputMask(QStringLiteral("00/00/0000;_"));
    m_header->DataEntregaD->installEventFilter(this);

    OrderDateField::Hooks hooks;
    hooks.entered = [this] {
        if (telaAtual() != 1)
            MostraTela1();
    };
    hooks.escape = [this] { m_header->Pedido->setFocus(Qt::BacktabFocusReason); };
    hooks.notice = [this](const QString &text) { MostraMensagem(0, text); };
    m_dataPedido = new OrderDateField(1, m_header->DataPedido, m_header->SpeedButton23, Cal, hooks);

    connect(m_header->GraCap, &QPushButton::clicked, this, &TRepForDet037::GraCapClick);
    connect(m_header->GraCapItem, &QPushButton::clicked, this, &TRepForDet037::GraCapItemClick);
    for (QPushButton *later : {m_header->TrocaCliente, m_header->CopiaPedido, m_header->EliminaPedido,
                               m_header->CancelaPedido})
        connect(later, &QPushButton::clicked, this, &TRepForDet037::notAvailable);
    for (QPushButton *button : {m_header->GraCap, m_header->GraCapItem})
        button->installEventFilter(this);
}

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
        if (SitPed == 999) {
            MostraMensagem(0, kNaoCalculado);
            MostraTela3();
            return;
        }
        MostraTela1();
    });
    // Item entry, calculation and the final-screen panels come with their own classes.
    for (QPushButton *later : {m_items->GravaItem, m_items->ItensPedido, m_items->MaisVendidos, m_items->DoExcel,
                               m_final->CalPedIDO, m_final->ProgramaPedido, m_final->RateioComissao,
                               m_final->HistoricoCliente, m_final->DesMulTotal})
        connect(later, &QPushButton::clicked, this, &TRepForDet037::notAvailable);
}

void TRepForDet037::bindSwitches()
{
    connect(m_items->SpeedButton21, &QPushButton::clicked, this, [this] {
        Sai = 999;
        TelaAjuste->adjustSize();
        TelaAjuste->move(10, 2);
        TelaAjuste->show();
        TelaAjuste->raise();
    });
    connect(m_switches->SpeedButton24, &QPushButton::clicked, this, [this] {
        TelaAjuste->hide();
        m_items->DesP->setFocus(Qt::OtherFocusReason);
        m_items->COD_DA_FABRICA->setFocus(Qt::OtherFocusReason);
        Sai = 0;
    });
    for (QCheckBox *box : {m_switches->Limpar, m_switches->Verificar, m_switches->PreAnt, m_switches->CalDes,
                           m_switches->St})
        connect(box, &QCheckBox::clicked, this, [this, box] { computerSwitchClicked(box); });
    for (QCheckBox *box : {m_adjustments->IncItens, m_adjustments->SI, m_adjustments->SB})
        connect(box, &QCheckBox::clicked, this, [this, box] { manufacturerSwitchClicked(box); });

    // The manufacturer's switches open from the header and the final screen.
    auto openAdjustments = [this](QWidget *screen) {
        if (CodRep == 0) {
            MostraMensagem(0, QStringLiteral("CÓDIGO REPRESENTADA INVÁLIDO!!!! "));
            return;
        }
        restoreManufacturerSwitches();
        Pajuste->adjustSize();
        Pajuste->move(screen->mapTo(m_screens, QPoint(0, 0)));
        Pajuste->show();
        Pajuste->raise();
    };
    connect(m_header->AjustaCapa, &QPushButton::clicked, this, [this, openAdjustments] {
        openAdjustments(m_screens->widget(0));
    });
    connect(m_final->AjustaFinal, &QPushButton::clicked, this, [this, openAdjustments] {
        openAdjustments(m_screens->widget(2));
    });
    connect(m_adjustments->SpeedButton19, &QPushButton::clicked, Pajuste, &QWidget::hide);
}

void TRepForDet037::bindFieldKeys()
{
    using Accepts = OrderFieldKeys::Accepts;
    m_keys = new OrderFieldKeys(this);
    m_keys->keyTyped = [this](int key) { Key2 = key; };
    m_keys->doubleClicked = [this] { MostraTeclado(); };
    auto back = [](QWidget *target, QWidget *alternative = nullptr) {
        return [target, alternative] {
            if (target->isVisible() && target->isEnabled())
                target->setFocus(Qt::BacktabFocusReason);
            else if (alternative)
                alternative->setFocus(Qt::BacktabFocusReason);
        };
    };
    Ui::OrderHeaderScreen037 &h = *m_header;
    m_keys->add(h.CodigoVendedor, {Accepts::Digits, back(h.CodigoFornecedor, h.DataPedido), {}});
    m_keys->add(h.DataEntrega, {Accepts::Any, back(h.CodigoVendedor), {}});
    m_keys->add(h.DataEntregaD, {Accepts::Digits, [this] {
                                     m_escInDataEntregaD = true;
                                     m_header->CodigoVendedor->setFocus(Qt::BacktabFocusReason);
                                 }, {}});
    m_keys->add(h.Comprador, {Accepts::Any, back(h.DataEntrega, h.DataEntregaD), {}});
    m_keys->add(h.OrdCom, {Accepts::Any, back(h.Comprador), {}});
    m_keys->add(h.PedidoRep, {Accepts::Any, back(h.OrdCom), {}});
    m_keys->add(h.CondicaoPagamento, {Accepts::Any, back(h.PedidoRep), {}});
    m_keys->add(h.Referencia, {Accepts::Any, back(h.CondicaoPagamento), {}});
    m_keys->add(h.ValTotPed, {Accepts::Values, back(h.Referencia), {}});
    m_keys->add(h.Colecao, {Accepts::Any, [this] {
                                QWidget *target = manufacturerFlagOn(ParEmp, 22) ? m_header->DataEntregaD
                                                                                 : m_header->DataEntrega;
                                target->setFocus(Qt::BacktabFocusReason);
                            }, {}});
    Ui::OrderFinalScreen037 &f = *m_final;
    const QColor window = palette().color(QPalette::Base);
    m_keys->add(f.CodTra, {Accepts::Digits, back(f.VALDESDIG), window});
    m_keys->add(f.Frete, {Accepts::Any, back(f.CodTra), window});
    m_keys->add(f.CodTraRed, {Accepts::Digits, back(f.Frete), window});
    m_keys->add(f.CondicaoPagamentoFinal, {Accepts::Any, back(f.CodTraRed), window});
    m_keys->add(f.ForPag, {Accepts::Any, back(f.CondicaoPagamentoFinal), window});
    Ui::OrderItemsScreen037 &i = *m_items;
    m_keys->add(i.DesP, {Accepts::Any, back(i.COD_DA_FABRICA), {}});
    m_keys->add(i.ReferenciaItem, {Accepts::Any, back(i.DesP), {}});
    m_keys->add(i.CorP, {Accepts::Any, back(i.DesP), {}});
    QLineEdit *sizes[] = {i.T1, i.T2, i.T3, i.T4, i.T5, i.T6, i.T7, i.T8, i.T9, i.T10, i.T11, i.T12, i.T13, i.T14, i.T15};
    m_keys->add(i.T1, {Accepts::Values, back(i.ReferenciaItem), {}});
    for (int n = 1; n < 15; ++n)
        m_keys->add(sizes[n], {Accepts::Digits, back(sizes[n - 1]), {}});
    m_keys->add(i.Unidade, {Accepts::Any, back(i.T1), {}});
    m_keys->add(i.ValDig, {Accepts::Values, back(i.Unidade), {}});
    m_keys->add(i.SubTri, {Accepts::Values, back(i.ValDig), {}});
    m_keys->add(i.Desconto, {Accepts::Values, back(i.SubTri), {}});
    m_keys->add(i.ValDes, {Accepts::Values, back(i.Desconto), {}});
}

void TRepForDet037::notAvailable()
{
    MostraMensagem(0, notAvailableMessage());
}

void TRepForDet037::setTitleLine(const QString &text)
{
    m_header->Label12->setText(text);
}

void TRepForDet037::MostraMensagem(int kind, const QString &text)
{
    repquib::MostraMensagem(kind == 1 ? 1 : 0, text);
}

void TRepForDet037::LeParametro()
{
    Par = repquib::LeParametro(dm());
}

void TRepForDet037::pointB()
{
    SharedQuery &cli = dm().QCli;
    cli.clearFilter();
    cli.setSql({QStringLiteral("select Codigo,NOME,CIDADE,TELEFONE,CGC,EMAIL,NOMEFAN, SITUACAO, CODVEN, CONTATO, "
                               "CODIGOTRANSPORTADORA from CLIENTE"),
                QStringLiteral("where Situacao <> 1 and Situacao <> 3"), QStringLiteral("ORDER BY NOME")});
    cli.open();
    if (!cli.locate(QStringLiteral("Codigo"), CodCli))
        cli.first();

    const std::pair<QCheckBox *, ComputerSwitch> boxes[] = {
        {m_switches->Limpar, ComputerSwitch::Limpar}, {m_switches->Verificar, ComputerSwitch::Verificar},
        {m_switches->PreAnt, ComputerSwitch::PreAnt}, {m_switches->CalDes, ComputerSwitch::CalDes},
        {m_switches->St, ComputerSwitch::St}};
    for (const auto &[box, which] : boxes)
        box->setChecked(computerSwitchChecked(Par, which));

    if (PedTra != 0)
        m_header->Pedido->setText(QString::number(PedTra));
    m_header->Pedido->setFocus(Qt::OtherFocusReason);
}

void TRepForDet037::closeSteps()
{
    // Whichever way the window goes, it leaves no reservation and no order marked in use.
    if (!m_leaving)
        LiberaPedidoEmUso();
    if (NaoGravou == 1) {
        try {
            OrderNumbering(dm()).release(PedidoReservado);
        } catch (const DbError &) {
            // The number stays reserved; numbering goes on above it.
        }
        NaoGravou = 0;
    }
}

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

void TRepForDet037::MostraTela1()
{
    m_screens->setCurrentIndex(0);
    Pag1->setChecked(true);
    if (Sai == 111)
        Sai = 999;
    else
        m_header->Pedido->setFocus(Qt::OtherFocusReason);
}

void TRepForDet037::MostraTela2()
{
    if (Cond != 0) {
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
    if (Sai != 111) {
        MostraMensagem(0, kGravarCapa);
        Sai = 111;
    }
    m_screens->setCurrentIndex(0);
    focusField(m_header->Pedido->text().isEmpty() ? m_header->Pedido : m_header->DataPedido);
}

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

void TRepForDet037::focusField(QWidget *field)
{
    if (field->isVisible() && field->isEnabled())
        field->setFocus(Qt::OtherFocusReason);
}

bool TRepForDet037::readPedido(int &pedido) const
{
    return readInteger(m_header->Pedido->text(), pedido) && pedido != 0;
}

// The number field.

void TRepForDet037::PedidoEnter()
{
    int number = 0;
    PedParCal = readInteger(m_header->Pedido->text(), number) ? number : 0;
    try {
        SharedQuery &rep = dm().QRep;
        rep.clearFilter();
        rep.setSql(QStringLiteral("SELECT *  FROM REPRES"));
        rep.open();
        dm().QUsu.open();
        if (dm().QUsu.hasCurrentRow() && dm().QUsu.asInteger(QStringLiteral("TIPO")) == 1) {
            m_header->CodigoFornecedor->setEnabled(false);
            m_header->CodigoFornecedor->setText(QStringLiteral("1"));
            ParEmp = loadManufacturerFlags(dm(), 1);
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    VerPed->setEnabled(false);
    ImpMat->setEnabled(false);
    EnviaEmail->setEnabled(false);
    SpeedButton31->setEnabled(true);
    CapaRapida->setEnabled(true);
    Pajuste->hide();
    LiberaPedidoEmUso();
    NaoErro = 0;
    colourEntry(m_header->Pedido, kFocusedEntry);
    SaiCheck = 999;
    const bool distributor = !m_header->CodigoFornecedor->isEnabled();
    const QString keptManufacturer = m_header->CodigoFornecedor->text();
    LimpaCapaPedido();
    m_final->CondicaoPagamentoFinal->clear();
    TelaAjuste->hide();
    Sai = 0;
    if (NaoGravou == 1) {
        try {
            OrderNumbering(dm()).release(PedidoReservado);
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
        NaoGravou = 0;
    }
    showDeliveryField(false);
    if (distributor)
        m_header->CodigoFornecedor->setText(keptManufacturer);
}

void TRepForDet037::PedidoExit()
{
    SpeedButton31->setEnabled(false);
    CapaRapida->setEnabled(false);
    VerPed->setEnabled(true);
    EnviaEmail->setEnabled(true);
    ImpMat->setEnabled(true);
    colourEntry(m_header->Pedido, kIdleEntry);
    if (Sai == 111) {
        Sai = 0;
        return;
    }
    if (Cond == 999) {
        Cond = 0;
        SaiCheck = 0; // the quick header set the switches: clicks on them count again
        return;
    }
    if (m_header->Pedido->text().isEmpty()) {
        Cond = 0;
        ProximoNumeroPedido();
        SaiCheck = 0;
        return;
    }
    Cond = 1;
    CarregaPedido();
    if (Cond == 1)
        checkInUseAfterLoad();
    SaiCheck = 0;
}

void TRepForDet037::checkInUseAfterLoad()
{
    int pedido = 0;
    if (!readPedido(pedido))
        return;
    if (m_inUse->inUse(pedido)) {
        MostraMensagem(1, QStringLiteral("Pedido sendo usado por outro usuáiro    ou    foi abortado indevidamente"));
        if (askQuestion(QStringLiteral("ABANDONA O PEDIDO?"), true) == Answer::Yes) {
            m_header->Pedido->setFocus(Qt::OtherFocusReason);
            m_header->Pedido->clear();
            Cond = 0;
            LimpaCapaPedido();
            return;
        }
        m_inUse->setMark(pedido, OrderInUseMark::kFree);
        return;
    }
    m_inUse->setMark(pedido, OrderInUseMark::kInUse);
}

void TRepForDet037::PedidoChange()
{
    if (SitPed != 999)
        return;
    MostraMensagem(0, kNaoCalculado);
    m_header->Pedido->setText(QString::number(PedParCal));
}

bool TRepForDet037::pedidoKey(int key)
{
    Key2 = key;
    switch (key) {
    case Qt::Key_F2:
        IniciaNovoPedido();
        return true;
    case Qt::Key_F3:
        AbreUltimosPedidos();
        return true;
    case Qt::Key_Escape:
        if (SitPed == 999) {
            MostraMensagem(0, kNaoCalculado);
            m_header->Pedido->setText(QString::number(PedParCal));
        } else {
            leaveWindow();
        }
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextField(m_header->Pedido);
        return true;
    default:
        return false;
    }
}

void TRepForDet037::leaveWindow()
{
    LiberaPedidoEmUso();
    m_leaving = true;
    FechaTela();
}

void TRepForDet037::ProximoNumeroPedido()
{
    try {
        const int n = OrderNumbering(dm()).reserve();
        m_header->Pedido->setText(QString::number(n));
        PedidoReservado = n;
        NaoGravou = 1;
        if (!dm().QCli.isActive())
            dm().QCli.open();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

void TRepForDet037::CarregaPedido()
{
    int pedido = 0;
    LoadedOrder order;
    try {
        if (readPedido(pedido))
            order = repquib::CarregaPedido(dm(), pedido);
    } catch (const DbError &) {
        if (NaoErro != 999)
            MostraMensagem(0, QStringLiteral("Erro ao ler os dados do pedido "));
        focusField(m_header->Pedido);
        return;
    }
    switch (order.outcome) {
    case LoadedOrder::Outcome::NotFound:
        MostraMensagem(0, QStringLiteral("Pedido não existe"));
        Pag2->setChecked(false);
        Pag3->setChecked(false);
        Pag1->setChecked(true);
        Cond = 0;
        focusField(m_header->Pedido);
        return;
    case LoadedOrder::Outcome::ClientMissing:
        // The order keeps its client: the user picks another with "TROCAR CLIENTE".
        CodCli = order.codCli;
        MostraMensagem(0, QStringLiteral("CLIENTE NÃO ENCONTRADO - Código: ") + QString::number(order.codCli));
        focusField(m_header->Pedido);
        return;
    case LoadedOrder::Outcome::ManufacturerMissing:
        fillFromOrder(order);
        MostraMensagem(0, kRegistroInexiste);
        return;
    case LoadedOrder::Outcome::Loaded:
        break;
    }
    if (order.clientInactive)
        MostraMensagem(0, QStringLiteral("ESTE CLIENTE NÃO ESTÁ ATIVO!!!!"));
    fillFromOrder(order);
}

void TRepForDet037::fillFromOrder(const LoadedOrder &order)
{
    Ui::OrderHeaderScreen037 &h = *m_header;
    const OrderHeaderFields &f = order.fields;
    CodCli = order.codCli;
    h.Label12->setText(QStringLiteral("Pedido: ") + order.clientName);
    h.Pedido->setText(f.Pedido);
    h.PedidoRep->setText(f.PedidoRep);
    h.CodigoVendedor->setText(f.CodigoVendedor);
    h.LV->setText(order.LV);
    h.CodigoFornecedor->setText(f.CodigoFornecedor);
    if (order.outcome != LoadedOrder::Outcome::Loaded)
        return;
    h.LR->setText(order.LR);
    CodRep = order.codRep;
    LeParametro();
    ParEmp = order.parEmp;
    restoreManufacturerSwitches();
    h.DataPedido->setText(f.DataPedido);
    const bool dateField = manufacturerFlagOn(ParEmp, 22);
    showDeliveryField(dateField);
    if (dateField)
        h.DataEntregaD->setText(f.DataEntregaD);
    else
        h.DataEntrega->setText(f.DataEntrega);
    m_final->VALDESDIG->setText(order.VALDESDIG);
    h.Colecao->setText(f.Colecao);
    h.Comprador->setText(f.Comprador);
    h.Referencia->setText(f.Referencia);
    h.OrdCom->setText(f.OrdCom);
    h.CondicaoPagamento->setText(f.CondicaoPagamento);
    m_final->CondicaoPagamentoFinal->setText(order.CondicaoPagamentoFinal);
    m_final->CodTra->setText(order.CodTra);
    m_final->LTra->setText(order.LTra);
    m_final->CodTraRed->setText(order.CodTraRed);
    m_final->LTraRed->setText(order.LTraRed);
    m_final->Frete->setText(order.Frete);
    m_final->ForPag->setText(order.ForPag);
    m_final->ObsPed->setPlainText(f.ObsPed);
    m_final->LTotPed->setText(order.LTotPed);
    h.ValTotPed->setText(f.ValTotPed);
    m_final->LTodDes->setText(order.LTodDes);
    m_final->LTotPcs->setText(order.LTotPcs);
    showCollection();
}

void TRepForDet037::restoreManufacturerSwitches()
{
    const int saved = SaiCheck;
    SaiCheck = 999;
    m_adjustments->IncItens->setChecked(manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::IncItens));
    m_adjustments->SI->setChecked(manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::SI));
    m_adjustments->SB->setChecked(manufacturerSwitchChecked(ParEmp, ManufacturerSwitch::SB));
    SaiCheck = saved;
}

void TRepForDet037::showDeliveryField(bool dateField)
{
    m_header->DataEntregaD->setVisible(dateField);
    m_header->DataEntrega->setVisible(!dateField);
}

void TRepForDet037::showCollection()
{
    // A manufacturer that requires a collection lets the user type it.
    const bool shown = manufacturerFlagOn(ParEmp, 23);
    m_header->Colecao->setVisible(shown);
    m_header->LabelColecao->setVisible(shown);
}

void TRepForDet037::LimpaCapaPedido()
{
    Ui::OrderHeaderScreen037 &h = *m_header;
    for (QLineEdit *field : {h.ValTotPed, h.CodigoFornecedor, h.PedidoRep, h.DataPedido, h.CodigoVendedor,
                             h.DataEntregaD, h.Colecao, h.Comprador, h.OrdCom, h.CondicaoPagamento, h.Referencia,
                             m_final->Frete, m_final->CodTra, m_final->CodTraRed, m_final->ForPag})
        field->clear();
    for (QLabel *label : {h.UltPed1, h.UltPed2, h.LR, h.LV, m_final->LTra, m_final->LTraRed, m_final->LTotPed,
                          m_final->LTodDes, m_final->LTotPcs})
        label->clear();
    m_final->ObsPed->clear();
    h.DataEntrega->setText(QStringLiteral("."));
    m_items->CorP->setText(QStringLiteral(".."));
}

void TRepForDet037::MarcaPedidoEmUso()
{
    int pedido = 0;
    if (readPedido(pedido))
        m_inUse->MarcaPedidoEmUso(pedido);
}

void TRepForDet037::LiberaPedidoEmUso()
{
    int pedido = 0;
    if (readPedido(pedido))
        m_inUse->LiberaPedidoEmUso(pedido);
}

// The quick header.

void TRepForDet037::IniciaNovoPedido()
{
    Ui::OrderHeaderScreen037 &h = *m_header;
    if (SitPed == 999) {
        MostraMensagem(0, kNaoCalculado);
        return;
    }
    h.Pedido->clear();
    PelaCapaRepida = 1;
    SharedQuery &rep = dm().QRep;
    try {
        dm().QUsu.open();
        const bool representative = !dm().QUsu.hasCurrentRow() || dm().QUsu.asInteger(QStringLiteral("TIPO")) == 0;
        rep.clearFilter();
        rep.setSql(QStringLiteral("SELECT *  FROM REPRES"));
        rep.open();
        if (representative) {
            h.LR->clear();
            openWindow(23);
            if (!rep.isActive() || !rep.hasCurrentRow())
                throw DbError(QString());
            h.CodigoFornecedor->setText(rep.asString(QStringLiteral("CODIGO")));
        } else if (!rep.locate(QStringLiteral("CODIGO"), 1)) {
            throw DbError(QString());
        }
    } catch (const DbError &) {
        h.CodigoFornecedor->setText(QStringLiteral("0"));
        return;
    }
    h.LR->setText(rep.asString(QStringLiteral("NOME")));
    CodRep = rep.asInteger(QStringLiteral("CODIGO"));
    if (CodRep == 0)
        return;
    try {
        rep.setSql({QStringLiteral("select * from REPRES"), QStringLiteral("where Codigo = :Codigo")});
        rep.setParam(QStringLiteral("Codigo"), CodRep);
        rep.open();
        ParEmp = loadManufacturerFlags(dm(), CodRep);
        CapRap = 9;
        PedSeq = (rep.hasCurrentRow() ? rep.asInteger(QStringLiteral("PEDSEQ")) : 0) + 1;
        h.PedidoRep->setText(QString::number(PedSeq));
        h.DataPedido->setText(formatDate(QDate::currentDate()));

        SharedQuery &ven = dm().QVen;
        ven.setSql(QStringLiteral("SELECT *  FROM VENDEDOR"));
        ven.open();
        h.LV->clear();
        SharedQuery &cli = dm().QCli;
        const int codVen = cli.hasCurrentRow() ? cli.asInteger(QStringLiteral("CODVEN")) : 0;
        if (ven.locate(QStringLiteral("CODIGO"), codVen)) {
            h.CodigoVendedor->setText(QString::number(codVen));
            h.LV->setText(ven.asString(QStringLiteral("NOME")));
        } else {
            h.CodigoVendedor->setText(QStringLiteral("0"));
        }

        const bool dateField = manufacturerFlagOn(ParEmp, 22);
        showDeliveryField(dateField);
        if (dateField)
            h.DataEntregaD->setText(formatDate(proposedDeliveryDate(QDate::currentDate())));
        else
            h.DataEntrega->setText(QStringLiteral("."));
        h.Colecao->clear();
        const QString contato = cli.hasCurrentRow() ? cli.asString(QStringLiteral("CONTATO")) : QString();
        h.Comprador->setText(contato.isEmpty() ? QStringLiteral(".") : contato);
        h.OrdCom->setText(QStringLiteral("."));
        h.CondicaoPagamento->setText(QStringLiteral("."));
        h.Referencia->clear();
        showCollection();
        restoreManufacturerSwitches();

        ProximoNumeroPedido();
        Cond = 999;
        SaiCheck = 0;
        rep.setSql(QStringLiteral("SELECT *  FROM REPRES"));
        rep.open();
        if (rep.locate(QStringLiteral("CODIGO"), CodRep)) {
            h.LR->setText(rep.asString(QStringLiteral("NOME")));
        } else {
            MostraMensagem(0, kRegistroInexiste);
            return;
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    h.GraCapItem->setFocus(Qt::OtherFocusReason);
    if (manufacturerFlagOn(ParEmp, 4))
        focusField(h.DataEntrega->isVisible() ? h.DataEntrega : h.DataEntregaD);
    if (manufacturerFlagOn(ParEmp, 19))
        h.DataEntrega->setText(formatDate(proposedDelivery(QDate::currentDate())));
    if (manufacturerFlagOn(ParEmp, 23) && blankOrDot(h.Colecao->text()))
        focusField(h.Colecao);
    else if ((manufacturerFlagOn(ParEmp, 3) || manufacturerFlagOn(ParEmp, 20)) && blankOrDot(h.CondicaoPagamento->text()))
        focusField(h.CondicaoPagamento);
    else if (manufacturerFlagOn(ParEmp, 20) && blankOrDot(h.Referencia->text()))
        focusField(manufacturerFlagOn(ParEmp, 25) ? h.Referencia : h.CondicaoPagamento);
}

void TRepForDet037::AbreUltimosPedidos()
{
    // The order query window hands an order back on the shared header query.
    const QVariantMap picked = openWindow(3, {{QStringLiteral("SElParPed"), true},
                                              {QStringLiteral("CodCli"), 0},
                                              {QStringLiteral("CodRep"), 0}});
    if (picked.value(QStringLiteral("PedOk")).toInt() == 1)
        PedOk = 1;
    if (PedOk != 1)
        return;
    SharedQuery &cap = dm().QCapPed;
    m_header->Pedido->setText(cap.hasCurrentRow() ? cap.asString(QStringLiteral("PEDIDO")) : QString());
    Cond = 1;
    m_header->Pedido->setFocus(Qt::OtherFocusReason);
}

// The header save.

bool TRepForDet037::currentClient(int &code)
{
    SharedQuery &cli = dm().QCli;
    if (cli.isActive() && cli.hasCurrentRow()) {
        code = cli.asInteger(QStringLiteral("Codigo"));
        return true;
    }
    MostraMensagem(1, QStringLiteral("CLIENTE NÃO ENCONTRADO - Código: ") + QString::number(CodCli));
    return false;
}

bool TRepForDet037::saveHeader(bool inserting)
{
    Ui::OrderHeaderScreen037 &h = *m_header;
    if (h.ValTotPed->text().isEmpty())
        h.ValTotPed->setText(QStringLiteral("0"));
    OrderHeaderFields fields;
    fields.Pedido = h.Pedido->text();
    fields.PedidoRep = h.PedidoRep->text();
    fields.CodigoFornecedor = h.CodigoFornecedor->text();
    fields.CodigoVendedor = h.CodigoVendedor->text();
    fields.DataPedido = h.DataPedido->text();
    fields.DataEntrega = h.DataEntrega->text();
    fields.DataEntregaD = h.DataEntregaD->text();
    fields.Comprador = h.Comprador->text();
    fields.CondicaoPagamento = h.CondicaoPagamento->text();
    fields.Colecao = h.Colecao->text();
    fields.Referencia = h.Referencia->text();
    fields.OrdCom = h.OrdCom->text();
    fields.ValTotPed = h.ValTotPed->text();
    fields.ObsPed = m_final->ObsPed->toPlainText();

    ErroCapa = 0;
    if (const auto problem = ConfereCapaPedido(fields, ParEmp)) {
        ErroCapa = 1;
        MostraMensagem(1, problem->message);
        if (!problem->focus.isEmpty()) {
            if (auto *field = findChild<QWidget *>(problem->focus))
                focusField(field);
        }
        return false;
    }
    int codigoCliente = 0;
    if (!currentClient(codigoCliente))
        return false;

    OrderHeaderValues values;
    readInteger(fields.Pedido, values.pedido);
    readInteger(fields.CodigoVendedor, values.codigoVendedor);
    readInteger(fields.CodigoFornecedor, values.codigoFornecedor);
    values.codigoCliente = codigoCliente;
    values.dataPedido = parseDate(fields.DataPedido);
    values.dataEntrega = deliveryForecast(fields, ParEmp);
    values.comprador = fields.Comprador;
    values.condicaoPagamento = fields.CondicaoPagamento;
    values.colecao = fields.Colecao;
    values.referencia = fields.Referencia;
    values.ordCom = fields.OrdCom;
    values.valorPedido = readAmount(fields.ValTotPed);
    values.observacao = fields.ObsPed;
    if (!readInteger(fields.PedidoRep.trimmed(), values.pedSeqRep))
        values.pedSeqRep = 0;

    OrderHeaderStore store(dm());
    try {
        if (inserting) {
            QString remark;
            if (store.manufacturerRemark(values.codigoFornecedor, remark)) {
                values.observacao = remark;
                m_final->ObsPed->setPlainText(remark);
            }
            PedSeq = store.insert(values);
            h.PedidoRep->setText(QString::number(PedSeq));
            m_final->CondicaoPagamentoFinal->setText(values.condicaoPagamento);
            NaoGravou = 0;
            SharedQuery &rep = dm().QRep;
            rep.setSql(QStringLiteral("SELECT *  FROM REPRES"));
            rep.open();
            rep.locate(QStringLiteral("CODIGO"), values.codigoFornecedor);
        } else {
            if (h.PedidoRep->text().trimmed().isEmpty())
                h.PedidoRep->setText(QStringLiteral("0"));
            if (!store.update(values)) {
                MostraMensagem(0, QStringLiteral("Pedido não existe"));
                return false;
            }
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return false;
    }
    return true;
}

bool TRepForDet037::headerStored() const
{
    // A number just reserved by the quick header (999) has no header yet either.
    return Cond != 0 && Cond != 999;
}

void TRepForDet037::GraCapClick()
{
    if (!saveHeader(!headerStored()))
        return;
    m_header->Pedido->setFocus(Qt::OtherFocusReason);
}

void TRepForDet037::GraCapItemClick()
{
    const bool inserting = !headerStored();
    if (!saveHeader(inserting))
        return;
    if (inserting) {
        const QString total = m_header->ValTotPed->text();
        if (total != QStringLiteral("0,00") && total != QStringLiteral("0")) {
            m_header->Pedido->setFocus(Qt::OtherFocusReason);
            return;
        }
        SharedQuery &cli = dm().QCli;
        if (cli.hasCurrentRow() && cli.fieldIndex(QStringLiteral("CODIGOTRANSPORTADORA")) >= 0)
            m_final->CodTra->setText(cli.asString(QStringLiteral("CODIGOTRANSPORTADORA")));
    }
    Cond = 9;
    FilCol = m_header->Colecao->text();
    int pedido = 0;
    readPedido(pedido);
    try {
        SharedQuery &cap = dm().QCapPed;
        cap.setSql({QStringLiteral("select * from CAPPED"), QStringLiteral("where Pedido = :Pedido")});
        cap.setParam(QStringLiteral("Pedido"), pedido);
        cap.open();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    Sai = 111;
    MostraTela2();
}

// The switches.

void TRepForDet037::computerSwitchClicked(QCheckBox *box)
{
    const std::pair<QCheckBox *, ComputerSwitch> boxes[] = {
        {m_switches->Limpar, ComputerSwitch::Limpar}, {m_switches->Verificar, ComputerSwitch::Verificar},
        {m_switches->PreAnt, ComputerSwitch::PreAnt}, {m_switches->CalDes, ComputerSwitch::CalDes},
        {m_switches->St, ComputerSwitch::St}};
    for (const auto &[candidate, which] : boxes) {
        if (candidate != box)
            continue;
        try {
            Par = storeComputerSwitch(dm(), which, box->isChecked());
        } catch (const DbError &error) {
            showErrorDialog(error.message());
        }
    }
}

void TRepForDet037::manufacturerSwitchClicked(QCheckBox *box)
{
    if (SaiCheck == 999)
        return;
    int code = 0;
    if (!readInteger(m_header->CodigoFornecedor->text(), code) || code == 0) {
        MostraMensagem(0, QStringLiteral("CÓDIGO REPRESENTADA INVÁLIDO!!!! "));
        restoreManufacturerSwitches();
        return;
    }
    const ManufacturerSwitch which = box == m_adjustments->IncItens ? ManufacturerSwitch::IncItens
                                     : box == m_adjustments->SI     ? ManufacturerSwitch::SI
                                                                    : ManufacturerSwitch::SB;
    try {
        ParEmp = storeManufacturerSwitch(dm(), code, which, box->isChecked());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

// The close image and the focus moves of the number field.

void TRepForDet037::focusMoved(QWidget *now)
{
    // Another window in front (a notice, a lookup) neither enters nor leaves the field;
    // the field is left once the focus lands on another control of this window, also
    // when that happens as this window comes back to the front.
    if (m_leaving || !now || now->window() != this)
        return;
    QLineEdit *pedido = m_header->Pedido;
    if (now == pedido) {
        if (m_pedidoInside)
            return;
        m_pedidoInside = true;
        PedidoEnter();
        return;
    }
    if (!m_pedidoInside)
        return;
    m_pedidoInside = false;
    colourEntry(pedido, kIdleEntry);
    // Runs once the focus has settled: the exit may show notices and move the focus.
    QTimer::singleShot(0, this, [this] {
        if (!m_leaving && isEnabled())
            PedidoExit();
    });
}

void TRepForDet037::Image1Click()
{
    if (TecOri == 1) {
        EscondeTeclado();
        return;
    }
    LiberaPedidoEmUso();
    if (SitPed == 999) {
        MostraMensagem(0, kNaoCalculado);
        return;
    }
    m_leaving = true;
    FechaTela();
}

bool TRepForDet037::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Image1 && event->type() == QEvent::MouseButtonPress) {
        Image1Click();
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
            m_escInDataEntregaD = false;
        } else if (event->type() == QEvent::FocusOut && !windowSwitch(event) && !m_escInDataEntregaD
                   && !m_leaving && m_header->DataEntregaD->isVisible()
                   && !parseDate(m_header->DataEntregaD->text()).isValid()) {
            MostraMensagem(0, QStringLiteral("Data Inválida"));
            m_header->DataEntregaD->setFocus(Qt::OtherFocusReason);
        }
    } else if ((watched == m_header->GraCap || watched == m_header->GraCapItem) && event->type() == QEvent::KeyPress
               && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        focusField(m_header->ValTotPed);
        return true;
    }
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
