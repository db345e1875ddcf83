/*
 * Builds the maintenance menu and acts on its clicks. Two static tables pair captions with window
 * numbers; the constructor turns them into tiles whose buttons call executa, which may refuse a
 * window before opening it or reload the client list afterwards. The function tiles sit in a
 * scroll area driven by three radio buttons: eventFilter sees the pointer over one of them and
 * calls mostraPagina, which scrolls and then checks that button. RepForDet020 points to the menu
 * built last, until that one is destroyed.
 */
#include "main_window/maintenance_menu_020.h"

#include "main_window/menu_tiles.h"
#include "ui/template/window_catalog.h"
#include "data/computer_flags.h"
#include "data/db_error.h"
#include "data/dmtab.h"
#include "ui/template/house_font.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QThread>
#include <QVBoxLayout>

namespace repquib {

TRepForDet020 *RepForDet020 = nullptr;

namespace {

TemplateParameters windowParameters020()
{
    TemplateParameters p;
    p.title = QStringLiteral("Manutenção/funções - 020");
    p.registeredName = QStringLiteral("RepForDet020");
    p.footerHeight = 43;
    p.loadsPar = false;
    return p;
}

// Built on the first call and kept for the program's life, so the returned reference stays valid.
// The order of the tiles decides their place in the constructor's two-column grid, so a tile
// inserted in front shifts those behind it. executa tests for number 8 itself, so renumbering that
// entry means changing the test too.
const std::vector<MenuTile> &registrationTiles()
{
    static const std::vector<MenuTile> tiles{
        {QStringLiteral("Geral"),
         {{QStringLiteral("Distribuidora"), 21},
          {QStringLiteral("Fornecedores"), 22},
          {QStringLiteral("Vendedores"), 12},
          {QStringLiteral("Transportadoras"), 13},
          {QStringLiteral("Condições de pagamentos"), 38},
          {QStringLiteral("Usuário do sistema"), 49},
          {QStringLiteral("Contatos"), 93}}},
        {QStringLiteral("Produtos"),
         {{QStringLiteral("Classe"), 24},
          {QStringLiteral("Côres"), 26},
          {QStringLiteral("Coleções"), 28},
          {QStringLiteral("Tamanhos"), 30},
          {QStringLiteral("Produtos"), 32},
          {QStringLiteral("Segmentos de produtos"), 75},
          {QStringLiteral("S.t. por empresa x cliente"), 84}}},
        {QStringLiteral("Clientes"),
         {{QStringLiteral("Clientes"), 8},
          {QStringLiteral("Cidades"), 18},
          {QStringLiteral("Regiões"), 14},
          {QStringLiteral("Grupos de clientes"), 16}}},
    };
    return tiles;
}

// These tiles are stacked in this order in the scroll area. mostraPagina scrolls to fixed
// positions, so adding or reordering tiles changes what its middle page shows. Number 46 is tested
// in executa as well and has to stay the same in both places.
const std::vector<MenuTile> &functionTiles()
{
    static const std::vector<MenuTile> tiles{
        {QStringLiteral("Produto"), {{QStringLiteral("Importação"), 51}}},
        {QStringLiteral("Estoque"),
         {{QStringLiteral("Entrada no estoque"), 96},
          {QStringLiteral("Mauntençao lote"), 97},
          {QStringLiteral("Importação do estoque"), 104}}},
        {QStringLiteral("Carga"), {{QStringLiteral("Ordem de carga"), 95}}},
        {QStringLiteral("Atualizção dos dados remotos"),
         {{QStringLiteral("Envia atualiz.para dropbox"), 46}, {QStringLiteral("Recebe atualização amazon"), 105}}},
        {QStringLiteral("Pedidos"), {{QStringLiteral("Recupera pedidos"), 41}}},
        {QStringLiteral("Controle de comissões"),
         {{QStringLiteral("Baixa pedido/faturamento"), 45},
          {QStringLiteral("Baixa do débito do cliente"), 79},
          {QStringLiteral("Ciclo do pedido"), 82}}},
        {QStringLiteral("Comissão diferenciada"),
         {{QStringLiteral("Por repres./vendedor"), 64}, {QStringLiteral("Por repres./cliente/ vend."), 80}}},
        {QStringLiteral("Clientes"),
         {{QStringLiteral("Assoc. cliente a segmentos"), 76},
          {QStringLiteral("Manda email por segmento"), 77},
          {QStringLiteral("Importação"), 50},
          {QStringLiteral("Exportação"), 44}}},
    };
    return tiles;
}

QLabel *columnHeading(const QString &text, QWidget *parent)
{
    auto *heading = new QLabel(text, parent);
    heading->setFont(houseFont(QStringLiteral("Segoe UI Light"), 27));
    heading->setStyleSheet(QStringLiteral("color: silver;"));
    return heading;
}

} // namespace

TRepForDet020::TRepForDet020(TDMTab &dm, QString mainPar, QWidget *parent)
    : TelaPadrao(dm, windowParameters020(), parent), m_mainPar(std::move(mainPar))
{
    RepForDet020 = this;
    setWindowTitle(QStringLiteral("MENU MANUTENÇÃO")); // the title label keeps the number
    Teclado->hide(); // this menu has no on-screen keyboard
    Tela1->setStyleSheet(QStringLiteral("#Tela1 { background-color: rgb(0, 45, 66); }"));
    // buildMenuTile hands this lambda on to the buttons. It holds a bare this, so the buttons must
    // not outlive the menu.
    const auto open = [this](int window) { executa(window); };

    auto *grid = new QGridLayout(Tela1);
    grid->addWidget(columnHeading(QStringLiteral("________________________Cadastros________________________"), Tela1), 0, 0);
    grid->addWidget(columnHeading(QStringLiteral("_____________Funções_____________"), Tela1), 0, 1);

    auto *registrations = new QWidget(Tela1);
    auto *left = new QGridLayout(registrations);
    int index = 0;
    for (const MenuTile &tile : registrationTiles()) {
        // Fills two columns row by row: index 2, the third tile, goes to row 1, column 0.
        left->addWidget(buildMenuTile(tile, registrations, open), index / 2, index % 2, Qt::AlignTop);
        ++index;
    }
    grid->addWidget(registrations, 1, 0, Qt::AlignTop);

    ScrollBox2 = new QScrollArea(Tela1);
    ScrollBox2->setObjectName(QStringLiteral("ScrollBox2"));
    ScrollBox2->setFixedSize(382, 475);
    ScrollBox2->setFrameShape(QFrame::NoFrame);
    ScrollBox2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The inner widget follows the width of the view, which fits with the horizontal bar being
    // switched off; only the height can exceed the 475 pixels and scroll.
    ScrollBox2->setWidgetResizable(true);
    auto *functions = new QWidget;
    auto *column = new QVBoxLayout(functions);
    for (const MenuTile &tile : functionTiles())
        column->addWidget(buildMenuTile(tile, functions, open));
    // The scroll area takes ownership here, which is why functions was created without a parent.
    // The layout is already in place because a widget that gets its layout after setWidget may not
    // be shown.
    ScrollBox2->setWidget(functions);

    auto *pages = new QFrame(Tela1);
    pages->setObjectName(QStringLiteral("Panel4"));
    auto *pageButtons = new QVBoxLayout(pages);
    Pag1 = new QRadioButton(pages);
    Pag2 = new QRadioButton(pages);
    Pag3 = new QRadioButton(pages);
    for (QRadioButton *page : {Pag1, Pag2, Pag3}) {
        // Without tracking, mouse moves are delivered only while a button is held down, and
        // hovering alone would not reach eventFilter as MouseMove.
        page->setMouseTracking(true);
        page->installEventFilter(this);
        pageButtons->addWidget(page);
    }
    auto *right = new QHBoxLayout;
    right->addWidget(ScrollBox2);
    right->addWidget(pages, 0, Qt::AlignVCenter);
    grid->addLayout(right, 1, 1, Qt::AlignTop);
}

TRepForDet020::~TRepForDet020()
{
    // A newer menu may have taken over the pointer; only the one it still names may clear it.
    if (RepForDet020 == this)
        RepForDet020 = nullptr;
}

void TRepForDet020::pointB()
{
    // Checks the first page without scrolling. Until another page is chosen, mostraPagina(1) then
    // returns early.
    Pag1->setChecked(true);
}

void TRepForDet020::executa(int window)
{
    // The flag is looked up only for window 46, at the time of the click, and the refusal returns
    // before anything is opened.
    if (window == 46 && ComputerFlags(m_mainPar).isProxy()) {
        MostraMensagem(QStringLiteral("VOCÊ ESTÁ COMO PREPOSTO - NÃO PODE EXECUTAR ESTE PROCESSO"));
        return;
    }
    openWindow(window);
    if (window == 8) {
        // The main window's list shows the registrations just made. The sort selects
        // only what the list and its panels read, so the engine sorts short records.
        try {
            SharedQuery &clients = dm().QCli;
            // Runs once openWindow has returned. The condition drops rows whose Situacao is 1 or
            // 3, and also those where it is null, since a comparison with null is not true in SQL.
            // A database error ends in a message and leaves the menu usable.
            clients.setSql({QStringLiteral("select Codigo,NOME,CIDADE,TELEFONE,CGC,EMAIL,NOMEFAN, SITUACAO, CODVEN, "
                                           "CONTATO, CODIGOTRANSPORTADORA, CODGRU from CLIENTE"),
                            QStringLiteral("where Situacao <> 1 and Situacao <> 3"), QStringLiteral("ORDER BY NOME")});
            clients.open();
        } catch (const DbError &error) {
            MostraMensagem(error.message());
        }
    }
}

void TRepForDet020::mostraPagina(int page)
{
    QRadioButton *const buttons[] = {Pag1, Pag2, Pag3};
    // The clamp keeps the index between 0 and 2: page 5 becomes 3 and picks buttons[2], matching
    // the default case below.
    QRadioButton *target = buttons[std::clamp(page, 1, 3) - 1];
    // Mouse moves arrive in a stream while the pointer is over a button; without this test each
    // one would repeat the jump and the pause.
    if (target->isChecked())
        return;
    QScrollBar *bar = ScrollBox2->verticalScrollBar();
    bar->setValue(88);
    // Holds the GUI thread, so no event is handled during these 100 ms. It must stay short.
    QThread::msleep(100);
    switch (page) {
    case 1:
        bar->setValue(0);
        break;
    case 2:
        bar->setValue(bar->maximum());
        // The bar rests at 200, or at its maximum if that is smaller, because a scroll bar bounds
        // the values it is given.
        bar->setValue(200);
        break;
    default:
        bar->setValue(bar->maximum());
        break;
    }
    // Radio buttons with the same parent exclude each other, so this also unchecks the previous
    // page and lets a later hover return to it.
    target->setChecked(true);
}

bool TRepForDet020::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) {
        if (watched == Pag1)
            mostraPagina(1);
        else if (watched == Pag2)
            mostraPagina(2);
        else if (watched == Pag3)
            mostraPagina(3);
    }
    // Turning the page does not consume the event; TelaPadrao decides what happens to it.
    return TelaPadrao::eventFilter(watched, event);
}

} // namespace repquib
