/*
 * Sets up the general lookup window for regions. The two local functions supply the window's
 * settings and its queries, and the constructor passes both to ConsultaPadrao, with a LookupSearch
 * working on QReg. RepForDet011 points to the window constructed last until that window is
 * destroyed.
 */
#include "ui/lookup/region_lookup_011.h"

#include "data/dmtab.h"
#include "ui/lookup/lookup_search.h"

namespace repquib {

TRepForDet011 *RepForDet011 = nullptr;

namespace {

ConsultaParametros parametros011()
{
    ConsultaParametros p;
    p.tela = lookupScreen(QStringLiteral("Consulta região por descrição - 011"), lookupRegisteredName(11),
                          {QStringLiteral("RepForDet018"), QStringLiteral("RepForDet014"), QStringLiteral("RepForDet008"),
                           QStringLiteral("RepForDet020")});
    p.tela.keyboardExtraHeight = 161;
    p.tela.keyboardRestoresDesignHeight = false;
    p.gridName = QStringLiteral("DBGridReg");
    p.listName = QStringLiteral("LBReg");
    p.columns = {centredColumn(QStringLiteral("CODIGO")), gridColumn(QStringLiteral("DESCRICAO"), 686)};
    // One width for each entry of p.columns, in the same order.
    p.widthsAtActivation = {60, 360};
    return p;
}

LookupSql consultas011()
{
    return codeTableSql(QStringLiteral("REGIAO"), QStringLiteral("DESCRICAO"), QStringLiteral("Codigo"),
                        QStringLiteral("Descricao"), {{0, QStringLiteral("Descricao"), MatchKind::Contains}}, true);
}

} // namespace

TRepForDet011::TRepForDet011(TDMTab &dm, QWidget *parent)
    : ConsultaPadrao(dm, parametros011(), std::make_unique<LookupSearch>(dm.QReg, consultas011()), parent)
{
    RepForDet011 = this;
}

TRepForDet011::~TRepForDet011()
{
    // If a second window has taken over the pointer, destroying the first must not clear it.
    if (RepForDet011 == this)
        RepForDet011 = nullptr;
}

} // namespace repquib
