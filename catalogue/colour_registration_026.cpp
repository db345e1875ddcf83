/*
 * Configures the colour window over the table COR; parametros026 supplies the table, query, column
 * names and captions, and the behaviour comes from CadastroDaRepresentada.
 */
#include "catalogue/colour_registration_026.h"

#include "data/dmtab.h"
#include "registrations/registration_template.h"

namespace repquib {

TRepForDet026 *RepForDet026 = nullptr;

namespace {

CadastroDaRepresentadaParametros parametros026()
{
    CadastroDaRepresentadaParametros p;
    p.tela = registrationScreen(QStringLiteral("Cadastro de cores - 026"), QStringLiteral("RepForDet026"));
    p.tela.fade.fadeInStep = 10;
    p.tela.minimiseList = {QStringLiteral("RepForDet032"), QStringLiteral("RepForDet020")};
    p.janela = 26;
    p.table = QStringLiteral("COR");
    p.query = &TDMTab::QCor;
    // COR names its manufacturer column REP, unlike LINHA, so the name is passed as a parameter,
    // with a heading of its own beside it.
    p.repColumn = QStringLiteral("REP");
    p.repTitle = QStringLiteral("REPRES");
    p.descricaoLabel = QStringLiteral("Descrição da cor");
    p.duplicado = QStringLiteral("Cor ja cadastrada");
    p.lookupWindow = 27;
    p.selectCaption = QStringLiteral("SELECIONAR");
    p.deleteCaption = QStringLiteral("ELIMINAR REGISTRO");
    return p;
}

} // namespace

TRepForDet026::TRepForDet026(TDMTab &dm, QWidget *parent) : CadastroDaRepresentada(dm, parametros026(), parent)
{
    RepForDet026 = this;
}

TRepForDet026::~TRepForDet026()
{
    // Leaves the pointer alone when a later window has already replaced it.
    if (RepForDet026 == this)
        RepForDet026 = nullptr;
}

} // namespace repquib
