/*
 * Runs the window that posts invoices against orders: a searchable order list, a panel of posting
 * fields over it, and a grid of the client's instalments over the panel. Opening the panel focuses
 * ValEnt, and eventFilter turns focus changes into entraCampo, which loads the order or proposes
 * values, and saiCampo, which formats, checks or stores what was typed. BitBtn2Click gathers the
 * fields into a request, has InvoicePosting plan it and, if the plan stands, write it. The steps
 * share m_pedido, the order loaded (0 for none), Key2, the last key typed, and the current order
 * held in the data module's queries.
 */
#include "finance/invoice_posting_window_045.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "data/empty_mark.h"
#include "data/schema.h"
#include "finance/instalment_grid.h"
#include "finance/invoice_search_045.h"
#include "finance/posting_panel.h"
#include "order_query/order_actions.h"
#include "order_query/page_switch.h"
#include "orders/money_text.h"
#include "orders/order_field_keys.h"
#include "platform/error_dialog.h"
#include "platform/plain_message.h"
#include "printout/preview_printout_policy.h"
#include "ui/template/focus_reason.h"

#include "ui_instalment_panel_045.h"
#include "ui_posting_panel_045.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace repquib {

namespace {

const QString kPanelDateFormat = QStringLiteral("dd/MM/yyyy");

// A free function, because the base window takes these settings in its constructor, before this
// class has any members of its own.
ListaPedidosParametros parametros045()
{
    ListaPedidosParametros p;
    p.tela.title = QStringLiteral("Lançamento do fatur. do pedido/Baixa-045");
    p.tela.registeredName = QStringLiteral("RepForDet045");
    p.tela.escCloses = false;
    p.tela.minimiseList = {QStringLiteral("RepForDet020")};
    p.filtros.offers = {{Filtro::Representada, QStringLiteral("FILTRAR POR REPRESENTADA"), {}},
                        {Filtro::Cliente, QStringLiteral("FILTRAR POR CLIENTE"), {}}};
    p.filtros.focusAfterPick = true;
    p.periodo.fields = PeriodPanelParameters::startAndEnd();
    p.periodo.fields[1].calendarOffset = QPoint(0, -80);
    p.periodo.escHidesCalendar = false;
    p.colunas = colunasBaixaPedidos();
    p.legendaExecuta = QStringLiteral("Executa Pesquisa");
    p.diasAtras = 20;
    p.marcas = false;
    return p;
}

// The posting's questions, in the platform's confirmation dialog.
class DialogQuestions : public PostingQuestions {
public:
    // The question's kind is ignored: the text carries all the user needs, and the answer goes
    // back to the plan, which knows what Yes and No mean for each kind.
    Answer ask(PostingQuestion, const QString &text) override { return askQuestion(text, true); }
};

// The characters the payment condition takes from the keyboard.
bool conditionCharacter(QChar c)
{
    // The test is case-sensitive: of the letters only A, D, I, S, T, V and the small d pass, so
    // "a" or "v" does not.
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || QStringLiteral(" %()/ADISTVd").contains(c);
}

// Takes a field's length limit from the schema, so a field cannot hold more than its column. Both
// names must exist there, since the column found is dereferenced directly.
int columnWidth(const char *table, const char *column)
{
    return schemaTable(QString::fromLatin1(table)).column(QString::fromLatin1(column))->size;
}

// Qt reports the main key and the keypad key as different codes; both must count as Enter.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// The list's type-ahead: what the Part lets through into the order number field.
bool typeAheadCharacter(QChar c)
{
    return c.isLetterOrNumber() || QStringLiteral(" %&-./_").contains(c);
}

} // namespace

TRepForDet045::TRepForDet045(TDMTab &dm, QWidget *parent)
    : JanelaListaPedidos(dm, parametros045(), parent), m_panel(std::make_unique<Ui::PostingPanel045>()),
      m_instalments(std::make_unique<Ui::InstalmentPanel045>())
{
    setWindowTitle(QStringLiteral("LANÇAMENTO DO FATURAMENTO"));
    Executa->setText(QStringLiteral("Executar Pesquisa"));
    NaoVis = new QCheckBox(QStringLiteral("Não visualizar  os faturados com  saldo zero"), Tela1);
    NaoVis->setObjectName(QStringLiteral("NaoVis"));
    NaoVis->setChecked(true);
    auto *column = qobject_cast<QVBoxLayout *>(Tela1->layout());
    column->insertWidget(column->count() - 1, NaoVis);

    CadGruCli = botaoRodape(QStringLiteral("CadGruCli"), QStringLiteral("Executa baixa"));
    CicloPed = botaoRodape(QStringLiteral("CicloPed"), QStringLiteral("Ciclo Pedido"));
    connect(CadGruCli, &QPushButton::clicked, this, &TRepForDet045::OpenPostingPanel);
    connect(CicloPed, &QPushButton::clicked, this, &TRepForDet045::CicloPedClick);

    buildListPage();
    buildPanel();
}

