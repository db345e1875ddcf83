/*
 * Builds the client group registration by description rather than by code: parametros016() fills
 * in the table, shared query, field, grid columns and SQL, and the constructor passes them to
 * CadastroPadrao, which runs the screen. The global pointer follows the window's life.
 */
#include "registrations/client_group_registration_016.h"

#include "data/dmtab.h"

namespace repquib {

TRepForDet016 *RepForDet016 = nullptr;

namespace {

CadastroParametros parametros016()
{
    CadastroParametros p;
    p.tela = registrationScreen(QStringLiteral("Cadastro de grupo de clientes - 016"), QStringLiteral("RepForDet016"));
    p.table = QStringLiteral("GRUCLI");
    p.query = &TDMTab::QGruCli;

    CampoCadastro descricao;
    descricao.name = QStringLiteral("Descricao");
    descricao.column = QStringLiteral("DESCRICAO");
    descricao.label = QStringLiteral("Descrição");
    p.campos = {descricao};

    p.columns = {{QStringLiteral("CODIGO"), QStringLiteral("CODIGO"), {}, {}, Qt::AlignLeft | Qt::AlignVCenter},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO"), {}, {}, Qt::AlignLeft | Qt::AlignVCenter}};
    p.widthsAtActivation = {64, 400};
    p.lookupWindow = 17;
    p.saveButtonEsc = false;
    p.codeEntrySql = {QStringLiteral("select * from GruCli ORDER BY CODIGO")};
    p.rereadSql = {QStringLiteral("SELECT *  FROM GruCli")};
    return p;
}

} // namespace

TRepForDet016::TRepForDet016(TDMTab &dm, QWidget *parent) : CadastroPadrao(dm, parametros016(), parent)
{
    RepForDet016 = this;
}

TRepForDet016::~TRepForDet016()
{
    // Another window may have taken the pointer since, so this one clears it only while it still
    // points here.
    if (RepForDet016 == this)
        RepForDet016 = nullptr;
}

} // namespace repquib
