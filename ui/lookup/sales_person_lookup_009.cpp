/*
 * Sets up the general lookup window for sales people, in the same two parts: window settings from
 * parametros009() and queries over VENDEDOR from consultas009(). The constructor joins them, with
 * a LookupSearch working on QVen, and records the window in RepForDet009.
 */
#include "ui/lookup/sales_person_lookup_009.h"

#include "data/dmtab.h"
#include "ui/lookup/lookup_search.h"

namespace repquib {

TRepForDet009 *RepForDet009 = nullptr;

namespace {

ConsultaParametros parametros009()
{
    ConsultaParametros p;
    p.tela = lookupScreen(QStringLiteral("CONSULTA VENDEDORES POR NOME - 009"), lookupRegisteredName(9),
                          {QStringLiteral("RepForDet065"), QStringLiteral("RepForDet054"), QStringLiteral("RepForDet008"),
                           QStringLiteral("RepForDet012"), QStringLiteral("RepForDet020"), QStringLiteral("RepForDet022")});
    p.caption = QStringLiteral("Consulta Vendedores");
    p.gridName = QStringLiteral("DBGridVen");
    p.listName = QStringLiteral("LBVen");
    p.columns = {centredColumn(QStringLiteral("CODIGO")), gridColumn(QStringLiteral("NOME"), 359),
                 gridColumn(QStringLiteral("TELEFONE"), 409)};
    p.widthsAtActivation = {60, 360, 200};
    // Titles go by position, so they must keep the order of p.columns: code, name, telephone.
    p.titles.reset = TitleScheme{{QStringLiteral("Código *"), QStringLiteral("Nome *"), QStringLiteral("Telfone")}, {}};
    // The same number as the search entry in consultas009(), which ties it to a "contains" search
    // on Nome; change the two together.
    p.tipo = 1;
    p.closes.select = CloseStyle::AtOnce;
    // The list picks as the class lookup's does: Esc closes with the fade-out.
    p.listEnterEscPicks = true;
    p.closes.listEsc = CloseStyle::Fade;
    p.cellClickHidesKeyboard = false;
    return p;
}

LookupSql consultas009()
{
    return codeTableSql(QStringLiteral("VENDEDOR"), QStringLiteral("NOME"), QStringLiteral("Codigo"),
                        QStringLiteral("Nome"), {{1, QStringLiteral("Nome"), MatchKind::Contains}}, true);
}

} // namespace

TRepForDet009::TRepForDet009(TDMTab &dm, QWidget *parent)
    : ConsultaPadrao(dm, parametros009(), std::make_unique<LookupSearch>(dm.QVen, consultas009()), parent)
{
    RepForDet009 = this;
}

TRepForDet009::~TRepForDet009()
{
    // Cleared only by the window it points to, so a newer window stays reachable after an older
    // one is destroyed.
    if (RepForDet009 == this)
        RepForDet009 = nullptr;
}

} // namespace repquib
