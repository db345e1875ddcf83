/*
 * Builds the reports menu from a static table of named tiles. The constructor lays them out three
 * to a row, gives each frame its own object name and background rule, and connects the buttons
 * straight to openWindow. RepForDet054 points to the menu built last, until that one is destroyed.
 */
#include "main_window/reports_menu_054.h"

#include "main_window/menu_tiles.h"
#include "ui/template/window_catalog.h"

#include <QFrame>
#include <QGridLayout>
#include <QPushButton>

namespace repquib {

TRepForDet054 *RepForDet054 = nullptr;

namespace {

TemplateParameters windowParameters054()
{
    TemplateParameters p;
    p.title = QStringLiteral("Relatórios  - 054");
    p.registeredName = QStringLiteral("RepForDet054");
    p.footerHeight = 61;
    p.loadsPar = false;
    return p;
}

// objectName ends up in a style sheet selector, so it must be a plain identifier without spaces,
// and it is read as Latin-1.
struct NamedTile {
    const char *objectName;
    MenuTile tile;
};

// Built once and kept, so the reference stays valid. The order is the order on screen: six tiles
// make two rows, with TelaPro, index 4, in row 1, column 1.
const std::vector<NamedTile> &tiles()
{
    static const std::vector<NamedTile> list{
        {"TelaCad",
         {QStringLiteral("Cadastros"),
          {{QStringLiteral("Fornecedores"), 57},
           {QStringLiteral("Vendedores"), 56},
           {QStringLiteral("Transportadoras"), 58},
           {QStringLiteral("Clientes"), 55}}}},
        {"TelaPed",
         {QStringLiteral("Pedidos"),
          {{QStringLiteral("Pedidos efetivados no período"), 53},
           {QStringLiteral("Pedidos programados"), 70},
           {QStringLiteral("Preço compra x venda"), 98}}}},
        {"TelaComissao",
         {QStringLiteral("Comissões"),
          {{QStringLiteral("Previsão de comissões"), 63}, {QStringLiteral("Por vendedor - Ped. baixados"), 78}}}},
        {"TelaCli",
         {QStringLiteral("Clientes"),
          {{QStringLiteral("Por região/cidade/bairro"), 62},
           {QStringLiteral("Por reg/cid/bairro último ped."), 65},
           {QStringLiteral("Débito de clientes"), 81}}}},
        {"TelaPro",
         {QStringLiteral("Produtos"),
          {{QStringLiteral("Relação de produtos"), 91},
           {QStringLiteral("Por classe com seus lotes"), 99},
           {QStringLiteral("Mais vendidos"), 74},
           {QStringLiteral("Analítico de entrada"), 100},
           {QStringLiteral("Curva abc - auxiliar de compras"), 101}}}},
        {"TelaLote", {QStringLiteral("Lote"), {{QStringLiteral("Lote por vencimento"), 102}}}},
    };
    return list;
}

} // namespace

TRepForDet054::TRepForDet054(TDMTab &dm, QWidget *parent) : TelaPadrao(dm, windowParameters054(), parent)
{
    RepForDet054 = this;
    Teclado->hide();
    Tela1->setStyleSheet(QStringLiteral("#Tela1 { background-color: rgb(0, 45, 66); }"));
    auto *grid = new QGridLayout(Tela1);
    int index = 0;
    for (const NamedTile &named : tiles()) {
        // Captures nothing: these windows open without any check or follow-up by the menu.
        QFrame *tile = buildMenuTile(named.tile, Tela1, [](int window) { openWindow(window); });
        tile->setObjectName(QString::fromLatin1(named.objectName));
        // buildMenuTile styled the frame under the name "Tile". After the renaming that rule no
        // longer matches, so the white background is set again for the new name, which must
        // already be in place when it is read here.
        tile->setStyleSheet(QStringLiteral("#%1 { background-color: white; }").arg(tile->objectName()));
        grid->addWidget(tile, index / 3, index % 3, Qt::AlignTop);
        ++index;
    }
}

TRepForDet054::~TRepForDet054()
{
    // Leaves the pointer alone if a newer menu has replaced this one.
    if (RepForDet054 == this)
        RepForDet054 = nullptr;
}

} // namespace repquib
