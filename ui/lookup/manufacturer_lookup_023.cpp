/*
 * Sets up the lookup template to search REPRES through QRep by code, name or trade name. One
 * function describes the window and another the search, and the constructor hands both to the
 * template. The column numbers 0, 1 and 2 link the two: a title's number selects the match rule
 * with the same number. The caller sets Todas after construction, and pointA() turns it into the
 * search condition.
 */
#include "ui/lookup/manufacturer_lookup_023.h"

#include "data/dmtab.h"
#include "ui/lookup/lookup_search.h"

namespace repquib {

TRepForDet023 *RepForDet023 = nullptr;

namespace {

ConsultaParametros parametros023()
{
    ConsultaParametros p;
    p.tela = lookupScreen(QStringLiteral("Consulta fornecedor por nome - 023"), lookupRegisteredName(23),
                          {QStringLiteral("RepForDet032"), QStringLiteral("RepForDet026"), QStringLiteral("RepForDet028"),
                           QStringLiteral("RepForDet030"), QStringLiteral("RepForDet024"), QStringLiteral("RepForDet038"),
                           QStringLiteral("RepForDet022"), QStringLiteral("RepForDet020"), QStringLiteral("RepForDet037"),
                           QStringLiteral("RepForDet003")});
    p.caption = QStringLiteral("Consulta Representadas");
    p.gridName = QStringLiteral("DBGridRep");
    p.listName = QStringLiteral("LBRep");
    p.columns = {gridColumn(QStringLiteral("CODIGO")), gridColumn(QStringLiteral("NOME"), 473),
                 gridColumn(QStringLiteral("NOMEFANTASIA"), 495)};
    p.titles.click = TitleScheme{
        {QStringLiteral("Código *"), QStringLiteral("Nome *"), QStringLiteral("Nome Fantasia *")},
        {{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO"), 0},
         {QStringLiteral("NOME"), QStringLiteral("NOME"), 1},
         {QStringLiteral("NOMEFANTASIA"), QStringLiteral("NOME FANTASIA"), 2}}};
    p.initialMark = InitialMark{1, QStringLiteral("NOME")};
    // The window starts on column 1, which consultas023() matches as text contained in the name.
    // The initial mark names the same column, so change the two together.
    p.tipo = 1;
    p.scrollSteps = 15;
    p.closes.listEnter = CloseStyle::Fade;
    p.closes.listEsc = CloseStyle::Fade;
    p.closes.backImage = CloseStyle::AtOnce;
    // A click on a grid cell then leaves the on-screen keyboard up.
    p.cellClickHidesKeyboard = false;
    return p;
}

LookupSql consultas023()
{
    LookupSql sql = codeTableSql(QStringLiteral("REPRES"), QStringLiteral("NOME"), QStringLiteral("Codigo"),
                                 QStringLiteral("Nome"),
                                 {{0, QStringLiteral("Codigo"), MatchKind::EqualsNumber},
                                  {1, QStringLiteral("Nome"), MatchKind::Contains},
                                  {2, QStringLiteral("NOMEFANTASIA"), MatchKind::Contains}},
                                 false);
    // This test for the list view does not look at Todas, which widens only the typed searches.
    sql.listed = [estado = FieldRef(QStringLiteral("ESTADO"))](const RowView &row) {
        return manufacturerActive(row.value(estado));
    };
    return sql;
}

} // namespace

bool manufacturerActive(const QVariant &estado)
{
    // Only the value 1 deactivates. A null or non-numeric state converts to 0 and so counts as
    // active, in line with the SQL condition in pointA().
    return estado.toInt() != 1;
}

TRepForDet023::TRepForDet023(TDMTab &dm, QWidget *parent)
    : ConsultaPadrao(dm, parametros023(), std::make_unique<LookupSearch>(dm.QRep, consultas023()), parent)
{
    RepForDet023 = this;
}

TRepForDet023::~TRepForDet023()
{
    // If a newer window has taken over the pointer, it is left alone.
    if (RepForDet023 == this)
        RepForDet023 = nullptr;
}

// Todas is read here because the constructor runs before the caller can set it. The cast holds as
// long as the constructor passes a LookupSearch.
void TRepForDet023::pointA()
{
    // A manufacturer without a state counts as active, as in the list view.
    static_cast<LookupSearch &>(source())
        .setSearchCondition(Todas == 1 ? QString() : QStringLiteral("(ESTADO IS NULL OR ESTADO <> 1)"));
}

} // namespace repquib
