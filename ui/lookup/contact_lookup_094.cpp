/*
 * Configures the shared lookup window for picking a contact from CONTATOS through QContatos. There
 * is no title scheme, so the search column is not chosen by a click: the name is marked at the
 * start and is the only column with a search entry.
 */
#include "ui/lookup/contact_lookup_094.h"

#include "data/dmtab.h"
#include "ui/lookup/lookup_search.h"

namespace repquib {

TRepForDet094 *RepForDet094 = nullptr;

namespace {

ConsultaParametros parametros094()
{
    ConsultaParametros p;
    p.tela = lookupScreen(QStringLiteral("Consulta contatos por nome - 094"), lookupRegisteredName(94),
                          {QStringLiteral("RepForDet008"), QStringLiteral("RepForDet018"), QStringLiteral("RepForDet020")});
    p.caption = QStringLiteral("Consulta Contatos");
    p.gridName = QStringLiteral("DBGridCid");
    p.listName = QStringLiteral("LBCon");
    p.columns = {centredColumn(QStringLiteral("CODIGO"), 160), gridColumn(QStringLiteral("NOME"), 367)};
    p.initialMark = InitialMark{1, QStringLiteral("NOME")};
    // Must equal the number of the search entry in consultas094, which is 1 and not 0 although it
    // is the only one.
    p.tipo = 1;
    p.scrollSteps = 16;
    p.closes.gridEnterEsc = CloseStyle::AtOnce;
    p.clientAreaClickPicksList = true;
    p.searchGuarded = true;
    return p;
}

LookupSql consultas094()
{
    return codeTableSql(QStringLiteral("CONTATOS"), QStringLiteral("NOME"), QStringLiteral("Codigo"),
                        QStringLiteral("Nome"), {{1, QStringLiteral("Nome"), MatchKind::Contains}}, false);
}

} // namespace

TRepForDet094::TRepForDet094(TDMTab &dm, QWidget *parent)
    : ConsultaPadrao(dm, parametros094(), std::make_unique<LookupSearch>(dm.QContatos, consultas094()), parent)
{
    RepForDet094 = this;
}

TRepForDet094::~TRepForDet094()
{
    // Clears the pointer only while it names this window, not a later one.
    if (RepForDet094 == this)
        RepForDet094 = nullptr;
}

} // namespace repquib
