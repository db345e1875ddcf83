/*
 * Configures the shared lookup window for picking a client group from GRUCLI through QGruCli. It
 * has no title schemes and a single search column, the description, so the class adds only its
 * settings, its statements and the pointer to the open window.
 */
#include "ui/lookup/client_group_lookup_017.h"

#include "data/dmtab.h"
#include "ui/lookup/lookup_search.h"

namespace repquib {

TRepForDet017 *RepForDet017 = nullptr;

namespace {

ConsultaParametros parametros017()
{
    ConsultaParametros p;
    p.tela = lookupScreen(QStringLiteral("Consulta grupos clientes por descr. - 017"), lookupRegisteredName(17),
                          {QStringLiteral("RepForDet008"), QStringLiteral("RepForDet016"), QStringLiteral("RepForDet020")});
    p.caption = QStringLiteral("Cons.Grupo de clientes - 017");
    p.gridName = QStringLiteral("DBGridGruCli");
    p.listName = QStringLiteral("LBGruCli");
    p.columns = {gridColumn(QStringLiteral("CODIGO")), gridColumn(QStringLiteral("DESCRICAO"), 303)};
    // The widths go by position, in the order of the columns above: 64 for CODIGO and 400 for
    // DESCRICAO.
    p.widthsAtActivation = {64, 400};
    p.closes.select = CloseStyle::AtOnce;
    return p;
}

LookupSql consultas017()
{
    // Number 0 is the only search column defined; a further searchable column needs its own number
    // here.
    return codeTableSql(QStringLiteral("GRUCLI"), QStringLiteral("DESCRICAO"), QStringLiteral("Codigo"),
                        QStringLiteral("Descricao"), {{0, QStringLiteral("Descricao"), MatchKind::Contains}}, true);
}

} // namespace

TRepForDet017::TRepForDet017(TDMTab &dm, QWidget *parent)
    : ConsultaPadrao(dm, parametros017(), std::make_unique<LookupSearch>(dm.QGruCli, consultas017()), parent)
{
    RepForDet017 = this;
}

TRepForDet017::~TRepForDet017()
{
    // Guards against clearing the pointer of a window opened after this one.
    if (RepForDet017 == this)
        RepForDet017 = nullptr;
}

} // namespace repquib