// Defined here, where both Ui classes are complete: the unique_ptr members need the full types to
// delete them.
TRepForDet045::~TRepForDet045() = default;

void TRepForDet045::buildListPage()
{
    Label5->setText(QStringLiteral("ACESSE O PEDIDO DIRETO:"));
    Label5->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 16px;"));
    NumPed = new QLineEdit(Label5->parentWidget());
    NumPed->setObjectName(QStringLiteral("NumPed"));
    NumPed->setMaxLength(6);
    NumPed->setFixedWidth(140);
    NumPed->setMinimumHeight(34);
    auto *page = qobject_cast<QVBoxLayout *>(Label5->parentWidget()->layout());
    page->insertWidget(page->indexOf(Label5) + 1, NumPed);
    // Edit1 is never shown. It keeps the characters typed while the list has the focus, and its
    // change starts the name lookup that NumPed starts only while it has the focus itself.
    Edit1 = new QLineEdit(Label5->parentWidget());
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->hide();

    NumPed->installEventFilter(this);
    DBGrid1->installEventFilter(this);
    // Only typing in the field looks the order up here. Text set by code, as from the list or
    // OpenPostingPanel, would otherwise repeat a lookup that its caller already makes.
    connect(NumPed, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_focoNumPed)
            ShowOrderNames(text.toInt());
    });
    connect(Edit1, &QLineEdit::textChanged, this, [this] { ShowOrderNames(NumPed->text().toInt()); });
}

void TRepForDet045::buildPanel()
{
    Tela3 = new QFrame(paginaLista());
    m_panel->setupUi(Tela3);
    // The panel keeps one fixed size, at least 640 wide, which abrePainelNoPedido relies on when
    // it fits the panel into the page.
    Tela3->setFixedSize(Tela3->sizeHint().expandedTo(QSize(640, 0)));
    Tela3->hide();
    ValEnt = m_panel->ValEnt;
    ComPed = m_panel->ComPed;
    ComVen = m_panel->ComVen;
    ConPag = m_panel->ConPag;
    ValCom = m_panel->ValCom;
    NotFis = m_panel->NotFis;
    DatFat = m_panel->DatFat;
    CodVen = m_panel->CodVen;
    NomVen = m_panel->NomVen;
    NomCli = m_panel->NomCli;
    NomRep = m_panel->NomRep;
    BitBtn2 = m_panel->BitBtn2;
    BitBtn1 = m_panel->BitBtn1;
    NotFis->setMaxLength(columnWidth("NFPED", "NF"));
    ConPag->setMaxLength(columnWidth("CAPPED", "CONDICAOPAGAMENTO"));
    CodVen->setMaxLength(9);

    // The instalment frame is a child of the panel, so it covers the fields and disappears with
    // the panel.
    TelDebCli = new QFrame(Tela3);
    m_instalments->setupUi(TelDebCli);
    TelDebCli->hide();
    DBGridDebCli = m_instalments->DBGridDebCli;
    SpeedButton35 = m_instalments->SpeedButton35;
    m_grid = new InstalmentGrid(dm(), this);
    m_grid->recusado = [this](const QString &reason) { MostraMensagem(reason); };
    DBGridDebCli->setModel(m_grid);
    DBGridDebCli->setItemDelegate(new InstalmentGridDelegate(DBGridDebCli));
    const int widths[] = {12, 130, 160, 130, 130};
    for (int column = 0; column < 5; ++column)
        DBGridDebCli->horizontalHeader()->resizeSection(column, widths[column]);
    DBGridDebCli->installEventFilter(this);

    // Each entry names what its field accepts and where the user is taken back to. The steps back
    // run DatFat, NotFis, ValCom, ComVen, ComPed, ValEnt and then out to NumPed; ConPag also goes
    // back to ComVen, so going back from ValCom passes it by.
    m_keys = new OrderFieldKeys(this);
    using A = OrderFieldKeys::Accepts;
    const auto focus = [](QWidget *target) { return [target] { target->setFocus(Qt::OtherFocusReason); }; };
    m_keys->add(ValEnt, {A::Values, [this] {
                             Tela3->hide();
                             NumPed->setFocus();
                         }, {}, {}});
    m_keys->add(ComPed, {A::Values, focus(ValEnt), {}, {}});
    m_keys->add(ComVen, {A::Values, focus(ComPed), {}, {}});
    m_keys->add(ConPag, {A::Any, focus(ComVen), {}, conditionCharacter});
    m_keys->add(ValCom, {A::Values, focus(ComVen), {}, {}});
    m_keys->add(NotFis, {A::Any, focus(ValCom), {}, {}});
    m_keys->add(DatFat, {A::Digits, focus(NotFis), {}, {}});
    m_keys->add(CodVen, {A::Digits, focus(ComVen), {}, {}});
    // Key2 lets saiCampo tell a field left with Esc from one left in another way.
    m_keys->keyTyped = [this](int key) { Key2 = key; };
    m_keys->doubleClicked = [this] { MostraTeclado(); };
    // CodVen is left out: it has no proposal on entry and no check on leaving.
    for (QLineEdit *field : {ValEnt, ComPed, ComVen, ConPag, ValCom, NotFis, DatFat})
        field->installEventFilter(this);
    BitBtn2->installEventFilter(this);

    connect(BitBtn2, &QPushButton::clicked, this, &TRepForDet045::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TRepForDet045::BitBtn1Click);
    connect(SpeedButton35, &QPushButton::clicked, this, &TRepForDet045::SpeedButton35Click);
}

