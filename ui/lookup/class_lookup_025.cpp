/*
 * Configures the shared lookup window for picking a product class from CLASSE through QCla. The
 * settings and statements are fixed at construction, but CodRep is assigned by the caller later,
 * so pointA is where it is turned into the list the grid opens with. The statements of
 * consultas025 carry no manufacturer condition. Clicked titles, searches and the reset all refer
 * to a column by the same number.
 */
#include "ui/lookup/class_lookup_025.h"

#include "data/dmtab.h"
#include "ui/lookup/lookup_search.h"

namespace repquib {

TRepForDet025 *RepForDet025 = nullptr;

namespace {

ConsultaParametros parametros025()
{
    ConsultaParametros p;
    p.tela = lookupScreen(QStringLiteral("Consulta classe por descrição - 025"), lookupRegisteredName(25),
                          {QStringLiteral("RepForDet008"), QStringLiteral("RepForDet020"), QStringLiteral("RepForDet012"),
                           QStringLiteral("RepForDet022"), QStringLiteral("RepForDet024"), QStringLiteral("RepForDet032")});
    p.tela.fade.fadeInStep = 10;
    p.gridName = QStringLiteral("DBGridCla");
    p.listName = QStringLiteral("LBCla");
    // DESATIVADA is shown but has no mark and no search number. A click on it therefore restores
    // the other five captions and selects no column, as GridTitles::click returns -1 for a field
    // without a mark.
    p.columns = {gridColumn(QStringLiteral("CODIGO")),
                 gridColumn(QStringLiteral("DESCRICAO"), 187),
                 centredColumn(QStringLiteral("LEGENDA"), 73),
                 gridColumn(QStringLiteral("COLECAO"), 161),
                 centredColumn(QStringLiteral("REPRESENTADA"), 119),
                 centredColumn(QStringLiteral("DESATIVADA"), 152, QStringLiteral("1 = Desativada"))};
    p.titles.click = TitleScheme{
        {QStringLiteral("Código *"), QStringLiteral("Descrição *"), QStringLiteral("Legenda *"), QStringLiteral("Classe *"),
         QStringLiteral("Representada *")},
        {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 0},
         {QStringLiteral("DESCRICAO"), QStringLiteral("DESRCRIÇÃO"), 1},
         {QStringLiteral("LEGENDA"), QStringLiteral("LEGENDA"), 2},
         {QStringLiteral("COLECAO"), QStringLiteral("COLEÇÃO"), 3},
         {QStringLiteral("REPRESENTADA"), QStringLiteral("REPRESENTADA"), 4}}};
    // Kept apart from the click scheme because some captions differ after a reset. The numbers
    // have to stay the same in both, since they select the same search columns: DESCRICAO is 1 in
    // either.
    p.titles.reset = TitleScheme{
        {QStringLiteral("Código *"), QStringLiteral("Descrição *"), QStringLiteral("Legenda *"), QStringLiteral("Coleção *"),
         QStringLiteral("Representada *")},
        {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 0},
         {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO"), 1},
         {QStringLiteral("LEGENDA"), QStringLiteral("LEGENDA"), 2},
         {QStringLiteral("COLECAO"), QStringLiteral("COLEÇÃO"), 3},
         {QStringLiteral("REPRESENTADA"), QStringLiteral("REPRESENTADA"), 4}}};
    p.initialMark = InitialMark{1, QStringLiteral("DESCRIÇÃO")};
    p.tipo = 1;
    p.closes.select = CloseStyle::AtOnce;
    p.closes.listEsc = CloseStyle::Fade;
    p.listEnterEscPicks = true;
    p.listClickHidesKeyboard = false;
    p.cellClickHidesKeyboard = false;
    return p;
}

LookupSql consultas025()
{
    // Only the code is compared as a number. The other columns match by containment, so 2 typed
    // for REPRESENTADA also finds 12 and 20.
    return codeTableSql(QStringLiteral("CLASSE"), QStringLiteral("DESCRICAO"), QStringLiteral("Codigo"),
                        QStringLiteral("DESCRICAO"),
                        {{0, QStringLiteral("Codigo"), MatchKind::EqualsNumber},
                         {1, QStringLiteral("DESCRICAO"), MatchKind::Contains},
                         {2, QStringLiteral("LEGENDA"), MatchKind::Contains},
                         {3, QStringLiteral("COLECAO"), MatchKind::Contains},
                         {4, QStringLiteral("REPRESENTADA"), MatchKind::Contains}},
                        false);
}

} // namespace

TRepForDet025::TRepForDet025(TDMTab &dm, QWidget *parent)
    : ConsultaPadrao(dm, parametros025(), std::make_unique<LookupSearch>(dm.QCla, consultas025()), parent)
{
    RepForDet025 = this;
}

TRepForDet025::~TRepForDet025()
{
    // Leaves the pointer alone when a later window of the class has already replaced it.
    if (RepForDet025 == this)
        RepForDet025 = nullptr;
}

void TRepForDet025::pointA()
{
    // The cast relies on the constructor, which creates the source as a LookupSearch; another kind
    // of source there would make it undefined.
    auto &search = static_cast<LookupSearch &>(source());
    // With CodRep 7 the start list holds classes whose REPRESENTADA is 7 or 0. With CodRep 0 an
    // empty start list is set instead of skipping the call, so that a condition from an earlier
    // run cannot remain.
    if (CodRep != 0)
        search.setStartList({QStringLiteral("select * from CLASSE"),
                             QStringLiteral("Where REPRESENTADA  = :CodRep OR  REPRESENTADA = 0"),
                             QStringLiteral("ORDER BY DESCRICAO")},
                            {{QStringLiteral("CodRep"), CodRep}});
    else
        search.setStartList({}, {});
}

void TRepForDet025::titlesResetWithoutMark()
{
    // The three steps belong together: the full list returns, the description title is marked, and
    // Tipo makes the next search use that column. The 1 given to markColumn is a grid position
    // while Tipo is a search number; they agree because the marks number the columns in grid
    // order.
    guarded([this] { static_cast<LookupSearch &>(source()).openFullList(); });
    markColumn(1, QStringLiteral("DESCRIÇÃO"));
    Tipo = 1;
}

} // namespace repquib
