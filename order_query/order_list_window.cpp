/*
 * Builds the two-page window shared by the order lists and keeps its grid, list model and footer
 * in step. Page 1 gathers the filters and the period; ExecutaClick asks the derived window for its
 * search, lets PesquisaPedidos refill the list and then calls depoisPesquisa, where the window
 * decides what to show. The current row is held by the list model: grid clicks, swipes and the
 * previous and next buttons change it there, and sincronizaGrade brings the grid to it.
 */
#include "order_query/order_list_window.h"

#include "data/db_error.h"
#include "data/dmtab.h"
#include "order_query/order_actions.h"
#include "order_query/page_switch.h"
#include "platform/error_dialog.h"
#include "printout/order_printout_entry.h"
#include "printout/printout_policy.h"
#include "ui/template/busy_repaint.h"
#include "ui/template/grid_swipe.h"
#include "ui/template/window_catalog.h"

#include "ui_order_list_page.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <exception>

namespace repquib {

namespace {

// Rows a vertical swipe moves the list: up goes forward, down back.
constexpr int kSwipeUp = 12;
constexpr int kSwipeDown = 23;

} // namespace

// The base is initialised before the members, so parametros.tela is read before the structure is
// moved into m_parametros. After the move the argument is spent, and the body reads m_parametros
// alone.
JanelaListaPedidos::JanelaListaPedidos(TDMTab &dm, ListaPedidosParametros parametros, QWidget *parent)
    : TelaPadrao(dm, parametros.tela, parent), m_parametros(std::move(parametros)),
      m_ui(std::make_unique<Ui::OrderListPage>())
{
    // Page 1: filters, period and the search button.
    auto *column = new QVBoxLayout(Tela1);
    Filtros = new FiltroSelecao(dm, m_parametros.filtros, Tela1);
    Filtros->setAreaDeTrabalho(ScrollBox1);
    column->addWidget(Filtros);
    Periodo = new PainelPeriodo(Tela1, m_parametros.periodo);
    Periodo->setObjectName(QStringLiteral("Periodo"));
    Filtros->setCampoFoco(Periodo->DatPedIni());
    column->addWidget(Periodo);
    Executa = new QPushButton(m_parametros.legendaExecuta, Tela1);
    Executa->setObjectName(QStringLiteral("Executa"));
    Executa->setMinimumSize(260, 60);
    // In a dialog Qt lets an auto-default button answer Enter; with this off, Enter typed in a
    // date or filter field does not start a search that way.
    Executa->setAutoDefault(false);
    column->addWidget(Executa, 0, Qt::AlignLeft);
    column->addStretch();
    connect(Periodo, &PainelPeriodo::tecladoPedido, this, &TelaPadrao::MostraTeclado);
    connect(Executa, &QPushButton::clicked, this, &JanelaListaPedidos::ExecutaClick);

    // Page 2: the list.
    Paginas = new TrocaPagina(ScrollBox1, Tela1, qobject_cast<QHBoxLayout *>(TelaTop->layout()), TitleLabel);
    auto *page = new QWidget(Paginas->Tela2);
    m_ui->setupUi(page);
    auto *pageLayout = new QVBoxLayout(Paginas->Tela2);
    pageLayout->addWidget(page);
    DBGrid1 = m_ui->DBGrid1;
    Label5 = m_ui->Label5;
    SpeedButton12 = m_ui->SpeedButton12;
    SpeedButton13 = m_ui->SpeedButton13;

    m_lista = new ListaPedidos(m_parametros.colunas, this);
    DBGrid1->setModel(m_lista);
    // Runs after setModel because the header has no sections to resize until the grid knows its
    // model.
    for (int i = 0; i < m_parametros.colunas.size(); ++i) {
        if (m_parametros.colunas.at(i).largura > 0)
            DBGrid1->horizontalHeader()->resizeSection(i, m_parametros.colunas.at(i).largura);
    }
    // setModel gives the grid a new selection model, so this connection has to follow it. The
    // comparison with atual() ends the round trip: a move that began in the list reaches the grid
    // through sincronizaGrade and comes back here with the row the list already has.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                if (current.isValid() && current.row() != m_lista->atual())
                    m_lista->irPara(current.row());
            });
    connect(m_lista, &ListaPedidos::atualMudou, this, &JanelaListaPedidos::sincronizaGrade);
    // A model reset clears the grid's current cell. The view connected its own handler in
    // setModel, so this one runs after it and can put the list's current row back.
    connect(m_lista, &QAbstractItemModel::modelReset, this, [this] { sincronizaGrade(m_lista->atual()); });
    // The clicked index is dropped: the press that begins a double click has already made its row
    // current, and DBGrid1DblClick works on the list's current row.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1, &QTableView::clicked, this, &TelaPadrao::EscondeTeclado);
    connect(SpeedButton12, &QPushButton::clicked, this, [this] { m_lista->anterior(); });
    connect(SpeedButton13, &QPushButton::clicked, this, [this] { m_lista->proxima(); });
    connect(Paginas, &TrocaPagina::paginaPorGesto, this, [this] { DBGrid1->setFocus(); });
    // The target is held inside the list: with 20 rows and row 15 current, up gives 27 and lands
    // on 19, down gives -8 and lands on 0. The inner max matters for an empty list, where the
    // upper bound would be -1 and std::clamp requires it not to be below the lower one.
    new GridSwipe(DBGrid1, [this](bool up) {
        const int target = up ? m_lista->atual() + kSwipeUp : m_lista->atual() - kSwipeDown;
        m_lista->irPara(std::clamp(target, 0, std::max(0, m_lista->quantidade() - 1)));
    });

    // The footer's list buttons; each window adds its own after them.
    if (m_parametros.marcas) {
        SpeedButton4 = botaoRodape(QStringLiteral("SpeedButton4"), QStringLiteral("Seleciona todos"));
        SpeedButton9 = botaoRodape(QStringLiteral("SpeedButton9"), QStringLiteral("Tira Seleção"));
        connect(SpeedButton4, &QPushButton::clicked, this, &JanelaListaPedidos::SpeedButton4Click);
        connect(SpeedButton9, &QPushButton::clicked, this, &JanelaListaPedidos::SpeedButton9Click);
    }
    VerPed = botaoRodape(QStringLiteral("VerPed"), QStringLiteral("Ver pedidos"));
    connect(VerPed, &QPushButton::clicked, this, [this] { VerPedClick(); });

    // With diasAtras at 20, a window opened on the 25th proposes the 5th to the 25th.
    Periodo->DatPedIni()->setText(QDate::currentDate().addDays(-m_parametros.diasAtras).toString(QStringLiteral("dd/MM/yyyy")));
    Periodo->DatPedFin()->setText(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
}

