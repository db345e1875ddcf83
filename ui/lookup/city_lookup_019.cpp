/*
 * Configures the shared lookup window for picking a city. Two local functions build the window
 * settings and the statements over CIDADE; the constructor passes both to ConsultaPadrao, with a
 * LookupSearch working on QCid. Beyond that the class only keeps the global pointer to the open
 * window. Titles and searches are tied by number: the number in a title's mark has to name the
 * search column meant for that field.
 */
#include "ui/lookup/city_lookup_019.h"

#include "data/dmtab.h"
#include "ui/lookup/lookup_search.h"

namespace repquib {

TRepForDet019 *RepForDet019 = nullptr;

namespace {

ConsultaParametros parametros019()
{
    ConsultaParametros p;
    p.tela = lookupScreen(QStringLiteral("Consulta cidades por nome - 019"), lookupRegisteredName(19),
                          {QStringLiteral("RepForDet008"), QStringLiteral("RepForDet018"), QStringLiteral("RepForDet020")});
    p.caption = QStringLiteral("Consulta Cidades");
    p.gridName = QStringLiteral("DBGridCid");
    p.listName = QStringLiteral("LBCid");
    p.columns = {gridColumn(QStringLiteral("CODIGO")), gridColumn(QStringLiteral("NOME"), 367),
                 centredColumn(QStringLiteral("ESTADO"), 198), centredColumn(QStringLiteral("CODREG"))};
    // The last value of a mark is the search number: a click on ESTADO yields 2, which
    // consultas019 matches against ESTADO.
    p.titles.click = TitleScheme{
        {QStringLiteral("Código *"), QStringLiteral("Nome *"), QStringLiteral("Estado *"), QStringLiteral("CodReg *")},
        {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 0},
         {QStringLiteral("NOME"), QStringLiteral("NOME"), 1},
         {QStringLiteral("ESTADO"), QStringLiteral("ESTADO"), 2},
         {QStringLiteral("CODREG"), QStringLiteral("CODREG"), 3}}};
    // Column 1 is marked at the start, so tipo is 1 as well; otherwise the marked title and the
    // searched column would differ.
    p.initialMark = InitialMark{1, QStringLiteral("NOME")};
    p.tipo = 1;
    p.scrollSteps = 16;
    p.closes.gridEnterEsc = CloseStyle::AtOnce;
    p.clientAreaClickPicksList = true;
    p.searchGuarded = true;
    return p;
}

LookupSql consultas019()
{
    return codeTableSql(QStringLiteral("CIDADE"), QStringLiteral("NOME"), QStringLiteral("Codigo"), QStringLiteral("Nome"),
                        {{0, QStringLiteral("Codigo"), MatchKind::EqualsNumber},
                         {1, QStringLiteral("Nome"), MatchKind::Contains},
                         {2, QStringLiteral("ESTADO"), MatchKind::Contains},
                         {3, QStringLiteral("CodReg"), MatchKind::Contains}},
                        false);
}

} // namespace

TRepForDet019::TRepForDet019(TDMTab &dm, QWidget *parent)
    : ConsultaPadrao(dm, parametros019(), std::make_unique<LookupSearch>(dm.QCid, consultas019()), parent)
{
    RepForDet019 = this;
}

TRepForDet019::~TRepForDet019()
{
    // A newer window may have taken over the pointer; only the window it still names may clear it.
    if (RepForDet019 == this)
        RepForDet019 = nullptr;
}

} // namespace repquib
