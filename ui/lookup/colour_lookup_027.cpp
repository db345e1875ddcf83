/*
 * Configures the shared lookup window for picking a colour from COR through QCor. It takes no
 * value from the caller, so everything is settled at construction: window settings, title schemes
 * and search statements. Titles have one scheme for clicks and one for the reset, and both lead to
 * the same search numbers. The class itself only maintains the pointer to the open window.
 */
#include "ui/lookup/colour_lookup_027.h"

#include "data/dmtab.h"
#include "ui/lookup/lookup_search.h"

namespace repquib {

TRepForDet027 *RepForDet027 = nullptr;

namespace {

ConsultaParametros parametros027()
{
    ConsultaParametros p;
    p.tela = lookupScreen(QStringLiteral("Consulta cor - 027"), lookupRegisteredName(27),
                          {QStringLiteral("RepForDet026"), QStringLiteral("RepForDet020"), QStringLiteral("RepForDet032")});
    p.tela.fade.fadeInStep = 10;
    p.caption = QStringLiteral("CONSUTLA COR");
    p.gridName = QStringLiteral("DBGridCor");
    p.listName = QStringLiteral("LBCor");
    p.columns = {centredColumn(QStringLiteral("CODIGO")), centredColumn(QStringLiteral("REP"), 137),
                 gridColumn(QStringLiteral("DESCRICAO"), 513)};
    p.titles.click = TitleScheme{
        {QStringLiteral("Código *"), QStringLiteral("Rep *"), QStringLiteral("Descrição *")},
        {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 0},
         {QStringLiteral("REP"), QStringLiteral("REP"), 1},
         {QStringLiteral("DESCRICAO"), QStringLiteral("DESRCRIÇÃO"), 2}}};
    // The reset writes the longer caption for REP, "Representada *" or "REPRESENTADA" when marked,
    // where a click writes "Rep *" or "REP". The field names and numbers must stay equal in both
    // schemes, or a reset would switch the search to another column.
    p.titles.reset = TitleScheme{
        {QStringLiteral("Código *"), QStringLiteral("Representada *"), QStringLiteral("Descrição *")},
        {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 0},
         {QStringLiteral("REP"), QStringLiteral("REPRESENTADA"), 1},
         {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO"), 2}}};
    // Marks the third column, counting from 0; tipo is 2 too, so the first search goes to the
    // description.
    p.initialMark = InitialMark{2, QStringLiteral("DESCRIÇÃO")};
    p.tipo = 2;
    p.closes.gridEnterEsc = CloseStyle::AtOnce;
    p.closes.listEnter = CloseStyle::AtOnce;
    p.closes.listEsc = CloseStyle::AtOnce;
    p.cellClickHidesKeyboard = false;
    return p;
}

LookupSql consultas027()
{
    // Code and REP are compared as whole numbers, so 3 typed for REP does not find 13; the
    // description accepts the text anywhere.
    return codeTableSql(QStringLiteral("COR"), QStringLiteral("DESCRICAO"), QStringLiteral("Codigo"),
                        QStringLiteral("DESCRICAO"),
                        {{0, QStringLiteral("Codigo"), MatchKind::EqualsNumber},
                         {1, QStringLiteral("REP"), MatchKind::EqualsNumber},
                         {2, QStringLiteral("DESCRICAO"), MatchKind::Contains}},
                        false);
}

} // namespace

TRepForDet027::TRepForDet027(TDMTab &dm, QWidget *parent)
    : ConsultaPadrao(dm, parametros027(), std::make_unique<LookupSearch>(dm.QCor, consultas027()), parent)
{
    RepForDet027 = this;
}

TRepForDet027::~TRepForDet027()
{
    // Without this test, closing an older window would drop the pointer to a newer one.
    if (RepForDet027 == this)
        RepForDet027 = nullptr;
}

} // namespace repquib