// Defined here, where Ui::OrderListPage is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
JanelaListaPedidos::~JanelaListaPedidos() = default;

QPushButton *JanelaListaPedidos::botaoRodape(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text, TelaRodaPe);
    button->setObjectName(name);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { color: white; padding: 4px 10px; } "
                                         "QPushButton:disabled { color: gray; }"));
    auto *footer = qobject_cast<QHBoxLayout *>(TelaRodaPe->layout());
    // Inserting at count() - 1 keeps the layout's last item last: with three items the button
    // takes index 2 and the old third item moves to 3. Successive calls therefore line up from
    // left to right.
    footer->insertWidget(footer->count() - 1, button);
    return button;
}

QWidget *JanelaListaPedidos::paginaLista() const
{
    return Paginas->Tela2;
}

void JanelaListaPedidos::sincronizaGrade(int visivel)
{
    if (visivel < 0)
        return;
    // Keeps the column the user was on; with no current cell the column is -1 and becomes 0.
    const QModelIndex index = m_lista->index(visivel, std::max(0, DBGrid1->currentIndex().column()));
    // Setting the index just when the row differs avoids a needless currentRowChanged, while the
    // scroll below still brings an unchanged row into view.
    if (DBGrid1->currentIndex().row() != visivel)
        DBGrid1->setCurrentIndex(index);
    DBGrid1->scrollTo(index);
}