PesquisaPedidosParametros TRepForDet045::parametrosPesquisa()
{
    FiltroBaixaPedidos filtro;
    filtro.DatPedIni = Periodo->dataInicial();
    filtro.DatPedFin = Periodo->dataFinal();
    filtro.CodCliFil = Filtros->campos().CodCliFil;
    filtro.CodRep = Filtros->campos().CodRepFil;
    filtro.NaoVis = NaoVis->isChecked();
    return pesquisaBaixaPedidos(filtro);
}

void TRepForDet045::pointB()
{
    dm().QCli.clearFilter();
    ExecutaClick();
}

// The list takes the focus, which brings its page into view.
void TRepForDet045::depoisPesquisa()
{
    Paginas->mostraPagina(2);
    DBGrid1->setFocus();
}

// Makes the order the current one in the shared queries and shows its parties' names. It also
// moves the list to the order's row when the order is listed; otherwise the list stays where it
// is. An order that cannot be loaded leaves the names as they were.
void TRepForDet045::ShowOrderNames(int pedido)
{
    SharedQuery &cap = dm().QCapPed;
    try {
        cap.clearFilter();
        if (!carregaPedido(dm(), pedido))
            return;
        for (int i = 0; i < TCapPed().quantidade(); ++i) {
            if (TCapPed().linha(i).PEDIDO == pedido) {
                TCapPed().irPara(i);
                break;
            }
        }
        const QVariant vendedor = cap.value(QStringLiteral("CODIGOVENDEDOR"));
        if (vendedor.isNull())
            return;
        SharedQuery &ven = dm().QVen;
        ven.close();
        ven.setSql({QStringLiteral("select *  from VENDEDOR"), QStringLiteral(" where Codigo = :Codigo")});
        ven.setParam(QStringLiteral("Codigo"), vendedor.toInt());
        ven.open();
        ven.first();
        carregaClienteERepresentada(dm());
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    // A party without a stored name shows the fallback text, so the label never keeps the name of
    // the order before.
    const auto name = [](const SharedQuery &query, const QString &fallback) {
        const QVariant value = campo(query, QStringLiteral("NOME"));
        return value.isNull() ? fallback : SharedQuery::textOf(value);
    };
    CodVen->setText(QString::number(cap.value(QStringLiteral("CODIGOVENDEDOR")).toInt()));
    NomVen->setText(name(dm().QVen, QStringLiteral("Sem Vendedor")));
    NomCli->setText(name(dm().QCli, QStringLiteral("Sem Cliente")));
    NomRep->setText(name(dm().QRep, QStringLiteral("Sem Representada")));
}

void TRepForDet045::OpenPostingPanel()
{
    const int pedido = pedidoAtual();
    if (pedido == 0)
        return;
    NumPed->setText(QString::number(pedido));
    abrePainelNoPedido(pedido);
}

// Shows the panel beside NumPed. The fields are not filled here: the focus given to ValEnt at the
// end reaches entraCampo, which loads the order named in NumPed, so NumPed must hold the number
// before this is called.
void TRepForDet045::abrePainelNoPedido(int pedido)
{
    ShowOrderNames(pedido);
    NotFis->clear();
    TelDebCli->hide();
    QWidget *page = paginaLista();
    const QPoint at = NumPed->mapTo(page, QPoint(0, 0)) + QPoint(200, 0);
    // Keeps the panel inside the page: on a page 900 wide, a panel 640 wide wanted at 450 goes to
    // 260. The inner max keeps the upper limit from falling below 0, which std::clamp does not
    // allow.
    Tela3->move(std::clamp(at.x(), 0, std::max(0, page->width() - Tela3->width())),
                std::clamp(at.y(), 0, std::max(0, page->height() - Tela3->height())));
    Tela3->show();
    Tela3->raise();
    ValEnt->setFocus(Qt::TabFocusReason);
}

// Loads the order each time ValEnt is entered, and proposes the balance still to deliver as the
// amount: an order of 1000,00 with 400,00 delivered proposes 600,00. An amount typed earlier is
// replaced.
void TRepForDet045::carregaPedidoNoPainel()
{
    const int pedido = NumPed->text().toInt();
    BitBtn2->setEnabled(true);
    m_pedido = 0; // "Efetiva" posts nothing until an order is loaded
    try {
        if (!carregaPedido(dm(), pedido))
            return; // an order not stored: the panel keeps what it shows
        carregaClienteERepresentada(dm());
        const SharedQuery &cap = dm().QCapPed;
        m_pedido = pedido;
        m_condicao = SharedQuery::textOf(campo(cap, QStringLiteral("CONDICAOPAGAMENTO")));
        // An order opened by number may lie outside the search. Its row is added because the
        // commission proposal in entraCampo works from the row, and before ShowOrderNames, so that
        // the list can move to it.
        if (!linhaDoPainel()) {
            PedidoListado row = linhaDoPedido(cap, dm().QCli);
            row.REPRESENTADA = cortado(campo(dm().QRep, QStringLiteral("NOME")), 60);
            TCapPed().acrescenta(row);
        }
        const double saldo = campo(cap, QStringLiteral("VALORPEDIDO")).toDouble()
            - campo(cap, QStringLiteral("VALORENTREGUE")).toDouble();
        ShowOrderNames(pedido);
        ValEnt->setText(panelAmountText(roundMoney(saldo)));
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

// The result points into the list's own rows, so use it at once, before a row is added or the
// search runs again. Null when the loaded order is not listed.
const PedidoListado *TRepForDet045::linhaDoPainel()
{
    const auto &rows = TCapPed().todas();
    const auto found = std::find_if(rows.begin(), rows.end(), [this](const PedidoListado &row) { return row.PEDIDO == m_pedido; });
    return found == rows.end() ? nullptr : &*found;
}

// Fills a field with its proposal on every entry, so coming back to it replaces what was typed
// there. The order matters: the commission is computed from the ValEnt and ComPed texts, and
// ComVen's percentage from CodVen.
void TRepForDet045::entraCampo(QLineEdit *field)
{
    try {
        if (field == ValEnt) {
            carregaPedidoNoPainel();
            return;
        }
        if (m_pedido == 0)
            return;
        if (field == ComPed || field == ComVen) {
            const std::optional<SettlementOrder> order = readSettlementOrder(dm().DalmorQuib, m_pedido);
            if (!order)
                return;
            if (field == ComPed) {
                // A manufacturer that is not found counts as one with default values, so a
                // percentage can still be proposed.
                const SettlementManufacturer manufacturer =
                    readSettlementManufacturer(dm().DalmorQuibTransFB, order->codigoFornecedor).value_or(SettlementManufacturer());
                ComPed->setText(plainNumberText(defaultOrderPercent(*order, manufacturer)));
            } else {
                ComVen->setText(plainNumberText(defaultSalesPersonPercent(dm(), *order, CodVen->text().toInt())));
            }
        } else if (field == ConPag) {
            ConPag->setText(shownText(m_condicao)); // the mark of an empty condition shows as nothing
        } else if (field == ValCom) {
            Key2 = 0;
            // An emptied number makes saiNotaFiscal propose a new one when NotFis is next left.
            NotFis->clear();
            const PedidoListado *row = linhaDoPainel();
            if (!row)
                return;
            const std::optional<SettlementOrder> order = readSettlementOrder(dm().DalmorQuib, m_pedido);
            const SettlementManufacturer manufacturer =
                readSettlementManufacturer(dm().DalmorQuibTransFB, order ? order->codigoFornecedor : 0)
                    .value_or(SettlementManufacturer());
            // The proposal is kept apart from the field, because the posting receives both this
            // figure and the one the user leaves in ValCom.
            ValComOri = proposedPanelCommission(dm(), *row, ValEnt->text(), ComPed->text(), manufacturer.commission);
            ValCom->setText(panelAmountText(ValComOri));
        } else if (field == NotFis) {
            // Forgets an Esc typed in an earlier field; otherwise leaving this one with the mouse
            // would pass for Esc and skip the check of the number.
            Key2 = 0;
            Nf.clear();
        } else if (field == DatFat) {
            Key2 = 0;
            // A date field holding only slashes and blanks counts as empty and gets today's date;
            // a date already typed stays.
            if (QString(DatFat->text()).remove(QLatin1Char('/')).trimmed().isEmpty())
                DatFat->setText(QDate::currentDate().toString(kPanelDateFormat));
        }
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

void TRepForDet045::saiCampo(QLineEdit *field)
{
    // Hiding the panel or covering it with the instalments also takes the focus from a field. That
    // is no step of the user's, so nothing is checked or stored then.
    if (!Tela3->isVisible() || TelDebCli->isVisible())
        return;
    if (field == ValEnt || field == ComPed || field == ComVen || field == ValCom) {
        field->setText(formattedPanelAmount(field->text()));
    } else if (field == ConPag) {
        saiCondicao();
    } else if (field == NotFis && Key2 != Qt::Key_Escape) {
        saiNotaFiscal();
    } else if (field == DatFat && Key2 != Qt::Key_Escape) {
        // The text must be a real date in the full format: 31/02/2024 is refused and the focus
        // goes back to the field. Leaving with Esc skips this, so the user can step back past an
        // unfinished date.
        if (!QDate::fromString(DatFat->text(), kPanelDateFormat).isValid()) {
            MostraMensagem(QStringLiteral("Data Inválida"));
            focaCampo(PanelField::DatFat);
        }
    }
}

// Stores the condition in the order as soon as the field is left, not when the invoice is posted,
// so giving the posting up afterwards does not undo it.
void TRepForDet045::saiCondicao()
{
    const QString text = ConPag->text();
    // An unchanged text is not written again, except when the stored condition is truly empty:
    // leaving the field blank then stores the mark ".". Next time the mark shows as nothing,
    // equals the blank field, and no write follows.
    if (m_pedido == 0 || (text == shownText(m_condicao) && !m_condicao.isEmpty()))
        return;
    // A condition emptied is stored as the order header's mark of an empty text.
    const QString stored = text.isEmpty() ? QStringLiteral(".") : text;
    try {
        storePaymentCondition(dm().DalmorQuib, m_pedido, stored);
        m_condicao = stored;
        // Reads the order again so that the shared query carries the condition just stored.
        carregaPedido(dm(), m_pedido);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

// A number typed is looked up among the manufacturer's invoices, and one already posted sends the
// user back to the field. An empty field gets a proposed number instead, which is not looked up
// here.
void TRepForDet045::saiNotaFiscal()
{
    if (m_pedido == 0)
        return;
    const int codRep = campo(dm().QCapPed, QStringLiteral("CODIGOFORNECEDOR")).toInt();
    try {
        Nf = NotFis->text();
        if (!Nf.isEmpty()) {
            if (const std::optional<int> owner = invoiceOwner(dm().DalmorQuib, codRep, Nf)) {
                MostraMensagem(QStringLiteral("Esta Nota já foi lançada para o pedido: %1").arg(*owner));
                focaCampo(PanelField::NotFis);
            }
            return;
        }
        Nf = proposedInvoiceNumber(dm().DalmorQuib, codRep, m_pedido);
        NotFis->setText(Nf);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
}

// Moves the focus to the field a refusal names; None leaves it where it is. The target is also the
// timer's context, so the call is dropped if the field is destroyed first.
void TRepForDet045::focaCampo(PanelField field)
{
    QWidget *target = nullptr;
    switch (field) {
    case PanelField::ValEnt: target = ValEnt; break;
    case PanelField::ComPed: target = ComPed; break;
    case PanelField::ComVen: target = ComVen; break;
    case PanelField::ValCom: target = ValCom; break;
    case PanelField::ConPag: target = ConPag; break;
    case PanelField::NotFis: target = NotFis; break;
    case PanelField::DatFat: target = DatFat; break;
    case PanelField::None: return;
    }
    // After the field being left has let the focus go.
    QTimer::singleShot(0, target, [target] { target->setFocus(Qt::OtherFocusReason); });
}

// Posts in two steps. The plan may end in a refusal, in neither plan nor refusal when the user
// gives up, or in a plan, and only the last goes on to the write. Every earlier exit keeps the
// panel open with its texts, so the user can correct them and try again.
void TRepForDet045::BitBtn2Click()
{
    if (m_pedido == 0)
        return;
    PostingRequest request;
    request.pedido = m_pedido;
    request.ValEnt = ValEnt->text();
    request.ComPed = ComPed->text();
    request.ComVen = ComVen->text();
    request.ValCom = ValCom->text();
    request.ConPag = ConPag->text();
    request.NotFis = NotFis->text();
    request.DatFat = DatFat->text();
    request.ValComOri = ValComOri;

    InvoicePosting posting(dm());
    DialogQuestions questions;
    PostingOutcome outcome;
    try {
        outcome = posting.plan(request, questions);
    } catch (const DbError &error) {
        MostraMensagem(error.message());
        return;
    }
    if (outcome.refusal) {
        if (outcome.refusal->plainMessage)
            showPlainMessage(outcome.refusal->message);
        else
            MostraMensagem(outcome.refusal->message);
        focaCampo(outcome.refusal->focus);
        return;
    }
    if (!outcome.plan)
        return; // given up on the question about the sales person's commission
    // A failed write kept nothing, and the button is still enabled, so the same posting can be
    // tried again.
    try {
        posting.write(*outcome.plan);
    } catch (const PostingFailure &failure) {
        MostraMensagem(failure.message());
        return;
    }
    // The invoice is now stored. The button stays off while the instalments are shown, so it
    // cannot be posted twice; voltaParaLista or loading an order turns it on again.
    BitBtn2->setEnabled(false);
    if (!outcome.plan->instalmentNotice.isEmpty())
        MostraMensagem(outcome.plan->instalmentNotice);
    if (outcome.plan->instalments.empty()) {
        voltaParaLista();
        return;
    }
    // A failure to read the instalments is only reported: the posting is already committed, and
    // the frame still opens so that the user can return to the list from it.
    try {
        m_grid->mostraPedido(m_pedido);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    TelDebCli->setGeometry(1, 1, Tela3->width() - 2, Tela3->height() - 2);
    TelDebCli->show();
    TelDebCli->raise();
    DBGridDebCli->setFocus();
    // Starts at column 1, past the 12-pixel first column.
    DBGridDebCli->setCurrentIndex(m_grid->index(0, 1));
}

// Leaves without posting. The search is not run again, unlike in voltaParaLista, since no balance
// has changed.
void TRepForDet045::BitBtn1Click()
{
    Tela3->hide();
    DBGrid1->setFocus();
}

// The way back after a posting: the search runs again so that the list reflects the new balances.
void TRepForDet045::voltaParaLista()
{
    TelDebCli->hide();
    Tela3->hide();
    BitBtn2->setEnabled(true);
    ExecutaClick();
    DBGrid1->setFocus();
}

void TRepForDet045::SpeedButton35Click()
{
    voltaParaLista();
}

void TRepForDet045::CicloPedClick()
{
    const int pedido = pedidoAtual();
    if (pedido != 0)
        abreCicloPedido(pedido);
}

void TRepForDet045::DBGrid1DblClick()
{
    OpenPostingPanel();
}

const PrintoutPolicy &TRepForDet045::politicaImpressao() const
{
    return invoicePostingWindowPrintoutPolicy();
}

void TRepForDet045::VerPedClick()
{
    if (pedidoAtual() != 0)
        JanelaListaPedidos::VerPedClick();
}

// Adds a character typed on the list to the order number, in capitals; characters outside the
// type-ahead set are dropped.
void TRepForDet045::teclaNaLista(QKeyEvent *event)
{
    const QString typed = event->text();
    if (typed.isEmpty())
        return;
    QChar c = typed.at(0);
    if (c == QChar(u'á'))
        c = QChar(u'Á');
    else if (c == QChar(u'é'))
        c = QChar(u'É');
    else if (c == QChar(u'ó'))
        c = QChar(u'Ó');
    if (typeAheadCharacter(c)) {
        // NumPed must change before Edit1, whose signal looks up the number in NumPed: with "12"
        // there, typing 3 gives "123" and then the lookup of order 123. The other way round would
        // look up 12.
        NumPed->setText(NumPed->text() + c.toUpper());
        Edit1->setText(Edit1->text() + c.toUpper());
    }
}

// Watches the panel fields, the "Efetiva" button, the order number and both grids. Focus events
// are acted on and then passed to the base window, so the widgets still get them; a key handled
// here returns true and goes no further.
bool TRepForDet045::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    // The parent tells the panel's fields from NumPed, which lies on the page and has its own
    // focus handling below.
    const bool panelField = field && field->parentWidget() == Tela3;
    if (panelField && event->type() == QEvent::FocusIn && userMovedFocus(event))
        entraCampo(field);
    if (panelField && event->type() == QEvent::FocusOut && userMovedFocus(event))
        saiCampo(field);
    if (watched == NumPed && event->type() == QEvent::FocusIn)
        m_focoNumPed = true;
    if (watched == NumPed && event->type() == QEvent::FocusOut) {
        m_focoNumPed = false;
        // Covers a number that changed without a lookup, and restores the names if another order
        // was shown meanwhile.
        if (!NumPed->text().isEmpty() && userMovedFocus(event))
            ShowOrderNames(NumPed->text().toInt());
    }

    if (event->type() != QEvent::KeyPress)
        return JanelaListaPedidos::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    if (watched == BitBtn2) {
        if (key->key() == Qt::Key_Escape) {
            DatFat->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (isEnter(key->key())) {
            BitBtn2->click();
            return true;
        }
    } else if (watched == NumPed) {
        Key2 = key->key();
        if (isEnter(key->key())) {
            const int pedido = NumPed->text().toInt();
            if (pedido != 0)
                abrePainelNoPedido(pedido);
            return true;
        }
        if (key->key() == Qt::Key_Down) {
            DBGrid1->setFocus();
            return true;
        }
        // Swallows printable characters other than digits. Keys without printable text, such as
        // Backspace and the arrows, pass on to the field.
        const QString text = key->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit())
            return true;
    } else if (watched == DBGrid1) {
        if (key->key() == Qt::Key_Escape) {
            NumPed->setFocus();
            return true;
        }
        if (isEnter(key->key())) {
            OpenPostingPanel();
            return true;
        }
        if (key->key() == Qt::Key_Backspace) {
            // Taking back the last character typed on the list empties NumPed whole, including
            // digits that were there before the typing began.
            if (Edit1->text().size() == 1) {
                Edit1->clear();
                NumPed->clear();
            } else if (!Edit1->text().isEmpty()) {
                // Without the blocker, Edit1's signal would look up the number before NumPed is
                // shortened. Deleting on the list therefore looks nothing up until a new character
                // is typed.
                const QSignalBlocker quiet(Edit1);
                Edit1->setText(Edit1->text().chopped(1));
                NumPed->setText(NumPed->text().chopped(1));
            }
            return true;
        }
        if (!key->text().isEmpty() && key->text().at(0).isPrint()) {
            teclaNaLista(key);
            return true;
        }
    } else if (watched == DBGridDebCli) {
        if (key->key() == Qt::Key_Escape) {
            voltaParaLista();
            return true;
        }
        if (isEnter(key->key())) {
            // Taken before the refresh, which may reset the grid's current cell.
            const QModelIndex current = DBGridDebCli->currentIndex();
            try {
                m_grid->atualiza();
            } catch (const DbError &error) {
                showErrorDialog(error.message());
            }
            // Enter moves one column to the right and stays in the last one: of five columns, 1
            // goes to 2 and 4 stays at 4. With no current cell the row is -1, which max turns into
            // the first row.
            DBGridDebCli->setCurrentIndex(
                m_grid->index(std::max(0, current.row()), std::min(current.column() + 1, m_grid->columnCount() - 1)));
            return true;
        }
    }
    return JanelaListaPedidos::eventFilter(watched, event);
}

} // namespace repquib
