/*
 * Configures the shared lookup window for picking a collection from LINHA through QLin. Settings
 * and statements are fixed at construction; the caller's CodRep comes later and is applied by
 * pointA, which limits the opening list to one manufacturer. The search statements do not carry
 * that limit. The grid shows the description last, so its position and search number are both 2.
 */
#include "ui/lookup/collection_lookup_029.h"

#include "data/dmtab.h"
#include "ui/lookup/lookup_search.h"

namespace repquib {

TRepForDet029 *RepForDet029 = nullptr;

namespace {

ConsultaParametros parametros029()
{
    ConsultaParametros p;
    p.tela = lookupScreen(QStringLiteral("Consulta coleção - 029"), lookupRegisteredName(29),
                          {QStringLiteral("RepForDet024"), QStringLiteral("RepForDet028"), QStringLiteral("RepForDet020"),
                           QStringLiteral("RepForDet032")});
    p.tela.fade.fadeInStep = 10;
    p.tela.fade.fadeInProcessesEvents = false;
    p.caption = QStringLiteral("DSCapPed");
    p.gridName = QStringLiteral("DBGridCol");
    p.listName = QStringLiteral("LBCol");
    p.columns = {centredColumn(QStringLiteral("CODIGO")), centredColumn(QStringLiteral("REPRESENTADA"), 257),
                 gridColumn(QStringLiteral("DESCRICAO"), 367)};
    // The marks follow the grid order, and their numbers must match the search columns of
    // consultas029: a click on REPRESENTADA yields 1, which is compared as a number.
    p.titles.click = TitleScheme{
        {QStringLiteral("Código *"), QStringLiteral("Representada *"), QStringLiteral("Descrição *")},
        {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 0},
         {QStringLiteral("REPRESENTADA"), QStringLiteral("REPRESENTADA"), 1},
         {QStringLiteral("DESCRICAO"), QStringLiteral("DESRCRIÇÃO"), 2}}};
    // The 2 is the grid position of DESCRICAO, and tipo is its search number; both change if the
    // columns are reordered.
    p.initialMark = InitialMark{2, QStringLiteral("DESCRIÇÃO")};
    p.tipo = 2;
    p.closes.select = CloseStyle::AtOnce;
    p.closes.listEnter = CloseStyle::Fade;
    p.closes.listEsc = CloseStyle::Fade;
    p.cellClickHidesKeyboard = false;
    return p;
}

LookupSql consultas029()
{
    // REPRESENTADA is matched as a whole number, so 1 does not find 12; only the description
    // matches by containment.
    return codeTableSql(QStringLiteral("LINHA"), QStringLiteral("DESCRICAO"), QStringLiteral("Codigo"),
                        QStringLiteral("DESCRICAO"),
                        {{0, QStringLiteral("Codigo"), MatchKind::EqualsNumber},
                         {1, QStringLiteral("REPRESENTADA"), MatchKind::EqualsNumber},
                         {2, QStringLiteral("DESCRICAO"), MatchKind::Contains}},
                        false);
}

} // namespace

TRepForDet029::TRepForDet029(TDMTab &dm, QWidget *parent)
    : ConsultaPadrao(dm, parametros029(), std::make_unique<LookupSearch>(dm.QLin, consultas029()), parent)
{
    RepForDet029 = this;
}

TRepForDet029::~TRepForDet029()
{
    // The pointer may already belong to a newer window, which must keep it.
    if (RepForDet029 == this)
        RepForDet029 = nullptr;
}

void TRepForDet029::pointA()
{
    auto &search = static_cast<LookupSearch &>(source());
    // With CodRep 7 only collections whose Representada is exactly 7 are listed; rows with 0 are
    // not added. For CodRep 0 the start list is emptied explicitly, so no earlier manufacturer
    // stays in force.
    if (CodRep != 0)
        search.setStartList({QStringLiteral("select * from LINHA"), QStringLiteral("where Representada = :CodRep"),
                             QStringLiteral("ORDER BY DESCRICAO")},
                            {{QStringLiteral("CodRep"), CodRep}});
    else
        search.setStartList({}, {});
}

} // namespace repquib