void JanelaListaPedidos::ExecutaClick()
{
    if (!Periodo->periodoValido())
        return;
    // Disabling the focused button hands the focus on, and the work area scrolls to show the
    // widget that takes it: the window stays where it was unless its search moves it.
    const int scrolled = ScrollBox1->horizontalScrollBar()->value();
    const bool hadFocus = Executa->hasFocus();
    // Disabled before the search begins, so a click handled while the progress is repainted cannot
    // start a second run over the same shared queries.
    Executa->setEnabled(false);
    PesquisaPedidosParametros parametros = parametrosPesquisa();
    parametros.progresso = [this](int pedido) {
        Executa->setText(QString::number(pedido));
        repaintKeepingInput();
    };
    // A database error ends the search but not this method: the rows added before it stay in the
    // list, the button is restored and depoisPesquisa still runs.
    try {
        PesquisaPedidos(dm(), *m_lista, parametros);
    } catch (const DbError &error) {
        showErrorDialog(error.message());
    }
    Executa->setText(m_parametros.legendaExecuta);
    Executa->setEnabled(true);
    if (hadFocus)
        Executa->setFocus();
    // Comes after setFocus, which may scroll the work area as well, and before depoisPesquisa, so
    // that a page change made there is kept.
    ScrollBox1->horizontalScrollBar()->setValue(scrolled);
    depoisPesquisa();
}

void JanelaListaPedidos::DBGrid1DblClick()
{
    // The linhaAtual test keeps the cancelled-order notice from appearing when there is no current
    // row.
    if (m_lista->alternaMarca(m_lista->atual()) == Marcacao::Recusado && m_lista->linhaAtual())
        MostraMensagem(QStringLiteral("NÃO PODE SER SELECIONADO - PEDIDO CANCELADO!!"));
}

void JanelaListaPedidos::SpeedButton4Click()
{
    m_lista->marcaTodos();
}

void JanelaListaPedidos::SpeedButton9Click()
{
    m_lista->tiraSelecao();
}

const PrintoutPolicy &JanelaListaPedidos::politicaImpressao() const
{
    return orderWindowPrintoutPolicy();
}

int JanelaListaPedidos::pedidoAtual() const
{
    // Callers take 0 as "no order selected", so they need no separate test for an empty list.
    const PedidoListado *row = m_lista->linhaAtual();
    return row ? row->PEDIDO : 0;
}

void JanelaListaPedidos::VerPedClick()
{
    const int pedido = pedidoAtual();
    if (pedido == 0) {
        MostraMensagem(QStringLiteral("PEDIDO NÃO SELECIONADO!!"));
        return;
    }
    try {
        // Works on a copy, so this window becomes the default parent for one preview without
        // altering opcoesImpressao.
        PrintoutOptions options = opcoesImpressao;
        if (!options.parent)
            options.parent = this;
        imprimePedidoListado(dm(), pedido, campos, politicaImpressao(), options);
    } catch (const std::exception &error) {
        showErrorDialog(QString::fromStdString(error.what()));
    }
}

void JanelaListaPedidos::abreCicloPedido(int pedido)
{
    try {
        // Reuses the query that the search walked through. The list is not affected, since its
        // rows are copies, but whatever QCapPed stood on before is gone. If the query fails, the
        // dialog is not opened.
        SharedQuery &cap = dm().QCapPed;
        cap.close();
        cap.clearFilter();
        cap.setSql({QStringLiteral("SELECT * FROM CAPPED"), QStringLiteral(" Where Pedido = :Pedido")});
        cap.setParam(QStringLiteral("Pedido"), pedido);
        cap.open();
        cap.first();
    } catch (const DbError &error) {
        showErrorDialog(error.message());
        return;
    }
    openWindow(83, {{QStringLiteral("Pedido"), pedido}});
}

void JanelaListaPedidos::keyboardShown(bool shown)
{
    Paginas->mostraBotoes(!shown);
    // SpeedButton4 is null in a window without marks, hence the test.
    if (!shown) {
        if (SpeedButton4)
            SpeedButton4->show();
        Executa->show();
    }
}

} // namespace repquib
