/*
 * Configures the collection window over the table LINHA; parametros028 supplies the table, query,
 * manufacturer column and texts, and the behaviour comes from CadastroDaRepresentada.
 */
#include "catalogue/collection_registration_028.h"

#include "data/dmtab.h"
#include "registrations/registration_template.h"

namespace repquib {

TRepForDet028 *RepForDet028 = nullptr;

namespace {

CadastroDaRepresentadaParametros parametros028()
{
    CadastroDaRepresentadaParametros p;
    p.tela = registrationScreen(QStringLiteral("Cadastro de coleção - 028"), QStringLiteral("RepForDet028"));
    p.tela.fade.fadeInStep = 10;
    p.tela.minimiseList = {QStringLiteral("RepForDet024"), QStringLiteral("RepForDet032"), QStringLiteral("RepForDet020")};
    p.janela = 28;
    p.table = QStringLiteral("LINHA");
    p.query = &TDMTab::QLin;
    // Must name the manufacturer column of LINHA itself, as the colour table calls its own REP.
    p.repColumn = QStringLiteral("REPRESENTADA");
    p.descricaoLabel = QStringLiteral("Descrição");
    p.duplicado = QStringLiteral("Coleção ja cadastrada");
    p.lookupWindow = 29;
    return p;
}

} // namespace

TRepForDet028::TRepForDet028(TDMTab &dm, QWidget *parent) : CadastroDaRepresentada(dm, parametros028(), parent)
{
    RepForDet028 = this;
}

TRepForDet028::~TRepForDet028()
{
    // Leaves the pointer alone when a later window has already replaced it.
    if (RepForDet028 == this)
        RepForDet028 = nullptr;
}

} // namespace repquib
