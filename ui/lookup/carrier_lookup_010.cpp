/*
 * Configures the shared ConsultaPadrao window as the carrier lookup, searching the TRANSP table by
 * any part of DESCRICAO through the data module's QTra. The constructor passes the settings and
 * queries to the base class, then publishes the window through a global pointer.
 */
#include "ui/lookup/carrier_lookup_010.h"

#include "data/dmtab.h"
#include "ui/lookup/lookup_search.h"

#include <QLabel>

namespace repquib {

TRepForDet010 *RepForDet010 = nullptr;

namespace {

ConsultaParametros parametros010()
{
    ConsultaParametros p;
    p.tela = lookupScreen(QStringLiteral("CONSULTA TRASPORTADORA  POR NOME - 010"), lookupRegisteredName(10),
                          {QStringLiteral("RepForDet037"), QStringLiteral("RepForDet008"), QStringLiteral("RepForDet013"),
                           QStringLiteral("RepForDet020")});
    p.tela.keyboardExtraHeight = 161;
    p.tela.keyboardRestoresDesignHeight = false;
    p.caption = QStringLiteral("Consulta Transportadora");
    p.gridName = QStringLiteral("DBGridTra");
    p.listName = QStringLiteral("LBTra");
    // Four columns, matched by the four widths below; adding or removing one means changing both
    // lists.
    p.columns = {centredColumn(QStringLiteral("CODIGO")), gridColumn(QStringLiteral("DESCRICAO"), 303),
                 gridColumn(QStringLiteral("FONE"), 249), gridColumn(QStringLiteral("CNPJ"))};
    p.widthsAtActivation = {60, 360, 300, 200};
    p.tipo = 1;
    p.scrollSteps = 13;
    p.listSwipes = true;
    p.listClickHidesKeyboard = false;
    p.cellClickHidesKeyboard = false;
    return p;
}

LookupSql consultas010()
{
    return codeTableSql(QStringLiteral("TRANSP"), QStringLiteral("DESCRICAO"), QStringLiteral("Codigo"),
                        QStringLiteral("Descricao"), {{1, QStringLiteral("DESCRICAO"), MatchKind::Contains}}, true);
}

} // namespace

TRepForDet010::TRepForDet010(TDMTab &dm, QWidget *parent)
    : ConsultaPadrao(dm, parametros010(), std::make_unique<LookupSearch>(dm.QTra, consultas010()), parent)
{
    // The newest window takes over the pointer from any earlier one.
    RepForDet010 = this;
    At->setObjectName(QStringLiteral("AreaTrabalho"));
}

TRepForDet010::~TRepForDet010()
{
    // Clears the pointer only if it is still this window's, so destroying an older one leaves a
    // newer one reachable.
    if (RepForDet010 == this)
        RepForDet010 = nullptr;
}

} // namespace repquib
